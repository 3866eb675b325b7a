#!/usr/bin/env bash
# Draws the quiz window's pictures into assets/quiz: the opening photograph, the emblem, the
# heart and the button glyphs. Needs ImageMagick. Running it again gives the same bytes.
set -euo pipefail

cd "$(dirname "$0")/../assets/quiz"

# PNG without time stamps, so the files only change when the drawing does.
save() { # out, then the drawing arguments
  local file=$1
  shift
  convert "$@" -strip -define png:exclude-chunk=date,time "PNG32:$file"
}

# The opening picture: sky, sun, a hill, an open book and the program's name. Opaque, and kept as
# an uncompressed 24-bit bitmap: it shows at start, and reading that costs far less than a PNG.
convert -size 398x287 gradient:"#6FB7F2"-"#E8F6FF" \
  -fill "#FFD23F" -stroke "#F2A900" -strokewidth 3 -draw "circle 330,60 330,95" \
  -stroke "#F2A900" -strokewidth 4 \
  -draw "line 330,8 330,18" -draw "line 330,102 330,112" -draw "line 278,60 288,60" \
  -draw "line 372,60 382,60" -draw "line 293,23 300,30" -draw "line 360,90 367,97" \
  -draw "line 367,23 360,30" -draw "line 293,97 300,90" \
  -stroke none -fill "#7CC36B" -draw "ellipse 199,300 260,80 0,360" \
  -fill "#5AA84A" -draw "ellipse 40,290 120,50 0,360" \
  -stroke "#6B3E1E" -strokewidth 3 -fill "#FFFFFF" \
  -draw "polygon 199,262 110,248 110,188 199,202" -draw "polygon 199,262 288,248 288,188 199,202" \
  -stroke "#9AA7B5" -strokewidth 2 \
  -draw "line 125,205 185,214" -draw "line 125,220 185,229" -draw "line 125,235 185,244" \
  -draw "line 213,214 273,205" -draw "line 213,229 273,220" -draw "line 213,244 273,235" \
  -stroke "#1B3F8F" -strokewidth 2 -fill "#2A5BD7" -font DejaVu-Sans-Bold -pointsize 64 \
  -gravity north -annotate -36+72 "Velgo" \
  -strip -alpha off BMP3:photo.bmp

# The emblem: a blue shield with a golden star and the initial.
save emblem.png -size 100x129 xc:none \
  -fill "#1F4FA8" -stroke "#0E2A63" -strokewidth 3 \
  -draw "path 'M 6,6 L 94,6 L 94,70 Q 94,108 50,124 Q 6,108 6,70 Z'" \
  -fill "#FFD23F" -stroke "#C99700" -strokewidth 1 \
  -draw "polygon 50,16 56,31 72,31 59,41 64,56 50,47 36,56 41,41 28,31 44,31" \
  -stroke none -fill white -font DejaVu-Sans-Bold -pointsize 46 -gravity north \
  -annotate +0+58 "V"

# The heart earned for a right answer.
save heart.png -size 40x40 xc:none -fill "#E0201B" -stroke "#9E0F0C" -strokewidth 1.5 \
  -draw "path 'M 20,36 C 6,26 2,18 2,12 C 2,5 8,2 12,2 C 16,2 19,5 20,9 C 21,5 24,2 28,2 C 32,2 38,5 38,12 C 38,18 34,26 20,36 Z'"

# Button glyphs: red triangles pointing right, up and down.
save glyph-right.png -size 12x16 xc:none -fill "#E0201B" -stroke "#9E0F0C" -strokewidth 1 \
  -draw "polygon 2,1 10,8 2,15"
save glyph-up.png -size 16x12 xc:none -fill "#E0201B" -stroke "#9E0F0C" -strokewidth 1 \
  -draw "polygon 1,10 8,2 15,10"
save glyph-down.png -size 16x12 xc:none -fill "#E0201B" -stroke "#9E0F0C" -strokewidth 1 \
  -draw "polygon 1,2 8,10 15,2"

# An open folder with a bent arrow going into it.
save glyph-folder.png -size 16x16 xc:none \
  -fill "#E0B341" -stroke "#8A6414" -strokewidth 1 \
  -draw "polygon 1,4 5,4 6,6 12,6 12,14 1,14" \
  -fill "#F6D77A" -draw "polygon 3,8 15,8 12,14 1,14" \
  -fill none -stroke "#1F4FA8" -strokewidth 1.5 -draw "path 'M 7,8 Q 7,3 12,3'" \
  -fill "#1F4FA8" -stroke none -draw "polygon 11,0 15,3 11,6"
