#!/usr/bin/env bash
# Installs every system package the project needs. Safe to run again.
set -euo pipefail

PACKAGES=(
  # toolchain
  g++ clang cmake ninja-build pkg-config git
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev libclang-rt-14-dev
  # program
  qt6-base-dev qt6-l10n-tools qt6-tools-dev qt6-tools-dev-tools libgl-dev
  libqcustomplot-dev libxlsxwriter-dev libpugixml-dev
  # Qt's own translations (the standard dialog buttons in Chinese)
  qt6-translations-l10n
  # report checks, screenshots, export checks, capture file checks
  poppler-utils xvfb xauth binutils tshark
  # a network of their own for the tests that probe from every interface (ip, unshare)
  iproute2 util-linux
  # a font with Chinese characters (the Simplified Chinese user interface)
  fonts-wqy-microhei
  # the report fonts (serif title, text and heading faces)
  fonts-liberation2 fonts-crosextra-carlito fonts-dejavu-core
  # locale sources, for the tests that run under a German locale
  locales
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The configuration-file tests write numbers under a German locale.
ensure_german_locale() {
  if command -v localedef >/dev/null && ! locale -a | grep -qi '^de_DE\.utf-\?8$'; then
    $SUDO localedef -i de_DE -f UTF-8 de_DE.UTF-8 || true
  fi
}

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  ensure_german_locale
  exit 0
fi
echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
ensure_german_locale
