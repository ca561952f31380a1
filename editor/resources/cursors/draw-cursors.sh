#!/bin/sh
# Draws the canvas cursors (32 x 32 pixels, black outlines on white with a transparent surround) with
# ImageMagick. Their hot spots are listed beside their names in editor/canvas/CanvasToolsCursors.cpp.
set -eu
cd "$(dirname "$0")"
draw() { convert -size 32x32 xc:none -strokewidth 1 "$@"; }

# 1: the selection box: an arrow with a dotted rectangle below right of it.
draw -stroke black -fill white -draw "polygon 1,1 1,17 5,13 8,20 11,19 8,12 13,12" \
     -fill none -stroke black -draw "stroke-dasharray 2 2 rectangle 14,16 29,28" box-select.png
# 2: moving one point: four arrows around the hot spot in the middle.
draw -stroke black -fill white \
     -draw "polygon 16,1 21,7 18,7 18,14 25,14 25,11 31,16 25,21 25,18 18,18 18,25 21,25 16,31 11,25 14,25 14,18 7,18 7,21 1,16 7,11 7,14 14,14 14,7 11,7" \
     move.png
# 3: drawing a rectangle: a cross with a small box at its lower right.
draw -stroke black -draw "line 8,0 8,16 line 0,8 16,8" -fill white -draw "rectangle 12,12 28,24" draw-rectangle.png
# 4: moving the canvas: an open hand.
draw -stroke black -fill white \
     -draw "polygon 9,14 9,5 11,3 13,5 13,12 13,3 15,1 17,3 17,12 17,4 19,2 21,4 21,13 21,7 23,5 25,7 25,19 23,25 20,29 12,29 9,25 4,18 4,15 6,14 9,17" \
     hand.png
# 5: zooming: a magnifying glass with a plus.
draw -stroke black -fill white -draw "circle 12,12 12,3" -strokewidth 3 -draw "line 19,19 29,29" \
     -strokewidth 1 -draw "line 8,12 16,12 line 12,8 12,16" zoom.png
# 6: placing a new object: a thin cross with a gap around the hot spot.
draw -stroke black -draw "line 15,2 15,12 line 15,18 15,28 line 2,15 12,15 line 18,15 28,15" \
     -stroke white -draw "line 16,2 16,12 line 16,18 16,28 line 2,16 12,16 line 18,16 28,16" color-select.png
# 7: a pen, its tip at the lower left.
draw -stroke black -fill white -draw "polygon 1,31 4,22 24,2 30,8 10,28" -draw "line 4,22 10,28 line 21,5 27,11" pen.png
# 8: turning: a circular arrow.
draw -stroke black -fill none -strokewidth 3 -draw "arc 5,5 27,27 200 470" \
     -strokewidth 1 -fill white -draw "polygon 2,13 10,13 6,19" rotate.png
