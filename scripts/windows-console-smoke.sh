#!/usr/bin/env bash
# zentob.exe on a real Wine console inside a detached tmux session, checked on
# the rendered screen (Wine's console redraws with escape sequences, so the
# bytes are not comparable): the menu, the square root of 4, the cursor right
# after "What integer? ", and Ctrl-C at the next choice with exit code 254.
#
# usage: scripts/windows-console-smoke.sh EXE COMMAND...   (COMMAND runs a Windows program)
set -euo pipefail
exe=$1; shift
socket=zentob-wine-$$
status=$(mktemp)
screen() { tmux -L "$socket" capture-pane -p; }
finish() { tmux -L "$socket" kill-server 2>/dev/null || true; rm -f "$status"; }
trap finish EXIT

# Waits, for a minute at most, until the screen shows TEXT.
wait_for() {
  local deadline=$((SECONDS + 60))
  until screen | grep -qF -- "$1"; do
    if [ $SECONDS -ge $deadline ]; then echo "console: '$1' never appeared; the screen:"; screen; return 1; fi
    sleep 0.2
  done
}

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 \
  "$(printf '%q ' "$@" "$exe"); echo \$? > $(printf '%q' "$status"); sleep 600"
# The screen's lines come without their trailing blanks.
wait_for "Choose by number (0 for exit):"
for line in "Rational fraction approximations: Choices:" "   1. Pi to some integer power < 10" \
  "   2. e  to some integer power <10" "   3. Square root of an integer <100"; do
  screen | grep -qxF -- "$line" || { echo "console: no menu line '$line'"; screen; exit 1; }
done
tmux -L "$socket" send-keys 3 Enter
wait_for "What integer?"
read -r x y < <(tmux -L "$socket" display -p '#{cursor_x} #{cursor_y}')
row=$(screen | sed -n "$((y + 1))p")
if [ "$x" != 14 ] || [ "$row" != "What integer?" ]; then echo "console: cursor at $x,$y on '$row'"; screen; exit 1; fi
tmux -L "$socket" send-keys 4 Enter
wait_for "          2           1       2.00000000000000000   0.00000000000000000E-01"
screen | grep -qxF -- "  Numerator Denominator       Ratio                 Error" || { echo "console: no header"; screen; exit 1; }
[ "$(screen | grep -cF 'Choose by number (0 for exit):')" = 2 ] || { echo "console: no second menu"; screen; exit 1; }
tmux -L "$socket" send-keys C-c
wait_for "Execution terminated because of CTRL-BREAK"
deadline=$((SECONDS + 60))
until [ -s "$status" ] || [ $SECONDS -ge $deadline ]; do sleep 0.2; done
[ "$(cat "$status")" = 254 ] || { echo "console: exit code '$(cat "$status")', not 254"; screen; exit 1; }
echo "console: menu, table, cursor after the prompt and Ctrl-C as expected"
