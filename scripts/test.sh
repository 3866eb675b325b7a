#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: each fuzz target for a short while, then
# unit and widget tests offscreen, audio tests against a PulseAudio server of its own, and
# end-to-end tests on a virtual X display; the Debian package packed from the same build,
# installed, run and removed; last the unit and widget tests again, built with the sanitizers
# (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

. scripts/display.sh
. scripts/pulse.sh
velgo_start_display
velgo_start_pulse
trap 'velgo_stop_pulse; velgo_stop_display' EXIT

bash scripts/fuzz.sh

(cd build && ctest --output-on-failure -j2 --timeout 600)

# The Debian package, packed from the build the tests ran on: checked, then installed, started,
# and removed again on this machine (screenshots in build-package/shots).
bash scripts/package.sh
bash tests/package/package_test.sh build-package/velgo_*.deb build-package/shots

bash scripts/sanitize.sh
