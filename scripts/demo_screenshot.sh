#!/usr/bin/env bash
# Builds the program's start-up, runs it in demo mode offscreen (the demo end-to-end test
# clicks "Demo" in the connect dialog) and saves the populated main window's port page, and its
# test configuration page at the smallest window size beside it (<name>_test_config.png).
#   scripts/demo_screenshot.sh [output.png]      default: build/screenshots/demo_ports.png
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots/demo_ports.png}"
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

cmake --preset default >/dev/null
cmake --build --preset default -j 8 --target e2e_startup_demo_test

config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
QT_QPA_PLATFORM=offscreen QO_TIME_SCALE=0.01 XDG_CONFIG_HOME="$config" QO_DEMO_SCREENSHOT="$out" \
  build/default/tests/e2e/e2e_startup_demo_test --gtest_filter='StartupDemo.DemoChoiceReachesReadyWithTheDemoChassis'
test -s "$out"
echo "screenshot: $out"
