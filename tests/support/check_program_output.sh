#!/usr/bin/env bash
# Runs one program and checks what it prints, stdout and stderr together,
# never how long it took. It must exit 0 with no sanitizer report in its
# output (a report fails the check whatever the exit status), each --expect
# pattern must match a line, in the order given, and no line may match a
# --refuse pattern. With --peer-ratios, every line that holds
# " ns / … ns = " must end "<peer> ns / <ours> ns = <ratio>", three numbers
# with decimals (bench/peer_ratio.cpp), and print the quotient of its two
# times, within the rounding of the three printed numbers; no ratio may be
# "not measured". On a refusal the program's
# whole output and exit status follow the reasons, on stderr.
# usage: check_program_output.sh [--expect PATTERN]... [--refuse PATTERN]... [--peer-ratios] -- PROGRAM [ARG...]
set -uo pipefail
usage() {
  echo "usage: $0 [--expect PATTERN]... [--refuse PATTERN]... [--peer-ratios] -- PROGRAM [ARG...]" >&2
  exit 2
}
expects=() refuses=() peer_ratios=
while [ $# -gt 0 ]; do
  case $1 in
    --expect | --refuse)
      [ $# -ge 2 ] || usage
      if [ "$1" = --expect ]; then expects+=("$2"); else refuses+=("$2"); fi
      shift 2
      ;;
    --peer-ratios) peer_ratios=1 && shift ;;
    --) shift && break ;;
    *) usage ;;
  esac
done
[ $# -ge 1 ] || usage

output=$("$@" 2>&1)
status=$?
reasons=()

if [ "$status" != 0 ]; then reasons+=("$* exited with status $status"); fi

# The first line of each report: UBSan's "file:line:col: runtime error: …",
# "==pid==ERROR: AddressSanitizer: …" (and LeakSanitizer's), ThreadSanitizer's
# "WARNING: …", and the "SUMMARY: …Sanitizer: …" line each ends with.
report=$(grep -m 1 -E 'runtime error: |(ERROR|WARNING): [A-Za-z]+Sanitizer|SUMMARY: [A-Za-z]+Sanitizer' <<<"$output")
if [ -n "$report" ]; then reasons+=("a sanitizer report in the output: $report"); fi

rest=$output previous=
for pattern in "${expects[@]}"; do
  line=$(grep -n -m 1 -E -- "$pattern" <<<"$rest" | cut -d: -f1)
  if [ -z "$line" ]; then
    reasons+=("no line matches '$pattern'${previous:+ after the line that matches '$previous'}")
    break
  fi
  rest=$(tail -n +"$((line + 1))" <<<"$rest")
  previous=$pattern
done

for pattern in "${refuses[@]}"; do
  matched=$(grep -m 1 -E -- "$pattern" <<<"$output")
  if [ -n "$matched" ]; then reasons+=("a line matches the refused '$pattern': $matched"); fi
done

ratio_lines=0
if [ -n "$peer_ratios" ]; then
  # Every line that looks like a ratio is counted, and each counted line is
  # read in full: two times and a ratio, each with decimals, the ratio last.
  # A line that cannot be read so is refused, never passed over.
  ratio_candidates=$(grep -E ' ns / .* ns = ' <<<"$output")
  if [ -n "$ratio_candidates" ]; then ratio_lines=$(wc -l <<<"$ratio_candidates"); fi
  ratio_form='.* ([0-9]+[.][0-9]+) ns / +([0-9]+[.][0-9]+) ns = +([0-9]+[.][0-9]+)$'
  while IFS= read -r unreadable; do
    reasons+=("a peer ratio line that cannot be read (two times and a ratio with decimals, the ratio last): $unreadable")
  done < <(grep -vE -- "$ratio_form" <<<"$ratio_candidates" | sed '/^$/d')
  # A number printed with d decimals lies within half a unit of its last
  # digit, so the quotient of the two times lies in [(p - hp) / (o + ho),
  # (p + hp) / (o - ho)] (unbounded above when o rounds to within ho of 0);
  # the printed ratio, within hr of the quotient, must meet that range. The
  # slack of 1e-9 keeps the double arithmetic from refusing an exact edge.
  while read -r peer ours ratio; do
    reasons+=("the ratio $ratio is not $peer ns / $ours ns, within the rounding")
  done < <(sed -nE "s|$ratio_form|\\1 \\2 \\3|p" <<<"$ratio_candidates" |
    awk 'function half(s) { return 0.5 * 10 ^ -(length(s) - index(s, ".")) }
         { hp = half($1); ho = half($2); hr = half($3); slack = 1e-9
           low = ($1 - hp) / ($2 + ho)
           bounded = $2 > ho
           if (bounded) high = ($1 + hp) / ($2 - ho)
           if ($3 + hr < low - slack || (bounded && $3 - hr > high + slack)) print }')
  not_measured=$(grep -m 1 -E ' not measured: ' <<<"$output")
  if [ -n "$not_measured" ]; then reasons+=("a peer ratio was not measured: $not_measured"); fi
fi

if [ ${#reasons[@]} = 0 ]; then
  echo "$*: exit status 0, no sanitizer report, ${#expects[@]} expected lines in order${peer_ratios:+, $ratio_lines peer ratios consistent}"
  exit 0
fi
{
  printf 'refused: %s\n' "${reasons[@]}"
  echo "--- the output of $* (exit status $status) ---"
  echo "$output"
  echo "--- end of the output ---"
} >&2
exit 1
