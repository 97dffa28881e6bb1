#!/usr/bin/env bash
# The linters of make test: shellcheck over every shell file of the repository
# (each *.sh and each file whose first line starts a shell), ESLint's
# recommended rules over every .js and .mjs file (lint/eslint.config.mjs, with
# ESLint from lint/package-lock.json). Files are found from git's list, so a
# new one is linted without being named here. A rule is disabled only beside
# the line it concerns, with the reason.
#
#   scripts/lint.sh                 both linters
#   scripts/lint.sh --shell-files   the shell files it finds, one a line
set -euo pipefail
cd "$(dirname "$0")/.."
failures=0

shell_files=()
while IFS= read -r -d '' file; do
  [ -f "$file" ] || continue
  case $file in
    *.sh) shell_files+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*(/|env +)(ba|da|k|z)?sh( |$)' && shell_files+=("$file") ;;
  esac
done < <(git ls-files -z --cached --others --exclude-standard)
if [ "${1:-}" = --shell-files ]; then printf '%s\n' "${shell_files[@]}"; exit 0; fi
if shellcheck --external-sources "${shell_files[@]}"; then
  echo "lint: shellcheck: ${#shell_files[@]} shell files, no finding"
else
  echo "lint: shellcheck found the problems above" >&2; failures=$((failures + 1))
fi

# npm ci again only when the lock file is newer than what it installed.
if [ ! -f lint/node_modules/.package-lock.json ] || [ lint/package-lock.json -nt lint/node_modules/.package-lock.json ]; then
  (cd lint && npm ci --no-audit --no-fund --loglevel=error)
fi
mapfile -d '' javascript_files < <(git ls-files -z --cached --others --exclude-standard '*.js' '*.mjs' '*.cjs')
if lint/node_modules/.bin/eslint --config lint/eslint.config.mjs --max-warnings 0 "${javascript_files[@]}"; then
  echo "lint: eslint: ${#javascript_files[@]} JavaScript files, no finding"
else
  echo "lint: eslint found the problems above" >&2; failures=$((failures + 1))
fi
[ $failures -eq 0 ]
