#!/usr/bin/env bash
# The shell scripts of the two fresh-machine commands, on stand-in tools and
# builds: a failed stage's logs are shown, prerequisites are found by tool
# without any package database and each is named with its Debian package, a
# package is installed once, run-tests.sh's summary counts what its stages
# report, the fuzz runner takes a relative build directory and tells a set-up
# error from a finding, and what the scripts refuse (an unknown stage, a run
# time that is not a positive whole number) they refuse on stderr, exit 2.
# usage: scripts_test.sh [CMAKE]   (the real cmake, for the library probe)
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cmake_tool=${1:-$(command -v cmake)}
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
# scratch_path DIR: DIR holds the plain utilities that the scripts call, and
# no tool that they look for.
scratch_path() {
  local tool
  mkdir -p "$1"
  for tool in bash awk sort tr grep cut sed tail tee cat cp mkdir rm touch chmod dirname basename realpath \
    mktemp nproc uname; do
    ln -s "$(command -v "$tool")" "$1/$tool"
  done
}

# show_logs: the tail of every log that exists, none of a missing one.
seq 1 100 >"$work/configure.log"
seq 201 300 >"$work/build.log"
logs=$(bash -c "source '$top/scripts/show_logs.sh'; show_logs '$work/configure.log' '$work/missing.log' '$work/build.log'")
check "show_logs shows the last 40 lines of the first log" has_line "$logs" "61"
check "show_logs shows the last 40 lines of the second log" has_line "$logs" "261"
check "show_logs goes to the end of each log" has_line "$logs" "300"
check "show_logs stops at 40 lines" lacks_line "$logs" "60"
check "show_logs skips a log that is not there" lacks "$logs" "missing.log"

# Prerequisites by tool, on a PATH that holds bash and a few stand-in tools
# and no dpkg.
scratch_path "$work/bin"
for tool in cmake ninja g++; do standin "bin/$tool" "exit 0"; done
missing=$(PATH=$work/bin bash -c "source '$top/scripts/prerequisites.sh'; find_missing_prerequisites cmake ninja g++ qemu-arm arm-linux-gnueabihf-g++")
check "a tool on PATH counts as present without a package database" lacks "$missing" "cmake"
check "a tool missing from PATH is named with its Debian package" contains "$missing" "missing: qemu-arm qemu-user"
check "the cross compiler is named with its package" \
  contains "$missing" "missing: arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf"

# Each item that the scripts name, missing, is named with its Debian package.
# A tool is looked for on a PATH without it; clang's runtimes beside a clang
# (14) that has none; a library through the real probe, with CMake's finds
# kept from the system's copy.
scratch_path "$work/path-bare"
scratch_path "$work/path-clang"
standin path-clang/clang 'case $1 in' '  -dumpversion) echo 14.0.6 ;;' \
  "  -print-file-name=*) echo '$work/clang-lib/'\"\${1#*=}\" ;;" 'esac'
scratch_path "$work/path-probe"
standin path-probe/cmake "PATH='$PATH' exec '$cmake_tool' \"\$@\" -DGTEST_SOURCE_DIR='$work/no-gtest' \\" \
  "  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DCMAKE_FIND_ROOT_PATH='$work/no-root' \\" \
  "  -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY"
packages="\
cmake                   bare  missing: cmake cmake
ninja                   bare  missing: ninja ninja-build
g++                     bare  missing: g++ g++
readelf                 bare  missing: readelf binutils
nm                      bare  missing: nm binutils
clang                   bare  missing: clang clang
clang++                 bare  missing: clang++ clang
arm-linux-gnueabihf-g++ bare  missing: arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf
qemu-arm                bare  missing: qemu-arm qemu-user
clang-format            bare  missing: clang-format clang-format
clang-runtime           clang missing: clang's-fuzzer-and-sanitizer-runtimes libclang-rt-14-dev
googletest              probe missing: GoogleTest-sources googletest
benchmark               probe missing: Google-Benchmark libbenchmark-dev
lcms2                   probe missing: LittleCMS liblcms2-dev"
while read -r item path expected; do
  missing=$(PATH=$work/path-$path bash -c "source '$top/scripts/prerequisites.sh'; find_missing_prerequisites '$item'")
  check "a missing $item is named with its Debian package" test "$missing" = "$expected"
