#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The session capture as a user starts it, on a desktop with a window manager
# (openbox): "Ablage → Mitschnitt starten…" from window 0's menu, a file name
# and Return, and the line typed next reaches the far end and the capture of
# the sent bytes; nothing else waits for an answer and takes it.
# Usage: e2e_capture_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
command -v openbox > /dev/null || { echo "missing openbox"; exit 77; }
e2e_tools="xwininfo"
source "$(dirname "$0")/e2e_lib.sh"

openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
wait_for 20 wm_running || fail "openbox did not start"

hex() { printf '%s' "$1" | od -An -tx1 | tr -d ' \n'; }
sent_since() { [[ "$(far_read_since "$1")" == *"$2"* ]]; }
button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
window0_active() { [ "$(sed -n 's/^active //p' "$work/state" 2> /dev/null | tail -1)" = "$window" ]; }

start_far
start_app --port "$far_dev"
wait_for 20 button_is "Trennen" || fail "the port did not open"

echo "--- Ablage → Mitschnitt starten… in window 0"
xdotool windowactivate --sync "$window"
wait_for 10 window0_active || fail "window 0 did not become active"
x=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left X: *//p')
y=$(xwininfo -id "$window" | sed -n 's/.*Absolute upper-left Y: *//p')
# "Ablage" is the second title of the menu bar at the window's top left;
# "Mitschnitt starten…" the last item but one of its menu (Up from the
# opened menu goes to the last).
shown=$(visible_windows)
xdotool mousemove $((x + 100)) $((y + 10)) click 1
menu_open() { [ "$(visible_windows)" -gt "$shown" ]; }
wait_for 10 menu_open || fail "the Ablage menu did not open"
xdotool key Up Up Return
find_window 20 '^Mitschnitt starten$' || fail "no file dialog"
dialog=$found_window
xdotool windowfocus --sync "$dialog"
xdotool key ctrl+a type "$work/sitzung.cap"
mark=$(far_lines)
xdotool key Return
# The user types once the dialog has gone and window 0 is in front again.
dialog_gone() { ! xdotool search --onlyvisible --name '^Mitschnitt starten$' > /dev/null 2>&1; }
wait_for 5 dialog_gone || true
wait_for 5 window0_active || true

echo "--- the first line typed goes to the line and into the capture"
xdotool type --delay 20 "eins"
xdotool key Return
wait_for 10 sent_since "$mark" "$(hex $'eins\r')" ||
    fail "the first line after the capture started did not reach the line: $(far_read_since "$mark")"
captured() { [ "$(cat "$work/sitzung.cap.gesendet" 2> /dev/null)" = $'eins\r' ]; }
wait_for 10 captured || fail "the capture of the sent bytes holds '$(od -c "$work/sitzung.cap.gesendet" 2>&1)'"
[ -f "$work/sitzung.cap" ] || fail "no capture of the received bytes"
echo "PASS"
