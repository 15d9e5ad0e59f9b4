#!/usr/bin/env bash
# A short tour of the command-line front end, for machines without a screen.
set -euo pipefail
cli="$1/mm/bilvor-cli"
echo "== Rodzaje sprawozdań =="
"$cli" kinds
