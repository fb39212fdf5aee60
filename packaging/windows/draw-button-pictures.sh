#!/usr/bin/env bash
# Draws the pictures of the Win32 window's Convert Now and Exit buttons as icon files with
# ImageMagick, from the shapes the Qt window paints (src/ui/button_pictures.cpp): two arrows,
# and an open door.
# Usage: packaging/windows/draw-button-pictures.sh  (writes convert.ico and exit.ico beside it)
set -euo pipefail
out=$(dirname "$0")
sizes=-define\ icon:auto-resize=64,48,32,24,16
convert -size 128x128 xc:none -strokewidth 3 \
  -stroke '#1f5d3a' -fill '#2e8b57' -draw 'polygon 14,31 84,31 84,16 114,40 84,64 84,49 14,49' \
  -stroke '#2b4696' -fill '#4169e1' -draw 'polygon 114,79 44,79 44,64 14,88 44,112 44,97 114,97' \
  $sizes "$out/convert.ico"
convert -size 128x128 xc:none -strokewidth 4 -stroke '#5a3c1e' \
  -fill '#282828' -draw 'rectangle 30,12 98,116' \
  -fill '#b5793d' -draw 'polygon 30,12 70,24 70,124 30,116' \
  -stroke none -fill '#f0c850' -draw 'circle 62,72 66.5,72' \
  $sizes "$out/exit.ico"
