#!/usr/bin/env bash
# Checks the dynamic section of libvorn-algo against what the device has:
# the SONAME is the unversioned libvorn-algo.so, and the NEEDED entries are
# exactly the four platform libraries plus the C, C++ and maths runtimes
# (with libgcc_s, the GNU toolchain's unwinder that its C++ runtime needs,
# and a sanitizer build's own runtimes).
# usage: check_link_graph.sh READELF LIBRARY [sanitized]
set -uo pipefail
if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ $# = 3 ] && [ "$3" != sanitized ]; }; then
  echo "usage: $0 READELF LIBRARY [sanitized]" >&2
  exit 2
fi
readelf_tool=$1 library=$2 sanitized=${3:-}

if ! dynamic=$("$readelf_tool" -d "$library"); then
  echo "cannot read the dynamic section: '$readelf_tool -d $library' failed" >&2
  exit 2
fi
soname=$(sed -nE 's/.*\(SONAME\).*\[(.*)\]/\1/p' <<<"$dynamic")
needed=$(sed -nE 's/.*\(NEEDED\).*\[(.*)\]/\1/p' <<<"$dynamic" | LC_ALL=C sort)

status=0
if [ "$soname" != libvorn-algo.so ]; then
  echo "SONAME is '$soname', not libvorn-algo.so" >&2
  status=1
fi

platform=$(printf '%s\n' libcutils.so libkiv-color.so liblog.so libtrosk.so)
runtime='^lib(c|m|stdc\+\+)\.so\.[0-9]+$'
toolchain='^libgcc_s\.so\.1$'
sanitizer_runtime='^lib(asan|ubsan|tsan)\.so\.[0-9]+$'

actual_platform=$(grep -Ev "$runtime|$toolchain|$sanitizer_runtime" <<<"$needed" || true)
if [ "$actual_platform" != "$platform" ]; then
  echo "NEEDED platform libraries differ (< needed, > expected):" >&2
  diff <(echo "$actual_platform") <(echo "$platform") >&2
  status=1
fi
for name in libc libm libstdc++; do
  if ! grep -qE "^${name//+/\\+}\.so\.[0-9]+$" <<<"$needed"; then
    echo "NEEDED lacks the runtime $name" >&2
    status=1
  fi
done
if [ -z "$sanitized" ] && grep -qE "$sanitizer_runtime" <<<"$needed"; then
  echo "NEEDED lists a sanitizer runtime in a build without sanitizers" >&2
  status=1
fi

if [ "$status" = 0 ]; then
  echo "SONAME $soname; NEEDED: $(tr '\n' ' ' <<<"$needed")"
fi
exit $status
