#!/usr/bin/env bash
# check_exports.sh on a stand-in nm that prints a case's dynamic symbols:
# exactly the listed exports pass; an extra export, a lost one and an nm that
# fails are refused, each with its message. Also its usage errors.
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
checker=$top/tests/exports/check_exports.sh
library=$work/libvorn-algo.so

mkdir -p "$work/lists" "$work/no-lists"
printf '# the factories\nGetVornAlgoIntf\nGetVornAlgoInterface\n' >"$work/lists/factories.txt"
printf 'GamutMerge::CheckLut3D(lut3d_info&)\n\n' >"$work/lists/gamut.txt"
# The stand-in prints $work/symbols as `nm -D --defined-only -C` does, and
# only when it is asked for those of the library.
standin nm "[ \"\$*\" = \"-D --defined-only -C $library\" ] || { echo \"nm: called as \$*\" >&2; exit 1; }" \
  "cat '$work/symbols'"
# symbols SYMBOL...: the table the stand-in prints.
symbols() { printf '00000000000012a0 T %s\n' "$@" >"$work/symbols"; }

symbols GetVornAlgoIntf GetVornAlgoInterface "GamutMerge::CheckLut3D(lut3d_info&)"
run_case "exactly the listed exports" 0 "exports match: 3 symbols" "$checker" "$work/nm" "$library" "$work/lists"
symbols GetVornAlgoIntf GetVornAlgoInterface "GamutMerge::CheckLut3D(lut3d_info&)" "std::vector<int>::~vector()"
run_case "an accidental export" 1 "< std::vector<int>::~vector()" "$checker" "$work/nm" "$library" "$work/lists"
symbols GetVornAlgoIntf "GamutMerge::CheckLut3D(lut3d_info&)"
run_case "a lost export" 1 "> GetVornAlgoInterface" "$checker" "$work/nm" "$library" "$work/lists"
run_case "an nm that fails" 2 "cannot read the dynamic symbols" "$checker" "$work/nm" "$work/other.so" "$work/lists"
check "nm's own message is shown" contains "$case_stderr" "nm: called as -D --defined-only -C $work/other.so"
run_case "no export lists" 2 "no *.txt export lists" "$checker" "$work/nm" "$library" "$work/no-lists"
run_case "no list directory" 2 "usage: " "$checker" "$work/nm" "$library"

[ "$failures" = 0 ]
