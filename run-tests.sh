#!/usr/bin/env bash
# Builds libvorn-algo and runs every test: the host build, the same tests
# under AddressSanitizer + UndefinedBehaviorSanitizer, the concurrency tests
# under ThreadSanitizer, and the 32-bit ARM cross build under qemu-user.
# On a fresh machine it installs what it needs (as root), or says what to
# install. Build trees go to build/ (override with BUILD_ROOT).
set -uo pipefail
cd "$(dirname "$0")"
source scripts/packages.sh

root=${BUILD_ROOT:-$PWD/build}
jobs=$(nproc)
require_packages cmake ninja-build g++ googletest libbenchmark-dev liblcms2-dev \
  g++-arm-linux-gnueabihf qemu-user clang libclang-rt-14-dev || exit 1

declare -a stage_names stage_results
passed_total=0 failed_total=0

# run_stage NAME BUILD_DIR CTEST_ARGS -- CMAKE_ARGS...
run_stage() {
  local name=$1 dir=$2 ctest_args=$3
  shift 4
  echo
  echo "=== $name ==="
  local log="$dir.ctest.log" result
  if cmake -S . -B "$dir" -G Ninja "$@" >"$dir.configure.log" 2>&1 &&
     ninja -C "$dir" >"$dir.build.log" 2>&1; then
    (cd "$dir" && ctest -j"$jobs" --output-on-failure $ctest_args) 2>&1 | tee "$log"
    local summary
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
    local total failed
    total=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$summary")
    failed=$(sed -nE 's/.*, ([0-9]+) tests failed.*/\1/p' <<<"$summary")
    total=${total:-0} failed=${failed:-1}
    # A stage whose label selects no test yet counts as empty, not failed.
    if [ -z "$summary" ] && grep -q 'No tests were found' "$log"; then failed=0; fi
    passed_total=$((passed_total + total - failed))
    failed_total=$((failed_total + failed))
    if [ "$failed" != 0 ]; then result="FAILED ($failed of $total)"
    elif [ "$total" = 0 ]; then result="no tests"
    else result="passed ($total tests)"; fi
  else
    echo "build failed; the last lines of its log:"
    tail -40 "$dir.configure.log" "$dir.build.log" 2>/dev/null
    failed_total=$((failed_total + 1))
    result="FAILED (build)"
  fi
  stage_names+=("$name")
  stage_results+=("$result")
}

mkdir -p "$root"
start=$SECONDS
run_stage "host x86_64" "$root/host" "" -- 
run_stage "host ASan+UBSan" "$root/asan" "" -- -DVORN_SANITIZE=address,undefined -DVORN_BUILD_BENCH=OFF
run_stage "host TSan (concurrency tests)" "$root/tsan" "-L concurrency" -- \
  -DVORN_SANITIZE=thread -DVORN_BUILD_BENCH=OFF
run_stage "32-bit ARM under qemu" "$root/arm" "" -- \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/arm-linux-gnueabihf.cmake"

# The fuzz targets: clang, libFuzzer with ASan+UBSan, a short bounded run.
echo
echo "=== fuzz targets (${FUZZ_SECONDS:-20} s each) ==="
fuzz_dir=$root/fuzz
if CC=clang CXX=clang++ cmake -S . -B "$fuzz_dir" -G Ninja -DVORN_SANITIZE=address,undefined,fuzzer-no-link \
     -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF -DVORN_BUILD_FUZZ=ON >"$fuzz_dir.configure.log" 2>&1 &&
   ninja -C "$fuzz_dir" >"$fuzz_dir.build.log" 2>&1; then
  if fuzz/run-fuzzers.sh "$fuzz_dir" "${FUZZ_SECONDS:-20}"; then
    result="passed (4 targets)"; passed_total=$((passed_total + 4))
  else
    result="FAILED"; failed_total=$((failed_total + 1))
  fi
else
  tail -40 "$fuzz_dir.configure.log" "$fuzz_dir.build.log"
  result="FAILED (build)"; failed_total=$((failed_total + 1))
fi
stage_names+=("fuzz targets"); stage_results+=("$result")

echo
echo "=== summary ($((SECONDS - start)) s) ==="
for i in "${!stage_names[@]}"; do
  printf '  %-32s %s\n' "${stage_names[$i]}" "${stage_results[$i]}"
done
echo "total: $passed_total passed, $failed_total failed"
[ "$failed_total" = 0 ]
