#!/usr/bin/env bash
# Installs a built tree into a scratch prefix, checks that the installed
# library carries no RUNPATH, then configures, builds and runs the consumer
# project against the prefix with find_package, the stand-ins on the loader
# path as a host developer puts them there.
# usage: check_install.sh CMAKE BUILD_DIR READELF [CMAKE_ARG...]
#   the CMAKE_ARGs (generator, compilers, toolchain file) go to the consumer
# A refusal or a failed step goes to stderr, with its log, and exits 1; a
# wrong call exits 2.
set -euo pipefail
if [ $# -lt 3 ]; then
  echo "usage: $0 CMAKE BUILD_DIR READELF [CMAKE_ARG...]" >&2
  exit 2
fi
cmake_tool=$1 readelf_tool=$3
build=$(cd "$2" && pwd) || { echo "set-up error: no build directory $2" >&2; exit 2; }
shift 3
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

# The install also writes install_manifest.txt into the build tree, wherever
# it runs; two checks that install one tree at once (install_consumer and
# install_checks_refusals under ctest -j) each overwrite it. Nothing here
# reads it: what was installed is read from the prefix.
"$cmake_tool" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { echo "the install failed:" >&2; cat "$work/install.log" >&2; exit 1; }
library=$(find "$prefix" -name libvorn-algo.so -type f)
[ -n "$library" ] || { echo "nothing installed a libvorn-algo.so under $prefix" >&2; exit 1; }
# readelf's output first: a readelf that fails must fail the check, not pass it.
dynamic=$("$readelf_tool" -d "$library") || { echo "$readelf_tool could not read $library" >&2; exit 1; }
run_path=$(grep -E '\((RUNPATH|RPATH)\)' <<<"$dynamic" || true)
if [ -n "$run_path" ]; then
  echo "the installed $library carries a run path: $run_path" >&2
  exit 1
fi
echo "installed: $(cd "$prefix" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"

# The consumer is configured as README.md tells a host to, with the
# stand-ins as the platform. A host build finds the package under its prefix
# and the platform's headers and libraries on CMake's search paths; a cross
# build searches only its sysroot, so there the package's directory and the
# platform's files are named. readme_host_recipe checks that README.md names
# the same settings.
stand_ins=$build/platform
platform_includes="$source_root/platform/payload/include;$source_root/platform/debug/include"
if [ -z "${VORN_EMULATOR:-}" ]; then
  recipe_args=(
    -DCMAKE_PREFIX_PATH="$prefix"
    -DCMAKE_INCLUDE_PATH="$platform_includes"
    -DCMAKE_LIBRARY_PATH="$stand_ins")
else
  recipe_args=(
    -Dvorn-algo_DIR="$prefix/lib/cmake/vorn-algo"
    -DKIV_COLOR_INCLUDE_DIR="$source_root/platform/payload/include"
    -DTROSK_INCLUDE_DIR="$source_root/platform/debug/include"
    -DKIV_COLOR_LIBRARY="$stand_ins/libkiv-color.so"
    -DTROSK_LIBRARY="$stand_ins/libtrosk.so")
fi
export LD_LIBRARY_PATH=$stand_ins${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
"$cmake_tool" -S "$here/consumer" -B "$work/consumer" "$@" "${recipe_args[@]}" >"$work/configure.log" 2>&1 ||
  { echo "the consumer's configure failed:" >&2; cat "$work/configure.log" >&2; exit 1; }
"$cmake_tool" --build "$work/consumer" >"$work/build.log" 2>&1 ||
  { echo "the consumer's build failed:" >&2; cat "$work/build.log" >&2; exit 1; }
${VORN_EMULATOR:-} "$work/consumer/my_host"
