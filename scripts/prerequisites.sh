# Prerequisites by what each stage runs, shared by run-example.sh and
# run-tests.sh (source it). Tools are looked up on PATH, the libraries with
# CMake's own finds. What is missing is installed from Debian's packages when
# running as root where apt-get exists; otherwise it is named, with the
# Debian package that brings it. What stays missing is reported on stderr;
# an item whose package was just installed is reported as such (a tool, as
# not on PATH), and its package is not installed again.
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
        local version runtime
        # Its answers, only when it gives them: a clang that fails names no
        # runtime, and no package.
        if ! version=$(clang -dumpversion) || ! runtime=$(clang -print-file-name="libclang_rt.fuzzer-$(uname -m).a")
        then
          echo "missing: a-clang-that-names-its-runtimes clang"
        elif [ ! -f "$runtime" ]; then
          echo "missing: clang's-fuzzer-and-sanitizer-runtimes libclang-rt-${version%%.*}-dev"
        fi ;;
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

# prerequisite_in_list WORD LIST: whether WORD is one of the words of LIST.
prerequisite_in_list() { [[ " $2 " == *" $1 "* ]]; }

require_prerequisites() {
  local missing packages installed="" round what package
  # A second round, as the library probe needs cmake and a compiler first.
  # A package is installed once: when its item is still missing after that,
  # installing it again would change nothing.
  for round in 1 2; do
    missing=$(find_missing_prerequisites "$@")
    [ -z "$missing" ] && return 0
    [ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null || break
    packages=""
    for package in $(awk '{print $3}' <<<"$missing" | sort -u); do
      prerequisite_in_list "$package" "$installed" || packages+="$package "
    done
    [ -n "$packages" ] || break
    echo "installing the Debian packages of what is missing: $packages"
    apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $packages >/dev/null || break
    installed+=" $packages"
  done
  missing=$(find_missing_prerequisites "$@")
  [ -z "$missing" ] && return 0
  local not_found=""
  while read -r _ what package; do
    if ! prerequisite_in_list "$package" "$installed"; then
      not_found+="$(printf '  %-40s %s' "$what" "$package")"$'\n'
    elif prerequisite_in_list "$what" "$*"; then
      echo "the package $package is installed, but the tool $what is not on PATH" >&2
    else
      echo "the package $package is installed, but $what is still not found" >&2
    fi
  done <<<"$missing"
  if [ -n "$not_found" ]; then
    echo "missing prerequisites (what, and the Debian package that brings it):" >&2
    printf '%s' "$not_found" >&2
  fi
  return 1
}
