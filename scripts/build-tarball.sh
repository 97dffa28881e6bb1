#!/usr/bin/env bash
# Builds the tarball for any Linux of one architecture and puts it into
# OUTPUT_DIR:
#
#   scripts/build-tarball.sh ARCH OUTPUT_DIR [--no-check]
#
# zentob-VERSION-linux-ARCH.tar.gz holds one folder, zentob-VERSION-linux-ARCH/,
# with the static executable (position-independent where the C library allows,
# cmake/hardening.cmake and the row's STATIC_PIE in cmake/platforms.cmake), its
# manual page, the message file, README.md and LICENSE. The executable reads the message file beside it when no variable
# names one and /vexlon.err is absent (ZENTOB_FALLBACK_MESSAGE_FILE). ARCH is a
# Debian architecture, built by Debian's cross compiler when not the host's.
# The archive is reproducible: sorted members, owner root, modes 755 and 644,
# every time SOURCE_DATE_EPOCH (the newest changelog entry's unless set).
#
# The check (left out with --no-check) runs scripts/check-hardening.sh on the
# executable, compares the members with the list above and runs the unpacked
# executable in an empty root, a chroot holding nothing but the folder, on the
# stored sessions (scripts/check-session-digests.sh) and on a report that needs
# its own message file (scripts/check-own-message-file.sh). A foreign
# architecture's executable runs under qemu-PROCESSOR -L on that root instead,
# when qemu is there; without it only its files are checked.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/.." && pwd)
cd "$source_dir"
arch=${1:?usage: build-tarball.sh ARCH OUTPUT_DIR [--no-check]}
output_dir=${2:?usage: build-tarball.sh ARCH OUTPUT_DIR [--no-check]}
check=1
[ "${3:-}" = --no-check ] && check=0
field() { scripts/platforms.sh field "$arch" "$1"; }
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(dpkg-parsechangelog -l debian/changelog -STimestamp)}
version=$(head -1 VERSION)
name=zentob-$version-linux-$arch
mkdir -p "$output_dir"
output_dir=$(cd "$output_dir" && pwd)

# Configured without the cross toolchain files, whose -static for every
# executable (the tests' too) cannot be combined with -static-pie.
build=build/tarball/$arch
cross=()
if [ "$arch" != "$(dpkg-architecture -qDEB_BUILD_ARCH)" ]; then
  cross=(-DCMAKE_SYSTEM_NAME=Linux "-DCMAKE_SYSTEM_PROCESSOR=$(field PROCESSOR)"
    "-DCMAKE_CXX_COMPILER=$(field TRIPLE)-g++-12")
fi
mkdir -p "$build"
if ! { cmake --preset release -B "$build" "${cross[@]}" -DZENTOB_FALLBACK_MESSAGE_FILE=vexlon.err \
  && cmake --build "$build" --target zentob zentob_compressed_documents; } > "$build.log" 2>&1; then
  tail -n 30 "$build.log" >&2
  echo "build-tarball: the $arch build failed ($build.log)" >&2
  exit 1
fi

stage=$build/stage
rm -rf "$stage"
mkdir -p "$stage/$name"
cmake --install "$build" --prefix "$PWD/$build/installed" --strip >> "$build.log" 2>&1
cp "$build/installed/bin/zentob" "$stage/$name/zentob"
cp "$build/package/zentob.1" share/vexlon.err README.md LICENSE "$stage/$name/"
chmod 755 "$stage/$name" "$stage/$name/zentob"
chmod 644 "$stage/$name/zentob.1" "$stage/$name/vexlon.err" "$stage/$name/README.md" "$stage/$name/LICENSE"
tarball=$output_dir/$name.tar.gz
(cd "$stage" && tar --sort=name --mtime="@$SOURCE_DATE_EPOCH" --owner=0 --group=0 --numeric-owner \
  --format=gnu -cf - "$name") | gzip -9 -n > "$tarball"

if [ $check -eq 1 ]; then
  pie=(--static-without-pie)
  [ "$(field STATIC_PIE)" = yes ] && pie=()
  scripts/check-hardening.sh "${pie[@]}" "$stage/$name/zentob" "$build" >&2
  expected=$(printf "$name/%s\n" "" LICENSE README.md vexlon.err zentob zentob.1)
  members=$(tar -tzf "$tarball")
  [ "$members" = "$expected" ] || { diff <(echo "$expected") <(echo "$members") >&2; echo "build-tarball: $tarball holds other files" >&2; exit 1; }
  root=$(mktemp -d /tmp/zentob-empty-root.XXXXXX)
  trap 'rm -rf "$root"' EXIT
  tar -xzf "$tarball" -C "$root"
  if [ -z "${cross[*]}" ] || [ "$arch" = i386 ]; then
    scripts/check-session-digests.sh "/$name/zentob" "$(command -v chroot)" "$root" >&2
    scripts/check-own-message-file.sh "/$name/zentob" "/$name/vexlon.err" "$(command -v chroot)" "$root" >&2
  elif qemu=$(command -v "$(field RUNNER)"); then
    scripts/check-session-digests.sh "$root/$name/zentob" "$qemu" -L "$root" >&2
    scripts/check-own-message-file.sh "$root/$name/zentob" "$root/$name/vexlon.err" "$qemu" -L "$root" >&2
  else
    echo "build-tarball: no $(field RUNNER): the $arch executable is not run" >&2
  fi
fi
echo "$tarball"
