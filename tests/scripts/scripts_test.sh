#!/usr/bin/env bash
# The shell scripts of the two fresh-machine commands, on stand-in tools and
# builds: a failed stage's logs are shown, prerequisites are found by tool
# without any package database and each is named with its Debian package, a
# package is installed once, run-tests.sh's summary counts what its stages
# report (skipped tests apart from passed ones) and passes a stage only when
# the exit status of its ctest or fuzz runner agrees, the fuzz runner takes a
# relative build directory, calls a target clean only when it executed
# inputs and tells a set-up error from a finding, and what the scripts refuse
# (an unknown stage, a run time that is not a positive whole number) they
# refuse on stderr, exit 2.
# usage: scripts_test.sh [CMAKE]   (the real cmake, for the library probe)
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cmake_tool=${1:-$(command -v cmake)}
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"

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
scratch_path "$work/path-broken-clang"
standin path-broken-clang/clang 'echo "clang: error while loading shared libraries" >&2' 'exit 127'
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
clang-runtime           broken-clang missing: a-clang-that-names-its-runtimes clang
googletest              probe missing: GoogleTest-sources googletest
benchmark               probe missing: Google-Benchmark libbenchmark-dev
lcms2                   probe missing: LittleCMS liblcms2-dev"
while read -r item path expected; do
  missing=$(PATH=$work/path-$path bash -c "source '$top/scripts/prerequisites.sh'; find_missing_prerequisites '$item'")
  check "a missing $item is named with its Debian package (on the $path PATH)" test "$missing" = "$expected"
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
# fails where the scenario marks the build broken, ctest prints the output
# that the scenario gives the build directory and exits with the status it
# gives (0 when it gives none). The host and TSan stages run; TSan's 4 tests
# always pass.
scratch_path "$work/path-ci"
standin path-ci/cmake "echo \"\$@\" >>\"\$STAND_IN_SCENARIO/cmake.calls\"" \
  'while [ $# -gt 0 ]; do [ "$1" = -B ] && mkdir -p "$2"; shift; done'
standin path-ci/ninja '[ ! -e "$STAND_IN_SCENARIO/$(basename "$2").broken" ] || { echo "stand-in compile error"; exit 1; }'
standin path-ci/ctest 'given=$STAND_IN_SCENARIO/$(basename "$PWD")' 'cat "$given.ctest" 2>/dev/null' \
  'exit "$(cat "$given.ctest-exit" 2>/dev/null || echo 0)"'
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
# scenario | the host's ctest output (printf's %b escapes), or "broken" | ctest's exit status | shown on stdout
#   | the host's result | the summary's last line (after "tests: ") | exit status
skipped_test='\nThe following tests did not run:\n\t  7 - style_clang_format_refusals (Skipped)'
scenarios="\
failures|90% tests passed, 2 tests failed out of 20|8|90% tests passed|FAILED (2 of 20 tests)\
|22 passed, 0 skipped, 2 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|1
all-pass|100% tests passed, 0 tests failed out of 20|0|100% tests passed, 0 tests failed out of 20|passed (20 tests)\
|24 passed, 0 skipped, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|0
one-skipped|100% tests passed, 0 tests failed out of 20\\n$skipped_test|0|7 - style_clang_format_refusals (Skipped)\
|passed (19 tests, 1 skipped)\
|23 passed, 1 skipped, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|0
skipped-among-failures|90% tests passed, 2 tests failed out of 20\\n$skipped_test|8|90% tests passed\
|FAILED (2 of 20 tests)\
|21 passed, 1 skipped, 2 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 0; skipped (asked): 5|1
ctest-fails-after-a-clean-summary|100% tests passed, 0 tests failed out of 20|8|100% tests passed|FAILED (ctest exit 8)\
|4 passed, 0 skipped, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 1; skipped (asked): 5|1
broken-build|broken|0|stand-in compile error|FAILED (build)\
|4 passed, 0 skipped, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 1; skipped (asked): 5|1
no-summary|No tests were found!!!|8|No tests were found!!!|FAILED (ctest gave no summary, exit 8)\
|4 passed, 0 skipped, 0 failed; fuzz targets: 0 clean, 0 found a fault; stages that could not run: 1; skipped (asked): 5|1"
while IFS='|' read -r scenario host_ctest ctest_exit shown host_result summary expected_status; do
  mkdir -p "$work/$scenario"
  if [ "$host_ctest" = broken ]; then touch "$work/$scenario/host.broken"
  else printf '%b\n' "$host_ctest" >"$work/$scenario/host.ctest"; fi
  echo "$ctest_exit" >"$work/$scenario/host.ctest-exit"
  echo "100% tests passed, 0 tests failed out of 4" >"$work/$scenario/tsan.ctest"
  run_tests "$scenario"
  # What the refusals below must not find, found here.
  check "$scenario: the host tree is configured" grep -qF -- "-B $work/$scenario/build/host " "$work/$scenario/cmake.calls"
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
# on stand-in targets. A target is clean only when it exits 0 and its final
# statistics show inputs executed; one that exits 0 without them (at once,
# or with 0 executions) is a set-up error, said on stderr; a failing target
# is a finding, which outweighs a set-up error.
executes='echo "stat::number_of_executed_units: 7"'
fails='echo "==7==ERROR: AddressSanitizer: heap-buffer-overflow"; echo "stat::number_of_executed_units: 3"; exit 1'
idle='exit 0'
none_executed='echo "stat::number_of_executed_units: 0"'
# description | what wrapper_road, inner_road, gamut and pcc do | the summary line | exit status
#   | said on stderr (nothing when empty)
fuzz_runs="\
a relative build directory runs every target|executes executes executes executes\
|fuzz targets: 4 run, 4 clean, 0 found a fault|0|
a target that fails is a finding|executes executes fails executes|fuzz targets: 4 run, 3 clean, 1 found a fault|1|
targets that exit 0 at once are set-up errors|idle idle idle idle\
|fuzz targets: 4 run, 0 clean, 0 found a fault, 4 executed no inputs|2\
|set-up error: gamut_fuzzer exited 0 without having executed an input (no final statistics)
a target that executed no input is a set-up error|executes executes executes none_executed\
|fuzz targets: 4 run, 3 clean, 0 found a fault, 1 executed no inputs|2\
|set-up error: pcc_fuzzer exited 0 without having executed an input (0 executions)
a finding outweighs a set-up error|executes idle fails executes\
|fuzz targets: 4 run, 2 clean, 1 found a fault, 1 executed no inputs|1|set-up error: inner_road_fuzzer exited 0"
while IFS='|' read -r description behaviours summary expected_status said; do
  read -ra behaviour <<<"$behaviours"
  index=0
  for target in wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer; do
    standin "tree/build/fuzz/$target" "touch '$work/fuzz-ran'" "${!behaviour[index]}"
    index=$((index + 1))
  done
  rm -f "$work/fuzz-ran"
  run bash -c 'cd "$1" && exec "$2" build 1' - "$work/tree" "$top/fuzz/run-fuzzers.sh"
  # What the refusals below must not find, found here.
  check "$description: the targets ran" test -e "$work/fuzz-ran"
  check "$description: the summary" has_line "$out" "$summary"
  check "$description: exit $expected_status" test "$status" = "$expected_status"
  check "$description: a target is clean only as counted" \
    test "$(grep -cE '  clean$' <<<"$out")" = "$(sed -E 's/.* ([0-9]+) clean.*/\1/' <<<"$summary")"
  if [ -n "$said" ]; then check "$description: said on stderr" contains "$err" "$said"
  else check "$description: nothing on stderr" test -z "$err"; fi
