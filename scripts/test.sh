#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: first the audio tests, on a PipeWire
# and then a PulseAudio server of its own; then the unit and widget tests offscreen and the
# end-to-end tests on a virtual X display, with each fuzz target running a short while beside
# them; the print test on a CUPS scheduler of its own; the Debian packages packed from the same
# build, installed, run and removed; last the unit and widget tests again, built with the
# sanitizers (scripts/sanitize.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# Each step says when it starts, in minutes and seconds since the command began.
step() { printf '[test %d:%02d] %s\n' $((SECONDS / 60)) $((SECONDS % 60)) "$*"; }
# background COMMAND...: runs the command at the lowest priority in a session of its own, so that
# all of it can be held and stopped; its pid goes to BACKGROUND_PID. The kernel weighs sessions
# against each other before the processes in them, so the session itself is made the lowest too.
background() {
  setsid bash -c 'echo 19 >/proc/self/autogroup 2>/dev/null; exec nice -n 19 "$@"' background "$@" &
  BACKGROUND_PID=$!
}
. scripts/display.sh
. scripts/pipewire.sh
. scripts/cups.sh
stop_all() {
  [ -n "${sanitize_build:-}" ] && kill -CONT -- -"$sanitize_build" 2>/dev/null && kill -- -"$sanitize_build" 2>/dev/null || true
  [ -n "${fuzz:-}" ] && kill -- -"$fuzz" 2>/dev/null || true
  velgo_stop_pulse
  velgo_stop_pipewire
  velgo_stop_cups
  velgo_stop_display
}
trap stop_all EXIT
step "set-up"
bash scripts/setup.sh

# The sanitizer build goes on beside everything else at the lowest priority, so it takes only
# the processor time the rest leaves (the gaps of the plain build, the end-to-end tests that
# mostly wait); it is held while the sound tests run. Its tests run last.
mkdir -p build
background bash scripts/sanitize.sh build >build/sanitize-build.log 2>&1
sanitize_build=$BACKGROUND_PID
step "build"
bash scripts/build.sh
velgo_start_display

# The sound tests first, timed to tens of milliseconds with nothing else on the machine: on
# PipeWire with its PulseAudio service (what most distributions run now), with the delay from
# golos to the first sound heard there, then on a PulseAudio server of our own, which stays for
# the other tests. What a server plays is measured to ten milliseconds; the servers in this
# virtual machine now and then garble or drop 30-40 ms of what they play (3 of 21 runs of the
# voice player's test on PipeWire, on a quiet machine as under load, never twice in a row), so a
# sound test that fails is run once more, and fails the command if it fails again.
step "sound tests on PipeWire"
kill -STOP -- -"$sanitize_build" 2>/dev/null || true
velgo_start_pipewire
(cd build && ctest --output-on-failure -L audio --timeout 600 --repeat until-pass:2)
echo "PipeWire: $(build/bench/golos_latency | tr '\n' ' ')"
velgo_stop_pipewire
step "sound tests on PulseAudio"
velgo_start_pulse
(cd build && ctest --output-on-failure -L audio --timeout 600 --repeat until-pass:2)

kill -CONT -- -"$sanitize_build" 2>/dev/null || true

# Each fuzz target runs a while beside the other tests; a finding fails the test command once
# the tests are done.
background bash scripts/fuzz.sh >build/fuzz.log 2>&1
fuzz=$BACKGROUND_PID

step "unit, widget and end-to-end tests"
(cd build && ctest --output-on-failure -j2 --timeout 600 -LE 'audio|print')

# The report printed through a real queue: a CUPS scheduler of our own (beside any the machine
# runs) with a cups-pdf queue, stopped again with all it made, and nothing of it left behind.
step "print test on a CUPS scheduler of its own"
velgo_start_cups
(cd build && ctest --output-on-failure --timeout 300 -L print)
velgo_stop_cups
velgo_cups_check_clean

step "waiting for the fuzz targets"
wait "$fuzz" || { cat build/fuzz.log; echo "test: a fuzz target failed" >&2; exit 1; }
cat build/fuzz.log

# The Debian packages, packed from the build the tests ran on: checked, then installed, started,
# and removed again on this machine (screenshots in build-package/shots).
step "package"
bash scripts/package.sh
bash tests/package/package_test.sh build-package/velgo_*.deb build-package/velgo-teacher_*.deb build-package/shots \
  build/tests/lessonbase/lessonbase_appender

step "waiting for the sanitizer build"
wait "$sanitize_build" || { cat build/sanitize-build.log; echo "test: the sanitizer build failed" >&2; exit 1; }
step "sanitizer tests"
bash scripts/sanitize.sh test
step "done"
