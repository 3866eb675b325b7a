#!/usr/bin/env bash
# Builds the unit and widget tests a second time with AddressSanitizer, UndefinedBehaviorSanitizer
# and leak detection (build-asan) and runs them there. The end-to-end tests (whole programs on X,
# slowed several times over) and the sound-timing test (sound_golos, which measures milliseconds at
# the sink) run only in the plain build.
# Usage: sanitize.sh [build|test]   (both when neither is given)
set -euo pipefail
cd "$(dirname "$0")/.."
step=${1:-all}
if [ "$step" != test ]; then
  if [ ! -f build-asan/build.ninja ]; then
    # clang, at -O1 with line tables only: what the sanitizers need for their reports (file and
    # line of each frame). With the sanitizers, clang compiles a test file here in 8 s where gcc
    # takes 14 s (the fuzz targets are built with it too); the plain build keeps gcc for the package.
    CXX=clang++ cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DVELGO_SANITIZE=ON >/dev/null
  fi
  cmake --build build-asan -- -j"$(nproc)"
fi
[ "$step" != build ] || exit 0
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1
export LSAN_OPTIONS=suppressions=$PWD/tests/sanitizers/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
# The print test needs the CUPS scheduler the test command runs for it alone.
(cd build-asan && ctest --output-on-failure -j2 --timeout 900 -E '^(e2e_|sound_golos$)' -LE print)
