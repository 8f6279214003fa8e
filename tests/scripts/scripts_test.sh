#!/usr/bin/env bash
# The shell scripts of the two fresh-machine commands, on stand-in tools and
# builds: a failed stage's logs are shown, prerequisites are found by tool
# without any package database, the fuzz runner takes a relative build
# directory and tells a set-up error from a finding, and a skip must name a
# stage that exists.
set -uo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then echo "ok: $description"; else echo "FAILED: $description"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! grep -qF -- "$2" <<<"$1"; }
has_line() { grep -qxF -- "$2" <<<"$1"; }
lacks_line() { ! grep -qxF -- "$2" <<<"$1"; }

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
mkdir -p "$work/bin"
for tool in bash awk sort tr grep cut dirname mktemp id uname; do ln -s "$(command -v "$tool")" "$work/bin/$tool"; done
for tool in cmake ninja g++; do
  printf '#!/bin/sh\nexit 0\n' >"$work/bin/$tool"
  chmod +x "$work/bin/$tool"
done
missing=$(PATH=$work/bin bash -c "source '$top/scripts/prerequisites.sh'; find_missing_prerequisites cmake ninja g++ qemu-arm arm-linux-gnueabihf-g++")
check "a tool on PATH counts as present without a package database" lacks "$missing" "cmake"
check "a tool missing from PATH is named with its Debian package" contains "$missing" "missing: qemu-arm qemu-user"
check "the cross compiler is named with its package" \
  contains "$missing" "missing: arm-linux-gnueabihf-g++ g++-arm-linux-gnueabihf"

# The fuzz runner, given a build directory relative to where it is called,
# on stand-in targets that print libFuzzer's final statistics.
mkdir -p "$work/tree/build/fuzz"
for target in wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer; do
  printf '#!/bin/sh\necho "stat::number_of_executed_units: 7"\nexit 0\n' >"$work/tree/build/fuzz/$target"
  chmod +x "$work/tree/build/fuzz/$target"
done
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a relative build directory runs every target" contains "$fuzz_output" "fuzz targets: 4 run, 4 clean, 0 found a fault"
check "a clean run exits 0" test "$fuzz_status" = 0
printf '#!/bin/sh\nexit 1\n' >"$work/tree/build/fuzz/gamut_fuzzer"
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a target that fails is a finding" contains "$fuzz_output" "4 run, 3 clean, 1 found a fault"
check "a finding exits 1" test "$fuzz_status" = 1
rm "$work/tree/build/fuzz/pcc_fuzzer"
fuzz_output=$(cd "$work/tree" && "$top/fuzz/run-fuzzers.sh" build 1 2>&1)
fuzz_status=$?
check "a target not built is a set-up error, exit 2" test "$fuzz_status" = 2
check "a set-up error says so" contains "$fuzz_output" "set-up error"
check "a set-up error is never a finding" lacks "$fuzz_output" "FOUND A FAULT"

# A skip that names no stage stops before anything runs.
skip_output=$(VORN_SKIP_STAGES="hsot" "$top/run-tests.sh" 2>&1)
skip_status=$?
check "an unknown stage to skip is refused with exit 2" test "$skip_status" = 2
check "the refusal lists the stages" contains "$skip_output" "host asan tsan arm-gcc arm-clang fuzz"

[ "$failures" = 0 ]
