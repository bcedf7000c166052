#!/usr/bin/env bash
# The contact sheet holds one opening screen of each level of the sample campaign above the
# generator's sheet of the pictures: one screen per level file, each a real picture, and a sheet
# taller than the pictures' by the row of scenes.
set -euo pipefail
build="$1"
levels="$build/data/logic/levels/chapter1"
scenes="$build/level-scenes"

# Width and height from a PNG's header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ print $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }

level_count="$(find "$levels" -maxdepth 1 -name 'level*.xml' | wc -l)"
scene_count="$(find "$scenes" -maxdepth 1 -name 'level*.png' | wc -l)"
if [ "$level_count" -eq 0 ] || [ "$scene_count" -ne "$level_count" ]; then
  echo "contact: $scene_count level scenes for $level_count levels" >&2
  exit 1
fi
for level in "$levels"/level*.xml; do
  screen="$scenes/$(basename "$level" .xml).png"
  # A screen of one colour (nothing drawn) packs into a few kilobytes.
  if [ ! -f "$screen" ] || [ "$(stat -c %s "$screen")" -lt 20000 ]; then
    echo "contact: no drawn screen for $(basename "$level")" >&2
    exit 1
  fi
done
read -r sheet_w sheet_h < <(png_size "$build/data-contact.png")
read -r pictures_w pictures_h < <(png_size "$build/data-pictures.png")
if [ "$sheet_w" -lt "$pictures_w" ] || [ "$((sheet_h - pictures_h))" -lt 150 ]; then
  echo "contact: the sheet (${sheet_w}x$sheet_h) has no row of scenes over the pictures (${pictures_w}x$pictures_h)" >&2
  exit 1
fi
echo "contact: $scene_count level scenes above the pictures"
