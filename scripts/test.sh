#!/usr/bin/env bash
# Installs what is needed, builds, and runs the whole test suite:
# the default build, the sanitizer build, the thread-sanitizer platform tests and bounded fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."

./scripts/install-deps.sh

jobs=$(nproc)
fuzz_seconds=${QO_FUZZ_SECONDS:-60}
# Line tables are all a test run needs of debug information, and they build much faster.
configure() { cmake --preset "$1" -DQO_LINE_DEBUG_INFO=ON; }

# Each stage's heading gives the time since the start, so slow stages show in the log.
step() { printf '\n=== %s (at %dm%02ds) ===\n' "$*" $((SECONDS / 60)) $((SECONDS % 60)); }

passed_total=0
# ctest, keeping count of the tests that passed in every stage.
run_ctest() {
  local log
  log=$(mktemp)
  ctest "$@" 2>&1 | tee "$log"
  local n
  n=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  passed_total=$((passed_total + ${n:-0}))
  rm -f "$log"
}

step "default build"
configure default
cmake --build --preset default -j "$jobs"
run_ctest --preset default -j "$jobs"

step "AddressSanitizer + UndefinedBehaviorSanitizer"
# The asan test preset sets the sanitizer options; the fuzzers below get the same ones.
configure asan
cmake --build --preset asan -j "$jobs"
run_ctest --preset asan -j "$jobs"

# Test executables of the threaded building blocks, run again under ThreadSanitizer.
tsan_tests=(platform_test)
tsan_tests+=(app_model_test)
tsan_tests+=(util_discovery_test)
tsan_tests+=(qoemu_session_test qoemu_reservation_test qoemu_module_command_test qoemu_transmission_test qoemu_group_test qoemu_fault_test qoemu_recorder_test qoemu_controller_test)
tsan_tests+=(qoemu_capture_test)
tsan_tests+=(api_receive_test api_waits_test api_connection_test api_session_test api_reservation_test)
tsan_tests+=(qoemu_eeprom_write_test api_kd_older_frame_test api_kd_older_emulator_test)
tsan_tests+=(api_group_command_test api_group_emulator_test)
tsan_tests+=(api_kd_newer_frame_test api_kd_newer_emulator_test)
tsan_tests+=(api_vz_transport_test)
tsan_tests+=(api_wq_transport_test)
step "ThreadSanitizer: ${tsan_tests[*]}"
configure tsan
cmake --build --preset tsan -j "$jobs" --target "${tsan_tests[@]}"
tsan_regex=$(printf '^%s\\.|' "${tsan_tests[@]}")
run_ctest --preset tsan -j "$jobs" -R "${tsan_regex%|}"

step "fuzzing (${fuzz_seconds}s per target, ${jobs} at a time)"
configure fuzz
cmake --build --preset fuzz -j "$jobs"
./scripts/check-fuzz-coverage.sh build/fuzz
# The same sanitizer options as the asan test preset (CMakePresets.json); a caller's own come
# after ours. intercept_tls_get_addr=0: the runtime's __tls_get_addr hook misreads glibc's
# dynamic TLS blocks, and the leak checker's tracer then faults scanning them.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
# Each target should manage 5,000 runs per second on one core, so that a campaign of ten
# million runs of one target fits in an hour.
fuzz_min_rate=5000
fuzz_one() {
  local target=$1 name corpus seeds log runs rate cov
  name=$(basename "$target")
  corpus=$(mktemp -d)
  # Sound inputs to start from; new inputs go to the first folder only, so the seeds stay as they are.
  seeds=()
  [ -d "tests/fuzz/seeds/$name" ] && seeds=("tests/fuzz/seeds/$name")
  log=$(mktemp)
  if ! "$target" -max_total_time="$fuzz_seconds" -print_final_stats=1 "$corpus" "${seeds[@]}" >"$log" 2>&1; then
    { echo "fuzzing $name failed:"; cat "$log"; } >&2
    rm -rf "$corpus" "$log"
    return 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  rate=$(sed -n 's/^stat::average_exec_per_sec: *\([0-9]*\).*/\1/p' "$log" | tail -n 1)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' "$log" | tail -n 1)
  echo "$name: ${runs:-0} runs, ${rate:-0} runs per second, ${cov:-0} coverage edges"
  if [ "${rate:-0}" -lt "$fuzz_min_rate" ]; then
    echo "warning: $name runs below $fuzz_min_rate per second"
  fi
  rm -rf "$corpus" "$log"
}
shopt -s nullglob
running=0
fuzz_failed=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  if [ "$running" -ge "$jobs" ]; then
    wait -n || fuzz_failed=1
    running=$((running - 1))
  fi
  fuzz_one "$target" &
  running=$((running + 1))
done
while [ "$running" -gt 0 ]; do
  wait -n || fuzz_failed=1
  running=$((running - 1))
done
[ "$fuzz_failed" -eq 0 ] || exit 1

step "all test stages passed"
echo "${passed_total} passed, 0 failed"
