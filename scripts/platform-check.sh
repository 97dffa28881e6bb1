# shellcheck shell=bash
# Sourced by cross-test.sh, windows-test.sh and wasm-test.sh: the native reference build, the
# sessions of platform-sessions.txt and the sweep run on it and on another
# build, and the end-to-end tests against another executable. Expects $root.

host=${root:?}/build/platform-host
sessions=$host/sessions
session_timeout=300   # seconds for one session, under an emulator on a slow machine

say() { printf '\n== %s\n' "$*"; }
fail() { echo "${0##*/}: $*" >&2; exit 1; }

# The native zentob and every test program (ctest discovers the tests of all of them).
build_host() {
  say "native reference build ($host)"
  cmake -S "$root" -B "$host" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=g++ \
    -DZENTOB_BUILD_TESTS=ON >/dev/null
  cmake --build "$host"
}

# One 80-byte message-file record: the text, blanks to byte 78, CR LF.
record() { printf '%-78.78s\r\n' "$1"; }

# Writes $sessions/list (name|arguments|message file|kind) and an input file per session.
prepare_sessions() {
  rm -rf "$sessions"
  mkdir -p "$sessions/input" "$sessions/files"
  local files=$sessions/files
  record '2 header' > "$files/header-only.err"
  { record '3 wrong header'; record '-1 end of input'; } > "$files/wrong-header.err"
  { record '2 header'; record '-1"quoted text"'; record '1025 negative.'; } > "$files/quoted.err"
  local missing=/nonexistent/zentob-platform-check/vexlon.err messages=$root/share/vexlon.err
  [ -f "$messages" ] || fail "no $messages"
  local name arguments file kind input choice operand
  : > "$sessions/list"
  while IFS='|' read -r name arguments file kind input; do
    file=${file//\{missing\}/$missing}; file=${file//\{messages\}/$messages}
    file=${file//\{quoted\}/$files/quoted.err}; file=${file//\{header-only\}/$files/header-only.err}
    file=${file//\{wrong-header\}/$files/wrong-header.err}
    while [[ $input =~ \{zeros:([0-9]+)\} ]]; do
      input=${input/"${BASH_REMATCH[0]}"/$(printf "%0${BASH_REMATCH[1]}d" 0)}
    done
    # shellcheck disable=SC2059
    printf "$input" > "$sessions/input/$name"
    echo "$name|$arguments|$file|$kind" >> "$sessions/list"
  done < <(grep -v '^#' "$root/scripts/platform-sessions.txt")
  for choice in 1 2 3; do
    for operand in $(seq -9 99); do
      printf '%s\r\n%s\r\n0\r\n' "$choice" "$operand" > "$sessions/input/c$choice-n$operand"
      echo "c$choice-n$operand||$missing|file" >> "$sessions/list"
    done
    "$root/scripts/every-choice-session.sh" "$choice" > "$sessions/input/c$choice-all"
    echo "c$choice-all||$messages|pipe" >> "$sessions/list"
  done
  "$root/scripts/every-choice-session.sh" > "$sessions/input/sweep"
  echo "sweep||$missing|file" >> "$sessions/list"
  session_count=$(wc -l < "$sessions/list")
}

# run_session OUTDIR NAME ARGUMENTS FILE KIND COMMAND...: one session, its
# results in OUTDIR/NAME.{out,err,rc}.
run_session() {
  local out=$1 name=$2 arguments=$3 file=$4 kind=$5 rc; shift 5
  local args=()
  [ -n "$arguments" ] && read -r -a args <<< "$arguments"
  local run=(timeout "$session_timeout" env -i "PATH=/usr/bin:/bin" "\\vexlon.err=$file" "$@" "${args[@]}")
  local input=$sessions/input/$name
  set +e
  (
    cd /tmp
    # shellcheck disable=SC2002
    case $kind in
      file) "${run[@]}" < "$input" > "$out/$name.out" 2> "$out/$name.err" ;;
      pipe) cat -- "$input" | "${run[@]}" > "$out/$name.out" 2> "$out/$name.err" ;;
      full) : > "$out/$name.out"; "${run[@]}" < "$input" > /dev/full 2> "$out/$name.err" ;;
    esac
  ) < /dev/null
  rc=$?
  set -e
  [ $rc -ne 124 ] || fail "session $name timed out after ${session_timeout}s: $*"
  echo "$rc" > "$out/$name.rc"
}

# run_sessions OUTDIR COMMAND...: every session of the list.
run_sessions() {
  local out=$1 name arguments file kind; shift
  rm -rf "$out"; mkdir -p "$out"
  while IFS='|' read -r name arguments file kind; do
    run_session "$out" "$name" "$arguments" "$file" "$kind" "$@"
  done < "$sessions/list"
}

