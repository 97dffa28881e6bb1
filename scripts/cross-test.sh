#!/usr/bin/env bash
# Cross-builds zentob for every processor Debian ships (arm64, armel, armhf,
# i386, mips64el, ppc64el, s390x) and riscv64 with Debian's cross compilers
# (g++-12-<triple>), statically linked, runs the results under qemu user-mode
# emulation and checks that they behave byte for byte like the native build:
#
#   1. the sessions of scripts/platform-sessions.txt, every choice 1 to 3 with
#      every operand -9 to 99 and the whole sweep give the same standard output,
#      standard error and exit code as the native executable;
#   2. the host's end-to-end tests (ctest label e2e, not those on a terminal)
#      pass against the cross executable, run under qemu by a small launcher
#      (scripts/qemu_launcher.cpp);
#   3. the unit tests, cross-built against the target's GoogleTest, MPFR and
#      GMP, pass under qemu. The x87 tests skip themselves where there is no
#      x87 unit. On i386 two kinds are left out under qemu, and the script says
#      so: the x87 tests (label x87), because qemu emulates the x87 unit in
#      software, so agreeing with it would prove nothing about the processor
#      and disagreeing could be qemu's fault; and the write interrupted by
#      signals, because qemu-i386 (7.2) hands a thread that returns from a
#      signal handler another thread's thread pointer (its pthread_join then
#      fails with EDEADLK; the same happens to a ten-line program of its own).
#      Where the host runs i386 executables itself (x86-64 Linux), those tests
#      run natively instead, the x87 tests on the host's own x87 unit.
#
# usage: scripts/cross-test.sh [ARCH...]      (default: all of them)
#        CROSS_UNIT_TESTS=0 leaves out step 3.
#        CROSS_PARALLEL=N checks N architectures at once (default: a quarter
#        of the processors, at least one); each takes an equal share of the
#        processors for its build and its tests.
#
# Packages come from scripts/install-deps.sh cross, before anything else. The
# target's test libraries are not installed: their Debian packages are fetched
# with apt-get into a private package state under build/cross-<arch>/apt (the
# target architecture's package lists there, not in the system's) and unpacked
# into build/cross-<arch>/deps. Debian 12 has no riscv64 packages: there the
# private state fetches the Debian source packages of GMP and MPFR instead, and
# they and GoogleTest (the googletest package's sources) are cross-built into
# the same place. dpkg's architectures and the system's package lists are left
# as they are. If the libraries cannot be had, steps 1 and 2 still run, and the
# script says so.
#
# Each architecture's log is build/cross-<arch>/cross-test.log; it is shown
# whole when the architecture is done.
set -euo pipefail

cd "$(dirname "$0")/.."
root=$PWD
# shellcheck source=scripts/platform-check.sh
. scripts/platform-check.sh

# shellcheck source=scripts/architectures.sh
. scripts/architectures.sh
# Unit tests left out under emulation: by label, by name (a ctest regular
# expression), and what runs them natively where the host can run the
# architecture's executables (paths in the cross build, each with its
# arguments, separated by ';').
declare -A emulated_out_label=([i386]=x87)
declare -A emulated_out_name=([i386]=IsRetriedWhenASignalInterruptsItBeforeAnyByte)
declare -A native_instead=([i386]="tests/numeric/extended_x87_test;tests/platform/zentob_write_request_test --gtest_filter=*IsRetriedWhenASignalInterruptsItBeforeAnyByte*")

