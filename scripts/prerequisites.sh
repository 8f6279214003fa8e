# Prerequisites by what each stage runs, shared by run-example.sh and
# run-tests.sh (source it). Tools are looked up on PATH, the libraries with
# CMake's own finds. What is missing is installed from Debian's packages when
# running as root where apt-get exists; otherwise it is named, with the
# Debian package that brings it.
#
#   require_prerequisites ITEM...   returns 1 if something stays missing
#
# An ITEM is a tool name (cmake, ninja, g++, readelf, clang++, qemu-arm, ...),
# clang-runtime (the sanitizer and libFuzzer runtimes of the clang on PATH)
# or a library for the probe: googletest, benchmark, lcms2.

# The Debian package of a tool.
prerequisite_package() {
  case $1 in
    ninja) echo ninja-build ;;
    g++ | gcc) echo g++ ;;
    readelf | nm) echo binutils ;;
    arm-linux-gnueabihf-g++) echo g++-arm-linux-gnueabihf ;;
    qemu-arm) echo qemu-user ;;
    clang | clang++) echo clang ;;
    ld.lld) echo lld ;;
    *) echo "$1" ;;
  esac
}

# Prints "missing: <what> <package>" for each item not found.
find_missing_prerequisites() {
  local probe_items=() item
  for item in "$@"; do
    case $item in
      googletest | benchmark | lcms2) probe_items+=("$item") ;;
      clang-runtime)
        command -v clang >/dev/null || continue  # named as the tool clang
        local major runtime
        major=$(clang -dumpversion | cut -d. -f1)
        runtime=$(clang -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
        [ -f "$runtime" ] || echo "missing: clang's-fuzzer-and-sanitizer-runtimes libclang-rt-$major-dev" ;;
      *) command -v "$item" >/dev/null || echo "missing: $item $(prerequisite_package "$item")" ;;
    esac
  done
  if [ ${#probe_items[@]} -gt 0 ] && command -v cmake >/dev/null; then
    local probe_dir list output
    probe_dir=$(mktemp -d)
    list=$(IFS=';'; echo "${probe_items[*]}")
    if output=$(cmake -S "$(dirname "${BASH_SOURCE[0]}")/library-probe" -B "$probe_dir" -DVORN_PROBE="$list" 2>&1); then
      grep '^missing: ' <<<"$output" || true
    else
      echo "missing: a-C++-compiler-that-CMake-finds g++"
    fi
    rm -rf "$probe_dir"
  fi
}

require_prerequisites() {
  local missing packages round
  # A second round, as the library probe needs cmake and a compiler first.
  for round in 1 2; do
    missing=$(find_missing_prerequisites "$@")
    [ -z "$missing" ] && return 0
    [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null || break
    packages=$(awk '{print $3}' <<<"$missing" | sort -u | tr '\n' ' ')
    echo "installing the Debian packages of what is missing: $packages"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null || break
  done
  missing=$(find_missing_prerequisites "$@")
  [ -z "$missing" ] && return 0
  echo "missing prerequisites (what, and the Debian package that brings it):"
  awk '{printf "  %-40s %s\n", $2, $3}' <<<"$missing"
  return 1
}
