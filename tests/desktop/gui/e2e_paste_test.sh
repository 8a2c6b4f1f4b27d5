#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Paste end to end on a virtual display: the clipboard set with xclip goes to
# a pseudo-terminal's far end with Ctrl+Shift+V, the primary selection with
# the middle button, and more than five lines ask first.
# Usage: e2e_paste_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
source "$(dirname "$0")/e2e_lib.sh"
# Remembered settings of earlier runs must not change the line ends.
export XDG_CONFIG_HOME=$work/config

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
# selection_is NAME TEXT (trailing line ends included).
selection_is() { [ "$(xclip -o -selection "$1" 2> /dev/null; echo .)" = "$2." ]; }
# set_selection NAME TEXT: owns the X selection until the display ends.
set_selection() {
    printf '%s' "$2" | xclip -selection "$1"
    wait_for 10 selection_is "$1" "$2" || fail "xclip did not take the $1"
}
sent_since() { [[ "$(far_read_since "$1")" == *"$2"* ]]; }

start_far
start_app --port "$far_dev"
button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
wait_for 20 button_is "Trennen" || fail "the port did not open"

echo "--- Ctrl+Shift+V: three lines arrive with CR line ends"
set_selection clipboard $'eins\nzwei\ndrei\n'
mark=$(far_lines)
press "$window" ctrl+shift+v
wait_for 20 sent_since "$mark" "$(hex $'eins\rzwei\rdrei\r')" || fail "pasted lines did not arrive: $(far_read_since "$mark")"

echo "--- the middle button pastes the primary selection"
set_selection primary 'mitte'
mark=$(far_lines)
# Above the other windows, so that the click lands in window 0's middle.
xdotool windowraise "$window"
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" $((WIDTH / 2)) $((HEIGHT / 2)) click 2
wait_for 20 sent_since "$mark" "$(hex mitte)" || fail "the primary selection did not arrive: $(far_read_since "$mark")"

echo "--- six lines ask first; declined, nothing is sent"
set_selection clipboard $'1\n2\n3\n4\n5\n6\n'
mark=$(far_lines)
press "$window" ctrl+shift+v
find_window 20 '^Einf.*gen$' || fail "no question before six lines"
question=$found_window
# The question takes the keyboard itself, as the user sees it; Escape then
# goes to whatever has the focus, as a keyboard's would.
has_focus() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
wait_for 20 has_focus "$question" || fail "the question did not take the keyboard"
xdotool key Escape
gone() { ! xdotool search --onlyvisible --name '^Einf.*gen$' > /dev/null 2>&1; }
wait_for 20 gone || fail "the question stayed"
# Something typed after it shows that the declined paste never went out.
press "$window" q
wait_for 20 sent_since "$mark" "$(hex q)" || fail "the key after the question did not arrive"
[ "$(far_read_since "$mark")" = "$(hex q)" ] || fail "a declined paste was sent: $(far_read_since "$mark")"
echo "PASS"
