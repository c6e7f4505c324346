#!/usr/bin/env bash
# Fails when a project library that a fuzz target links has no coverage counters: the fuzzer
# would learn nothing from that library's code. Usage: check-fuzz-coverage.sh [fuzz build folder]
set -euo pipefail
build=${1:-build/fuzz}

blind=0
checked=0
for target in "$build"/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  # The build folder's archives and objects on the target's link line (the last command ninja
  # runs for it); the objects of an object library count as one library, named by its folder.
  declare -A files=()
  for file in $(ninja -C "$build" -t commands "$name" | tail -n 1 | tr ' ' '\n' | grep -E '\.(a|so|o)$' | grep -v '^/'); do
    library=$file
    [[ $file == *.o ]] && library=${file%%.dir/*}.dir
    files[$library]+=" $build/$file"
  done
  for library in "${!files[@]}"; do
    checked=$((checked + 1))
    # shellcheck disable=SC2086 # one word per file
    if ! nm -A ${files[$library]} 2>/dev/null | grep '__sanitizer_cov_8bit_counters_init' >/dev/null; then
      echo "$name links $library, which has no coverage counters" >&2
      blind=1
    fi
  done
  unset files
done
if [ "$checked" -eq 0 ]; then
  echo "no fuzz target or library found in $build" >&2
  exit 1
fi
[ "$blind" -eq 0 ] || exit 1
echo "every library the fuzz targets link carries coverage counters ($checked links checked)"
