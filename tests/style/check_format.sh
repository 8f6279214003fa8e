#!/usr/bin/env bash
# Fails on any C++ file of the tree that clang-format would change under the
# tree's .clang-format, and names each one.
# usage: check_format.sh CLANG_FORMAT SOURCE_DIR
# In a git work tree the files are those git tracks or would track; elsewhere
# every *.cpp and *.h below SOURCE_DIR outside directories named build*. In
# both, no file inside a build tree is checked, whatever the tree's name (an
# IDE's cmake-build-debug/, a `cmake -B out`): a directory that holds a
# CMakeCache.txt is one, and CMake generates sources into it.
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

# The listing's own status is looked at: a listing that fails part way
# would leave files unchecked.
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  files=$(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h') ||
    { echo "set-up error: git ls-files failed in $source_dir" >&2; exit 2; }
else
  files=$(find . -path './build*' -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print) ||
    { echo "set-up error: find failed below $source_dir" >&2; exit 2; }
  files=$(sed 's|^\./||' <<<"$files")
fi

# outside_build_trees: the paths read (relative, one a line) that lie in no
# directory below the top that holds a CMakeCache.txt.
outside_build_trees() {
  local file dir
  while IFS= read -r file; do
    dir=$file
    while [[ $dir == */* ]]; do
      dir=${dir%/*}
      [ -e "$dir/CMakeCache.txt" ] && continue 2
    done
    echo "$file"
  done
}
files=$(outside_build_trees <<<"$files" | LC_ALL=C sort -u | sed '/^$/d')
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
