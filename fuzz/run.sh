#!/usr/bin/env bash
# Runs every libFuzzer harness of BUILD_DIR for SECONDS each, JOBS at a time, starting
# from a copy of its committed corpus. A crash is saved under fuzz/reproducers/TARGET/
# (commit it with its mend: CI replays it from then on). Prints each target's exec count.
set -uo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${1:-build-fuzz}
SECONDS_EACH=${2:-60}
JOBS=${3:-4}
TARGETS=$(sed -n '/^set(FUZZ_TARGETS/,/)/p' fuzz/CMakeLists.txt | sed 's/set(FUZZ_TARGETS//; s/)//' | xargs)
LOGS="$BUILD_DIR/fuzz-logs"
mkdir -p "$LOGS"

run_one() {
  local name=$1 build=$2 seconds=$3 logs=$4
  local work="$build/fuzz-corpus/$name"
  mkdir -p "$work" "fuzz/reproducers/$name"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="fuzz/reproducers/$name/" "$work" "fuzz/corpus/$name" >"$logs/$name.log" 2>&1
  local status=$?
  local execs
  execs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$logs/$name.log" | grep -o '[0-9]*$' | tail -1)
  echo "$name: exit $status, ${execs:-?} execs"
}
export -f run_one

echo "$TARGETS" | tr ' ' '\n' | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {} "$BUILD_DIR" "$SECONDS_EACH" "$LOGS" \
  | tee "$LOGS/summary.txt"
! grep -qv 'exit 0,' "$LOGS/summary.txt"
