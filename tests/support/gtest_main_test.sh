#!/usr/bin/env bash
# The tests' main on a selection of cases at a time: a run in which every
# case skipped exits 77 (a skip to CTest), a run with a case that passed or
# failed exits as GoogleTest's own main does, so a skip never hides a pass
# or a failure.
# usage: gtest_main_test.sh CASES_PROGRAM
cases_program=$1
# shellcheck source=checker_test_support.sh
source "$(dirname "$0")/checker_test_support.sh"
# the cases selected | exit status
selections="\
gtest_main_cases.skips|77
gtest_main_cases.skips:gtest_main_cases.passes|0
gtest_main_cases.skips:gtest_main_cases.fails|1
gtest_main_cases.passes|0"
while IFS='|' read -r selected want_status; do
  run "$cases_program" --gtest_filter="$selected"
  check "$selected: exit $want_status" test "$status" = "$want_status"
done <<<"$selections"
run "$cases_program" --gtest_filter=gtest_main_cases.skips
check "a run that skipped says why" contains "$out" "a case that cannot run here"

[ "$failures" = 0 ]
