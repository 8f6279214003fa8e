#!/usr/bin/env bash
# Compares the defined dynamic symbols of a shared library with a list.
# usage: check_exports.sh NM LIBRARY EXPECTED_LIST_DIRECTORY
# Every *.txt in the directory lists some of the exports, one a line.
set -uo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 NM LIBRARY EXPECTED_LIST_DIRECTORY" >&2
  exit 2
fi
nm_tool=$1 library=$2 expected=$3
# nm's output first: an nm that fails must fail the check, not compare as
# an empty table.
symbols=$("$nm_tool" -D --defined-only -C "$library") || {
  echo "cannot read the dynamic symbols: '$nm_tool -D --defined-only -C $library' failed" >&2
  exit 2
}
lists=("$expected"/*.txt)
[ -f "${lists[0]}" ] || { echo "set-up error: no *.txt export lists in $expected" >&2; exit 2; }
actual=$(cut -d' ' -f3- <<<"$symbols" | LC_ALL=C sort)
wanted=$(cat "${lists[@]}" | sed -e '/^#/d' -e '/^$/d' | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
  {
    echo "exported symbols differ from $expected (< exported, > expected):"
    diff <(echo "$actual") <(echo "$wanted")
  } >&2
  exit 1
fi
echo "exports match: $(echo "$wanted" | wc -l) symbols"
