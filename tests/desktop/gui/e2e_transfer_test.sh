#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A file transfer through the real program on a virtual display: "Datei
# übertragen…" (Ctrl+Shift+T), its dialog, the progress dialog and the result
# line, with lrzsz's rz on the far end of the line. The file chooser answers
# through its test hook (ZEL_TEST_CHOSEN_FILES): keys typed into a file
# dialog on a bare X server do not reliably arrive.
# Usage: e2e_transfer_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
e2e_tools="rz sz"
source "$(dirname "$0")/e2e_lib.sh"

mkdir -p "$work/far"
head -c 300000 /dev/urandom > "$work/senden.bin"
cd "$work/far"
start_far
export ZEL_TEST_CHOSEN_FILES=$work/senden.bin
start_app --port "$far_dev"
button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
wait_for 20 button_is "Trennen" || fail "the port did not open"

echo "--- the far end waits with rz; Ctrl+Shift+T opens the dialog"
far "exec rz -b"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+shift+t
find_window 20 '^Datei .*bertragen$' || fail "no transfer dialog"
dialog=$found_window
xdotool windowfocus --sync "$dialog"
xdotool key space
chosen() { grep -q '^transfer-files 1$' "$work/state" 2> /dev/null; }
wait_for 20 chosen || fail "the file was not chosen"
xdotool windowfocus --sync "$dialog"
xdotool key Return

echo "--- the progress dialog shows, and the result line"
transfer_state() { sed -n 's/^transfer //p' "$work/state" 2> /dev/null | tail -1; }
ended() { local s; s=$(transfer_state); [ -n "$s" ] && [ "$s" != started ]; }
wait_for 60 ended || fail "no result line: $(transfer_state)"
grep -q '^transfer started' "$work/state" || fail "the progress dialog did not show"
find_window 5 '^Datei .*bertragen .ZMODEM.$' || fail "no progress dialog"
[[ "$(transfer_state)" == "Übertragung beendet: senden.bin, 300000 Bytes in "*" s" ]] ||
    fail "wrong result line: $(transfer_state)"
# The dialog's last figures are the transfer's, also when it ended before
# its first progress.
figures=$(sed -n 's/^transfer-figures //p' "$work/state" | tail -1)
[[ "$figures" == "Datei: senden.bin | Geschwindigkeit: "[0-9]*" | Zeit: "[0-9]*" s" ]] ||
    fail "wrong figures: $figures"
far_done() { grep -q '^exec 0$' "$work/far.out"; }
wait_for 30 far_done || fail "rz on the far end did not finish well"
cmp "$work/senden.bin" "$work/far/senden.bin" || fail "the far end got other bytes"

echo "--- the line is the terminal's again"
mark=$(far_lines)
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers --window "$window" q
sent_q() { [[ "$(far_read_since "$mark")" == *71* ]]; }
wait_for 20 sent_q || fail "a key after the transfer did not arrive"
echo "PASS"
