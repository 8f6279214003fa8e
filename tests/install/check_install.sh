#!/usr/bin/env bash
# Installs a built tree into a scratch prefix, checks that the installed
# library carries no RUNPATH, then configures, builds and runs the consumer
# project against the prefix with find_package, the stand-ins on the loader
# path as a host developer puts them there.
# usage: check_install.sh CMAKE BUILD_DIR READELF [CMAKE_ARG...]
#   the CMAKE_ARGs (generator, compilers, toolchain file) go to the consumer
set -euo pipefail
cmake_tool=$1 build=$2 readelf_tool=$3
shift 3
here=$(cd "$(dirname "$0")" && pwd)
source_root=$(cd "$here/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

"$cmake_tool" --install "$build" --prefix "$prefix" >"$work/install.log" || { cat "$work/install.log"; exit 1; }
library=$(find "$prefix" -name libvorn-algo.so -type f)
[ -n "$library" ] || { echo "nothing installed a libvorn-algo.so under $prefix"; exit 1; }
if "$readelf_tool" -d "$library" | grep -E '\((RUNPATH|RPATH)\)'; then
  echo "the installed $library carries a run path"
  exit 1
fi
echo "installed: $(cd "$prefix" && find . -type f | LC_ALL=C sort | tr '\n' ' ')"

# The host's platform: the stand-ins' headers and libraries, named to the
# consumer's find calls. A cross build searches only its sysroot, so there
# the package's directory is named too.
stand_ins=$build/platform
package_args=(-DCMAKE_PREFIX_PATH="$prefix")
if [ -n "${VORN_EMULATOR:-}" ]; then
  package_args+=(-Dvorn-algo_DIR="$(dirname "$(find "$prefix" -name vorn-algo-config.cmake)")")
fi
export LD_LIBRARY_PATH=$stand_ins${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
"$cmake_tool" -S "$here/consumer" -B "$work/consumer" "$@" "${package_args[@]}" \
  -DKIV_COLOR_INCLUDE_DIR="$source_root/platform/payload/include" \
  -DTROSK_INCLUDE_DIR="$source_root/platform/debug/include" \
  -DKIV_COLOR_LIBRARY="$stand_ins/libkiv-color.so" -DTROSK_LIBRARY="$stand_ins/libtrosk.so" \
  >"$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
"$cmake_tool" --build "$work/consumer" >"$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
${VORN_EMULATOR:-} "$work/consumer/consumer"
