# show_logs LOG...: the last 40 lines of each log that exists, each under a
# line that names it; for the build and configure logs of a failed stage.
show_logs() {
  local log
  for log in "$@"; do
    [ -f "$log" ] || continue
    echo "--- the last lines of $log:"
    tail -n 40 "$log"
  done
}
