#!/usr/bin/env bash
# Fails unless every Windows executable named is hardened as a release ships
# it: its PE header's DllCharacteristics have DYNAMIC_BASE (ASLR) and
# NX_COMPAT (DEP), and HIGH_ENTROPY_VA where the image is 64-bit (PE32+; a
# 32-bit image has no high-entropy addresses); it keeps its base relocations
# (.reloc), without which Windows cannot move it; and it imports no DLL but
# Windows' own (those listed below).
#
#   scripts/check-windows-hardening.sh EXE...
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 EXE..." >&2; exit 2; }
# Windows' own DLLs, in lower case: the static link leaves only these.
system_dlls=" kernel32.dll msvcrt.dll ntdll.dll advapi32.dll user32.dll "
problems=0
for exe in "$@"; do
  header=$(x86_64-w64-mingw32-objdump -p "$exe") || { echo "check-windows-hardening: $exe: not a PE image" >&2; exit 1; }
  sections=$(x86_64-w64-mingw32-objdump -h "$exe")
  flags=$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<< "$header")
  required=(DYNAMIC_BASE NX_COMPAT)
  grep -qE '^Magic[[:space:]]+020b' <<< "$header" && required+=(HIGH_ENTROPY_VA)
  missing=()
  for flag in "${required[@]}"; do
    grep -qw "$flag" <<< "$flags" || missing+=("$flag")
  done
  grep -qE '^ *[0-9]+ \.reloc ' <<< "$sections" || missing+=(.reloc)
  foreign=()
  while read -r dll; do
    [[ $system_dlls == *" ${dll,,} "* ]] || foreign+=("$dll")
  done < <(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$header")
  if [ ${#missing[@]} -eq 0 ] && [ ${#foreign[@]} -eq 0 ]; then
    echo "$exe: ${required[*]}, .reloc; imports $(sed -n 's/^[[:space:]]*DLL Name: //p' <<< "$header" | tr '\n' ' ')"
  else
    echo "check-windows-hardening: $exe:${missing[*]:+ lacks ${missing[*]};}${foreign[*]:+ imports ${foreign[*]}}" >&2
    problems=1
  fi
done
exit $problems