done <<<"$packages"
named=$( (sed -nE 's/^  \[[a-z-]+\]="([^"]*)"$/\1/p' "$top/run-tests.sh"
          sed -nE 's/^require_prerequisites (.*) \|\| exit 1$/\1/p' "$top/run-example.sh") | tr ' ' '\n' | sort -u)
check "run-tests.sh's stages and run-example.sh name what they need" contains "$named" "qemu-arm"
for item in $named; do
  check "$item, which the scripts name, has its package in the table above" \
    grep -q "^$item " <<<"$packages"
done

# An install round as root: apt-get brings ninja and clang onto PATH and, in
# the second round, clang's runtimes; qemu-user puts no qemu-arm on PATH, and
# googletest no sources where the probe looks, so each is said to be
# installed, and neither is installed again.
scratch_path "$work/path-root"
standin path-root/id 'echo 0'
cp "$work/path-probe/cmake" "$work/path-root/cmake"
standin path-root/apt-get '[ "$1" = install ] || exit 0' "echo \"\$@\" >>'$work/apt-get.log'" \
  'for package; do' '  case $package in' \
  "    ninja-build) printf '#!/bin/sh\n' >'$work/path-root/ninja' && chmod +x '$work/path-root/ninja' ;;" \
  "    clang) cp '$work/path-clang/clang' '$work/path-root/clang' ;;" \
  "    libclang-rt-14-dev) mkdir -p '$work/clang-lib' && touch '$work/clang-lib/libclang_rt.fuzzer-$(uname -m).a' ;;" \
  '  esac' 'done'
run env PATH="$work/path-root" bash -c \
  "source '$top/scripts/prerequisites.sh'; require_prerequisites ninja qemu-arm clang clang-runtime googletest"
installs=$(cat "$work/apt-get.log" 2>/dev/null)
check "a tool that stays missing after an install fails the check" test "$status" = 1
check "the tool's package is asked of apt-get once" test "$(grep -ow qemu-user <<<"$installs" | wc -l)" = 1
check "the library's package is asked of apt-get once" test "$(grep -ow googletest <<<"$installs" | wc -l)" = 1
check "the first round installs every package then missing" \
  has_line "$installs" "install -y -qq clang googletest ninja-build qemu-user"
check "a second round installs what the first made findable" has_line "$installs" "install -y -qq libclang-rt-14-dev"
check "the package is said to be installed, the tool not on PATH" \
  has_line "$err" "the package qemu-user is installed, but the tool qemu-arm is not on PATH"
check "the package is said to be installed, the library not found" \
  has_line "$err" "the package googletest is installed, but GoogleTest-sources is still not found"
check "such a tool is not called missing" lacks "$err" "missing prerequisites"
check "the installs are progress, on stdout" contains "$out" "installing the Debian packages of what is missing"
check "no message of the check is on stdout" lacks "$out" "qemu-arm"

# run-example.sh, and run-tests.sh, on a machine without the tools (not as
# root): the missing tools are named on stderr, and nothing is built; and
# run-example.sh's failed configure, on stderr too.
standin path-bare/id 'echo 1000'
run env -i PATH="$work/path-bare" BUILD_ROOT="$work/no-build" "$top/run-example.sh"
check "run-example.sh without its tools exits 1" test "$status" = 1
check "run-example.sh names the missing tools on stderr" contains "$err" "missing prerequisites"
check "run-example.sh names cmake with its package" grep -qE '^  cmake +cmake$' <<<"$err"
check "run-example.sh puts none of it on stdout" test -z "$out"
scratch_path "$work/path-broken"
standin path-broken/cmake 'echo "stand-in configure error"; exit 1'
for tool in ninja g++; do standin "path-broken/$tool" "exit 0"; done
run env -i PATH="$work/path-broken" BUILD_ROOT="$work/broken" "$top/run-example.sh"
check "run-example.sh whose configure fails exits 1" test "$status" = 1
check "run-example.sh says so on stderr, with the log" contains "$err" "configure failed
--- the last lines of $work/broken/example.configure.log:
stand-in configure error"
check "run-example.sh puts none of that on stdout" test -z "$out"
run env -i PATH="$work/path-bare" BUILD_ROOT="$work/no-build" VORN_SKIP_STAGES="arm-gcc arm-clang fuzz" \
  "$top/run-tests.sh"
