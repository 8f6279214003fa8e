# shellcheck shell=bash
# Sourced by the tests of the tree's checker scripts: each case runs a
# checker on stand-ins (tiny shell scripts in $work) and holds its exit
# status, its message and the stream the message belongs on.
set -uo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  local description=$1
  shift
  if "$@"; then echo "ok: $description"; else echo "FAILED: $description"; failures=$((failures + 1)); fi
}
contains() { grep -qF -- "$2" <<<"$1"; }
lacks() { ! grep -qF -- "$2" <<<"$1"; }
has_line() { grep -qxF -- "$2" <<<"$1"; }
lacks_line() { ! grep -qxF -- "$2" <<<"$1"; }

# standin NAME LINE...: an executable shell script $work/NAME (NAME may lead
# through directories, which are made), one LINE a line, in place of what is
# there, never through a link to a real tool.
standin() {
  local name=$1
  shift
  mkdir -p "$(dirname "$work/$name")"
  rm -f "$work/$name"
  printf '#!/bin/sh\n' >"$work/$name"
  printf '%s\n' "$@" >>"$work/$name"
  chmod +x "$work/$name"
}

# scratch_path DIR [TOOL...]: DIR, for a PATH of its own, holds links to the
# plain utilities that the tree's scripts call and to each TOOL, and to no
# other tool that they look for. A utility or TOOL missing here is an error
# of the test's set-up, not a PATH without it.
scratch_path() {
  local dir=$1 tool found
  shift
  mkdir -p "$dir" || exit 1
  for tool in bash awk sort tr grep cut sed tail tee cat cp ln mkdir rm touch chmod dirname basename realpath \
    mktemp nproc uname env "$@"; do
    found=$(command -v "$tool") && ln -sf "$found" "$dir/$tool" ||
      { echo "set-up error: no $tool to link into $dir" >&2; exit 1; }
  done
}

# run COMMAND...: its stdout in $out, its stderr in $err, its exit status in $status.
run() {
  out=$("$@" 2>"$work/stderr")
  status=$?
  err=$(<"$work/stderr")
}

# run_case DESCRIPTION STATUS TEXT COMMAND...: COMMAND exits with STATUS and
# says TEXT (a fixed string) on stdout when STATUS is 0, else on stderr, with
# nothing on stdout. What it wrote stays in case_stdout and case_stderr.
run_case() {
  local description=$1 want_status=$2 want_text=$3 status stream wrong=()
  shift 3
  run "$@"
  case_stdout=$out case_stderr=$err
  stream=$case_stdout
  if [ "$want_status" != 0 ]; then
    stream=$case_stderr
    if [ -n "$case_stdout" ]; then wrong+=("wrote to stdout"); fi
  fi
  if [ "$status" != "$want_status" ]; then wrong+=("exit status $status, not $want_status"); fi
  if ! contains "$stream" "$want_text"; then wrong+=("does not say '$want_text'"); fi
  if [ ${#wrong[@]} = 0 ]; then
    echo "ok: $description"
    return
  fi
  echo "FAILED: $description: $(IFS=';'; echo "${wrong[*]}")"
  printf '  stdout: %s\n' "$case_stdout"
  printf '  stderr: %s\n' "$case_stderr"
  failures=$((failures + 1))
}
