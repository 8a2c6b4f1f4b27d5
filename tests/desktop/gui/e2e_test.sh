#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real terminal end to end on a virtual display, with a pseudo-terminal
# standing in for the device, driven as a user would.
# Usage: e2e_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
source "$(dirname "$0")/e2e_lib.sh"

start_notification_server

start_far
# A device plugged in once the terminal runs, for the announcement.
export ZEL_TEST_PLUG_DEVICES=/dev/ttyZELTEST0
start_app --port "$far_dev" --echo --emulation zelterminal
echo "window 0: $window, device $far_dev"

step() { echo "--- $*"; }

step "the banner is in the copied text"
copied_contains 20 "Serielles Terminal" || fail "no banner"

step "the port is open"
button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
wait_for 20 button_is "Trennen" || fail "button: $(tail -1 "$work/state" 2> /dev/null)"

step "bytes from the far end appear on the screen"
far 'text \r\nHallo vom Gegenende\r\n'
copied_contains 20 "Hallo vom Gegenende" || fail "received text not shown"

step "a typed key reaches the far end, echoed in orange"
orange_pixels() {
    import -window root "$work/shot.png"
    convert "$work/shot.png" -fill black +opaque '#FF8000' -fill white -opaque '#FF8000' \
        -format '%[fx:round(mean*w*h)]' info:
}
[ "$(orange_pixels)" = "0" ] || fail "orange before any key"
mark=$(far_lines)
xdotool key --window "$window" x
wait_for 15 bash -c "[[ \"\$(tail -n +$((mark + 1)) '$work/far.out' | awk '\$1 == \"read\" {printf \"%s\", \$4}')\" == *78* ]]" ||
    fail "the key did not reach the far end"
has_orange() { [ "$(orange_pixels)" -gt 0 ]; }
wait_for 15 has_orange || fail "no orange echo on the screen"

step "ESC Ctrl-G opens the graphics window"
# Its size follows in two 12-bit numbers: 1344 x 1808.
far hex 1b 07 30 3c 20 35
timeout 10 xdotool search --sync --onlyvisible --name '^ZelTerminal Grafikfenster$' > /dev/null ||
    fail "no graphics window"

step "ZelTerminal-Fenster löschen clears window 0"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+shift+k
cleared() { local t; t=$(copy_text); [[ "$t" != *"Hallo vom Gegenende"* && "$t" != *"Serielles Terminal"* ]]; }
wait_for 20 cleared || fail "window 0 not cleared: '$(copy_text)'"

step "Reset seriellen Anschluß sends ten bytes 31 and opens the port again"
mark=$(far_lines)
: > "$work/state"
xdotool key --window "$window" ctrl+shift+r
ten_31() { [[ "$(far_read_since "$mark")" == *1f1f1f1f1f1f1f1f1f1f* ]]; }
wait_for 20 ten_31 || fail "no ten bytes 31: '$(far_read_since "$mark")'"
wait_for 20 button_is "Trennen" || fail "not open again after the reset: $(cat "$work/state")"
far 'text Nach dem Reset\r\n'
copied_contains 20 "Nach dem Reset" || fail "nothing received after the reset"

step "a device announcement reaches the notification server"
wait_for 20 grep -q "Serielles Gerät angeschlossen|Serielles Gerät ttyZELTEST0 wurde" "$work/notes" ||
    fail "no announcement: $(cat "$work/notes" 2> /dev/null)"

step "a second start hands its files over and ends"
touch "$work/a.zev" "$work/b.zev"
ZELTERMINAL_RESOURCES=$resources timeout 10 "$app" "$work/a.zev" "$work/b.zev" > "$work/second.log" 2>&1 ||
    fail "second start: status $?, $(cat "$work/second.log")"
kill -0 "$app_pid" || fail "the first terminal ended"
wait_for 15 grep -q "InstanceServer: 2 paths handed over." "$work/log" || fail "the first terminal got no paths"

step "unplugging the device leaves the program running, the button asks for a port"
far close
wait_for 20 button_is "Anschluss wählen" || fail "button: $(tail -1 "$work/state")"
sleep 0.3
kill -0 "$app_pid" || fail "the program ended on the unplug"
xdotool getwindowname "$window" > /dev/null || fail "window 0 is gone"
echo "PASS"
