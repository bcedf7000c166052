#!/usr/bin/env bash
# Two runs of the data generator into empty folders give byte-identical trees and contact sheets.
set -euo pipefail
datagen="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for run in a b; do
  "$datagen" --data "$work/$run/data" --work "$work/$run/work" --contact "$work/$run/contact.png" >/dev/null
done
diff -r "$work/a/data" "$work/b/data"
cmp "$work/a/contact.png" "$work/b/contact.png"
count="$(find "$work/a/data" -type f | wc -l)"
echo "datagen: two runs, $count files each, identical"