done <<<"$fuzz_runs"
for target in wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer; do
  standin "tree/build/fuzz/$target" "touch '$work/fuzz-ran'" "$executes"
done

# run-tests.sh's fuzz stage reads the runner's summary and its exit status:
# the stage passes only when both say every target ran clean. The runner is a
# stand-in, in a copy of the scripts that run-tests.sh calls.
mkdir -p "$work/ci-tree/fuzz"
cp -r "$top/run-tests.sh" "$top/scripts" "$work/ci-tree/"
standin ci-tree/fuzz/run-fuzzers.sh 'echo "$STAND_IN_FUZZ_SUMMARY"' 'exit "$STAND_IN_FUZZ_EXIT"'
cp -a "$work/path-ci" "$work/path-fuzz"
cp "$work/path-clang/clang" "$work/path-fuzz/clang"
standin path-fuzz/clang++ 'exit 0'
mkdir -p "$work/clang-lib"
touch "$work/clang-lib/libclang_rt.fuzzer-$(uname -m).a"
# the runner's summary line | its exit status | the stage's result | the summary's fuzz counts | exit status
fuzz_stages="\
fuzz targets: 4 run, 4 clean, 0 found a fault|0|passed (4 fuzz targets clean)|4 clean, 0 found a fault; stages that could not run: 0|0
fuzz targets: 4 run, 4 clean, 0 found a fault|1|FAILED (fuzz runner exit 1, 4 of 4 fuzz targets clean)\
|4 clean, 0 found a fault; stages that could not run: 1|1
fuzz targets: 4 run, 3 clean, 0 found a fault|0|FAILED (fuzz runner exit 0, 3 of 4 fuzz targets clean)\
|3 clean, 0 found a fault; stages that could not run: 1|1
fuzz targets: 4 run, 3 clean, 1 found a fault|1|FAILED (1 of 4 fuzz targets found a fault)\
|3 clean, 1 found a fault; stages that could not run: 0|1
fuzz targets: 4 run, 3 clean, 0 found a fault, 1 executed no inputs|2|FAILED (set-up, exit 2)\
|0 clean, 0 found a fault; stages that could not run: 1|1
fuzz targets: 4 run, 2 clean, 1 found a fault, 1 executed no inputs|1|FAILED (1 of 4 fuzz targets found a fault)\
|2 clean, 1 found a fault; stages that could not run: 0|1"
while IFS='|' read -r runner_summary runner_exit stage_wanted counts expected_status; do
  rm -rf "$work/fuzz-stage"
  mkdir -p "$work/fuzz-stage"
  run env -i PATH="$work/path-fuzz" BUILD_ROOT="$work/fuzz-stage/build" STAND_IN_SCENARIO="$work/fuzz-stage" \
    STAND_IN_FUZZ_SUMMARY="$runner_summary" STAND_IN_FUZZ_EXIT="$runner_exit" FUZZ_SECONDS=1 \
    VORN_SKIP_STAGES="host asan tsan arm-gcc arm-clang subproject" "$work/ci-tree/run-tests.sh"
  label="a runner that says '${runner_summary#fuzz targets: }' and exits $runner_exit"
  check "$label: the stage's result" test "$(stage_result "$out" "fuzz targets (1 s each)")" = "$stage_wanted"
  check "$label: the summary's counts" contains "$out" "; fuzz targets: $counts;"
  check "$label: exit status $expected_status" test "$status" = "$expected_status"
done <<<"$fuzz_stages"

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
