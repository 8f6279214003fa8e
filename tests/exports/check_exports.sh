#!/usr/bin/env bash
# Compares the defined dynamic symbols of a shared library with a list.
# usage: check_exports.sh NM LIBRARY EXPECTED_LIST_DIRECTORY
# Every *.txt in the directory lists some of the exports, one a line.
set -euo pipefail
nm_tool=$1 library=$2 expected=$3
actual=$("$nm_tool" -D --defined-only -C "$library" 2>/dev/null | cut -d' ' -f3- | LC_ALL=C sort)
wanted=$(cat "$expected"/*.txt | sed -e '/^#/d' -e '/^$/d' | LC_ALL=C sort)
if [ "$actual" != "$wanted" ]; then
  echo "exported symbols differ from $expected (< exported, > expected):"
  diff <(echo "$actual") <(echo "$wanted") || true
  exit 1
fi
echo "exports match: $(echo "$wanted" | wc -l) symbols"
