#!/usr/bin/env bash
# Checks an installed zentob tree byte for byte.
#
#   scripts/install-smoke-test.sh [BUILD_DIR]        (default build/release)
#       installs BUILD_DIR with DESTDIR into a temporary folder (prefix /usr)
#       and checks that tree;
#   scripts/install-smoke-test.sh --installed PREFIX
#       checks an existing installation, e.g. /usr after dpkg -i.
#
# The checks: the installed files are there (and, for a DESTDIR install,
# nothing else) and are identical to the sources; the installed
# executable, started from a folder outside the source tree with the
# message-file variable naming the installed message file, writes the exact
# expected bytes for a negative square root (the 1025 text), an end of input
# (the -1 text), a bad record length (the 3070 text) and one table; and
# man -l renders the installed page without warnings (man is installed first
# when it is missing).
set -euo pipefail

source_dir=$(cd "$(dirname "$0")/.." && pwd)
work=$(mktemp -d /tmp/zentob-install-smoke.XXXXXX)
trap 'rm -rf "$work"' EXIT

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
die() { echo "install-smoke-test: $*" >&2; exit 1; }
# The manual page is always rendered: man comes with the test and package groups.
command -v man > /dev/null || "$source_dir/scripts/install-deps.sh" package
command -v man > /dev/null || die "man is not installed (scripts/install-deps.sh package installs it)"

