#!/usr/bin/env bash
# Cross-builds zentob for aarch64 (little-endian, no x87 unit) and s390x
# (big-endian) with Debian's cross compilers, runs the results under qemu
# user-mode emulation and checks that they behave byte for byte like the
# native build:
#
#   1. every session of a fixed list (each menu choice 1 to 3 with every
#      operand from -9 to 99, one session per choice and operand and one long
#      session per choice, plus start-up options, bad input, message files and
#      failed output) gives the same standard output, standard error and exit
#      code as the native executable;
#   2. the host's end-to-end test programs, built against a launcher that runs
#      the cross executable under qemu, pass;
#   3. the unit tests, cross-built against Debian's GoogleTest, MPFR and GMP
#      for the target, pass under qemu (the x87 tests skip themselves).
#
# usage: scripts/cross-test.sh [aarch64|s390x]...     (default: both)
#
# Build folders: build/cross-host (the native reference), build/cross-<arch>.
# Missing Debian packages are installed with apt-get when run as root. The
# target's test libraries are unpacked from Debian's packages into
# build/cross-<arch>/deps rather than installed: a multiarch installation of
# libmpfr-dev:<arch> needs libc6:<arch> at exactly the host's libc6 version,
# which the archive may no longer carry. If they cannot be had, only the
# executable is cross-built, checks 1 and 2 still run, and the script says so.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD

session_timeout=120    # seconds for one session under qemu
unit_timeout=1200      # seconds for one unit-test program under qemu

declare -A triple=([aarch64]=aarch64-linux-gnu [s390x]=s390x-linux-gnu)
declare -A debian_arch=([aarch64]=arm64 [s390x]=s390x)

arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=(aarch64 s390x)
for arch in "${arches[@]}"; do
  [ -n "${triple[$arch]:-}" ] || { echo "cross-test: unknown architecture '$arch' (aarch64 or s390x)" >&2; exit 2; }
done

say() { printf '\n== %s\n' "$*"; }
fail() { echo "cross-test: $*" >&2; exit 1; }

apt_updated=0
apt_install() {
  if [ "$(id -u)" -ne 0 ]; then
    fail "missing packages: $*; install them with: sudo apt-get install $*"
  fi
  export DEBIAN_FRONTEND=noninteractive
  if [ $apt_updated -eq 0 ]; then apt-get update -qq; apt_updated=1; fi
  apt-get install -y -qq --no-install-recommends "$@"
}

installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }

