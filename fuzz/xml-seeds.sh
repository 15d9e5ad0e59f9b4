#!/bin/sh
# Writes seeds for xml_import_fuzz into the folder DIR: every example statement as a filed XML in the
# versions and variants its kind is written in, the balance-sheet files cut short as well.
#   fuzz/xml-seeds.sh BILVOR-CLI DIR
set -eu
[ $# -eq 2 ] || { echo "użycie: $0 BILVOR-CLI FOLDER" >&2; exit 2; }
cli=$1
out=$2
root=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "$out"
for kind in 1 3 4 5; do
    for structure in 1-0 1-2 1-3 w2; do
        "$cli" xml "$root/data/examples/przyklad$kind.spfg$kind" "$out/przyklad$kind-$structure.xml" \
            --structure "$structure" --set nip.nip=5260250274 --set wariant2.formaprawna=17 \
            --set wariant2.zatrudnienie=3 --set wariant2.badanie=2 >/dev/null 2>&1 || true
    done
done
for file in "$out"/*.xml; do
    head -c 20000 "$file" > "$file.head"
done
