#!/usr/bin/env bash
# The format check on scratch trees: it passes a conforming tree, skips the
# generated sources of build trees whatever their names, and refuses (naming
# the file) one whose file clang-format would change, whether the tree is a
# git work tree or a plain directory, and a clang-format that does not run.
# Where the git tree cannot be made, its cases fail; without git on PATH they
# are skipped, said to be, and the test exits 77 (a skip to CTest).
# usage: check_format_test.sh CLANG_FORMAT   (an absolute path)
clang_format=$1
top=$(cd "$(dirname "$0")/../.." && pwd)
# shellcheck source=../support/checker_test_support.sh
source "$top/tests/support/checker_test_support.sh"
checker=$top/tests/style/check_format.sh
skipped=0

make_tree() {  # make_tree DIR: a conforming header and source, and build trees
  mkdir -p "$1/src" "$1/build/generated"
  cp "$top/.clang-format" "$1/"
  printf 'int Twice(int x);\n' >"$1/src/twice.h"
  printf '#include "src/twice.h"\n\nint Twice(int x) { return 2 * x; }\n' >"$1/src/twice.cpp"
  # Generated sources in a build directory are never the tree's own: one
  # named build, and trees of other names that CMake configured, as an IDE's
  # and `cmake -B out` do, which .gitignore does not name.
  printf 'int   generated ( ) ;\n' >"$1/build/generated/unformatted.cpp"
  local build_tree compiler_id
  for build_tree in cmake-build-debug out; do
    compiler_id=$1/$build_tree/CMakeFiles/3.25.1/CompilerIdCXX
    mkdir -p "$compiler_id"
    touch "$1/$build_tree/CMakeCache.txt"
    printf 'int   main ( ) { return 0 ; }\n' >"$compiler_id/CMakeCXXCompilerId.cpp"
  done
}
# make_repository DIR: DIR as a git work tree with its header committed;
# generated/ is ignored, so only git's listing passes the conforming tree.
make_repository() {
  mkdir -p "$1/generated" && printf 'int   ignored ( ) ;\n' >"$1/generated/ignored.cpp" &&
    printf '/build/\n/generated/\n' >"$1/.gitignore" &&
    git -C "$1" init -q && git -C "$1" add src/twice.h .gitignore &&
    git -C "$1" -c user.name=t -c user.email=t@t commit -qm t
}

for kind in plain git; do
  tree=$work/$kind
  make_tree "$tree"
  if [ "$kind" = git ]; then
    if ! command -v git >/dev/null; then
      echo "skipped: the git tree's cases (no git on PATH, so check_format.sh's git listing cannot run here)"
      skipped=1
      continue
    fi
    if ! make_repository "$tree"; then
      echo "FAILED: git tree: the repository could not be made, so none of its cases ran"
      failures=$((failures + 1))
      continue
    fi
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
# A listing that fails part way would leave files unchecked: git's in a
# work tree, find's elsewhere (a PATH without git).
scratch_path "$work/path-broken-git" find wc
standin path-broken-git/git '[ "$1" = rev-parse ] && exit 0' 'echo src/twice.h' \
  'echo "fatal: index file corrupt" >&2' 'exit 128'
scratch_path "$work/path-broken-find" wc
standin path-broken-find/find 'echo ./src/twice.h' 'echo "find: ./src/private: Permission denied" >&2' 'exit 1'
# the PATH | the listing's refusal | its own message
broken_listings="\
path-broken-git|set-up error: git ls-files failed|fatal: index file corrupt
path-broken-find|set-up error: find failed|find: ./src/private: Permission denied"
while IFS='|' read -r path refusal message; do
  run_case "a listing that fails is a set-up error ($path)" 2 "$refusal" \
    env PATH="$work/$path" "$checker" "$clang_format" "$work/plain"
  check "the listing's own message is shown ($path)" contains "$case_stderr" "$message"
done <<<"$broken_listings"

# This test itself, where the git tree cannot be made: on a PATH without git
# its git cases are skipped and said to be, and with a git that fails they
# fail; neither reports them "ok".
if [ -z "${CHECK_FORMAT_TEST_NESTED:-}" ]; then
  scratch_path "$work/path-without-git" find wc
  scratch_path "$work/path-failing-git" find wc
  standin path-failing-git/git 'echo "git: stand-in failure" >&2' 'exit 1'
  # the PATH | exit status | what it says
  nested="\
path-without-git|77|skipped: the git tree's cases (no git on PATH
path-failing-git|1|FAILED: git tree: the repository could not be made"
  while IFS='|' read -r path want_status said; do
    run env CHECK_FORMAT_TEST_NESTED=1 PATH="$work/$path" "$BASH" "$top/tests/style/check_format_test.sh" \
      "$clang_format"
    check "on $path: exit $want_status" test "$status" = "$want_status"
    check "on $path: it says so" contains "$out" "$said"
    check "on $path: no git-tree case is ok" lacks "$out" "ok: git tree"
    check "on $path: the plain tree's cases still run" contains "$out" "ok: plain tree: a conforming tree passes"
  done <<<"$nested"
fi

[ "$failures" = 0 ] || exit 1
[ "$skipped" = 0 ] || exit 77
