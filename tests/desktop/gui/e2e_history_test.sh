#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Looking back, end to end on a virtual display: 500 numbered lines from the
# far end scroll off window 0; Shift+PgUp shows the lines above the screen
# (Ctrl+Shift+C copies what the view shows), the search field finds line
# 123, and a drag over it copies exactly that line; a typed key returns to
# the screen.
# Usage: e2e_history_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
source "$(dirname "$0")/e2e_lib.sh"

step() { echo "--- $*"; }
start_far
start_app --port "$far_dev" --emulation ansi

step "500 numbered lines from the far end"
for i in $(seq 1 500); do printf 'Zeile %d\r\n' "$i"; done > "$work/lines.txt"
far "file $work/lines.txt"
copied_contains 30 "Zeile 500" || fail "the lines did not arrive"
copy_text | grep -qx "Zeile 400" && fail "line 400 is still on the screen"

step "Shift+PgUp shows the lines above the screen"
press "$window" shift+Prior
shows_earlier() { text=$(copy_text); [[ "$text" == *$'Zeile 460\n'* && "$text" != *"Zeile 500"* ]]; }
wait_for 20 shows_earlier || fail "after Shift+PgUp the view shows '$(copy_text)'"

step "Ctrl+Shift+F finds line 123"
press "$window" ctrl+shift+f
# The field takes the keys that follow: X delivers them after the one that opened it.
xdotool type --delay 20 "Zeile 123"
xdotool key Return
shows_123() { text=$(copy_text); [[ "$text" == *$'Zeile 123\n'* && "$text" != *"Zeile 460"* ]]; }
wait_for 20 shows_123 || fail "the search did not bring line 123 into view: '$(copy_text)'"
xdotool key Escape

step "a drag over line 123 copies it"
# The found line stands in the middle of the view's 25 lines: line 13.
row=$(copy_text | grep -nx "Zeile 123" | head -1 | cut -d: -f1)
[ -n "$row" ] || fail "no line 123 in the view"
eval "$(xdotool getwindowgeometry --shell "$window")"
viewX=$((X + 16))
viewY=$((Y + HEIGHT - 16 - 800))
y=$((viewY + (row - 1) * 32 + 16))
xdotool mousemove --sync $((viewX + 2)) "$y" mousedown 1 mousemove --sync $((viewX + 9 * 16 - 2)) "$y" mouseup 1
primary_is() { [ "$(xclip -o -selection primary 2> /dev/null)" = "$1" ]; }
wait_for 20 primary_is "Zeile 123" || fail "primary selection: '$(xclip -o -selection primary 2> /dev/null)'"
copied_is() { [ "$(copy_text)" = "$1" ]; }
wait_for 20 copied_is "Zeile 123" || fail "Ctrl+Shift+C copied '$(copy_text)'"

step "a typed key returns to the screen and goes to the line"
before=$(far_lines)
press "$window" x
back_at_screen() { text=$(copy_text); [[ "$text" == *"Zeile 500"* ]]; }
wait_for 20 back_at_screen || fail "the view did not return to the screen"
sent_x() { [[ "$(far_read_since "$before")" == *78* ]]; }
wait_for 20 sent_x || fail "the key did not reach the far end"
echo "PASS"
