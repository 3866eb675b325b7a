#!/usr/bin/env bash
# Draws the icon's PNG sizes from velgo.svg into this folder (velgo-SIZE.png). Builds the small
# renderer in the build folder first; needs Qt's SVG image plugin (package libqt6svg6).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/../.." && pwd)
build=${1:-$top/build}
cmake --build "$build" --target render_icon >/dev/null
export QT_QPA_PLATFORM=offscreen
for size in 16 22 24 32 48 64 128 256; do
  "$build/assets/icons/render_icon" "$here/velgo.svg" "$size" "$here/velgo-$size.png"
done
echo "icons drawn in $here"
