#!/usr/bin/env bash
# Builds libvorn-algo and runs every test, stage by stage:
#   host       the host build (GCC), with the benchmarks built
#   asan       the same tests under AddressSanitizer + UndefinedBehaviorSanitizer
#   tsan       the concurrency tests under ThreadSanitizer
#   arm-gcc    the 32-bit ARM cross build (GCC) under qemu-user
#   arm-clang  the 32-bit ARM cross build with clang, the device's compiler
#   fuzz       each libFuzzer target for a short bounded run
#   subproject the tree under a parent project (add_subdirectory, tests on)
# On a fresh machine it installs what the stages need (as root on Debian),
# or names it. A stage that cannot run here is skipped only when asked, e.g.
#   VORN_SKIP_STAGES="arm-clang fuzz" ./run-tests.sh
# Build trees go to build/ (override with BUILD_ROOT); FUZZ_SECONDS sets the
# fuzz run per target (20), a positive whole number of seconds. Refusals and
# set-up errors go to stderr and exit 2 (a missing prerequisite exits 1); the
# progress and the summary go to stdout.
set -uo pipefail
cd "$(dirname "$0")"
source scripts/prerequisites.sh
source scripts/show_logs.sh

root=${BUILD_ROOT:-$PWD/build}
jobs=$(nproc)
fuzz_seconds=${FUZZ_SECONDS:-20}
all_stages=(host asan tsan arm-gcc arm-clang fuzz subproject)

# The words of VORN_SKIP_STAGES, on one line or several, taken literally
# (never as file patterns).
read -r -d '' -a skip_words <<<"${VORN_SKIP_STAGES:-}"
declare -A skip_asked
for stage in "${skip_words[@]}"; do
  if [[ " ${all_stages[*]} " != *" $stage "* ]]; then
    echo "VORN_SKIP_STAGES names an unknown stage '$stage'; the stages are: ${all_stages[*]}" >&2
    exit 2
  fi
  skip_asked[$stage]=1
done
# libFuzzer takes 0 as no limit at all, so only a positive count will do.
if ! [[ $fuzz_seconds =~ ^[0-9]*[1-9][0-9]*$ ]]; then
  echo "FUZZ_SECONDS must be a positive whole number of seconds (the fuzz run per target), not '$fuzz_seconds'" >&2
  exit 2
fi
runs() { [ -z "${skip_asked[$1]:-}" ]; }

# What each stage runs.
declare -A stage_needs=(
  [host]="cmake ninja g++ readelf nm googletest benchmark lcms2 clang-format"
  [asan]="cmake ninja g++ readelf nm googletest"
  [tsan]="cmake ninja g++ googletest"
  [arm-gcc]="cmake ninja arm-linux-gnueabihf-g++ qemu-arm googletest"
  [arm-clang]="cmake ninja clang++ arm-linux-gnueabihf-g++ qemu-arm googletest"
  [fuzz]="cmake ninja clang clang++ clang-runtime"
  [subproject]="cmake ninja g++ readelf nm googletest clang-format"
)
needs=()
for stage in "${all_stages[@]}"; do
  if runs "$stage"; then needs+=(${stage_needs[$stage]}); fi
done
if ! require_prerequisites $(printf '%s\n' "${needs[@]}" | sort -u); then
  echo "install them, or skip the stages that need them with VORN_SKIP_STAGES (stages: ${all_stages[*]})" >&2
  exit 1
fi

declare -a stage_names stage_results stage_seconds
tests_passed=0 tests_skipped=0 tests_failed=0 fuzz_clean=0 fuzz_faults=0 stage_errors=0 stages_skipped=0

# record NAME RESULT [TIME]: one line of the summary; the time defaults to
# the seconds since the stage began.
record() {
  stage_names+=("$1")
  stage_results+=("$2")
  stage_seconds+=("${3:-$((SECONDS - stage_start)) s}")
}

# configure_and_build NAME SOURCE_DIR BUILD_DIR CMAKE_ARGS...: configures and
# builds one tree; on failure shows its logs, records the stage and returns 1.
configure_and_build() {
  local name=$1 source_dir=$2 dir=$3
  shift 3
  mkdir -p "$(dirname "$dir")"
  if cmake -S "$source_dir" -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 &&
     ninja -C "$dir" >"$dir.build.log" 2>&1; then
    return 0
  fi
  echo "build failed"
  show_logs "$dir.configure.log" "$dir.build.log"
  record "$name" "FAILED (build)"
  stage_errors=$((stage_errors + 1))
  return 1
}

