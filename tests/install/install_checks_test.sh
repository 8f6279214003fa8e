#!/usr/bin/env bash
# The install checks on what they must refuse: check_install.sh on a readelf
# that fails, on a library that carries a run path, on a consumer that does
# not configure or build (its log on stderr) and on a wrong call, and
# check_readme_recipe.sh on a README whose recipe has drifted from the
# consumer's.
# usage: install_checks_test.sh CMAKE BUILD_DIR READELF
cmake_tool=$1 build=$2 readelf_tool=$3
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
here=$top/tests/install
readme=$top/README.md

# Stand-in readelfs: one that cannot read the library, one that finds a RUNPATH.
standin failing-readelf 'echo "readelf: Error: not an ELF file" >&2' 'exit 1'
standin runpath-readelf 'echo " 0x000000000000001d (RUNPATH)            Library runpath: [/home/dev/build]"'
run_case "a readelf that fails fails the install check" 1 "could not read" \
  "$here/check_install.sh" "$cmake_tool" "$build" "$work/failing-readelf"
run_case "a run path in the installed library is refused" 1 "carries a run path: " \
  "$here/check_install.sh" "$cmake_tool" "$build" "$work/runpath-readelf"
check "the refusal shows the run path" contains "$case_stderr" "Library runpath: [/home/dev/build]"
run_case "check_install.sh without its arguments gives its usage" 2 "usage: " "$here/check_install.sh"

# A consumer that fails: the failure and its log go to stderr, and stdout
# holds only the progress before it.
install_progress_alone() { [ "$(wc -l <<<"$1")" = 1 ] && [[ $1 == "installed: "* ]]; }
# what fails | what the consumer is given | what stderr says
consumer_failures="\
configure|-DCMAKE_CXX_COMPILER=/nonexistent/c++|/nonexistent/c++
build|-DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE=-include/nonexistent/header.h|/nonexistent/header.h"
while IFS='|' read -r step settings said; do
  read -ra consumer_args <<<"$settings"
  run "$here/check_install.sh" "$cmake_tool" "$build" "$readelf_tool" "${consumer_args[@]}"
  check "a consumer $step that fails exits 1" test "$status" = 1
  check "the consumer's $step failure is said on stderr" contains "$err" "the consumer's $step failed:"
  check "the consumer's $step log is on stderr" contains "$err" "$said"
  check "the consumer's $step log is not on stdout" lacks "$out" "$said"
  check "stdout holds the install's progress alone" install_progress_alone "$out"
done <<<"$consumer_failures"

# README variants, each checked against the real consumer and check_install.sh.
recipe() { "$here/check_readme_recipe.sh" "$1" "$here/consumer/CMakeLists.txt" "$here/check_install.sh"; }
run_case "the README as it stands matches" 0 "are the consumer's" recipe "$readme"
drift() {  # drift DESCRIPTION SED_SCRIPT TEXT
  sed -e "$2" "$readme" >"$work/README.md"
  if cmp -s "$readme" "$work/README.md"; then
    echo "FAILED: $1 (the edit changed nothing in README.md)"
    failures=$((failures + 1))
    return
  fi
  run_case "$1" 1 "$3" recipe "$work/README.md"
}
drift "a link line without libtrosk is refused" \
  's/^    target_link_libraries(my_host PRIVATE vorn::algo ${KIV_COLOR_LIBRARY} ${TROSK_LIBRARY})$/    target_link_libraries(my_host PRIVATE vorn::algo ${KIV_COLOR_LIBRARY})/' \
  "README's host recipe differs"
drift "a host configure without the library search path is refused" \
  '/^<!-- host configure/,/^<!-- cross configure/s/ -DCMAKE_LIBRARY_PATH=[^ ]*//' \
  "README's host configure settings differ"
drift "a cross configure that names the package by its prefix is refused" \
  's|-Dvorn-algo_DIR=/opt/vorn-algo-arm/lib/cmake/vorn-algo|-DCMAKE_PREFIX_PATH=/opt/vorn-algo-arm|' \
  "README's cross configure settings differ"
drift "a README without the recipe is refused" '/^<!-- host recipe/d' "no host recipe in"
run_case "a wrong call gives its usage" 2 "usage: " "$here/check_readme_recipe.sh" "$readme"

[ "$failures" = 0 ]
