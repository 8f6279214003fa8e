#!/usr/bin/env bash
# check_bench_output.sh on stand-in benchmarks: an honest one passes; one
# whose output carries a line of the library's log, prints a peer ratio that
# is not the quotient of its times (upside down, or off by more than the
# rounding) or that it cannot read, leaves a ratio unmeasured, lacks the
# expected line or fails is refused, and a failed run's output is shown. Also
# its usage errors.
top=$(cd "$(dirname "$0")/.." && pwd)
# shellcheck source=../tests/support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
checker=$top/bench/check_bench_output.sh
expected='gamma22_then_identity12 .* = +[0-9]+[.][0-9]+$'
table="echo 'BM_Lut3D        6867 ns         6869 ns          206 per_entry=1.39809ns'"
header="echo 'Ratios of CPU time in this run:'"
ratio() { echo "echo '  $1  $2 ns / $3 ns = $4'"; }
# Times and ratios as the benchmarks print them; the last can only be bounded,
# as its times have one significant digit.
ratios=("$(ratio 'LittleCMS per point / merge per entry, gamma22_then_identity12' '    75.06' '    26.68' ' 2.81')"
        "$(ratio 'quadrature pair merge / AssimilatePair, per call' ' 11623.97' '  1084.71' '10.72')"
        "$(ratio 'a tiny kernel, per item' '     0.03' '     0.01' ' 4.00')")

standin honest "$table" "$header" "${ratios[@]}"
run_case "an honest benchmark" 0 "1 expected lines in order, 3 peer ratios consistent" "$checker" "$work/honest" "$expected"
run_case "an honest benchmark, no line expected" 0 "0 expected lines in order, 3 peer ratios consistent" "$checker" "$work/honest"

refused=(
  "a ratio upside down|$(ratio 'upside down' '75.06' '26.68' ' 0.36')|the ratio 0.36 is not 75.06 ns / 26.68 ns"
  "a ratio off by more than the rounding|$(ratio 'off' '75.06' '26.68' ' 2.83')|the ratio 2.83 is not 75.06 ns / 26.68 ns"
  "a ratio of whole times|$(ratio 'whole' '75' '26' '0.36')|cannot be read (two times and a ratio with decimals, the ratio last):   whole  75 ns / 26 ns = 0.36"
  "a ratio with a unit after it|$(ratio 'unit' '75.06' '26.68' '0.36x')|cannot be read (two times and a ratio with decimals, the ratio last):   unit  75.06 ns / 26.68 ns = 0.36x"
  "a ratio with a blank after it|$(ratio 'blank' '75.06' '26.68' '0.36 ')|cannot be read (two times and a ratio with decimals, the ratio last):   blank  75.06 ns / 26.68 ns = 0.36 "
  "a ratio not measured|echo '  peer  not measured: BM_Peer did not run'|a peer ratio was not measured: "
  "an info line of the log at the level the check asks for|if [ \"\$PROP_VENDOR_DISPLAY_YATLOGLEVEL\" = 2 ]; then echo 'I/KIV: Foo():1 created' >&2; fi|KIV: ': I/KIV: Foo():1 created"
  "an error line of the log inside a line of the table|printf 'BM_Other   5 ns'; echo 'E/KIV: Bar():2 failed' >&2; echo|KIV: ': BM_Other   5 nsE/KIV: Bar():2 failed"
)
for row in "${refused[@]}"; do
  IFS='|' read -r description line message <<<"$row"
  standin faulty "$table" "$header" "${ratios[@]}" "$line"
  run_case "$description" 1 "$message" "$checker" "$work/faulty" "$expected"
done

standin unexpected "$table" "$header" "${ratios[@]:1}"
run_case "the expected line missing" 1 "no line matches '$expected'" "$checker" "$work/unexpected" "$expected"

standin fails "echo 'benchmark set-up: the LUT file is missing'" "exit 1"
run_case "a benchmark that fails" 1 "exited with status 1" "$checker" "$work/fails" "$expected"
check "the failed run's line is shown" contains "$case_stderr" "benchmark set-up: the LUT file is missing"

run_case "no benchmark" 2 "usage: " "$checker"
run_case "an argument too many" 2 "usage: " "$checker" "$work/honest" "$expected" extra

[ "$failures" = 0 ]
