#!/usr/bin/env bash
# Builds the program, starts it on a virtual display (Xvfb, or Qt's offscreen platform when
# Xvfb is missing) and saves its main window as a PNG.
#   scripts/screenshot.sh [output.png]      default: build/screenshots/main_frame.png
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots/main_frame.png}"
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target QoApps-2544-Kd

program=build/default/app/QoApps-2544-Kd
# A private settings folder, so that the picture never depends on this user's settings.
config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
export XDG_CONFIG_HOME="$config" QO_SCREENSHOT="$out"

if command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x800x24" "$program"
else
  QT_QPA_PLATFORM=offscreen "$program"
fi
echo "screenshot: $out"
