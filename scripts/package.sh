#!/usr/bin/env bash
# Builds the Debian package build-package/velgo_VERSION_ARCH.deb: the programs alone (no tests)
# as a Release build with Debian's hardening flags, stripped and packed by CPack, then checks
# the menu entries, the AppStream data and the package (lintian, which fails it on an error).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
out=build-package

if [ ! -f "$out/build.ninja" ]; then
  # Debian's flags for a package (stack protector, fortified functions, full RELRO, bind now);
  # no debug information, since the programs are stripped anyway.
  export DEB_BUILD_MAINT_OPTIONS=hardening=+all
  CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS | sed 's/\(^\| \)-g\( \|$\)/ /')"
  LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
  export CXXFLAGS LDFLAGS
  cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release -DVELGO_TESTS=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
fi
cmake --build "$out" -- -j"$(nproc)"
rm -f "$out"/velgo_*.deb
(cd "$out" && cpack -G DEB >/dev/null)
deb=$(ls "$out"/velgo_*.deb)

desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml >/dev/null
# Warnings are listed (and explained in the notes); an error fails the package.
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || { echo "package: lintian found an error in $deb" >&2; exit 1; }
echo "package: $deb"
