#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The shell around the terminal on a desktop with a window manager (openbox):
# a port given at start shows the connected title, "Beenden" (Ctrl+Q) ends
# the program in one press, closing every window ends it too, and each end
# frees the port for the next start.
# Usage: e2e_shell_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
command -v openbox > /dev/null || { echo "missing openbox"; exit 77; }
source "$(dirname "$0")/e2e_lib.sh"

openbox > "$work/openbox.log" 2>&1 &
pids+=($!)
wm_running() { xprop -root _NET_SUPPORTING_WM_CHECK 2> /dev/null | grep -q 'window id'; }
wait_for 20 wm_running || fail "openbox did not start"

step() { echo "--- $*"; }
title_of_window0() { xdotool getwindowname "$window" 2> /dev/null || true; }
connected() { [[ "$(title_of_window0)" == "ZelTerminal • Verbunden mit"* ]]; }
running() { kill -0 "$app_pid" 2> /dev/null; }
# quit_by_key: Ctrl+Q in window 0 as it is now (found again: the window
# manager may have reframed it since the start).
quit_by_key() {
    local w
    w=$(xdotool search --onlyvisible --pid "$app_pid" --name '^ZelTerminal •' 2> /dev/null | head -1) || true
    [ -n "$w" ] || fail "window 0 not found for Ctrl+Q"
    xdotool windowactivate --sync "$w" key --clearmodifiers ctrl+q
}
# await_end SECONDS: waits for the program to end; sets status to its exit
# status ("still running" after the deadline).
await_end() {
    status="still running"
    wait_for "$1" bash -c "! kill -0 $app_pid 2> /dev/null" || return 0
    status=0
    wait "$app_pid" || status=$?
}

start_far

step "a port given on the command line: window 0 shows the connected title"
start_app --port "$far_dev"
wait_for 20 connected || fail "title: '$(title_of_window0)'"
grep -q "t_WindowPos: Window does not exist." "$work/log" && fail "the port was opened before window 0"

step "Ctrl+Q ends the program in one press, with status 0"
quit_by_key
await_end 20
[ "$status" = "0" ] || fail "after one Ctrl+Q: $status"

step "a second start opens the same port"
start_app --port "$far_dev"
wait_for 20 connected || fail "port not freed by Ctrl+Q: '$(title_of_window0)'"

step "closing every window with its close box ends the program"
for ((i = 0; i < 40; i++)); do
    running || break
    w=$(xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | head -1) || true
    [ -n "$w" ] || break
    xdotool windowactivate --sync "$w" key --clearmodifiers alt+F4 2> /dev/null || true
    # The next window is looked for once this one is gone.
    wait_for 10 bash -c "! xdotool search --onlyvisible --pid $app_pid 2> /dev/null | grep -qx '$w'" || true
done
await_end 20
[ "$status" = "0" ] || fail "after closing every window: $status"

step "and frees the port: a third start opens it"
start_app --port "$far_dev"
wait_for 20 connected || fail "port not freed by closing the windows: '$(title_of_window0)'"
quit_by_key
await_end 20
[ "$status" = "0" ] || fail "Ctrl+Q after the third start: $status"

step "the demo given on the command line shows the connected title too"
start_app --demo
wait_for 20 connected || fail "demo title: '$(title_of_window0)'"
grep -q "t_WindowPos: Window does not exist." "$work/log" && fail "the demo was opened before window 0"
quit_by_key
await_end 20
[ "$status" = "0" ] || fail "Ctrl+Q after the demo: $status"

echo "PASS"
