#!/usr/bin/env bash
# Draws the program's icon as PNG files with ImageMagick, from the same shapes as
# org.quillmate.duvoduvo.svg (this ImageMagick reads no SVG without extra packages).
# Usage: packaging/linux/draw-icon.sh packaging/linux/icons  (the committed PNG files; the
# Windows icon packaging/windows/duvoduvo.ico is made from the largest, in the sizes Windows
# shows)
set -euo pipefail
out=$1

draw() {
  local size=$1
  local scale
  scale=$(awk -v s="$size" 'BEGIN { printf "%.4f", s / 48 }')
  mkdir -p "$out/$size"
  convert -size "${size}x${size}" xc:none -draw "
    scale $scale,$scale
    stroke-linejoin round
    fill '#3d5a80' stroke '#1f2f45' stroke-width 1.5 roundrectangle 3,4 23,38 4,4
    fill '#dfe8c8' stroke '#1f2f45' stroke-width 1 rectangle 6.5,8 19.5,25
    stroke none fill '#4a5a3a'
    rectangle 8.5,11 17.5,12.8  rectangle 8.5,15 17.5,16.8  rectangle 8.5,19 14.5,20.8
    fill '#98c1d9' circle 9,31.5 11,31.5  circle 17,31.5 19,31.5
    fill white stroke '#1f2f45' stroke-width 1.5 polygon 27,10 40,10 45,15 45,44 27,44
    fill none stroke-width 1.2 polyline 40,10 40,15 45,15
    stroke none fill '#ee6c4d'
    rectangle 30,20 42,21.8  rectangle 30,25 42,26.8  rectangle 30,30 42,31.8  rectangle 30,35 38,36.8
    stroke '#1f2f45' stroke-width 0.8
    fill '#ee6c4d' polygon 14,41 30,41 30,38.5 35,43 30,47.5 30,45 14,45
    fill '#3d5a80' polygon 36,6 20,6 20,3.5 15,8 20,12.5 20,10 36,10
  " -depth 8 -strip "$out/$size/org.quillmate.duvoduvo.png"
}

draw 48
draw 256
windows_icon="$(dirname "$0")/../windows/duvoduvo.ico"
convert "$out/256/org.quillmate.duvoduvo.png" -define icon:auto-resize=256,48,32,24,16 \
  "$windows_icon"
