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

pids=()
for ((i = 0; i < shards; i++)); do
  GTEST_TOTAL_SHARDS="$shards" GTEST_SHARD_INDEX="$i" "$binary" "$@" >"$logs/shard$i.log" 2>&1 &
  pids+=("$!")
done

failed=0
for ((i = 0; i < shards; i++)); do
  if ! wait "${pids[$i]}"; then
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