arches=("$@")
[ ${#arches[@]} -eq 0 ] && arches=("${all_arches[@]}")
for arch in "${arches[@]}"; do
  [ -n "${triple[$arch]:-}" ] || fail "unknown architecture '$arch' (${all_arches[*]})"
done

say "packages"
scripts/install-deps.sh cross test
for arch in "${arches[@]}"; do
  command -v "qemu-${processor[$arch]}" >/dev/null || fail "no qemu-${processor[$arch]}"
  command -v "${triple[$arch]}-g++-12" >/dev/null || fail "no ${triple[$arch]}-g++-12"
done

cpus=$(nproc)
parallel=${CROSS_PARALLEL:-$(( cpus / 4 > 0 ? cpus / 4 : 1 ))}
[ "$parallel" -gt ${#arches[@]} ] && parallel=${#arches[@]}
share=$(( cpus / parallel > 0 ? cpus / parallel : 1 ))

# apt-get's options for a private package state of one architecture.
private_apt_options() {
  local debian_arch=$1 apt=$2
  echo -o "APT::Architecture=$debian_arch" -o "APT::Architectures=$debian_arch" \
    -o "Dir::State=$apt/state" -o "Dir::State::status=$apt/status" -o "Dir::Cache=$apt/cache" \
    -o Debug::NoLocking=1 -o APT::Sandbox::User="$(id -un)"
}

# The Debian packages of the test libraries, unpacked into $deps.
fetch_test_packages() {
  local arch=$1 apt=$2 deps=$3 options deb
  read -r -a options <<< "$(private_apt_options "$arch" "$apt")"
  apt-get -qq "${options[@]}" update || { echo "cross-test: no package lists for $arch"; return 1; }
  (cd "$apt/debs" && apt-get -qq "${options[@]}" download libgtest-dev libgmock-dev libmpfr-dev libgmp-dev) ||
    { echo "cross-test: cannot download the test libraries for $arch"; return 1; }
  for deb in "$apt"/debs/*.deb; do dpkg-deb -x "$deb" "$deps"; done
}

# The test libraries cross-built into $deps: GMP and MPFR from their Debian
# source packages (fetched into the private state; dpkg-source unpacks them,
# and GMP's configure needs m4), GoogleTest from the googletest package's
# sources.
build_test_libraries() {
  local arch=$1 apt=$2 deps=$3 options host=${triple[$1]} jobs=$share
  local libdir=$deps/usr/lib/$host
  # The system's source list names the binary archives; the private state has its own.
  sed -e 's/^Types: deb$/Types: deb-src/' /etc/apt/sources.list.d/debian.sources > "$apt/sources.sources" ||
    { echo "cross-test: no Debian sources list to take the source archive from"; return 1; }
  read -r -a options <<< "$(private_apt_options amd64 "$apt") -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts=$apt/parts"
  mkdir -p "$apt/parts" "$apt/sources"
  mv "$apt/sources.sources" "$apt/parts/debian.sources"
  apt-get -qq "${options[@]}" update || { echo "cross-test: no source lists"; return 1; }
  (cd "$apt/sources" && apt-get -qq "${options[@]}" source gmp mpfr4) ||
    { echo "cross-test: cannot fetch the sources of GMP and MPFR"; return 1; }
  local gmp mpfr
  gmp=$(find "$apt/sources" -maxdepth 1 -type d -name 'gmp-*' | head -n1)
  mpfr=$(find "$apt/sources" -maxdepth 1 -type d -name 'mpfr4-*' | head -n1)
  { [ -n "$gmp" ] && [ -n "$mpfr" ]; } || { echo "cross-test: the GMP or MPFR sources did not unpack"; return 1; }
  # Debian's GMP source leaves out the manual, and its build regenerates the
  # configure script to match; here only the two generated lines change.
  sed -i 's| doc/Makefile | |' "$gmp/configure"
  sed -i 's|^\(SUBDIRS = .*\) doc$|\1|' "$gmp/Makefile.in"
  local configure=(--host="$host" --prefix="$deps/usr" --libdir="$libdir" --disable-shared --enable-static
    CC="$host-gcc-12" CXX="$host-g++-12")
  (cd "$gmp" && ./configure "${configure[@]}" >"$apt/gmp.log" 2>&1 && make -j"$jobs" >>"$apt/gmp.log" 2>&1 &&
    make install >>"$apt/gmp.log" 2>&1) || { tail -n 30 "$apt/gmp.log"; echo "cross-test: GMP did not build"; return 1; }
  (cd "$mpfr" && ./configure "${configure[@]}" --disable-maintainer-mode --with-gmp-include="$deps/usr/include" \
    --with-gmp-lib="$libdir" \
    >"$apt/mpfr.log" 2>&1 && make -j"$jobs" >>"$apt/mpfr.log" 2>&1 && make install >>"$apt/mpfr.log" 2>&1) ||
    { tail -n 30 "$apt/mpfr.log"; echo "cross-test: MPFR did not build"; return 1; }
  (cmake -S /usr/src/googletest -B "$apt/googletest" -G Ninja --toolchain "$root/cmake/toolchains/$host.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/usr" -DCMAKE_INSTALL_LIBDIR="lib/$host" \
    >"$apt/googletest.log" 2>&1 && cmake --build "$apt/googletest" --parallel "$jobs" >>"$apt/googletest.log" 2>&1 &&
    cmake --install "$apt/googletest" >>"$apt/googletest.log" 2>&1) ||
    { tail -n 30 "$apt/googletest.log"; echo "cross-test: GoogleTest did not build"; return 1; }
}

# Prints the root that holds the target's GoogleTest, MPFR and GMP archives, or nothing.
test_libraries() {
  local arch=$1 dir=$root/build/cross-$1
  local deps=$dir/deps apt=$dir/apt
  if [ -f "$deps/.complete" ]; then echo "$deps"; return 0; fi
  rm -rf "$deps" "$apt"
  mkdir -p "$deps" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/debs"
  : > "$apt/status"
  if [ "$arch" = riscv64 ]; then
    build_test_libraries "$arch" "$apt" "$deps" >&2 || return 0
  else
    fetch_test_packages "$arch" "$apt" "$deps" >&2 || return 0
  fi
  # The link is static: only the archives may be found.
  find "$deps" \( -name '*.so' -o -name '*.so.*' \) -delete
  touch "$deps/.complete"
  echo "$deps"
}

# Whether the host runs the executable itself, without an emulator (an x86-64
# Linux kernel runs i386 executables).
runs_natively() {
  local executable=$1
  [ "$(uname -m)" = x86_64 ] || return 1
  printf '0\r\n' | "$executable" >/dev/null 2>&1
}

# Every check of one architecture; its verdict in build/cross-<arch>/verdict.
check_architecture() {
  local arch=$1 dir=$root/build/cross-$1
  local qemu problems=0 summary tests=OFF deps="" started
  qemu=$(command -v "qemu-${processor[$arch]}")

  say "$arch: test libraries"
  if [ "${CROSS_UNIT_TESTS:-1}" != 0 ]; then deps=$(test_libraries "$arch"); fi
  [ -n "$deps" ] && tests=ON
  echo "unit tests: $tests${deps:+ (GoogleTest, MPFR and GMP for $arch in $deps)}"

  say "$arch: cross build ($dir)"
  started=$SECONDS
  cmake -S . -B "$dir" -G Ninja --toolchain "cmake/toolchains/${triple[$arch]}.cmake" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZENTOB_BUILD_TESTS=$tests -DZENTOB_CROSS_PREFIX="$deps" >/dev/null
  cmake --build "$dir" --parallel "$share"
  file "$dir/zentob"
  summary="build: $((SECONDS - started)) s"

  say "$arch: sessions"
  started=$SECONDS
  run_sessions "$dir/sessions" "$qemu" "$dir/zentob"
  compare_sessions "$dir/sessions" "$qemu" "$dir/zentob"
  [ "${differing:?}" -eq 0 ] || problems=1
  summary+="; sessions: ${comparison:?} ($((SECONDS - started)) s)"

  say "$arch: host end-to-end tests against the $arch executable"
  started=$SECONDS
  g++ -std=c++20 -Wall -Wextra -Werror -O1 -DZENTOB_QEMU="\"$qemu\"" -DZENTOB_GUEST="\"$dir/zentob\"" \
    -o "$dir/zentob-under-qemu" scripts/qemu_launcher.cpp
  if run_e2e_tests "" "ZENTOB_EXECUTABLE=$dir/zentob-under-qemu"; then
    summary+="; end-to-end: passed ($((SECONDS - started)) s)"
  else
    summary+="; end-to-end: FAILED"; problems=1
  fi

  if [ "$tests" = ON ]; then
    say "$arch: unit tests under qemu"
    local labels=e2e left_out=install_smoke_test
    if [ -n "${emulated_out_label[$arch]:-}" ]; then
      labels+="|${emulated_out_label[$arch]}"
      left_out+="|${emulated_out_name[$arch]}"
      echo "left out under qemu: label ${emulated_out_label[$arch]} and the tests matching" \
        "${emulated_out_name[$arch]} (the head of this script says why)"
    fi
    started=$SECONDS
    if ctest --test-dir "$dir" -LE "$labels" -E "$left_out" -j "$share" --timeout 1800 --output-on-failure \
      --no-tests=error; then
      summary+="; unit tests: passed ($((SECONDS - started)) s)"
    else
      summary+="; unit tests: FAILED"; problems=1
    fi
    if [ -n "${native_instead[$arch]:-}" ]; then
      if runs_natively "$dir/zentob"; then
        say "$arch: the tests left out under qemu, run natively"
        local command failed=0
        while IFS= read -r -d ';' command; do
          local words
          read -r -a words <<< "$command"
          "$dir/${words[0]}" "${words[@]:1}" || failed=1
        done <<< "${native_instead[$arch]};"
        if [ $failed -eq 0 ]; then summary+=", those left out passed natively"; else summary+=", those left out FAILED natively"; problems=1; fi
      else
        echo "the host cannot run $arch executables: the tests left out under qemu are not run"
        summary+=", label ${emulated_out_label[$arch]} and ${emulated_out_name[$arch]} left out"
      fi
    fi
  else
    summary+="; unit tests: not built"
  fi

  if [ $problems -eq 0 ]; then echo "PASS ($summary)" > "$dir/verdict"; else echo "FAIL ($summary)" > "$dir/verdict"; fi
}

# Waits for one architecture's check to end and shows its log.
declare -A job_of
running=0
finish_one() {
  local done_pid arch
  wait -n -p done_pid || true
  for arch in "${!job_of[@]}"; do
    if [ "${job_of[$arch]}" = "$done_pid" ]; then
      cat "$root/build/cross-$arch/cross-test.log"
      unset "job_of[$arch]"
    fi
  done
  running=$((running - 1))
}

# All of it is read before any of it runs, so that editing the script does not
# disturb a run.
main() {
  build_host
  run_native_sessions

  say "checking ${arches[*]}: $parallel at a time, $share processors each"
  local arch verdict_file overall=0
  for arch in "${arches[@]}"; do
    [ "$running" -lt "$parallel" ] || finish_one
    mkdir -p "build/cross-$arch"
    rm -f "build/cross-$arch/verdict"
    ( check_architecture "$arch" ) > "build/cross-$arch/cross-test.log" 2>&1 &
    job_of[$arch]=$!
    running=$((running + 1))
    echo "$arch: started (log build/cross-$arch/cross-test.log)"
  done
  while [ "$running" -gt 0 ]; do finish_one; done

  say "summary"
  for arch in "${arches[@]}"; do
    verdict_file=build/cross-$arch/verdict
    if [ -f "$verdict_file" ]; then
      echo "$arch: $(cat "$verdict_file")"
      grep -q '^PASS' "$verdict_file" || overall=1
    else
      echo "$arch: FAIL (stopped early; see build/cross-$arch/cross-test.log)"; overall=1
    fi
  done
  return $overall
}

main
