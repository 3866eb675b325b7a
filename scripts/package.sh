#!/usr/bin/env bash
# Builds the Debian packages build-package/velgo_VERSION_ARCH.deb (the pupil's programs) and
# velgo-teacher_VERSION_ARCH.deb (the teacher's) from the build the tests use (build/, made with
# Debian's hardening flags): the programs stripped and packed by CPack; then checks the menu
# entries, the AppStream data and each package (lintian, which fails it on an error).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
out=build-package
mkdir -p "$out"
rm -f "$out"/velgo*.deb
cpack -G DEB -B "$out" --config build/CPackConfig.cmake >/dev/null

desktop-file-validate packaging/*.desktop
appstreamcli validate --no-net packaging/*.metainfo.xml >/dev/null
# Warnings are listed (and explained in the notes); an error fails the package.
for deb in "$out"/velgo_*.deb "$out"/velgo-teacher_*.deb; do
  status=0
  report=$(lintian --fail-on error --tag-display-limit 0 "$deb" 2>&1) || status=$?
  grep -v 'running with root privileges' <<<"$report" || true
  [ "$status" -eq 0 ] || { echo "package: lintian found an error in $deb" >&2; exit 1; }
  echo "package: $deb"
done
