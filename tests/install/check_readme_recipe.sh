#!/usr/bin/env bash
# README.md shows a host the lines of its CMakeLists.txt and the settings of
# its configure step; tests/install/consumer and check_install.sh are that
# host. Fails when they part:
#   - the code block after README's "<!-- host recipe" mark must be the lines
#     between "# host recipe: begin" and "# host recipe: end" of the
#     consumer's CMakeLists.txt, exactly;
#   - the -D settings named in the blocks after "<!-- host configure" and
#     "<!-- cross configure" must be those of check_install.sh's first and
#     second recipe_args lists (the toolchain file, which check_install.sh
#     gets from the build, aside).
# usage: check_readme_recipe.sh README CONSUMER_CMAKELISTS CHECK_INSTALL
set -uo pipefail
if [ $# -ne 3 ]; then
  echo "usage: $0 README CONSUMER_CMAKELISTS CHECK_INSTALL" >&2
  exit 2
fi
readme=$1 consumer=$2 check_install=$3
for file in "$readme" "$consumer" "$check_install"; do
  [ -r "$file" ] || { echo "set-up error: cannot read $file" >&2; exit 2; }
done

# The indented code block after the first line that starts with MARK,
# without its indent and without trailing blank lines.
readme_block() {
  awk -v mark="$1" '
    !found { if (index($0, mark) == 1) found = 1; next }
    !started && /^$/ { next }
    /^    / { started = 1; sub(/^    /, ""); print; next }
    started && /^$/ { print; next }
    started { exit }
  ' "$readme" | sed -e :a -e '/^\n*$/{$d;N;ba' -e '}'
}
# The -D names a block or list sets, sorted.
setting_names() { grep -oE -- '-D[A-Za-z_][A-Za-z0-9_-]*=' | sed -E 's/^-D|=$//g' | LC_ALL=C sort -u; }
# The Nth recipe_args=( ... ) list of check_install.sh.
recipe_args() {
  awk -v want="$1" '
    /recipe_args=\(/ { n++; inside = (n == want) }
    inside { print; if (/\)[[:space:]]*$/) inside = 0 }
  ' "$check_install"
}

status=0
# same WHAT README_SIDE OTHER_SIDE OTHER_FILE: a refusal unless both sides
# hold something and agree.
same() {
  local what=$1 shown=$2 given=$3 other=$4
  if [ -z "$shown" ] || [ -z "$given" ]; then
    echo "no $what in $([ -z "$shown" ] && echo "$readme" || echo "$other")" >&2
    status=1
  elif [ "$shown" != "$given" ]; then
    echo "README's $what differs from $other's (< README, > $other):" >&2
    diff <(echo "$shown") <(echo "$given") >&2
    status=1
  fi
}

same "host recipe" "$(readme_block "<!-- host recipe")" \
  "$(sed -n '/^# host recipe: begin$/,/^# host recipe: end$/p' "$consumer" | sed '1d;$d')" "$consumer"
index=0
for kind in host cross; do
  index=$((index + 1))
  same "$kind configure settings" \
    "$(readme_block "<!-- $kind configure" | setting_names | grep -vx CMAKE_TOOLCHAIN_FILE)" \
    "$(recipe_args "$index" | setting_names)" "$check_install"
done

[ "$status" = 0 ] && echo "README's host recipe and configure settings are the consumer's"
exit $status
