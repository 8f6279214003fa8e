#!/usr/bin/env bash
# The install checks on what they must refuse: check_install.sh on a readelf
# that fails and on a library that carries a run path, and
# check_readme_recipe.sh on a README whose recipe has drifted from the
# consumer's.
# usage: install_checks_test.sh CMAKE BUILD_DIR
set -uo pipefail
cmake_tool=$1 build=$2
here=$(cd "$(dirname "$0")" && pwd)
readme=$here/../../README.md
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
expect() {  # expect DESCRIPTION STATUS WANTED_STATUS OUTPUT PATTERN
  if [ "$2" = "$3" ] && grep -qE -- "$5" <<<"$4"; then
    echo "ok: $1"
  else
    echo "FAILED: $1 (exit $2, wanted $3; output:)"
    sed 's/^/    /' <<<"$4"
    failures=$((failures + 1))
  fi
}

# Stand-in readelfs: one that cannot read the library, one that finds a RUNPATH.
printf '#!/bin/sh\necho "readelf: Error: not an ELF file" >&2\nexit 1\n' >"$work/failing-readelf"
printf '#!/bin/sh\necho " 0x000000000000001d (RUNPATH)            Library runpath: [/home/dev/build]"\n' \
  >"$work/runpath-readelf"
chmod +x "$work/failing-readelf" "$work/runpath-readelf"
output=$("$here/check_install.sh" "$cmake_tool" "$build" "$work/failing-readelf" 2>&1)
expect "a readelf that fails fails the install check" $? 1 "$output" "could not read .*libvorn-algo\.so"
output=$("$here/check_install.sh" "$cmake_tool" "$build" "$work/runpath-readelf" 2>&1)
expect "a run path in the installed library is refused" $? 1 "$output" "carries a run path"

# README variants, each checked against the real consumer and check_install.sh.
recipe() { "$here/check_readme_recipe.sh" "$1" "$here/consumer/CMakeLists.txt" "$here/check_install.sh" 2>&1; }
output=$(recipe "$readme")
expect "the README as it stands matches" $? 0 "$output" "are the consumer's"
drift() {  # drift DESCRIPTION SED_SCRIPT PATTERN
  sed -e "$2" "$readme" >"$work/README.md"
  if cmp -s "$readme" "$work/README.md"; then
    echo "FAILED: $1 (the edit changed nothing in README.md)"
    failures=$((failures + 1))
    return
  fi
  output=$(recipe "$work/README.md")
  expect "$1" $? 1 "$output" "$3"
}
drift "a link line without libtrosk is refused" \
  's/^    target_link_libraries(my_host PRIVATE vorn::algo ${KIV_COLOR_LIBRARY} ${TROSK_LIBRARY})$/    target_link_libraries(my_host PRIVATE vorn::algo ${KIV_COLOR_LIBRARY})/' \
  "host recipe differs"
drift "a host configure without the library search path is refused" \
  '/^<!-- host configure/,/^<!-- cross configure/s/ -DCMAKE_LIBRARY_PATH=[^ ]*//' \
  "host configure settings differ"
drift "a cross configure that names the package by its prefix is refused" \
  's|-Dvorn-algo_DIR=/opt/vorn-algo-arm/lib/cmake/vorn-algo|-DCMAKE_PREFIX_PATH=/opt/vorn-algo-arm|' \
  "cross configure settings differ"
drift "a README without the recipe is refused" '/^<!-- host recipe/d' "no host recipe"

[ "$failures" = 0 ]
