#!/usr/bin/env bash
# A short run of one benchmark executable, checked for what its output must
# say rather than for any time: it exits 0, no line of the library's log
# reaches it even when the environment asks for the most talkative level,
# and it prints each line the pattern names (the peer ratio).
# usage: check_bench_output.sh BENCHMARK [EXPECTED_LINE_PATTERN]
set -euo pipefail
benchmark=$1 expected=${2:-}
output=$(PROP_VENDOR_DISPLAY_YATLOGLEVEL=2 "$benchmark" --benchmark_min_time=0.001 2>&1)
status=0
log_lines=$(grep -E '^[IWE]/KIV:' <<<"$output" || true)
if [ -n "$log_lines" ]; then
  echo "the library's log lines reach the benchmark output, as:"
  head -n 3 <<<"$log_lines"
  status=1
fi
if [ -n "$expected" ] && ! grep -qE "$expected" <<<"$output"; then
  echo "no line matches '$expected' in:"
  echo "$output"
  status=1
fi
exit $status
