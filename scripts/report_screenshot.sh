#!/usr/bin/env bash
# Runs a One to One throughput and latency test in demo mode offscreen and saves the main
# window with the report page after the run as a PNG.
#   scripts/report_screenshot.sh [output.png]      default: build/screenshots/report_demo.png
set -euo pipefail
cd "$(dirname "$0")/.."

out="${1:-build/screenshots/report_demo.png}"
mkdir -p "$(dirname "$out")"
out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

cmake --preset default >/dev/null
cmake --build --preset default -j 4 --target e2e_run_demo_test

config="$(mktemp -d)"
trap 'rm -rf "$config"' EXIT
QT_QPA_PLATFORM=offscreen QO_TIME_SCALE=0.01 XDG_CONFIG_HOME="$config" QO_REPORT_SCREENSHOT="$out" \
  build/default/tests/e2e/e2e_run_demo_test --gtest_filter='RunDemo.ARunFillsTheReportAndEndsIdle'
test -s "$out"
echo "screenshot: $out"
