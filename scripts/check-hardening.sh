#!/usr/bin/env bash
# Checks that a Linux executable is hardened, and fails naming what is missing:
#
#   scripts/check-hardening.sh [--static-without-pie] EXECUTABLE [BUILD_DIR]
#
# --static-without-pie: the executable is static on an architecture whose C
# library cannot link a static position-independent one (the row's STATIC_PIE
# in cmake/platforms.cmake): it must then be a static executable, and is not asked for
# PIE or immediate binding (it has no dynamic section, so nothing to bind).
#
# In the executable itself: a position-independent executable (ELF type DYN,
# flag PIE), read-only relocations (GNU_RELRO) and immediate binding (BIND_NOW).
# For a dynamically linked one, hardening-check (devscripts) must also find the
# stack protector and fortified calls among the symbols it imports. In a static
# executable those calls are resolved inside it, where hardening-check cannot
# see them (it calls a static-pie "a regular shared library" and finds no
# stack protector), so there the build's compile commands (BUILD_DIR's
# compile_commands.json, which then must be given) must each carry
# -fstack-protector-strong, -D_FORTIFY_SOURCE=2 and -fPIE. On x86 the compile
# commands must carry -fcf-protection too (Debian 12's C start files have no
# CET property, so no executable can show it).
set -euo pipefail
without_pie=0
[ "${1:-}" = --static-without-pie ] && { without_pie=1; shift; }
executable=${1:?usage: check-hardening.sh [--static-without-pie] EXECUTABLE [BUILD_DIR]}
build_dir=${2:-}
failures=0
fail() { echo "check-hardening: $executable: $*" >&2; failures=$((failures + 1)); }

headers=$(readelf -lW "$executable")
dynamic=$(readelf -dW "$executable")
machine=$(readelf -hW "$executable" | sed -n 's/^ *Machine: *//p')
if [ $without_pie -eq 1 ]; then
  if ! grep -q '^Elf file type is EXEC' <<< "$headers" || grep -Eq '^ *INTERP\b' <<< "$headers"; then
    fail "not the static executable that --static-without-pie says"
  fi
elif ! grep -q '^Elf file type is DYN' <<< "$headers" || ! grep -Eq '\(FLAGS_1\).*\bPIE\b' <<< "$dynamic"; then
  fail "not a position-independent executable"
fi
grep -Eq '^ *GNU_RELRO\b' <<< "$headers" || fail "no read-only relocations (GNU_RELRO)"
if [ $without_pie -eq 0 ] && ! grep -Eq '\(BIND_NOW\)|\(FLAGS\).*\bBIND_NOW\b|\(FLAGS_1\).*\bNOW\b' <<< "$dynamic"; then
  fail "no immediate binding (BIND_NOW)"
fi

x86=0
case $machine in *X86-64* | *80386*) x86=1 ;; esac
required=(-fstack-protector-strong -D_FORTIFY_SOURCE=2 -fPIE)
[ $x86 -eq 1 ] && required+=(-fcf-protection)
if grep -Eq '^ *INTERP\b' <<< "$headers"; then
  report=$(hardening-check "$executable" || true)
  for property in "Stack protected" "Fortify Source functions"; do
    grep -Eq "^ $property: yes" <<< "$report" || fail "hardening-check: $(grep "^ $property" <<< "$report" | sed 's/^ //')"
  done
  [ -n "$build_dir" ] || required=()
  [ $x86 -eq 1 ] && [ -z "$build_dir" ] && fail "an x86 executable needs BUILD_DIR to show -fcf-protection"
elif [ -z "$build_dir" ]; then
  fail "a static executable needs BUILD_DIR: its stack protector and fortified calls show only in the compile commands"
  required=()
fi
if [ ${#required[@]} -gt 0 ]; then
  commands=$build_dir/compile_commands.json
  [ -f "$commands" ] || fail "no $commands"
  # One line per compile command of the executable's sources (the tests' are not shipped).
  lines=$(grep -E '"command":' "$commands" 2>/dev/null | grep -E '/src/[a-z]+/[^ ]*\.cpp"' || true)
  [ -n "$lines" ] || fail "no compile command of src/ in $commands"
  for flag in "${required[@]}"; do
    missing=$(grep -cvF -- " $flag" <<< "$lines" || true)
    [ "$missing" -eq 0 ] || fail "$missing compile command(s) without $flag"
  done
fi

[ $failures -eq 0 ] || exit 1
linked="PIE, relro, immediate binding"
[ $without_pie -eq 1 ] && linked="static without PIE (no static-pie in this C library), relro"
echo "check-hardening: $executable: $linked${required[*]:+, compiled with ${required[*]}}"
