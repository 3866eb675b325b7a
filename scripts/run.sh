#!/usr/bin/env bash
# Installs what is missing, builds, and starts the intro in the ship folder on the sample
# lessons; its "OK" starts the quiz. Without a display it runs them on a virtual X display,
# clicks "OK" as a pupil would (with the end-to-end tests' own helpers), saves a screenshot of
# each program, and at the end stops only the processes it started.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh ship
root=$(pwd)
cd build/ship
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./splash
fi

. "$root/tests/e2e/lib.sh"
E2E_NAME=screenshot
E2E_SHOTS=$root/build
E2E_TMP=$(mktemp -d /tmp/velgo-run.XXXXXX)
trap e2e_cleanup EXIT
e2e_display
E2E_DPI=$(e2e_dpi)
echo "run: no display found; the programs run on the virtual X display $DISPLAY"

e2e_start_splash splash
echo "run: screenshot of the intro saved as $E2E_LAST_SHOT"
e2e_click_splash_ok
e2e_find_quiz 10
sleep 3
e2e_shot velgo
echo "run: screenshot of the quiz saved as $E2E_LAST_SHOT"
