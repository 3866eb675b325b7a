#!/usr/bin/env bash
# Installs what is missing, builds, and starts the programs on the sample lessons in the ship folder.
# Without a display it runs them on a virtual X display and saves a screenshot.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
root=$(pwd)
cd build/ship
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./velgo
fi
. "$root/scripts/display.sh"
velgo_start_display
echo "run: no display found; the programs run on the virtual X display $DISPLAY"
./velgo &
app=$!
sleep 3
shot="$root/build/screenshot-velgo.png"
import -window root "$shot"
echo "run: screenshot saved as $shot"
kill "$app" 2>/dev/null || true
