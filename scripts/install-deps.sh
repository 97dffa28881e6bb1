#!/usr/bin/env bash
# Installs the Debian packages that a command of the Makefile needs, when they
# are missing, before that command starts its work. Every script that needs
# packages calls this one with the names of its groups:
#
#   scripts/install-deps.sh GROUP...
#   scripts/install-deps.sh --list GROUP    the packages of GROUP, one a line
#
#   build     the release executable
#   test      the unit and end-to-end tests, with g++ and with clang++
#   fuzz      the libFuzzer targets
#   bench     the benchmarks, the write-request replay and the instruction counts
#   valgrind  memcheck over every choice
#   cross     what every Linux row run under qemu needs beside its compiler
#   NAME      a row of the platform manifest (cmake/platforms.cmake): its
#             compiler and runner; linux-cross: every Linux row run under qemu
#   windows   the MinGW-w64 builds (the manifest's Windows rows) under Wine;
#             wine32 for the i686 one is an i386 package, so this group adds
#             the i386 architecture to dpkg (and says so on standard error)
#             when it is not there yet
#   wasm      the WASI build with clang-14, run under Node (the WASI row)
#   web       the page, its bundle and its test in Chromium, Firefox ESR and
#             WebKitGTK (npm only where the installed nodejs does not bring
#             its own, as NodeSource's does)
#   package   the Debian package and its checks
#   reproducible  the comparison of two release builds (with the groups of make release)
#
# Says on one line of standard error what it installs and how long that may
# take, before anything is built; apt-get's own output is shown only when it
# fails. The manifest's rows are read with cmake, installed first when missing. Runs apt-get as root, or through sudo;
# without either it names what is missing and fails. The package lists are
# fetched first, so this also works on a machine whose lists were never
# fetched. -o DPkg::Lock::Timeout lets two runs wait for each other.
set -euo pipefail
here=$(dirname "$0")

packages_of() {
  case $1 in
    build) echo cmake ninja-build g++ make ;;
    test) echo cmake ninja-build g++ make clang libclang-rt-14-dev libgtest-dev libgmock-dev libmpfr-dev libgmp-dev man-db dpkg-dev shellcheck nodejs "$(command -v npm >/dev/null 2>&1 || echo npm)" ;;
    fuzz) echo cmake ninja-build make clang libclang-rt-14-dev ;;
    bench) echo cmake ninja-build g++ make libbenchmark-dev strace valgrind ;;
    valgrind) echo cmake ninja-build g++ make valgrind ;;
    cross) echo cmake ninja-build g++ make qemu-user file googletest dpkg-dev ;;
    windows) echo cmake ninja-build g++ make googletest tmux zip unzip file man-db groff-base msitools faketime; rows windows ;;
    wasm) echo cmake ninja-build make; rows wasi ;;
    linux-cross) rows linux-cross ;;
    web) echo chromium firefox-esr webkit2gtk-driver xvfb nodejs zip python3 esbuild binaryen groff-base "$(command -v npm >/dev/null 2>&1 || echo npm)" ;;
    package) echo cmake ninja-build g++ make dpkg-dev file lintian man-db debhelper devscripts ;;
    reproducible) echo git diffoscope-minimal ;;
    *) grep -qx -- "$1" <<< "$("$here/platforms.sh" names)" || return 1
      "$here/platforms.sh" packages "$1" ;;
  esac
}

# rows FILTER: the packages of the manifest's rows that FILTER chooses.
rows() {
  local names
  names=$("$here/platforms.sh" names "$1") || return 1
  # shellcheck disable=SC2086 # one row name a word
  "$here/platforms.sh" packages $names
}

if [ "${1:-}" = --list ]; then
  [ $# -eq 2 ] || { echo "usage: $0 --list GROUP" >&2; exit 2; }
  list=$(packages_of "$2") || { echo "install-deps: unknown group '$2'" >&2; exit 2; }
  read -r -d '' -a members <<< "$list" || true
  printf '%s\n' "${members[@]}"
  exit 0
fi
[ $# -gt 0 ] || { echo "usage: $0 GROUP... (build test fuzz bench valgrind cross windows wasm web package reproducible)" >&2; exit 2; }
# The manifest's groups are read with cmake: it comes first where it is missing.
if ! command -v cmake >/dev/null 2>&1; then
  for group in "$@"; do
    case $group in build|test|fuzz|bench|valgrind|cross|web|package|reproducible) ;; *) "$0" build; break ;; esac
  done
fi
wanted=()
for group in "$@"; do
  list=$(packages_of "$group") || { echo "install-deps: unknown group '$group'" >&2; exit 2; }
  read -r -d '' -a members <<< "$list" || true
  wanted+=("${members[@]}")
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null 2>&1; then
    echo "Missing packages: ${missing[*]}" >&2
    echo "Install them as root with: apt-get install ${missing[*]}" >&2
    exit 1
  fi
  as_root=(sudo)
fi

echo "Installing: ${missing[*]} (with what they need, this may take a few minutes; apt-get's output appears only if it fails)" >&2
log=$(mktemp /tmp/zentob-install-deps.XXXXXX)
trap 'rm -f "$log"' EXIT
apt=("${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600)
# A package of another architecture (wine32:i386, which runs 32-bit Windows
# programs beside wine64) installs only once dpkg knows that architecture; that
# changes the system's dpkg setup for good, so it is said first.
for package in "${missing[@]}"; do
  [[ $package == *:* ]] || continue
  foreign=${package##*:}
  dpkg --print-foreign-architectures | grep -qx "$foreign" && continue
  echo "Adding the $foreign architecture to dpkg (dpkg --add-architecture $foreign) for $package" >&2
  "${as_root[@]}" dpkg --add-architecture "$foreign"
done
if ! { "${apt[@]}" update -qq && "${apt[@]}" install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  cat "$log" >&2
  echo "install-deps: installing ${missing[*]} failed" >&2
  exit 1
fi
