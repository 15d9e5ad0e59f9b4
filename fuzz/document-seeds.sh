#!/bin/sh
# Writes seeds for document_fuzz into the folder DIR: for every example statement, its header
# records followed by one of its sheets, cut at a line end to stay under the fuzzer's -max_len.
#   fuzz/document-seeds.sh DIR
set -eu
[ $# -eq 1 ] || { echo "użycie: $0 FOLDER" >&2; exit 2; }
out=$1
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
for example in "$root"/data/examples/*.spfg*; do
    LC_ALL=C awk -v out="$out" -v name="$(basename "$example")" -v limit=19000 '
        function flush() {
            if (sheet == "") return
            file = out "/" name "-" n
            printf "%s", head > file
            size = length(head)
            count = split(sheet, lines, "\n")
            for (i = 1; i < count && size + length(lines[i]) + 1 <= limit; i++) {
                printf "%s\n", lines[i] > file
                size += length(lines[i]) + 1
            }
            close(file)
            sheet = ""
        }
        /^\[Grid_?Name=/ { flush(); n++ }
        { if (n == 0) head = head $0 "\n"; else sheet = sheet $0 "\n" }
        END { flush() }
    ' "$example"
done