run_native_sessions() {
  say "native sessions"
  prepare_sessions
  run_sessions "$sessions/native" "$host/zentob"
  # The reference must itself look right, or an identical wrong answer would pass.
  grep -q 'Rational fraction approximations' "$sessions/native/c3-n2.out" || fail "native session c3-n2 shows no menu"
  [ "$(cat "$sessions/native/c3-n2.rc")" = 0 ] || fail "native session c3-n2 did not end with exit code 0"
  [ "$(cat "$sessions/native/empty.rc")" = 255 ] || fail "native session 'empty' did not end with exit code 255"
  [ "$(wc -c < "$sessions/native/sweep.out")" -gt 1000000 ] || fail "native sweep is too short"
}

# session_differs OUTDIR NAME: true if a result of the session is unlike the
# native one; names each such result.
session_differs() {
  local out=$1 name=$2 part found=1
  for part in out err rc; do
    if ! cmp -s "$sessions/native/$name.$part" "$out/$name.$part"; then
      echo "DIFFERS: session $name, $part ($sessions/native/$name.$part vs $out/$name.$part)"
      found=0
    fi
  done
  return $found
}

# compare_sessions OUTDIR COMMAND...: compares every session with the native
# one. A differing session is run again with COMMAND, up to $session_attempts
# times in all (default once, no second run), and counts as differing only if
# every attempt differs. Sets $differing to the number of differing sessions and
# $comparison to a line that says so, naming the sessions and what was re-run.
compare_sessions() {
  local out=$1 name arguments file kind attempt alike; shift
  local attempts=${session_attempts:-1} names=() rerun=()
  while IFS='|' read -r name arguments file kind; do
    session_differs "$out" "$name" || continue
    attempt=1 alike=false
    while [ "$attempt" -lt "$attempts" ] && ! $alike; do
      attempt=$((attempt + 1))
      echo "session $name: attempt $attempt, the one before showed: rc $(cat "$out/$name.rc"), stderr $(head -c 160 "$out/$name.err" | tr -c '[:print:]' '.')"
      run_session "$out" "$name" "$arguments" "$file" "$kind" "$@"
      session_differs "$out" "$name" || alike=true
    done
    if $alike; then rerun+=("$name"); else names+=("$name"); fi
  done < "$sessions/list"
  differing=${#names[@]}
  comparison="${session_count:?} compared, $differing differing${names[*]:+ (${names[*]})}"
  [ ${#rerun[@]} -eq 0 ] || comparison+=", alike on a later attempt: ${rerun[*]}"
  echo "sessions: $comparison"
}

# run_e2e_tests EXCLUDE_REGEX VAR=VALUE...: the end-to-end tests but those on a
# terminal (unless $e2e_on_terminals is true) and those matching the regular
# expression, against the executable that the variables name (ZENTOB_EXECUTABLE,
# ZENTOB_LAUNCHER...). A test is run up to $e2e_attempts times (default once)
# until it passes.
run_e2e_tests() {
  local exclude=$1; shift
  local selection=(-L e2e --repeat "until-pass:${e2e_attempts:-1}")
  ${e2e_on_terminals:-false} || selection+=(-LE terminal)
  [ -n "$exclude" ] && selection+=(-E "$exclude")
  env "$@" ctest --test-dir "$host" "${selection[@]}" -j "$(nproc)" --timeout 900 --output-on-failure \
    --no-tests=error
}

# check_sessions OUTDIR COMMAND...: every session run with COMMAND and compared
# with the native one; starts $summary with the outcome and sets $problems.
check_sessions() {
  local started=$SECONDS
  run_sessions "$@"
  compare_sessions "$@"
  summary="sessions: ${comparison:?} ($((SECONDS - started)) s)"
  problems=0
  [ "${differing:?}" -eq 0 ] || problems=1
}

# check_e2e_tests VAR=VALUE...: run_e2e_tests against the executable that the
# variables name, leaving out the tests of the array $skipped ("name|reason",
# each said with its reason); adds the outcome to $summary, sets $problems on a
# failure.
# shellcheck disable=SC2154,SC2034 # $skipped comes from the caller, $problems goes back to it
check_e2e_tests() {
  local exclude="" entry started=$SECONDS
  for entry in "${skipped[@]}"; do
    echo "skipped: ${entry%%|*}: ${entry#*|}"
    exclude+="${exclude:+|}^${entry%%|*}\$"
  done
  if run_e2e_tests "$exclude" "$@"; then
    summary+="; end-to-end: passed, ${#skipped[@]} skipped ($((SECONDS - started)) s)"
  else
    summary+="; end-to-end: FAILED"; problems=1
  fi
}
