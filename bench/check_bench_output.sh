#!/usr/bin/env bash
# A short run of one benchmark executable, checked for what its output must
# say rather than for any time: it exits 0 with no sanitizer report, no line
# of the library's log reaches it even when the environment asks for the
# most talkative level, each peer ratio it prints is the quotient of the two
# times printed beside it, and it prints a line that matches the pattern.
# usage: check_bench_output.sh BENCHMARK [EXPECTED_LINE_PATTERN]
set -uo pipefail
if [ $# -lt 1 ] || [ $# -gt 2 ]; then
  echo "usage: $0 BENCHMARK [EXPECTED_LINE_PATTERN]" >&2
  exit 2
fi
benchmark=$1 expected=${2:-}
expect=()
if [ -n "$expected" ]; then expect=(--expect "$expected"); fi
# A log line is refused wherever it stands: stderr is not buffered, so it can
# land inside a line of stdout.
export PROP_VENDOR_DISPLAY_YATLOGLEVEL=2
exec "$(dirname "$0")/../tests/support/check_program_output.sh" --refuse '[VDIWEF]/KIV: ' --peer-ratios \
  "${expect[@]}" -- "$benchmark" --benchmark_min_time=0.001
