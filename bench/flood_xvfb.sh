#!/usr/bin/env bash
# A flood from the far end: 4 MiB of 80-column lines and then 4 MiB of
# 8-column lines, written as fast as the terminal takes them. For each: the
# time from the first byte written until the last line shows in the copied
# text, and until the program is idle again (no CPU tick in 200 ms). Both
# floods run twice in one session: first with the connection window (and its
# line monitor) hidden, then shown.
# Usage: bash bench/flood_xvfb.sh [BUILD_DIR]     (FLOOD_MIB to change 4)
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"
mib=${FLOOD_MIB:-4}

# Lines of WIDTH bytes with CR LF, the last one "ENDE" and the width, padded:
# no earlier line (digits only) and no other run's last line shows it.
make_flood() {
    local width=$1 file=$2
    python3 - "$width" "$((mib * 1024 * 1024))" "$file" << 'PY'
import sys
width, total, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
body = width - 2
with open(path, "wb") as f:
    for i in range(total // width - 1):
        f.write((str(i % 10 ** body).zfill(body))[:body].encode() + b"\r\n")
    f.write(("ENDE%d" % width).ljust(body, "-").encode() + b"\r\n")
PY
}

idle_again() {
    local a b
    a=$(cpu_ticks "$app_pid")
    sleep 0.2
    b=$(cpu_ticks "$app_pid")
    [ "$a" = "$b" ]
}

connection_shown() { xdotool search --onlyvisible --name '^ZelTerminal$' > /dev/null; }

start_connected
for connection in hidden shown; do
if [ "$connection" = shown ]; then
    xdotool key --window "$window" ctrl+shift+m
    wait_for 10 connection_shown || fail "the connection window did not show"
    # The new window takes the focus when it comes; window 0 takes it back
    # (the copy goes to the focused window).
    connection_window=$(xdotool search --onlyvisible --name '^ZelTerminal$' | head -1)
    has_focus() { [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ]; }
    wait_for 5 has_focus "$connection_window" || true
    xdotool windowfocus --sync "$window"
    wait_for 10 has_focus "$window" || fail "window 0 did not take the focus back"
elif connection_shown; then
    fail "the connection window shows at start"
fi
for width in 80 8; do
    make_flood "$width" "$work/flood$width"
    marker=$(tail -c "$width" "$work/flood$width" | tr -d '\r\n')
    mark=$(far_lines)
    far "file $work/flood$width"
    wait_for 600 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^wrote '" || fail "the flood was not taken"
    first=$(tail -n "+$((mark + 1))" "$work/far.out" | awk '$1 == "wrote" { print $2; exit }')
    last_written=$(tail -n "+$((mark + 1))" "$work/far.out" | awk '$1 == "wrote" { print $3; exit }')
    copied_contains 120 "$marker" > /dev/null || fail "the last line did not show"
    shown=$(now_us)
    wait_for 120 idle_again || fail "the program did not become idle"
    idle=$(now_us)
    awk -v c="$connection" -v w="$width" -v m="$mib" -v f="$first" -v l="$last_written" -v s="$shown" -v i="$idle" 'BEGIN {
        printf "connection window %s, %d-column lines, %d MiB: all taken after %.2f s, last line shown after %.2f s, idle after %.2f s (%.2f MiB/s to shown)\n",
            c, w, m, (l - f) / 1e6, (s - f) / 1e6, (i - f) / 1e6, m / ((s - f) / 1e6) }'
done
done
