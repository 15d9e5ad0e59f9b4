#!/usr/bin/env bash
# A short tour of the command-line front end, for machines without a screen.
set -euo pipefail
build="$1"
cli="$build/mm/bilvor-cli"
example="$(cd "$(dirname "$0")/.." && pwd)/data/examples/przyklad4.spfg4"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

step() { printf '\n== %s ==\n$ %s\n' "$1" "${*:2}"; "${@:2}"; }
# The first lines of what info prints: kind, version, company, town.
header() { printf '\n== %s ==\n$ %s info %s | head -n 4\n' "$1" "$cli" "$2"; "$cli" info "$2" | head -n 4; }

step "Rodzaje sprawozdań" "$cli" kinds
header "Przykładowe sprawozdanie jednostki mikro" "$example"
step "Sumy bilansu: rok bieżący i ubiegły" "$cli" get "$example" 'Bilans!B12' 'Bilans!C12' 'Bilans!D12' 'Bilans!B19' 'Bilans!C19' 'Bilans!D19'
step "Silnik formuł" "$cli" eval '2+3*4 - ROUND(10/4)'
step "Nowe sprawozdanie z szablonu" "$cli" new 4 "$work/nowe.spfg4" --set 'Firma=Demo sp. z o.o.' --set RokBiezacy=2026 --set numerNIPKRS=0000000001 --set wyborNIPKRS=KRS
header "Nowe sprawozdanie: nagłówek" "$work/nowe.spfg4"
step "Sprawozdanie na następny rok z pliku z ubiegłego roku" "$cli" create 4 "$example" "$work/nastepny.spfg4"
step "Kwoty ubiegłego roku przeniesione do kolumny porównawczej" "$cli" get "$work/nastepny.spfg4" 'Bilans!B3' 'Bilans!B6' 'Bilans!C6' 'Bilans!D6' 'Bilans!C12' 'Bilans!D12'
step "Sprawozdanie elektroniczne (e-Sprawozdanie XML)" "$cli" xml "$example" "$work/przyklad4.xml"
schemas="$(cd "$(dirname "$0")/../.." && pwd)/shared/reference/xsd"
if [[ -d "$schemas" ]]; then
    step "Zgodność XML z oficjalnym schematem" "$cli" validate "$work/przyklad4.xml" --schemas "$schemas"
fi
step "Sprawozdanie do druku jako PDF" "$cli" pdf "$example" "$work/przyklad4.pdf"
if command -v pdfinfo >/dev/null; then
    printf '\n== Plik PDF: tytuł, strony, format ==\n$ pdfinfo %s\n' "$work/przyklad4.pdf"
    pdfinfo "$work/przyklad4.pdf" | grep -E '^(Title|Pages|Page size):'
fi
step "Sprawozdanie jako skoroszyt Excela (.xlsx)" "$cli" xlsx "$example" "$work/przyklad4.xlsx"
ls -l "$work/przyklad4.xlsx"
printf '\nDokumenty otwiera edytor: %s open 4 PLIK (wymaga ekranu).\n' "$build/mm/Bilvor"
