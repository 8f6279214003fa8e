#!/usr/bin/env bash
# The format check on scratch trees: it passes a conforming tree, and refuses
# (naming the file) one whose file clang-format would change, whether the tree
# is a git work tree or a plain directory, and a clang-format that does not run.
# usage: check_format_test.sh CLANG_FORMAT
clang_format=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
checker=$top/tests/style/check_format.sh

make_tree() {  # make_tree DIR: a conforming header and source
  mkdir -p "$1/src" "$1/build/generated"
  cp "$top/.clang-format" "$1/"
  printf 'int Twice(int x);\n' >"$1/src/twice.h"
  printf '#include "src/twice.h"\n\nint Twice(int x) { return 2 * x; }\n' >"$1/src/twice.cpp"
  # Generated sources in a build directory are never the tree's own.
  printf 'int   generated ( ) ;\n' >"$1/build/generated/unformatted.cpp"
}

for kind in plain git; do
  tree=$work/$kind
  make_tree "$tree"
  if [ "$kind" = git ]; then
    git -C "$tree" init -q && printf '/build/\n' >"$tree/.gitignore"
    git -C "$tree" add src/twice.h .gitignore && git -C "$tree" -c user.name=t -c user.email=t@t commit -qm t
  fi
  run_case "$kind tree: a conforming tree passes" 0 "all 2 C++ files conform" "$checker" "$clang_format" "$tree"
  # Untracked in the git tree: a new file is checked before it is added.
  printf 'int  Thrice(int x)\n{ return 3*x; }\n' >"$tree/src/thrice.cpp"
  run_case "$kind tree: a file clang-format would change is refused" 1 "1 of 3 C++ files do not conform" \
    "$checker" "$clang_format" "$tree"
  check "$kind tree: the refusal names the file" has_line "$case_stderr" "  src/thrice.cpp"
done

# A clang-format that runs but fails without naming a file fails the check.
standin failing-clang-format '[ "$1" = --version ] && { echo "stand-in clang-format"; exit 0; }' \
  'echo "cannot read the style"' 'exit 1'
run_case "a clang-format that fails refuses the tree" 1 "cannot read the style" \
  "$checker" "$work/failing-clang-format" "$work/plain"
run_case "a clang-format that does not run is a set-up error" 2 "set-up error" \
  "$checker" "$work/no-such-clang-format" "$work/plain"
run_case "a wrong call gives its usage" 2 "usage: " "$checker" "$clang_format"

[ "$failures" = 0 ]