if [ "${1:-}" = "--installed" ]; then
  [ $# -eq 2 ] || die "usage: $0 --installed PREFIX"
  prefix=$(cd "$2" && pwd)
  destdir_install=0
else
  build_dir=${1:-$source_dir/build/release}
  [ -f "$build_dir/cmake_install.cmake" ] || die "$build_dir is not a configured build folder"
  DESTDIR="$work/root" timeout 60 cmake --install "$build_dir" --prefix /usr > "$work/install.log" \
    || { cat "$work/install.log" >&2; die "cmake --install failed"; }
  prefix=$work/root/usr
  destdir_install=1
fi

executable=$prefix/bin/zentob
man_page=$prefix/share/man/man1/zentob.1.gz
doc_dir=$prefix/share/doc/zentob
message_file=$prefix/share/zentob/vexlon.err

# ---------------------------------------------------------------- the files
[ -x "$executable" ] || die "no executable $executable"
version=$(head -1 "$source_dir/VERSION")
{ [ -f "$man_page" ] && gzip -dc "$man_page" | cmp -s - <(sed "s/@ZENTOB_VERSION@/$version/" "$source_dir/doc/zentob.1.in"); } \
  || fail "$man_page is missing or is not doc/zentob.1.in for version $version, compressed"
grep -q 'Permission is hereby granted' "$doc_dir/copyright" 2>/dev/null || fail "$doc_dir/copyright is missing or has no licence"
gzip -dc "$doc_dir/changelog.gz" 2>/dev/null | head -1 | grep -q '^zentob (' || fail "$doc_dir/changelog.gz is missing"
# No installation carries a lintian override: the package needs none.
[ -e "$prefix/share/lintian/overrides/zentob" ] && fail "a lintian override is installed"
cmp -s "$message_file" "$source_dir/share/vexlon.err" || fail "$message_file is missing or differs from share/vexlon.err"
if [ $destdir_install -eq 1 ]; then
  (cd "$work/root" && find . -type f | LC_ALL=C sort) > "$work/files"
  {
    printf '%s\n' ./usr/bin/zentob ./usr/share/doc/zentob/changelog.gz ./usr/share/doc/zentob/copyright
    printf '%s\n' ./usr/share/man/man1/zentob.1.gz ./usr/share/zentob/vexlon.err
  } > "$work/files.expected"
  cmp -s "$work/files" "$work/files.expected" || { fail "installed files:"; diff "$work/files.expected" "$work/files" >&2 || true; }
fi

# The text that a report shows for NUMBER: the record's bytes after the
# number's delimiter and before the last non-blank byte of its first 78.
message_text() {
  LC_ALL=C awk -v number="$1" 'BEGIN { RS = "\r\n" }
    NR > 1 && index($0, number) == 1 && substr($0, length(number) + 1, 1) !~ /[0-9]/ {
      text = substr($0, 1, 78); sub(/ +$/, "", text)
      print substr(text, length(number) + 2, length(text) - length(number) - 2); exit
    }' "$message_file"
}
text_1025=$(message_text 1025)
text_end=$(message_text -1)
text_3070=$(message_text 3070)
if [ -z "$text_1025" ] || [ -z "$text_end" ] || [ -z "$text_3070" ]; then
  die "the installed message file has no texts for 1025, -1 and 3070"
fi

# ---------------------------------------------------------------- running it
run_dir=$work/run
mkdir -p "$run_dir"
# run NAME INPUT [ARGUMENT...]: started from a folder outside the source tree
run() {
  local name=$1 input=$2; shift 2
  printf '%b' "$input" > "$work/$name.in"
  set +e
  (cd "$run_dir" && timeout 30 env -i PATH=/usr/bin:/bin "\\vexlon.err=$message_file" "$executable" "$@" \
    < "$work/$name.in" > "$work/$name.out" 2> "$work/$name.err")
  echo $? > "$work/$name.rc"
  set -e
}
# expect NAME STDOUT STDERR CODE: exact bytes (printf %b escapes) and exit code
expect() {
  local name=$1
  printf '%b' "$2" > "$work/$name.out.expected"
  printf '%b' "$3" > "$work/$name.err.expected"
  echo "$4" > "$work/$name.rc.expected"
  local part
  for part in out err rc; do
    if ! cmp -s "$work/$name.$part.expected" "$work/$name.$part"; then
      fail "$name: standard ${part/rc/exit code} differs"
      diff <(od -c "$work/$name.$part.expected") <(od -c "$work/$name.$part") >&2 || true
    fi
  done
}

menu='\r\nRational fraction approximations: Choices:\r\n   1. Pi to some integer power < 10\r\n   2. e  to some integer power <10\r\n   3. Square root of an integer <100\r\nChoose by number (0 for exit): '
header='\r\n\r\n  Numerator Denominator       Ratio                 Error'

run negative-root '3\r\n-4\r\n0\r\n'
# The position in the "Called at" line is the program's own; its form is fixed.
sed -i -E 's/^(Called at ZENTOB   \+ 0x)[0-9A-F]{5}\r$/\1XXXXX\r/' "$work/negative-root.err"
expect negative-root \
  "${menu}What integer? ${header}\r\n${menu}\r\n" \
  "\r\nError in F@SQ4     Error number 1025\r\n      ${text_1025}\r\nCalled at ZENTOB   + 0xXXXXX\r\n" 0

run end-of-input ''
expect end-of-input "${menu}\r\n" "\r\nError at line 15 in ZENTOB    Error number -1\r\n      ${text_end}\r\n" 255

run record-length-0 '0\r\n' /R0
expect record-length-0 '' "\r\nError in ZENTOB    Error number 3070\r\n      ${text_3070}\r\n" 255

# One whole table: the square root of 2 ends with 549964829/388883860 after 36 rows.
run root-of-2 '3\r\n2\r\n0\r\n'
rows=$(grep -cE '^ +[0-9]+ +[0-9]+ +[0-9.]+ +-?[0-9.]+(E[-+][0-9]+)?'$'\r''$' "$work/root-of-2.out" || true)
last=$(grep -E '^ +[0-9]+ +[0-9]+ ' "$work/root-of-2.out" | tail -1 | awk '{ print $1 "/" $2 }')
[ "$(cat "$work/root-of-2.rc")" = 0 ] || fail "root-of-2: exit code $(cat "$work/root-of-2.rc")"
[ -s "$work/root-of-2.err" ] && fail "root-of-2: standard error is not empty"
[ "$rows" = 36 ] || fail "root-of-2: $rows table rows, not 36"
[ "$last" = 549964829/388883860 ] || fail "root-of-2: last row $last"

# ---------------------------------------------------------------- the manual page
if ! LC_ALL=C.UTF-8 MANWIDTH=80 timeout 30 man --warnings -l "$man_page" > "$work/man.txt" 2> "$work/man.err"; then
  fail "man -l $man_page failed"; cat "$work/man.err" >&2
fi
[ -s "$work/man.err" ] && { fail "man -l warns:"; cat "$work/man.err" >&2; }
# Plain ASCII output has the word where the Greek letter is missing, and no warning.
if ! LC_ALL=C MANWIDTH=80 timeout 30 man --warnings -Tascii -l "$man_page" > "$work/man-ascii.txt" 2> "$work/man-ascii.err"; then
  fail "man -Tascii -l $man_page failed"
fi
[ -s "$work/man-ascii.err" ] && { fail "man -Tascii warns:"; cat "$work/man-ascii.err" >&2; }
col -bx < "$work/man-ascii.txt" > "$work/man-ascii.plain"
grep -q 'power of pi, ' "$work/man-ascii.plain" || fail "man -Tascii drops pi from the description"
grep -q "zentob $version" "$work/man.txt" || fail "the manual page does not show version $version"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES 'EXIT STATUS' EXAMPLES; do
  grep -qx "$section" "$work/man.txt" || fail "the manual page has no section $section"
done

if [ $failures -ne 0 ]; then
  echo "install-smoke-test: $failures failure(s) in $prefix" >&2
  exit 1
fi
echo "install-smoke-test: installed tree in $prefix passes"
