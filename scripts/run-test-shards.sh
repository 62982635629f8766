#!/usr/bin/env bash
# Runs a GoogleTest binary as SHARDS processes side by side (GoogleTest's own sharding),
# so a sanitizer build pays its start-up once per shard instead of once per test.
# Each shard's output goes to a log; the logs of failed shards are printed in full.
# Usage: run-test-shards.sh BINARY SHARDS [gtest flags...]
set -uo pipefail
binary="$1"
shards="$2"
shift 2
logs="$(mktemp -d)"
trap 'rm -rf "$logs"' EXIT

run_shard() {
  GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$1" "$binary" "${@:2}" >"$logs/shard$1.log" 2>&1
}

# LeakSanitizer's own tracer now and then crashes while it stops the threads for the
# exit-time leak check ("Tracer caught signal 11"), after every test has passed. Such a
# shard runs once more, leak check included; any other failure counts at once.
tracer_crashed() {
  grep -q '^Tracer caught signal' "$1" && grep -q '^\[  PASSED  \]' "$1" &&
    ! grep -q '^\[  FAILED  \]' "$1" && ! grep -q 'ERROR: LeakSanitizer: detected' "$1"
}

pids=()
for ((i = 0; i < shards; i++)); do
  run_shard "$i" "$@" &
  pids+=("$!")
done

failed=0
for ((i = 0; i < shards; i++)); do
  wait "${pids[$i]}"
  status=$?
  if [ "$status" -ne 0 ] && tracer_crashed "$logs/shard$i.log"; then
    echo "run-test-shards: LeakSanitizer's tracer crashed at the end of shard $i, all its tests passed; running it again"
    run_shard "$i" "$@"
    status=$?
  fi
  if [ "$status" -ne 0 ]; then
    failed=$((failed + 1))
    echo "---- shard $i of $shards failed; its output:"
    cat "$logs/shard$i.log"
  fi
done

passed=$(grep -h '^\[  PASSED  \]' "$logs"/shard*.log | awk '{sum += $4} END {print sum + 0}')
skipped=$(grep -h '^\[  SKIPPED \] [0-9]' "$logs"/shard*.log | awk '{sum += $4} END {print sum + 0}')
if [ "$failed" -ne 0 ]; then
  echo "run-test-shards: $failed of $shards shards failed ($passed tests passed in the others)"
  exit 1
fi
echo "run-test-shards: $passed tests passed, $skipped skipped, in $shards shards"
