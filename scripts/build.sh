#!/usr/bin/env bash
# Builds both programs and assembles the ship folder build/ship (the programs beside the
# sample base folder). A second run only rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build build -- -j"$(nproc)"
