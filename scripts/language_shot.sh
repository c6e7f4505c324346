# Sourced by the screenshot scripts that save pictures from a case of the language test:
#   language_shot OUTPUT VARIABLE CASE [PLATFORM]
# makes OUTPUT's folder, sets `out` to its absolute path, builds the test and runs CASE offscreen
# (or on PLATFORM) in demo mode with VARIABLE naming the output.
language_shot() {
  local variable=$2 filter=$3 platform=${4:-offscreen}
  out=$1
  mkdir -p "$(dirname "$out")"
  out="$(cd "$(dirname "$out")" && pwd)/$(basename "$out")"

  if ! fc-list :lang=zh | grep -q .; then
    echo "no font with Chinese characters is installed (apt-get install fonts-wqy-microhei)" >&2
    exit 1
  fi

  cmake --preset default >/dev/null
  cmake --build --preset default -j 4 --target app_view_language_test

  local config
  config="$(mktemp -d)"
  env QT_QPA_PLATFORM="$platform" QO_TIME_SCALE=0.01 XDG_CONFIG_HOME="$config" "$variable=$out" \
    build/default/tests/app/view/app_view_language_test --gtest_filter="$filter"
  rm -rf "$config"
}
