#!/usr/bin/env bash
# Installs what is missing, builds, and starts the intro in the ship folder on the sample
# lessons; its "OK" starts the quiz. Without a display it runs them on a virtual X display,
# clicks "OK" as a pupil would, and saves a screenshot of each program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
root=$(pwd)
cd build/ship
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./splash
fi

. "$root/scripts/display.sh"
velgo_start_display
echo "run: no display found; the programs run on the virtual X display $DISPLAY"
./splash &
splash=$!
xdotool search --sync --name "Привет !" >/dev/null
sleep 3
intro="$root/build/screenshot-splash.png"
import -window root "$intro"
echo "run: screenshot of the intro saved as $intro"

# "OK" sits 16,8 into the bottom strip (65 design pixels high, scaled from 120 dpi).
read -r width height < <(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[1], d[2] }')
dpi=$(xdpyinfo | awk '/resolution:/ && !dpi { split($2, r, "x"); dpi = r[1] } END { print dpi }')
scale() { echo $(( ($1 * dpi + 60) / 120 )); }
xdotool mousemove "$(scale 60)" $(( height - $(scale 65) + $(scale 32) )) click 1
wait "$splash" || true
xdotool search --sync --name "^Velgo$" >/dev/null
sleep 3
quiz="$root/build/screenshot-velgo.png"
import -window root "$quiz"
echo "run: screenshot of the quiz saved as $quiz"
pkill -f "$root/build/ship/velgo" 2>/dev/null || pkill -x velgo 2>/dev/null || true
