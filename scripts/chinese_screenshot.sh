#!/usr/bin/env bash
# Runs the program's window in demo mode offscreen, switches it to Simplified Chinese and
# saves it (the port page, and the test configuration page at the smallest window size as
# <name>_test_config.png) as PNGs. Needs a font with Chinese characters (fonts-wqy-microhei).
#   scripts/chinese_screenshot.sh [output.png]      default: build/screenshots/main_zh_CN.png
set -euo pipefail
cd "$(dirname "$0")/.."

# shellcheck source=scripts/language_shot.sh
source scripts/language_shot.sh
language_shot "${1:-build/screenshots/main_zh_CN.png}" QO_CHINESE_SCREENSHOT 'LanguageSwitchTest.ChineseScreenshot'
test -s "$out"
echo "screenshot: $out"
