#!/usr/bin/env bash
# Builds in build/: the named targets, or everything (programs, tests, benchmarks) when none is
# named. The target "ship" is the ship folder build/ship alone: the programs beside the sample
# base folder. One optimised build with Debian's hardening flags serves the programs, the tests
# and the package; ccache is used when it is installed (CMakeLists.txt). A second run only
# rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ ! -f build/build.ninja ]; then
  # Debian's flags for a package (stack protector, fortified functions, full RELRO, bind now).
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  # Line tables only (-g1): enough for a backtrace with files and lines, and the packages are
  # stripped anyway; full debug data only costs compile time on these two cores.
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG" \
    -DCMAKE_CXX_FLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed "s/-ffile-prefix-map=[^ ]*//")" \
    -DCMAKE_EXE_LINKER_FLAGS="$(dpkg-buildflags --get LDFLAGS)" >/dev/null
fi
cmake --build build -- -j"$(nproc)" "$@"
