#!/usr/bin/env bash
# Installs the Debian packages the build, the programs and the tests need.
# Quick when everything is already there: it asks dpkg first and only runs apt-get for what is missing.
set -euo pipefail

packages=(
  cmake g++ make ninja-build
  qt6-base-dev qt6-qpa-plugins
  # the teacher's program: charts (Debian's qt6-charts-dev needs libqt6opengl6-dev's CMake files
  # but does not pull them in), Qt's own dialog texts in Russian, pdftotext for its PDF test
  qt6-charts-dev libqt6opengl6-dev qt6-translations-l10n poppler-utils
  # its printing (Qt's print support is in qt6-base-dev), proven on a CUPS scheduler of the test
  # command's own with a cups-pdf queue (scripts/cups.sh)
  cups printer-driver-cups-pdf
  libpulse-dev libsndfile1-dev libsdl2-dev libespeak-ng-dev
  # the loudness meter the teacher's program levels and checks questions with
  libebur128-dev
  # lessons shared as ZIP archives (the teacher's program), and zlib for the tests' hand-made ones
  libarchive-dev zlib1g-dev
  xvfb xauth xdotool x11-utils x11-xserver-utils openbox
  # the end-to-end test of the answers record reads it field by field; the one of a shared lesson
  # lists its archive as another program does
  jq unzip
  imagemagick fonts-dejavu-core fonts-liberation
  pulseaudio pulseaudio-utils sox procps
  # a second audio stack for the sound tests, run without a service manager; ALSA's headers
  pipewire pipewire-pulse wireplumber dbus libasound2-dev
  clang libclang-rt-14-dev
  dpkg-dev file lintian appstream desktop-file-utils
  libxcb1-dev libxdamage-dev strace
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi
