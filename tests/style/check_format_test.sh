#!/usr/bin/env bash
# The format check on scratch trees: it passes a conforming tree, and refuses
# (naming the file) one whose file clang-format would change, whether the tree
# is a git work tree or a plain directory, and a clang-format that does not run.
# usage: check_format_test.sh CLANG_FORMAT
set -uo pipefail
clang_format=$1
here=$(cd "$(dirname "$0")" && pwd)
check=$here/check_format.sh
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

make_tree() {  # make_tree DIR: a conforming header and source
  mkdir -p "$1/src" "$1/build/generated"
  cp "$here/../../.clang-format" "$1/"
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
  output=$("$check" "$clang_format" "$tree" 2>&1)
  expect "$kind tree: a conforming tree passes" $? 0 "$output" "^all 2 C\+\+ files conform"
  # Untracked in the git tree: a new file is checked before it is added.
  printf 'int  Thrice(int x)\n{ return 3*x; }\n' >"$tree/src/thrice.cpp"
  output=$("$check" "$clang_format" "$tree" 2>&1)
  expect "$kind tree: a file clang-format would change is refused" $? 1 "$output" "^1 of 3 C\+\+ files do not conform"
  expect "$kind tree: the refusal names the file" 1 1 "$output" "^  src/thrice\.cpp$"
done

# A clang-format that runs but fails without naming a file fails the check.
printf '#!/bin/sh\n[ "$1" = --version ] && { echo "stand-in clang-format"; exit 0; }\necho "cannot read the style"\nexit 1\n' >"$work/failing-clang-format"
chmod +x "$work/failing-clang-format"
output=$("$check" "$work/failing-clang-format" "$work/plain" 2>&1)
expect "a clang-format that fails refuses the tree" $? 1 "$output" "^cannot read the style$"
output=$("$check" "$work/no-such-clang-format" "$work/plain" 2>&1)
expect "a clang-format that does not run is a set-up error" $? 2 "$output" "set-up error"
output=$("$check" "$clang_format" 2>&1 >/dev/null)
expect "a wrong call gives its usage on stderr" $? 2 "$output" "^usage: "

[ "$failures" = 0 ]
