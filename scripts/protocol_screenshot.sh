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

# shellcheck source=scripts/language_shot.sh
source scripts/language_shot.sh
language_shot "${1:-build/screenshots/protocol.png}" QO_PROTOCOL_SCREENSHOT 'LanguageSwitchTest.ProtocolTabScreenshots' \
  "offscreen:configfile=$PWD/tests/app/view/offscreen_screen.json"
for name in "${out%.png}"_{en,zh_CN}_*.png; do
  test -s "$name"
  echo "screenshot: $name"
done