check "run-tests.sh without its tools exits 1" test "$status" = 1
check "run-tests.sh names the missing tools on stderr" grep -qE '^  ninja +ninja-build$' <<<"$err"
check "run-tests.sh says what to do on stderr" contains "$err" "or skip the stages that need them with VORN_SKIP_STAGES"
check "run-tests.sh puts none of it on stdout" test -z "$out"
check "nothing is built without the tools" test ! -e "$work/no-build"

# run-tests.sh on stand-in tools. cmake makes the build directory, ninja
# fails where the scenario marks the build broken, ctest prints the summary
# line that the scenario gives the build directory. The host and TSan stages
# run; TSan's 4 tests always pass.
scratch_path "$work/path-ci"
standin path-ci/cmake "echo \"\$@\" >>\"\$STAND_IN_SCENARIO/cmake.calls\"" \
  'while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2"; shift; done'
standin path-ci/ninja '[ ! -e "$STAND_IN_SCENARIO/$(basename "$2").broken" ] || { echo "stand-in compile error"; exit 1; }'
standin path-ci/ctest 'cat "$STAND_IN_SCENARIO/$(basename "$PWD").ctest" 2>/dev/null'
for tool in g++ readelf nm clang-format; do standin "path-ci/$tool" "exit 0"; done
# run_tests SCENARIO VAR=VALUE...: run-tests.sh in a clean environment.
run_tests() {
  local scenario=$work/$1
  shift
  mkdir -p "$scenario"
  run env -i PATH="$work/path-ci" BUILD_ROOT="$scenario/build" STAND_IN_SCENARIO="$scenario" \
    VORN_SKIP_STAGES="asan arm-gcc arm-clang fuzz subproject" "$@" "$top/run-tests.sh"
}
# stage_result OUTPUT NAME: the result that the summary gives stage NAME.
stage_result() { grep -F -- "  $2 " <<<"$1" | grep -E ' [0-9]+ s  ' | sed -E 's/.* [0-9]+ s  //'; }
# scenario | the host's ctest summary, or "broken" | shown on stdout | the host's result
#   | the summary's last line (after "tests: ") | exit status
scenarios="\
failures|90% tests passed, 2 tests failed out of 20|90% tests passed|FAILED (2 of 20 tests)\
|22 passed, 2 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|1
all-pass|100% tests passed, 0 tests failed out of 20|100% tests passed, 0 tests failed out of 20|passed (20 tests)\
|24 passed, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|0
broken-build|broken|stand-in compile error|FAILED (build)\
|4 passed, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 1; skipped (asked): 5|1
no-summary||=== host x86_64 ===|FAILED (ctest gave no summary)\
|4 passed, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 1; skipped (asked): 5|1"
while IFS='|' read -r scenario host_ctest shown host_result summary expected_status; do
  mkdir -p "$work/$scenario"
  if [ "$host_ctest" = broken ]; then touch "$work/$scenario/host.broken"
  else echo "$host_ctest" >"$work/$scenario/host.ctest"; fi
  echo "100% tests passed, 0 tests failed out of 4" >"$work/$scenario/tsan.ctest"
  run_tests "$scenario"
  check "$scenario: the stage's output is shown" contains "$out" "$shown"
  check "$scenario: the host stage's result" test "$(stage_result "$out" "host x86_64")" = "$host_result"
  check "$scenario: the TSan stage's result" test "$(stage_result "$out" "host TSan (concurrency tests)")" = \
    "passed (4 tests)"
  check "$scenario: the summary's counts" has_line "$out" "tests: $summary"
  check "$scenario: exit status $expected_status" test "$status" = "$expected_status"
done <<<"$scenarios"

# The host build checks the tree's format, in the host stage and under a
# parent project alike: without clang-format, each of them asks for it. (The
# stages to skip are given one a line here.)
cp -a "$work/path-ci" "$work/path-no-format"
rm "$work/path-no-format/clang-format"
for stage in host subproject; do
  run env -i PATH="$work/path-no-format" BUILD_ROOT="$work/no-format/build" STAND_IN_SCENARIO="$work/no-format" \
    VORN_SKIP_STAGES="$(tr ' ' '\n' <<<"host asan tsan arm-gcc arm-clang fuzz subproject" | grep -vx "$stage")" \
    "$top/run-tests.sh"
  check "the $stage stage without clang-format exits 1" test "$status" = 1
  check "the $stage stage names clang-format with its package" grep -qE '^  clang-format +clang-format$' <<<"$err"
  check "only what the $stage stage needs is asked for" lacks "$err" "qemu-arm"
