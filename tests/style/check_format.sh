#!/usr/bin/env bash
# Fails on any C++ file of the tree that clang-format would change under the
# tree's .clang-format, and names each one.
# usage: check_format.sh CLANG_FORMAT SOURCE_DIR
# In a git work tree the files are those git tracks or would track (.gitignore
# keeps the build trees out); elsewhere every *.cpp and *.h below SOURCE_DIR
# outside build directories.
set -uo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 CLANG_FORMAT SOURCE_DIR" >&2
  exit 2
fi
clang_format=$1 source_dir=$2
version=$("$clang_format" --version 2>/dev/null) || {
  echo "set-up error: '$clang_format' does not run (Debian: clang-format)" >&2
  exit 2
}
cd "$source_dir" || { echo "set-up error: no source directory $source_dir" >&2; exit 2; }

if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h')
else
  files=$(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print |
          sed 's|^\./||')
fi
files=$(LC_ALL=C sort -u <<<"$files" | sed '/^$/d')
if [ -z "$files" ]; then
  echo "set-up error: no C++ files under $source_dir" >&2
  exit 2
fi

# One run over every file: --Werror makes each change an error that names
# its file ("FILE:LINE:COL: error: code should be clang-formatted").
mapfile -t file_list <<<"$files"
report=$("$clang_format" --dry-run --Werror --style=file "${file_list[@]}" 2>&1)
status=$?
unformatted=$(sed -nE 's/^(.+):[0-9]+:[0-9]+: error: code should be clang-formatted.*/\1/p' <<<"$report" |
              LC_ALL=C sort -u)

count=${#file_list[@]}
if [ -n "$unformatted" ]; then
  {
    echo "$(wc -l <<<"$unformatted") of $count C++ files do not conform to .clang-format ($version):"
    sed 's/^/  /' <<<"$unformatted"
    echo "format them with: clang-format -i <file> (the tree is formatted with Debian's clang-format 14)"
  } >&2
  exit 1
fi
if [ "$status" != 0 ]; then
  {
    echo "clang-format failed (exit $status) on the tree's $count C++ files:"
    echo "$report"
  } >&2
  exit 1
fi
echo "all $count C++ files conform to .clang-format ($version)"
