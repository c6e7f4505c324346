#!/usr/bin/env bash
# Runs the program's window in demo mode offscreen, switches it to Simplified Chinese and
# saves it (the port page, and the test configuration page at the smallest window size as
# <name>_test_config.png) as PNGs. Needs a font with Chinese characters (fonts-wqy-microhei).
#   scripts/chinese_screenshot.sh [output.png]      default: build/screenshots/main_zh_CN.png
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots/main_zh_CN.png}"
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
QT_QPA_PLATFORM=offscreen QO_TIME_SCALE=0.01 XDG_CONFIG_HOME="$config" QO_CHINESE_SCREENSHOT="$out" \
  build/default/tests/app/view/app_view_language_test --gtest_filter='LanguageSwitchTest.ChineseScreenshot'
test -s "$out"
echo "screenshot: $out"