done

# What run-tests.sh refuses, it refuses before it builds anything.
refusals="\
VORN_SKIP_STAGES=hsot|VORN_SKIP_STAGES names an unknown stage 'hsot'; the stages are: host asan tsan arm-gcc arm-clang fuzz subproject
VORN_SKIP_STAGES=*|VORN_SKIP_STAGES names an unknown stage '*'; the stages are:
FUZZ_SECONDS=0|FUZZ_SECONDS must be a positive whole number of seconds (the fuzz run per target), not '0'
FUZZ_SECONDS=abc|FUZZ_SECONDS must be a positive whole number of seconds (the fuzz run per target), not 'abc'
FUZZ_SECONDS=-5|FUZZ_SECONDS must be a positive whole number of seconds (the fuzz run per target), not '-5'"
while IFS='|' read -r setting expected; do
  rm -rf "$work/refused"
  run_tests refused "$setting"
  check "$setting is refused with exit 2" test "$status" = 2
  check "$setting is refused on stderr" contains "$err" "$expected"
  check "$setting: nothing on stdout" test -z "$out"
  check "$setting: nothing is configured" test ! -e "$work/refused/cmake.calls"
done <<<"$refusals"

# The fuzz runner, given a build directory relative to where it is called,
# on stand-in targets that print libFuzzer's final statistics.
for target in wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer; do
  standin "tree/build/fuzz/$target" "touch '$work/fuzz-ran'" 'echo "stat::number_of_executed_units: 7"'
done
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a relative build directory runs every target" contains "$fuzz_output" "fuzz targets: 4 run, 4 clean, 0 found a fault"
check "a clean run exits 0" test "$fuzz_status" = 0
standin tree/build/fuzz/gamut_fuzzer 'exit 1'
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a target that fails is a finding" contains "$fuzz_output" "4 run, 3 clean, 1 found a fault"
check "a finding exits 1" test "$fuzz_status" = 1

# What the runner refuses or cannot set up: exit 2 and a message on stderr,
# before any target runs. Its seed corpus comes from beside the script, so a
# copy of the script in a tree of its own has none, or an empty one.
mkdir -p "$work/copy/fuzz" "$work/empty/fuzz"
cp "$top/fuzz/run-fuzzers.sh" "$work/copy/fuzz/"
cp "$top/fuzz/run-fuzzers.sh" "$work/empty/fuzz/"
for target in wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer; do
  mkdir -p "$work/empty/fuzz/corpus/$target"
done
fuzz_refusals="\
$top/fuzz/run-fuzzers.sh|usage: $top/fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_EACH]
$top/fuzz/run-fuzzers.sh build 0|SECONDS_EACH must be a positive whole number, not '0'
$top/fuzz/run-fuzzers.sh build abc|SECONDS_EACH must be a positive whole number, not 'abc'
$top/fuzz/run-fuzzers.sh build -3|SECONDS_EACH must be a positive whole number, not '-3'
$top/fuzz/run-fuzzers.sh build 2.5|SECONDS_EACH must be a positive whole number, not '2.5'
$top/fuzz/run-fuzzers.sh nowhere 1|set-up error: no build directory nowhere
$work/copy/fuzz/run-fuzzers.sh build 1|set-up error: no seed corpus in $work/copy/fuzz/corpus/
$work/empty/fuzz/run-fuzzers.sh build 1|set-up error: no seed corpus in $work/empty/fuzz/corpus/"
while IFS='|' read -r command expected; do
  read -ra words <<<"$command"
  label=${command//"$top/"/}
  label=${label//"$work/"/}
  rm -f "$work/fuzz-ran"
  run bash -c 'cd "$1" && shift && exec "$@"' - "$work/tree" "${words[@]}"
  check "$label: exit 2" test "$status" = 2
  check "$label: said on stderr" contains "$err" "$expected"
  check "$label: nothing on stdout" test -z "$out"
  check "$label: no target runs" test ! -e "$work/fuzz-ran"
done <<<"$fuzz_refusals"

rm "$work/tree/build/fuzz/pcc_fuzzer"
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a target not built is a set-up error, exit 2" test "$fuzz_status" = 2
check "a set-up error says so" contains "$fuzz_output" "set-up error"
check "a set-up error is never a finding" lacks "$fuzz_output" "FOUND A FAULT"

[ "$failures" = 0 ]
