#!/usr/bin/env bash
# Cross-builds zentob for aarch64 (little-endian, no x87 unit) and s390x
# (big-endian) with Debian's cross compilers, runs the results under qemu
# user-mode emulation and checks that they behave byte for byte like the
# native build:
#
#   1. the sessions of scripts/platform-sessions.txt, every choice 1 to 3 with
#      every operand -9 to 99 and the whole sweep give the same standard output,
#      standard error and exit code as the native executable;
#   2. the host's end-to-end tests (ctest label e2e, not those on a terminal)
#      pass against the cross executable, run under qemu by a small launcher;
#   3. the unit tests, cross-built against the target's GoogleTest, MPFR and
#      GMP, pass under qemu (the x87 tests skip themselves).
#
# usage: scripts/cross-test.sh [aarch64|s390x]...     (default: both)
#        CROSS_UNIT_TESTS=0 leaves out step 3.
#
# Packages come from scripts/install-deps.sh cross, before anything else. The
# target's test libraries are not installed: their Debian packages are fetched
# with apt-get into a private package state under build/cross-<arch>/apt (the
# target architecture's package lists there, not in the system's) and unpacked
# into build/cross-<arch>/deps. dpkg's architectures and the system's package
# lists are left as they are. If the packages cannot be had, steps 1 and 2 still
# run, and the script says so.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

declare -A triple=([aarch64]=aarch64-linux-gnu [s390x]=s390x-linux-gnu)
declare -A debian_arch=([aarch64]=arm64 [s390x]=s390x)
arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=(aarch64 s390x)
for arch in "${arches[@]}"; do
  [ -n "${triple[$arch]:-}" ] || fail "unknown architecture '$arch' (aarch64 or s390x)"
done

say "packages"
scripts/install-deps.sh cross test
for arch in "${arches[@]}"; do command -v "qemu-$arch" >/dev/null || fail "no qemu-$arch"; done

# Prints the root that holds the target's GoogleTest, MPFR and GMP archives, or nothing.
fetch_test_libraries() {
  local arch=$1 dir=$root/build/cross-$1
  local deps=$dir/deps apt=$dir/apt
  if [ -f "$deps/.complete" ]; then echo "$deps"; return 0; fi
  rm -rf "$deps" "$apt"
  mkdir -p "$deps" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/debs"
  : > "$apt/status"
  local options=(-o "APT::Architecture=${debian_arch[$arch]}" -o "APT::Architectures=${debian_arch[$arch]}"
    -o "Dir::State=$apt/state" -o "Dir::State::status=$apt/status" -o "Dir::Cache=$apt/cache" -o Debug::NoLocking=1
    -o APT::Sandbox::User="$(id -un)")
  apt-get -qq "${options[@]}" update >&2 || { echo "cross-test: no package lists for $arch" >&2; return 0; }
  (cd "$apt/debs" && apt-get -qq "${options[@]}" download libgtest-dev libgmock-dev libmpfr-dev libgmp-dev >&2) ||
    { echo "cross-test: cannot download the test libraries for $arch" >&2; return 0; }
  local deb
  for deb in "$apt"/debs/*.deb; do dpkg-deb -x "$deb" "$deps"; done
  # The link is static: only the archives may be found.
  find "$deps" \( -name '*.so' -o -name '*.so.*' \) -delete
  touch "$deps/.complete"
  echo "$deps"
}

build_host
run_native_sessions

declare -A verdict
overall=0
for arch in "${arches[@]}"; do
  dir=$root/build/cross-$arch
  qemu=$(command -v "qemu-$arch")
  problems=0

  say "$arch: test libraries"
  tests=OFF deps=""
  if [ "${CROSS_UNIT_TESTS:-1}" != 0 ]; then deps=$(fetch_test_libraries "$arch"); fi
  [ -n "$deps" ] && tests=ON
  echo "unit tests: $tests${deps:+ (GoogleTest, MPFR and GMP for $arch in $deps)}"

  say "$arch: cross build ($dir)"
  cmake -S . -B "$dir" -G Ninja --toolchain "cmake/toolchains/${triple[$arch]}.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOB_BUILD_TESTS=$tests -DZENTOB_CROSS_PREFIX="$deps" >/dev/null
  cmake --build "$dir"
  file "$dir/zentob"

  say "$arch: sessions"
  started=$SECONDS
  run_sessions "$dir/sessions" "$qemu" "$dir/zentob"
  compare_sessions "$dir/sessions" "$qemu" "$dir/zentob"
  [ "${differing:?}" -eq 0 ] || problems=1
  summary="sessions: ${comparison:?} ($((SECONDS - started)) s)"

  say "$arch: host end-to-end tests against the $arch executable"
  started=$SECONDS
  g++ -std=c++20 -Wall -Wextra -Werror -O1 -DZENTOB_QEMU="\"$qemu\"" -DZENTOB_GUEST="\"$dir/zentob\"" \
    -o "$dir/zentob-under-qemu" tests/packaging/qemu_launcher.cpp
  if run_e2e_tests "" "ZENTOB_EXECUTABLE=$dir/zentob-under-qemu"; then
    summary+="; end-to-end: passed ($((SECONDS - started)) s)"
  else
    summary+="; end-to-end: FAILED"; problems=1
  fi

  if [ "$tests" = ON ]; then
    say "$arch: unit tests under qemu"
    started=$SECONDS
    if ctest --test-dir "$dir" -LE e2e -E install_smoke_test -j "$(nproc)" --timeout 1800 --output-on-failure --no-tests=error; then
      summary+="; unit tests: passed ($((SECONDS - started)) s)"
    else
      summary+="; unit tests: FAILED"; problems=1
    fi
  else
    summary+="; unit tests: not built"
  fi

  if [ $problems -eq 0 ]; then verdict[$arch]="PASS ($summary)"; else verdict[$arch]="FAIL ($summary)"; overall=1; fi
done

say "summary"
for arch in "${arches[@]}"; do echo "$arch: ${verdict[$arch]}"; done
exit $overall
