#!/usr/bin/env bash
# The test libraries of one Linux row of the platform manifest: the target's
# GoogleTest, MPFR and GMP archives in a root of their own under its build
# folder, whose path this prints (nothing when they cannot be had; the check
# then runs without unit tests, and says so).
#
#   scripts/cross-test-libraries.sh PLATFORM [JOBS]
#
# JOBS (default: every processor) is how many compilers a library build runs
# at once: the platform check passes its own share of the processors.
#
# The system's package state is not touched: the target's Debian packages are
# fetched with apt-get into a private package state under BUILD_DIR/apt (the
# target architecture's package lists there, not in the system's) and
# unpacked into BUILD_DIR/deps. Where the row says TEST_LIBRARIES built
# (riscv64: Debian 12 has no riscv64 packages), the private state fetches the
# Debian source packages of GMP and MPFR instead, and they and GoogleTest (the
# googletest package's sources) are cross-built into the same place.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
platform=${1:?usage: $0 PLATFORM [JOBS]}
jobs=${2:-$(nproc)}
field() { scripts/platforms.sh field "$platform" "$1"; }
debian_arch=$(field DEBIAN_ARCH) triple=$(field TRIPLE) how=$(field TEST_LIBRARIES) build_dir=$(field BUILD_DIR)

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
  local apt=$1 deps=$2 options host=$triple jobs=$jobs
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
  (cmake -S /usr/src/googletest -B "$apt/googletest" -G Ninja --toolchain "$root/cmake/toolchains/platform.cmake" -DZENTOB_PLATFORM="$platform" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$deps/usr" -DCMAKE_INSTALL_LIBDIR="lib/$host" \
    >"$apt/googletest.log" 2>&1 && cmake --build "$apt/googletest" --parallel "$jobs" >>"$apt/googletest.log" 2>&1 &&
    cmake --install "$apt/googletest" >>"$apt/googletest.log" 2>&1) ||
    { tail -n 30 "$apt/googletest.log"; echo "cross-test: GoogleTest did not build"; return 1; }
}

# Prints the root that holds the target's GoogleTest, MPFR and GMP archives, or nothing.
test_libraries() {
  local deps=$root/$build_dir/deps apt=$root/$build_dir/apt
  if [ -f "$deps/.complete" ]; then echo "$deps"; return 0; fi
  rm -rf "$deps" "$apt"
  mkdir -p "$deps" "$apt/state/lists/partial" "$apt/cache/archives/partial" "$apt/debs"
  : > "$apt/status"
  if [ "$how" = built ]; then
    build_test_libraries "$apt" "$deps" >&2 || return 0
  else
    fetch_test_packages "$debian_arch" "$apt" "$deps" >&2 || return 0
  fi
  # The link is static: only the archives may be found.
  find "$deps" \( -name '*.so' -o -name '*.so.*' \) -delete
  touch "$deps/.complete"
  echo "$deps"
}

test_libraries
