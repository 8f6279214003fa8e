#!/usr/bin/env bash
# Runs every fuzz target of a fuzz build for a bounded time, all at once, each
# on a scratch copy of its committed seed corpus (the repository is not
# changed). Prints executions, coverage and findings per target, then one
# line "fuzz targets: N run, C clean, F found a fault" (with ", S executed no
# inputs" when some did not). A target is clean only when it exits 0 and its
# final statistics show that it executed inputs.
# usage: fuzz/run-fuzzers.sh BUILD_DIR [SECONDS_EACH]
# SECONDS_EACH (20) is a positive whole number. Exits 0 when every target ran
# clean, 1 when one found a fault, and 2 on a usage or set-up error (no such
# build, a target not built, no seed corpus, a target that exits 0 without
# having executed an input), which is never a finding; those messages go to
# stderr.
set -uo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BUILD_DIR [SECONDS_EACH]" >&2
  exit 2
fi
seconds=${2:-20}
# libFuzzer takes 0 as no limit at all, so only a positive count will do.
if ! [[ $seconds =~ ^[0-9]*[1-9][0-9]*$ ]]; then
  echo "usage: $0 BUILD_DIR [SECONDS_EACH]: SECONDS_EACH must be a positive whole number, not '$seconds'" >&2
  exit 2
fi
# Resolved now: the targets run from scratch directories of their own.
build=$(cd "$1" 2>/dev/null && pwd) || { echo "set-up error: no build directory $1" >&2; exit 2; }
here=$(cd "$(dirname "$0")" && pwd)
targets=(wrapper_road_fuzzer inner_road_fuzzer gamut_fuzzer pcc_fuzzer)

for target in "${targets[@]}"; do
  if [ ! -x "$build/fuzz/$target" ]; then
    echo "set-up error: $build/fuzz/$target is not built (configure with clang, -DVORN_BUILD_FUZZ=ON and" >&2
    echo "-DVORN_SANITIZE=address,undefined,fuzzer-no-link, as ./run-tests.sh does)" >&2
    exit 2
  fi
  if ! compgen -G "$here/corpus/$target/*" >/dev/null; then
    echo "set-up error: no seed corpus in $here/corpus/$target" >&2
    exit 2
  fi
done

work=$(mktemp -d) || { echo "set-up error: no scratch directory" >&2; exit 2; }
trap 'rm -rf "$work"' EXIT
# Each scratch corpus is made before any target starts: a target that ran
# without its copy would fail for want of it, and that is no finding.
for target in "${targets[@]}"; do
  mkdir -p "$work/$target/corpus" "$work/$target/findings" && cp "$here/corpus/$target/"* "$work/$target/corpus/" ||
    { echo "set-up error: cannot copy the seed corpus of $target into $work" >&2; exit 2; }
done
for target in "${targets[@]}"; do
  (cd "$work/$target/findings" &&
   "$build/fuzz/$target" -max_total_time="$seconds" -rss_limit_mb=4096 -print_final_stats=1 \
     "$work/$target/corpus" "$here/corpus/$target" >"$work/$target/log" 2>&1
   echo $? >"$work/$target/status") &
done
wait

clean=0 faults=0 idle=0
printf '%-22s %10s %8s %8s  %s\n' target executions cov ft result
for target in "${targets[@]}"; do
  log=$work/$target/log
  runs=$(sed -nE 's/^stat::number_of_executed_units: *([0-9]+).*/\1/p' "$log" | tail -1)
  cov=$(grep -oE 'cov: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  ft=$(grep -oE 'ft: [0-9]+' "$log" | tail -1 | cut -d' ' -f2)
  status=$(cat "$work/$target/status")
  if [ "$status" != 0 ]; then
    result="FOUND A FAULT (exit $status)"
    faults=$((faults + 1))
  elif [ "${runs:-0}" = 0 ]; then
    # Exit 0 alone proves nothing: a target that never read its corpus, or
    # is no fuzzer at all, exits 0 too. Only its final statistics show that
    # it executed inputs.
    if [ -z "$runs" ]; then why="no final statistics"; else why="$runs executions"; fi
    result="SET-UP ERROR (exit 0, $why)"
    idle=$((idle + 1))
    {
      echo "set-up error: $target exited 0 without having executed an input ($why); the end of its log:"
      tail -n 10 "$log" | sed 's/^/  /'
    } >&2
  else
    result=clean
    clean=$((clean + 1))
  fi
  printf '%-22s %10s %8s %8s  %s\n' "$target" "${runs:-?}" "${cov:-?}" "${ft:-?}" "$result"
  if [ "$status" != 0 ]; then
    grep -E 'invariant broken|ERROR|SUMMARY|Test unit written' "$log" | head -10
    for artifact in "$work/$target/findings"/*; do
      [ -f "$artifact" ] && cp "$artifact" "$build/" && echo "  kept $(basename "$artifact") in $build"
    done
  fi
done
summary="fuzz targets: ${#targets[@]} run, $clean clean, $faults found a fault"
if [ "$idle" != 0 ]; then summary+=", $idle executed no inputs"; fi
echo "$summary"
# A finding outweighs a set-up error: it is what the run is for.
if [ "$faults" != 0 ]; then exit 1; fi
if [ "$idle" != 0 ]; then exit 2; fi
