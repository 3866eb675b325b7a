#!/usr/bin/env bash
# Regenerates the splash program's files: its pictures in assets/splash (title banner, fallback
# title picture, "OK" button) and, in sample/, the intro clip gimn.avi and the greeting Robot.wav.
# Needs ImageMagick, espeak-ng and a configured build (BUILD_DIR, default build) for the clip tool.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${BUILD_DIR:-$root/build}
art=$root/assets/splash
sample=$root/sample
mkdir -p "$art" "$sample"

bold=DejaVu-Sans-Bold
plain=DejaVu-Sans
# -strip drops the time stamps, so a second run gives the same bytes.
jpeg=(-strip -quality 92 -sampling-factor 4:4:4)

# Banner: the name in gold on navy, a thin gold rule beneath, a few stars. The window stretches
# the 768 x 143 picture into a strip about eighteen times as wide as it is high, so it is drawn
# at that shape first and squeezed into 768 x 143; stretched back, the lettering looks right.
convert -size 1152x64 xc:"#000080" \
  -fill "#FFD700" -draw "rectangle 60,55 1092,57" \
  -fill "#FFFFFF" -draw "circle 90,14 92,14" -draw "circle 180,40 181,40" -draw "circle 990,12 992,12" \
  -draw "circle 1060,38 1061,38" -draw "circle 915,44 916,44" -draw "circle 240,10 241,10" \
  -font "$bold" -pointsize 44 -fill "#FFD700" -gravity north -annotate +0+2 "Velgo" \
  -resize '768x143!' \
  "${jpeg[@]}" "$art/banner.jpg"

# Fallback title: a blue ground fading to navy, a smiling sun, and the greeting.
rays=$(awk 'BEGIN { for (i = 0; i < 24; i++) { a = i * 3.14159265 / 12; r = (i % 2) ? 62 : 100;
  printf "%d,%d ", 388 + r * cos(a), 140 + r * sin(a) } }')
convert -size 776x413 gradient:"#1E50FF"-"#000080" \
  -fill "#FF9600" -draw "polygon $rays" \
  -fill "#FFD700" -draw "circle 388,140 388,84" \
  -fill "#000080" -draw "circle 370,126 370,133" -draw "circle 406,126 406,133" \
  -fill none -stroke "#000080" -strokewidth 5 -draw "arc 362,130 414,170 20,160" -stroke none \
  -font "$bold" -pointsize 64 -fill "#FFFFFF" -gravity north -annotate +0+250 "Привет!" \
  -font "$plain" -pointsize 30 -fill "#BFD0FF" -gravity north -annotate +0+340 "Слушай, смотри и отвечай" \
  "${jpeg[@]}" "$art/title.jpg"

# "OK" button: a raised blue rounded key.
convert -size 100x50 xc:"#000080" \
  -fill "#0A2A9A" -draw "roundrectangle 2,3 98,48 10,10" \
  -fill "#2E6BFF" -draw "roundrectangle 1,1 96,45 10,10" \
  -fill "#5C8CFF" -draw "roundrectangle 5,4 92,18 7,7" \
  -font "$bold" -pointsize 26 -fill "#FFFFFF" -gravity center -annotate +0+0 "OK" \
  "${jpeg[@]}" "$art/ok.jpg"

# The clip, drawn by the same AVI writer the tests use.
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$root" -B "$build" -G Ninja >/dev/null
fi
cmake --build "$build" --target make_splash_clip >/dev/null
"$build/tests/support/make_splash_clip" "$sample/gimn.avi"

espeak-ng -v ru -s 140 -w "$sample/Robot.wav" "Привет! Начнём урок."

ls -l "$art" "$sample/gimn.avi" "$sample/Robot.wav"
