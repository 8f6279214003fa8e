#!/usr/bin/env bash
# check_program_output.sh on stand-in programs that print the lines a test
# expects and then fail in each way the check must catch: an exit status
# other than 0, a sanitizer report after the last line, a line missing or
# out of order, a refused line; and its usage errors.
# shellcheck source=checker_test_support.sh
source "$(dirname "$0")/checker_test_support.sh"
checker=$(dirname "$0")/check_program_output.sh
expected=(--expect '^Legend:' --expect 'of the yardstick' --expect '^  reply untouched: yes$'
          --expect '^Deinit: status 0$')
lines=("echo 'Legend: what the lines say'" "echo 'I/KIV: a log line' >&2" "echo '  0.78 of the yardstick'"
       "echo '  reply untouched: yes'" "echo 'Deinit: status 0'")

standin honest "${lines[@]}"
run_case "an honest program" 0 "exit status 0, no sanitizer report, 4 expected lines in order" "$checker" "${expected[@]}" -- "$work/honest"

standin exits_3 "${lines[@]}" "exit 3"
run_case "a program that exits 3 after every line" 1 "refused: $work/exits_3 exited with status 3" \
  "$checker" "${expected[@]}" -- "$work/exits_3"
check "the refusal shows the exit status with the output" contains "$case_stderr" "(exit status 3) ---"
check "the refusal shows the program's output" contains "$case_stderr" "Deinit: status 0"

# The first line of each sanitizer's report, after the last expected line,
# with exit status 0 and with the status a report gives.
reports=("algo.cpp:10:5: runtime error: signed integer overflow"
         "SUMMARY: UndefinedBehaviorSanitizer: undefined-behavior algo.cpp:10:5"
         "==42==ERROR: AddressSanitizer: heap-use-after-free on address 0x602000000010"
         "==42==ERROR: LeakSanitizer: detected memory leaks"
         "WARNING: ThreadSanitizer: data race (pid=42)")
for report in "${reports[@]}"; do
  for status in 0 1; do
    standin reported "${lines[@]}" "echo '$report' >&2" "exit $status"
    run_case "a report after the last line, exit $status: $report" 1 "refused: a sanitizer report in the output: $report" \
      "$checker" "${expected[@]}" -- "$work/reported"
  done
done

standin missing "${lines[@]:0:3}" "echo 'Deinit: status 0'"
run_case "a line missing" 1 "refused: no line matches '^  reply untouched: yes$' after the line that matches" \
  "$checker" "${expected[@]}" -- "$work/missing"
standin reordered "${lines[@]:0:3}" "echo 'Deinit: status 0'" "echo '  reply untouched: yes'"
run_case "two lines out of order" 1 "refused: no line matches '^Deinit: status 0$' after the line" \
  "$checker" "${expected[@]}" -- "$work/reordered"
run_case "a refused line" 1 "refused: a line matches the refused 'I/KIV: ': I/KIV: a log line" \
  "$checker" --refuse 'I/KIV: ' -- "$work/honest"

run_case "no program" 2 "usage: " "$checker" "${expected[@]}" --
run_case "--expect without its pattern" 2 "usage: " "$checker" --expect
run_case "an unknown option" 2 "usage: " "$checker" --expected x -- "$work/honest"

[ "$failures" = 0 ]
