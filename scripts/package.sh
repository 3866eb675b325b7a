#!/usr/bin/env bash
# Builds the Debian package build-package/velgo_VERSION_ARCH.deb from the build the tests use
# (build/, made with Debian's hardening flags): the programs stripped and packed by CPack; then
# checks the menu entries, the AppStream data and the package (lintian, which fails it on an
# error).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
out=build-package
mkdir -p "$out"
rm -f "$out"/velgo_*.deb
cpack -G DEB -B "$out" --config build/CPackConfig.cmake >/dev/null
deb=$(ls "$out"/velgo_*.deb)

desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml >/dev/null
# Warnings are listed (and explained in the notes); an error fails the package.
status=0
report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
grep -v 'running with root privileges' <<<"$report" || true
[ "$status" -eq 0 ] || { echo "package: lintian found an error in $deb" >&2; exit 1; }
echo "package: $deb"
