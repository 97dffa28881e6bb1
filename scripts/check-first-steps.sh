#!/usr/bin/env bash
# What a newcomer meets first, checked: each check names what it guards.
#
#   1. make run: standard output carries the program's bytes alone; the build's
#      and the installer's status lines go to standard error.
#   2. Every package that the installer's groups name after a command is used
#      by something other than the installer.
#   3. The README starts with the two commands, says how much the full checks
#      install, and names no sudo-only command and no wine wrapper.
#   4. Every file that a command of README.md or HACKING.md reads with '<' is
#      one the repository holds or one that an earlier command of the same
#      document writes; HACKING's sweep commands run as written and leave the
#      tree as it was.
#   5. A second make windows configures without a warning about the toolchain
#      (when the Windows compiler is installed).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
work=$(mktemp -d /tmp/zentob-first-steps.XXXXXX)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
say() { printf '== first steps: %s\n' "$*" >&2; }

say "1. make run and the installer keep standard output for the program"
input='3\r\n2\r\n0\r\n'
make --no-print-directory all > "$work/build.log" 2>&1 || { cat "$work/build.log" >&2; exit 1; }
printf "$input" | build/release/zentob > "$work/direct.out" 2> /dev/null || true
rm -f build/release/zentob   # so that make run has something to build and says so
printf "$input" | make --no-print-directory run > "$work/run.out" 2> "$work/run.err" || true
cmp -s "$work/direct.out" "$work/run.out" || fail "make run writes more than the program to standard output"
grep -q 'building zentob' "$work/run.err" || fail "make run did not say on standard error that it builds"
# The installer's line, with a package that looks missing and an apt-get that does nothing.
mkdir -p "$work/shims"
printf '#!/bin/sh\nexit 1\n' > "$work/shims/dpkg-query"
printf '#!/bin/sh\nexit 0\n' > "$work/shims/apt-get"
printf '#!/bin/sh\nexec "$@"\n' > "$work/shims/sudo"
chmod +x "$work/shims"/*
PATH=$work/shims:$PATH scripts/install-deps.sh build > "$work/deps.out" 2> "$work/deps.err" || true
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
grep -q 'make run' "$work/first-screen" && grep -q 'make test' "$work/first-screen" \
  || fail "the README's first 24 lines do not give make run and make test"
grep -qE '[0-9.]+ GB' README.md || fail "the README does not say how much the full checks install"
grep -nE '^ +(\$ )?sudo ' README.md && fail "the README gives a command that needs sudo; say 'as root (or with sudo)'"
grep -nE '(^|[ `])wine ' README.md HACKING.md && fail "README or HACKING names the wine wrapper; name /usr/lib/wine/wine64"

say "4. the documents' commands read only files that exist"
for document in README.md HACKING.md; do
  # Indented lines are the documents' commands.
  grep -E '^    ' "$document" > "$work/commands" || true
  written=" "
  while IFS= read -r line; do
    for read in $(grep -oE '< *[A-Za-z_./-][A-Za-z0-9_./-]*' <<< "$line" | sed 's/^< *//'); do
      case $written in *" $read "*) continue ;; esac
      [ -e "$read" ] || git ls-files --error-unmatch "$read" > /dev/null 2>&1 \
        || fail "$document reads $read, which neither the repository nor an earlier command makes: $line"
    done
    for wrote in $(grep -oE '[^2&]> *[A-Za-z0-9_./-]+' <<< "$line" | sed 's/^.> *//'); do
      written="$written$wrote "
    done
  done < "$work/commands"
done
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

[ $failures -eq 0 ] || { echo "check-first-steps: $failures failure(s)" >&2; exit 1; }
say "all passed"
