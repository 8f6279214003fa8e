#!/usr/bin/env bash
# check_link_graph.sh on a stand-in readelf that prints the dynamic section
# of a case: the device's graph passes, and so do a sanitized build's own
# runtimes; a wrong SONAME, an extra or a missing NEEDED entry, a sanitizer
# runtime in a build without sanitizers and a readelf that fails are refused,
# each with its message. Also its usage errors.
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
checker=$top/tests/exports/check_link_graph.sh
library=$work/libvorn-algo.so

# The stand-in prints $work/dynamic as `readelf -d` lays out a dynamic
# section, and only when it is asked for that of the library.
standin readelf "[ \"\$1 \$2\" = \"-d $library\" ] || { echo \"readelf: called as \$*\" >&2; exit 1; }" \
  "cat '$work/dynamic'"
# dynamic SONAME NEEDED...: the section the stand-in prints.
dynamic() {
  local soname=$1
  shift
  {
    echo "Dynamic section at offset 0x17d18 contains $(($# + 3)) entries:"
    echo "  Tag        Type                         Name/Value"
    printf ' 0x0000000000000001 (NEEDED)             Shared library: [%s]\n' "$@"
    echo " 0x000000000000000e (SONAME)             Library soname: [$soname]"
    echo " 0x000000000000000c (INIT)               0x3000"
    echo " 0x0000000000000000 (NULL)               0x0"
  } >"$work/dynamic"
}
device="liblog.so libcutils.so libkiv-color.so libtrosk.so libstdc++.so.6 libm.so.6 libgcc_s.so.1 libc.so.6"

# description | sanitized | SONAME | NEEDED | exit status | message
cases=(
  "the device's graph||libvorn-algo.so|$device|0|SONAME libvorn-algo.so; NEEDED: libc.so.6 libcutils.so"
  "a sanitized build with its runtimes|sanitized|libvorn-algo.so|$device libasan.so.8 libubsan.so.1|0|libasan.so.8"
  "a versioned SONAME||libvorn-algo.so.1|$device|1|SONAME is 'libvorn-algo.so.1', not libvorn-algo.so"
  "no SONAME|||$device|1|SONAME is '', not libvorn-algo.so"
  "an extra NEEDED entry||libvorn-algo.so|$device libz.so.1|1|NEEDED platform libraries differ"
  "a platform library missing||libvorn-algo.so|${device/libtrosk.so /}|1|> libtrosk.so"
  "a runtime missing||libvorn-algo.so|${device/libm.so.6 /}|1|NEEDED lacks the runtime libm"
  "a sanitizer runtime without sanitizers||libvorn-algo.so|$device libasan.so.8|1|NEEDED lists a sanitizer runtime in a build without sanitizers"
)
for row in "${cases[@]}"; do
  IFS='|' read -r description sanitized soname needed want_status message <<<"$row"
  # shellcheck disable=SC2086 # NEEDED is a list of words, SANITIZED one or none
  dynamic "$soname" $needed
  # shellcheck disable=SC2086
  run_case "$description" "$want_status" "$message" "$checker" "$work/readelf" "$library" $sanitized
done

run_case "a readelf that fails" 2 "cannot read the dynamic section: '$work/readelf -d $work/other.so' failed" \
  "$checker" "$work/readelf" "$work/other.so"
check "readelf's own message is shown" contains "$case_stderr" "readelf: called as -d $work/other.so"

run_case "no library" 2 "usage: " "$checker" "$work/readelf"
run_case "a third argument other than 'sanitized'" 2 "usage: " "$checker" "$work/readelf" "$library" yes

[ "$failures" = 0 ]
