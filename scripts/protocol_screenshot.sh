#!/usr/bin/env bash
# Runs the program's window in demo mode offscreen and saves the port page's protocol tab
# under Layer 3 - IPv6, in English and in Simplified Chinese, at 920 x 700 and at 1600 x 1000
# (<name>_en_920x700.png, <name>_zh_CN_1600x1000.png, ...; a grid wider than its area also
# with each address column scrolled into view, <name>_en_920x700_address.png and
# <name>_en_920x700_gateway.png). Needs a font with Chinese
# characters (fonts-wqy-microhei).
#   scripts/protocol_screenshot.sh [output.png]      default: build/screenshots/protocol.png
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots/protocol.png}"
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

if ! fc-list :lang=zh | grep -q .; then
  echo "no font with Chinese characters is installed (apt-get install fonts-wqy-microhei)" >&2
  exit 1
fi

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target app_view_language_test

config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
QT_QPA_PLATFORM="offscreen:configfile=$PWD/tests/app/view/offscreen_screen.json" QO_TIME_SCALE=0.01 XDG_CONFIG_HOME="$config" QO_PROTOCOL_SCREENSHOT="$out" \
  build/default/tests/app/view/app_view_language_test --gtest_filter='LanguageSwitchTest.ProtocolTabScreenshots'
for name in "${out%.png}"_{en,zh_CN}_*.png; do
  test -s "$name"
  echo "screenshot: $name"
done
