#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Selecting with the mouse and a busy port, end to end on a virtual display:
# a drag and a double click in window 0 select exactly the text under them
# (primary selection and Ctrl+Shift+C), drawn inverted on the screen while
# the window's own picture stays as it was; a port that another program
# holds is named in the connection window and on the desktop.
# Usage: e2e_select_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
command -v flock > /dev/null || { echo "missing flock"; exit 77; }
source "$(dirname "$0")/e2e_lib.sh"

step() { echo "--- $*"; }
start_notification_server
start_far
start_app --port "$far_dev" --emulation zelterminal

step "two lines from the far end"
far 'text \r\nErste Zeile hier\r\nZweite Zeile dort\r\n'
copied_contains 30 "Zweite Zeile dort" || fail "received text not shown"
# Their line on the screen: the copy keeps every line above the last text.
first=$(copy_text | grep -n "^Erste Zeile hier$" | head -1 | cut -d: -f1)
[ -n "$first" ] || fail "no line 'Erste Zeile hier' in '$(copy_text)'"

# Cells are 16 x 32 at zoom 1; the view sits 16 points from the left and the
# bottom of the window's content.
eval "$(xdotool getwindowgeometry --shell "$window")"
[ "$WIDTH" = 1312 ] || fail "window 0 is $WIDTH wide, not at zoom 1"
viewX=$((X + 16))
viewY=$((Y + HEIGHT - 16 - 800))
cellX() { echo $((viewX + ($1 - 1) * 16)); }  # left edge of column $1
lineY() { echo $((viewY + ($1 - 1) * 32 + 16)); }  # middle of line $1
drag() {  # drag X1 Y1 X2 Y2
    xdotool mousemove --sync "$1" "$2" mousedown 1 mousemove --sync "$3" "$4" mouseup 1
}
primary_is() { [ "$(xclip -o -selection primary 2> /dev/null)" = "$1" ]; }
copied_is() { [ "$(copy_text)" = "$1" ]; }

step "a drag over cells selects exactly them"
# "Zeile" is columns 7 to 11: from just right of the left edge of 7 to just
# left of the right edge of 11.
y=$(lineY "$first")
drag $(($(cellX 7) + 2)) "$y" $(($(cellX 12) - 2)) "$y"
wait_for 20 primary_is "Zeile" || fail "primary selection: '$(xclip -o -selection primary 2> /dev/null)'"
wait_for 20 copied_is "Zeile" || fail "Ctrl+Shift+C copied '$(copy_text)'"

step "the selection is inverted on the screen, not in the window's picture"
xdotool key --window "$window" ctrl+shift+b
has_png() { xclip -o -selection clipboard -t TARGETS 2> /dev/null | grep -q image/png; }
wait_for 20 has_png || fail "no picture on the clipboard"
xclip -o -selection clipboard -t image/png > "$work/picture.png"
cells="80x32+$((6 * 16))+$(((first - 1) * 32))"
convert "$work/picture.png" -crop "$cells" +repage -negate "$work/expected.png"
shown_inverted() {
    import -window root -crop "80x32+$(cellX 7)+$((viewY + (first - 1) * 32))" +repage "$work/shown.png"
    [ "$(compare -metric AE "$work/expected.png" "$work/shown.png" null: 2>&1 || true)" = "0" ]
}
wait_for 20 shown_inverted || fail "the selected cells are not shown inverted over the picture"
convert "$work/picture.png" -crop "$cells" -format '%k' info: > "$work/colours"
[ "$(cat "$work/colours")" -gt 1 ] || fail "no glyphs under the selection"

step "a drag into the next line selects both lines whole"
drag "$(cellX 10)" "$y" "$(cellX 3)" "$(lineY $((first + 1)))"
wait_for 20 primary_is $'Erste Zeile hier\nZweite Zeile dort' ||
    fail "primary selection: '$(xclip -o -selection primary 2> /dev/null)'"

step "a double click selects a word"
xdotool mousemove --sync $(($(cellX 15) + 4)) "$(lineY $((first + 1)))" click --repeat 2 --delay 80 1
wait_for 20 primary_is "dort" || fail "primary selection: '$(xclip -o -selection primary 2> /dev/null)'"
wait_for 20 copied_is "dort" || fail "Ctrl+Shift+C copied '$(copy_text)'"

step "a port held by another program: the connection window and the desktop name it"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
# One process that holds the device open and locked: a subshell locks its
# descriptor and becomes the sleep.
(
    exec 9<> "$far_dev"
    flock -x 9
    exec sleep 600
) > /dev/null 2>&1 &
holder=$!
pids+=($holder)
held() { ! flock -n "$far_dev" true; }
wait_for 20 held || fail "the test could not hold $far_dev"
start_app --port "$far_dev" --emulation zelterminal
# ptyfar keeps the device open as well, and is named too.
told="$far_dev ist belegt: geöffnet von .*sleep (PID $holder)"
status_tells() { grep -q "^status $told" "$work/state"; }
wait_for 20 status_tells || fail "status line: $(grep '^status' "$work/state" || true)"
wait_for 20 grep -q "^Verbindung fehlgeschlagen|$told" "$work/notes" ||
    fail "notifications: $(cat "$work/notes" 2> /dev/null)"
echo "PASS"