# test_stage NAME SOURCE_DIR BUILD_DIR "CTEST_ARGS" CMAKE_ARGS...
test_stage() {
  local name=$1 source_dir=$2 dir=$3 ctest_args=$4
  shift 4
  configure_and_build "$name" "$source_dir" "$dir" "$@" || return
  local log="$dir.ctest.log" status summary total failed skipped
  (cd "$dir" && ctest -j"$jobs" --output-on-failure $ctest_args) 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -n 1)
  total=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$summary")
  failed=$(sed -nE 's/.*, ([0-9]+) tests? failed.*/\1/p' <<<"$summary")
  # ctest counts a skipped test among the passed ones and names it, after the
  # summary, under "The following tests did not run:".
  skipped=$(grep -cE '^[[:space:]]+[0-9]+ - .+ \(Skipped\)$' "$log")
  if [ -z "$total" ] || [ -z "$failed" ]; then
    record "$name" "FAILED (ctest gave no summary, exit $status)"
    stage_errors=$((stage_errors + 1))
    return
  fi
  if [ "$failed" = 0 ] && [ "$status" != 0 ]; then
    # ctest failed although its summary counts no failed test: none of its
    # counts can be trusted, so none is added.
    record "$name" "FAILED (ctest exit $status)"
    stage_errors=$((stage_errors + 1))
    return
  fi
  tests_passed=$((tests_passed + total - failed - skipped))
  tests_skipped=$((tests_skipped + skipped))
  tests_failed=$((tests_failed + failed))
  if [ "$failed" != 0 ]; then record "$name" "FAILED ($failed of $total tests)"
  elif [ "$skipped" != 0 ]; then record "$name" "passed ($((total - skipped)) tests, $skipped skipped)"
  else record "$name" "passed ($total tests)"; fi
}

# fuzz_stage NAME
fuzz_stage() {
  local name=$1 dir=$root/fuzz
  CC=clang CXX=clang++ configure_and_build "$name" . "$dir" -DVORN_SANITIZE=address,undefined,fuzzer-no-link \
    -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF -DVORN_BUILD_EXAMPLES=OFF -DVORN_BUILD_FUZZ=ON || return
  # Called as the README shows it: from the top of the tree, the build
  # directory relative to it where it lies inside.
  local shown_dir log="$dir.run.log" counts status
  shown_dir=$(realpath --relative-base="$PWD" "$dir")
  echo "fuzz/run-fuzzers.sh $shown_dir $fuzz_seconds"
  fuzz/run-fuzzers.sh "$shown_dir" "$fuzz_seconds" 2>&1 | tee "$log"
  status=${PIPESTATUS[0]}
  counts=$(sed -nE 's/^fuzz targets: ([0-9]+) run, ([0-9]+) clean, ([0-9]+) found a fault(, [0-9]+ executed no inputs)?$/\1 \2 \3/p' \
    "$log")
  if [ "$status" = 2 ] || [ -z "$counts" ]; then
    record "$name" "FAILED (set-up, exit $status)"
    stage_errors=$((stage_errors + 1))
    return
  fi
  local run clean faults
  read -r run clean faults <<<"$counts"
  fuzz_clean=$((fuzz_clean + clean))
  fuzz_faults=$((fuzz_faults + faults))
  if [ "$faults" != 0 ]; then record "$name" "FAILED ($faults of $run fuzz targets found a fault)"
  elif [ "$status" != 0 ] || [ "$clean" != "$run" ]; then
    record "$name" "FAILED (fuzz runner exit $status, $clean of $run fuzz targets clean)"
    stage_errors=$((stage_errors + 1))
  else record "$name" "passed ($run fuzz targets clean)"; fi
}

start=$SECONDS
# stage ID FUNCTION NAME ARGS...: runs FUNCTION NAME ARGS... unless the stage
# is to be skipped.
stage() {
  local id=$1 name=$3
  if ! runs "$id"; then
    record "$name" "skipped (asked)" "-"
    stages_skipped=$((stages_skipped + 1))
    return
  fi
  echo
  echo "=== $name ==="
  stage_start=$SECONDS
  "${@:2}"
}
stage host test_stage "host x86_64" . "$root/host" ""
stage asan test_stage "host ASan+UBSan" . "$root/asan" "" -DVORN_SANITIZE=address,undefined
stage tsan test_stage "host TSan (concurrency tests)" . "$root/tsan" "-L concurrency" -DVORN_SANITIZE=thread
stage arm-gcc test_stage "32-bit ARM, GCC, under qemu" . "$root/arm" "" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabihf.cmake"
stage arm-clang test_stage "32-bit ARM, clang, under qemu" . "$root/arm-clang" "" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabihf-clang.cmake"
stage fuzz fuzz_stage "fuzz targets ($fuzz_seconds s each)"
# The option switched on as a user of add_subdirectory would, on the command
# line; the benchmarks and the example stay off, as they default under a parent.
stage subproject test_stage "host, under a parent project" tests/subproject "$root/subproject" "" \
  -DVORN_BUILD_TESTS=ON

echo
echo "=== summary ($((SECONDS - start)) s) ==="
for i in "${!stage_names[@]}"; do
  printf '  %-36s %6s  %s\n' "${stage_names[$i]}" "${stage_seconds[$i]}" "${stage_results[$i]}"
done
echo "tests: $tests_passed passed, $tests_skipped skipped, $tests_failed failed; fuzz targets: $fuzz_clean clean," \
  "$fuzz_faults found a fault; stages that could not run: $stage_errors; skipped (asked): $stages_skipped"
[ "$tests_failed" = 0 ] && [ "$fuzz_faults" = 0 ] && [ "$stage_errors" = 0 ]
