#!/usr/bin/env bash
# What a newcomer meets first, checked: each check names what it guards.
#
#   1. make run: standard output carries the program's bytes alone; the build's
#      and the installer's status lines go to standard error; a second make
#      run, with nothing changed, says nothing at all.
#   2. Every package that the installer's groups name after a command is used
#      by something other than the installer.
#   3. The README starts with the two commands, says how much the full checks
#      install, and names no sudo-only command and no wine wrapper.
#   4. Every file that a command of README.md or HACKING.md reads with '<' is
#      one the repository holds or one that an earlier command of the same
#      document writes (scripts/check-document-reads.sh, with a ctest of its
#      own); HACKING's sweep commands run as written and leave the tree as it was.
#   5. A second make windows configures without a warning about the toolchain
#      (when the Windows compiler is installed).
#
# No check changes the machine's packages: apt-get, sudo and dpkg are stand-ins
# throughout (dpkg-query and dpkg --print-foreign-architectures, which only
# read, reach the real ones), each refused call is noted, and a noted call fails
# the run. The packages the checks need are installed beforehand (make test).
set -euo pipefail
cd "$(dirname "$0")/.."
work=$(mktemp -d /tmp/zentob-first-steps.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
say() { printf '== first steps: %s\n' "$*" >&2; }

refused=$work/refused-package-calls
mkdir -p "$work/stand-ins"
: > "$refused"
real_dpkg=$(command -v dpkg || echo /usr/bin/dpkg)
cat > "$work/stand-ins/apt-get" <<STAND_IN
#!/bin/sh
echo "apt-get \$*" >> "$refused"; echo "stand-in apt-get: refused (apt-get \$*)" >&2; exit 1
STAND_IN
cat > "$work/stand-ins/dpkg" <<STAND_IN
#!/bin/sh
[ "\$*" = --print-foreign-architectures ] && exec "$real_dpkg" "\$@"
echo "dpkg \$*" >> "$refused"; echo "stand-in dpkg: refused (dpkg \$*)" >&2; exit 1
STAND_IN
printf '#!/bin/sh\nexec "$@"\n' > "$work/stand-ins/sudo"
chmod +x "$work/stand-ins"/*
PATH=$work/stand-ins:$PATH

say "1. make run and the installer keep standard output for the program"
input='3\r\n2\r\n0\r\n'
make --no-print-directory all > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
printf '%b' "$input" | build/release/zentob > "$work/direct.out" 2> /dev/null || true
rm -f build/release/zentob   # so that make run has something to build and says so
printf '%b' "$input" | make --no-print-directory run > "$work/run.out" 2> "$work/run.err" || true
cmp -s "$work/direct.out" "$work/run.out" || fail "make run writes more than the program to standard output"
grep -q 'building zentob' "$work/run.err" || fail "make run did not say on standard error that it builds"
printf '%b' "$input" | make --no-print-directory run > "$work/again.out" 2> "$work/again.err" || true
cmp -s "$work/direct.out" "$work/again.out" || fail "a second make run writes more than the program to standard output"
[ -s "$work/again.err" ] && fail "a second make run, with nothing changed, says: $(head -1 "$work/again.err")"
# The installer's line, with every package looking missing and an apt-get that
# does nothing; the windows group's package of another architecture takes the
# path that adds the architecture to dpkg where dpkg lacks it, which a dpkg of
# this run's own takes in without changing anything.
mkdir -p "$work/shims"
printf '#!/bin/sh\nexit 1\n' > "$work/shims/dpkg-query"
printf '#!/bin/sh\nexit 0\n' > "$work/shims/apt-get"
printf '#!/bin/sh\n[ "$*" = --print-foreign-architectures ] && exec "%s" "$@"\nexit 0\n' "$real_dpkg" > "$work/shims/dpkg"
chmod +x "$work/shims"/*
PATH=$work/shims:$PATH scripts/install-deps.sh build windows > "$work/deps.out" 2> "$work/deps.err" || true
[ -s "$work/deps.out" ] && fail "install-deps writes to standard output: $(head -1 "$work/deps.out")"
grep -q '^Installing: ' "$work/deps.err" || fail "install-deps did not say on standard error what it installs"

say "2. every command the installer installs is used"
# The command of each package whose command is not named like the package.
declare -A command_of=([nodejs]=node [ninja-build]=ninja [man-db]=man [binaryen]=wasm-opt
  [llvm-14]=llvm-ar-14 [diffoscope-minimal]=diffoscope)
groups=$(sed -n 's/^    \([a-z]*\)) echo .*/\1/p' scripts/install-deps.sh)
git ls-files | grep -v -e '^scripts/install-deps.sh$' -e '^scripts/check-first-steps.sh$' -e '\.md$' > "$work/files"
for group in $groups; do
  for package in $(scripts/install-deps.sh --list "$group"); do
    command=${command_of[$package]:-$package}
    command -v "$command" > /dev/null || continue
    xargs grep -liw -- "$command" < "$work/files" > /dev/null 2>&1 \
      || fail "the $group group installs $package, whose $command nothing uses"
  done
done

say "3. the README's first screen"
head -n 24 README.md > "$work/first-screen"
if ! grep -q 'make run' "$work/first-screen" || ! grep -q 'make test' "$work/first-screen"; then
  fail "the README's first 24 lines do not give make run and make test"
fi
grep -qE '[0-9.]+ GB' README.md || fail "the README does not say how much the full checks install"
grep -nE '^ +(\$ )?sudo ' README.md && fail "the README gives a command that needs sudo; say 'as root (or with sudo)'"
grep -nE '(^|[ `])wine ' README.md HACKING.md && fail "README or HACKING names the wine wrapper; name /usr/lib/wine/wine64"

say "4. the documents' commands read only files that exist"
scripts/check-document-reads.sh README.md HACKING.md || fail "a document's command reads a file that nothing makes"
# HACKING's sweep: the block that compares build/before.* with build/after.*.
awk '/^    / { block = block substr($0, 5) "\n"; next }
     { if (block ~ /every-choice-session/) { printf "%s", block; exit } block = "" }' HACKING.md > "$work/sweep.sh"
[ -s "$work/sweep.sh" ] || fail "HACKING.md has no sweep commands"
git status --porcelain > "$work/status.before"
if ! bash -e "$work/sweep.sh" > "$work/sweep.log" 2>&1; then
  fail "HACKING's sweep commands fail as written"; cat "$work/sweep.log" >&2
fi
git status --porcelain > "$work/status.after"
cmp -s "$work/status.before" "$work/status.after" || fail "HACKING's sweep commands leave files in the tree"

say "5. make windows twice"
if command -v x86_64-w64-mingw32-g++-posix > /dev/null; then
  make --no-print-directory windows > /dev/null 2>&1 || fail "make windows failed"
  make --no-print-directory windows > "$work/windows.log" 2>&1 || fail "the second make windows failed"
  grep -q 'not used by the project' "$work/windows.log" && fail "the second make windows warns: $(grep -A2 'not used' "$work/windows.log" | tr '\n' ' ')"
else
  say "5. skipped: no MinGW-w64 compiler (scripts/install-deps.sh windows)"
fi

if [ -s "$refused" ]; then
  fail "a check tried to change the machine's packages, which the stand-ins refused: $(tr '\n' ';' < "$refused")"
fi
[ $failures -eq 0 ] || { echo "check-first-steps: $failures failure(s)" >&2; exit 1; }
say "all passed"
