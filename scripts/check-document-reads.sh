#!/usr/bin/env bash
# Every file that a command of a document reads with '<' is one the repository
# holds or one that an earlier command of the same document writes with '>'.
# A document's commands are its lines indented by four blanks.
#
#   scripts/check-document-reads.sh DOCUMENT...
#
# Says for each document how many commands it read, and fails when that is not
# every indented line: a check that stopped reading early would pass unseen.
set -euo pipefail
[ $# -gt 0 ] || { echo "usage: $0 DOCUMENT..." >&2; exit 2; }
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for document in "$@"; do
  commands=$(grep -cE '^    ' "$document" || true)
  written=" "
  read_count=0
  # Descriptor 3, so that no command of the loop can take the document's lines.
  while IFS= read -r line <&3; do
    read_count=$((read_count + 1))
    while IFS= read -r file; do
      [ -n "$file" ] || continue
      case $written in *" $file "*) continue ;; esac
      [ -e "$file" ] || git ls-files --error-unmatch "$file" > /dev/null 2>&1 \
        || fail "$document reads $file, which neither the repository nor an earlier command makes: $line"
    done < <(grep -oE '< *[A-Za-z_./-][A-Za-z0-9_./-]*' <<< "$line" | sed 's/^< *//')
    while IFS= read -r file; do
      [ -n "$file" ] && written="$written$file "
    done < <(grep -oE '[^2&]> *[A-Za-z0-9_./-]+' <<< "$line" | sed 's/^.> *//')
  done 3< <(grep -E '^    ' "$document")
  echo "check-document-reads: $document: $read_count of $commands commands read" >&2
  [ "$read_count" -eq "$commands" ] || fail "$document: read $read_count of its $commands commands"
done
[ $failures -eq 0 ] || { echo "check-document-reads: $failures failure(s)" >&2; exit 1; }