# ---------------------------------------------------------------- tools
say "tools"
wanted=(cmake ninja-build g++ make)
for arch in "${arches[@]}"; do wanted+=("g++-${triple[$arch]}"); done
missing=()
for package in "${wanted[@]}"; do installed "$package" || missing+=("$package"); done
qemu_ok=1
for arch in "${arches[@]}"; do command -v "qemu-$arch" >/dev/null || command -v "qemu-$arch-static" >/dev/null || qemu_ok=0; done
[ $qemu_ok -eq 1 ] || missing+=(qemu-user)
[ ${#missing[@]} -eq 0 ] || apt_install "${missing[@]}"

qemu_for() {
  command -v "qemu-$1" 2>/dev/null || command -v "qemu-$1-static" 2>/dev/null || fail "no qemu-$1"
}
for arch in "${arches[@]}"; do echo "$arch: $("${triple[$arch]}-g++" --version | head -1); $(qemu_for "$arch")"; done

# ---------------------------------------------------------------- target test libraries
# Prints the prefix that holds the target's GoogleTest, MPFR and GMP, or nothing.
unpack_test_libraries() {
  local arch=$1 darch=${debian_arch[$1]} dir=$root/build/cross-$1
  local deps=$dir/deps packages=(libgtest-dev libgmock-dev libmpfr-dev libgmp-dev)
  if [ -f "$deps/.complete" ]; then echo "$deps"; return 0; fi
  if ! dpkg --print-foreign-architectures | grep -qx "$darch"; then
    [ "$(id -u)" -eq 0 ] || { echo "cross-test: $darch is not a dpkg architecture here (dpkg --add-architecture $darch)" >&2; return 0; }
    dpkg --add-architecture "$darch"
    apt_updated=0
  fi
  if ! apt-cache show "libmpfr-dev:$darch" >/dev/null 2>&1; then
    [ "$(id -u)" -eq 0 ] || return 0
    apt-get update -qq >&2 || return 0
    apt_updated=1
  fi
  rm -rf "$deps" "$dir/debs"
  mkdir -p "$deps" "$dir/debs"
  local package
  for package in "${packages[@]}"; do
    (cd "$dir/debs" && apt-get download -qq "$package:$darch" >&2 2>/dev/null) || {
      echo "cross-test: cannot download $package:$darch" >&2; return 0; }
  done
  local deb
  for deb in "$dir"/debs/*.deb; do dpkg-deb -x "$deb" "$deps"; done
  # The link is static: only the archives may be found.
  find "$deps" -name '*.so' -delete -o -name '*.so.*' -delete
  touch "$deps/.complete"
  echo "$deps"
}

# ---------------------------------------------------------------- native reference
say "native reference build (build/cross-host)"
host=$root/build/cross-host
# Every end-to-end test program (the tests that run the executable as a process).
mapfile -t e2e_targets < <(grep -hoE 'zentob_add_test\( *[A-Za-z0-9_]*e2e[A-Za-z0-9_]*' tests/*/CMakeLists.txt \
  | sed -E 's/zentob_add_test\( *//' | sort -u)
[ ${#e2e_targets[@]} -gt 0 ] || fail "no end-to-end test programs named in tests/*/CMakeLists.txt"
cmake -S . -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ -DZENTOB_BUILD_TESTS=ON >/dev/null
# The zentob of this folder is replaced by a launcher below; make sure it is linked afresh.
rm -f "$host/zentob"
cmake --build "$host" --target zentob "${e2e_targets[@]}"
cp "$host/zentob" "$host/zentob-native"
mapfile -t e2e_programs < <(for target in "${e2e_targets[@]}"; do find "$host/tests" -type f -executable -name "$target"; done)
[ ${#e2e_programs[@]} -eq ${#e2e_targets[@]} ] || fail "not every end-to-end test program was built in $host"

# ---------------------------------------------------------------- sessions
sessions=$root/build/cross-host/sessions
rm -rf "$sessions"
mkdir -p "$sessions/input" "$sessions/files"
missing_file=/nonexistent/zentob-cross-test/vexlon.err
message_file=$root/share/vexlon.err
[ -f "$message_file" ] || fail "no $message_file"

# One 80-byte message-file record: the text, blanks to byte 78, CR LF.
record() { printf '%-78.78s\r\n' "$1"; }
record '2 header' > "$sessions/files/header-only.err"
{ record '3 wrong header'; record '-1 end of input'; } > "$sessions/files/wrong-header.err"
{ record '2 header'; record '-1"quoted text"'; record '1025 negative.'; } > "$sessions/files/quoted.err"

# Each session: name|arguments|message file|input kind|input bytes (printf format)
# input kind: file (regular file on standard input), pipe, full (output to /dev/full)
session_list=$sessions/list
: > "$session_list"
add() { printf '%s\n' "$1" >> "$session_list"; }
for choice in 1 2 3; do
  for operand in $(seq -9 99); do add "c$choice-n$operand||$missing_file|file|$choice\\r\\n$operand\\r\\n0\\r\\n"; done
  long=""
  for operand in $(seq -9 99); do long+="$choice\\r\\n$operand\\r\\n"; done
  add "c$choice-all||$missing_file|file|${long}0\\r\\n"
  add "c$choice-all-messages||$message_file|pipe|${long}0\\r\\n"
done
add "empty||$missing_file|file|"
add "empty-messages||$message_file|file|"
add "choice-0||$missing_file|file|0\\r\\n"
add "blank-line||$missing_file|file|\\r\\n"
add "bad-choices||$missing_file|file|4\\r\\n9\\r\\n 3\\r\\n 2\\r\\n0\\r\\n"
add "letter||$message_file|file|x\\r\\n"
add "sign-last-column||$missing_file|file|3\\r\\n2-\\r\\n"
add "end-after-choice||$message_file|file|3\\r\\n"
add "end-inside-line||$missing_file|file|3\\r\\n2"
add "lf-only||$missing_file|file|3\\n2\\n0\\n"
add "negative-root||$message_file|file|3\\r\\n-4\\r\\n0\\r\\n"
add "negative-root-quoted||$sessions/files/quoted.err|file|3\\r\\n-4\\r\\n0\\r\\n"
add "end-quoted||$sessions/files/quoted.err|file|"
add "header-only||$sessions/files/header-only.err|file|3\\r\\n-4\\r\\n0\\r\\n"
add "wrong-header||$sessions/files/wrong-header.err|file|"
add "long-line||$missing_file|file|$(printf '%01100d' 0)\\r\\n0\\r\\n"
add "record-length-0|/R0|$missing_file|file|0\\r\\n"
add "record-length-65528|/R65528|$message_file|file|0\\r\\n"
add "record-length-40|/R40|$missing_file|file|3\\r\\n2\\r\\n0\\r\\n"
add "record-length-75|/R75|$missing_file|file|1\\r\\n3\\r\\n0\\r\\n"
add "record-length-2000|/r2000|$missing_file|file|$(printf '%01500d' 0)\\r\\n0\\r\\n"
add "output-full||$message_file|full|3\\r\\n2\\r\\n0\\r\\n"
add "pipe-table||$missing_file|pipe|2\\r\\n7\\r\\n1\\r\\n-3\\r\\n0\\r\\n"

while IFS='|' read -r name _ _ _ input; do
  # shellcheck disable=SC2059
  printf "$input" > "$sessions/input/$name"
done < "$session_list"
session_count=$(wc -l < "$session_list")

# run_sessions OUTDIR COMMAND...: every session of the list, each result in OUTDIR/<name>.{out,err,rc}
run_sessions() {
  local out=$1; shift
  rm -rf "$out"; mkdir -p "$out"
  local name arguments file kind input rc
  while IFS='|' read -r name arguments file kind input; do
    local args=()
    [ -n "$arguments" ] && args=("$arguments")
    local run=(timeout "$session_timeout" env -i "PATH=/usr/bin:/bin" "\\vexlon.err=$file" "$@" "${args[@]}")
    set +e
    (
      cd /tmp
      # A pipe, not a file, on standard input for the "pipe" sessions.
      # shellcheck disable=SC2002
      case $kind in
        file) "${run[@]}" < "$sessions/input/$name" > "$out/$name.out" 2> "$out/$name.err" ;;
        pipe) cat -- "$sessions/input/$name" | "${run[@]}" > "$out/$name.out" 2> "$out/$name.err" ;;
        full) : > "$out/$name.out"; "${run[@]}" < "$sessions/input/$name" > /dev/full 2> "$out/$name.err" ;;
      esac
    ) < /dev/null
    rc=$?
    set -e
    [ $rc -ne 124 ] || fail "session $name timed out after ${session_timeout}s: $*"
    echo "$rc" > "$out/$name.rc"
  done < "$session_list"
}

say "native sessions ($session_count)"
run_sessions "$sessions/native" "$host/zentob-native"
# The reference must itself look right, or an identical wrong answer would pass.
grep -q 'Rational fraction approximations' "$sessions/native/c3-n2.out" || fail "native session c3-n2 shows no menu"
[ "$(cat "$sessions/native/c3-n2.rc")" = 0 ] || fail "native session c3-n2 did not end with exit code 0"
[ "$(cat "$sessions/native/empty.rc")" = 255 ] || fail "native session 'empty' did not end with exit code 255"

# ---------------------------------------------------------------- per architecture
declare -A verdict
overall=0
for arch in "${arches[@]}"; do
  dir=$root/build/cross-$arch
  qemu=$(qemu_for "$arch")
  toolchain=$root/cmake/toolchains/${triple[$arch]}.cmake
  problems=0

  say "$arch: test libraries"
  deps=$(unpack_test_libraries "$arch")
  if [ -n "$deps" ]; then
    echo "GoogleTest, MPFR and GMP for $arch in $deps"
    tests=ON
  else
    echo "no GoogleTest/MPFR for $arch: cross-building the executable only"
    tests=OFF
  fi

  say "$arch: cross build ($dir)"
  cmake -S . -B "$dir" -G Ninja --toolchain "$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZENTOB_BUILD_TESTS=$tests -DZENTOB_CROSS_PREFIX="${deps}" >/dev/null
  cmake --build "$dir"
  file "$dir/zentob"

  say "$arch: sessions ($session_count)"
  run_sessions "$dir/sessions" "$qemu" "$dir/zentob"
  differing=0
  while IFS='|' read -r name _; do
    for part in out err rc; do
      if ! cmp -s "$sessions/native/$name.$part" "$dir/sessions/$name.$part"; then
        echo "DIFFERS: session $name, $part ($sessions/native/$name.$part vs $dir/sessions/$name.$part)"
        differing=$((differing + 1))
      fi
    done
  done < "$session_list"
  echo "$arch: $session_count sessions compared, $differing differing results"
  [ $differing -eq 0 ] || problems=1

  say "$arch: host end-to-end tests against the $arch executable"
  g++ -std=c++20 -Wall -Wextra -Werror -O1 -DZENTOB_QEMU="\"$qemu\"" -DZENTOB_GUEST="\"$dir/zentob\"" \
    -o "$dir/zentob-under-qemu" tests/packaging/qemu_launcher.cpp
  cp "$dir/zentob-under-qemu" "$host/zentob"
  e2e_summary=""
  for program in "${e2e_programs[@]}"; do
    log=$dir/$(basename "$program").log
    if timeout "$unit_timeout" "$program" --gtest_brief=1 > "$log" 2>&1; then
      e2e_summary+=" $(basename "$program"):$(grep -m1 -oE '[0-9]+ tests? from [0-9]+ test suites? ran' "$log" | cut -d' ' -f1) passed"
    else
      cat "$log"
      echo "FAILED: $(basename "$program") against the $arch executable (log: $log)"
      problems=1
    fi
  done
  echo "$arch end-to-end:$e2e_summary"

  unit_summary="not built"
  if [ "$tests" = ON ]; then
    say "$arch: unit tests under qemu"
    passed=0 skipped=0 programs=0
    while IFS= read -r program; do
      log=$dir/$(basename "$program").log
      programs=$((programs + 1))
      if timeout "$unit_timeout" "$qemu" "$program" > "$log" 2>&1; then
        count=$(grep -m1 -oE '^\[  PASSED  \] [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
        skips=$(grep -m1 -oE '^\[  SKIPPED \] [0-9]+' "$log" | grep -oE '[0-9]+$' || echo 0)
        passed=$((passed + count)); skipped=$((skipped + skips))
        if [ "$skips" = 0 ]; then
          echo "$(basename "$program"): $count passed"
        else
          echo "$(basename "$program"): $count passed, $skips skipped: $(grep -m1 -A1 ': Skipped$' "$log" | tail -1)"
        fi
      else
        tail -40 "$log"
        echo "FAILED: $(basename "$program") under qemu-$arch (log: $log)"
        problems=1
      fi
    done < <(find "$dir/tests" -type f -executable -name '*_test' ! -name '*e2e*' | sort)
    [ $programs -gt 0 ] || { echo "no unit-test programs in $dir/tests"; problems=1; }
    unit_summary="$programs programs, $passed tests passed, $skipped skipped"
  fi

  if [ $problems -eq 0 ]; then verdict[$arch]=PASS; else verdict[$arch]=FAIL; overall=1; fi
  verdict[$arch]+=" (sessions: $session_count compared, $differing differing; end-to-end:$e2e_summary; unit tests: $unit_summary)"
done

# Leave the host folder's zentob the native one again.
cp "$host/zentob-native" "$host/zentob"

say "summary"
for arch in "${arches[@]}"; do echo "$arch: ${verdict[$arch]}"; done
exit $overall
