#!/usr/bin/env bash
# Builds libvorn-algo and the example host, then runs the host: it loads the
# library at run time and sends the three operations on data that can be
# checked by hand. On a fresh machine it installs what it needs (as root), or
# says on stderr what to install; so do a failed configure and build. The
# build goes to build/example (override with BUILD_ROOT). Set the library's
# log level for a run with
#   PROP_VENDOR_DISPLAY_YATLOGLEVEL=2 ./run-example.sh
set -euo pipefail
cd "$(dirname "$0")"
source scripts/prerequisites.sh
source scripts/show_logs.sh

require_prerequisites cmake ninja g++ || exit 1

build=${BUILD_ROOT:-$PWD/build}/example
mkdir -p "$build"
cmake -S . -B "$build" -G Ninja -DVORN_BUILD_TESTS=OFF -DVORN_BUILD_BENCH=OFF >"$build.configure.log" 2>&1 ||
  { echo "configure failed"; show_logs "$build.configure.log"; exit 1; } >&2
ninja -C "$build" example_host >"$build.build.log" 2>&1 ||
  { echo "build failed"; show_logs "$build.build.log"; exit 1; } >&2
# The library's log lines (stderr) and the host's own lines, in one stream.
exec "$build/examples/example_host" 2>&1
