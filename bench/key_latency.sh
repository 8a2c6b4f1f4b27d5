#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key-to-line latency: from a key press on the terminal's window to the byte
# at the far end of the line, in milliseconds (median, 95th percentile and
# maximum), idle and while the far end floods the terminal with 64 MiB, for
# ZelTerminal and, in the same run, `xterm -e picocom` and `urxvt -e picocom`
# (installed for the measurement only: apt-get install xterm rxvt-unicode picocom).
# The presses come from one xdotool that stays connected and reads its
# commands from a pipe, so that no figure includes starting a process.
# Usage: bash bench/key_latency.sh [BUILD_DIR]
#        (KEY_RUNS to change 50 idle keys, KEY_FLOOD_KEYS 30 keys in floods,
#        FLOOD_KEY_MIB 64)
set -euo pipefail
e2e_tools="xterm urxvt picocom"
source "$(dirname "$0")/xvfb_setup.sh" "$@"
runs=${KEY_RUNS:-50}
flood_keys=${KEY_FLOOD_KEYS:-30}
flood_mib=${FLOOD_KEY_MIB:-64}

python3 - "$work/flood" "$((flood_mib * 1024 * 1024))" << 'PY'
import sys
path, total = sys.argv[1], int(sys.argv[2])
line = b"0123456789" * 7 + b"abcdefgh\r\n"
with open(path, "wb") as f:
    f.write(line * (total // len(line)))
PY

start_far
mkfifo "$work/keys.fifo"
xdotool - < "$work/keys.fifo" > "$work/xdotool.out" 2>&1 &
pids+=($!)
exec 4> "$work/keys.fifo"
echo "getmouselocation" >&4
wait_for 10 grep -q "x:" "$work/xdotool.out" || fail "xdotool did not start"

# Every byte "a" (61) the far end read since line $1 of far.out, one read
# time (µs) per byte.
arrivals_since() {
    tail -n "+$(($1 + 1))" "$work/far.out" | awk '$1 == "read" {
        for (i = 1; i <= length($4); i += 2) if (substr($4, i, 2) == "61") print $2 }'
}
# press: one key "a", its time (µs) appended to $work/presses.
press_key() {
    now_us >> "$work/presses"
    echo "key a" >&4
}
# figures FILE: median, 95th percentile and maximum of the values in FILE.
figures() {
    sort -n "$1" | awk '{ v[NR] = $1 } END {
        p = int(NR * 0.95 + 0.999); if (p < 1) p = 1
        printf "median %.2f, p95 %.2f, max %.2f (%d keys)", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[p], v[NR], NR }'
}
# latencies MARK: press-to-arrival of the presses since MARK, in ms, into $work/latencies.
latencies() {
    arrivals_since "$1" > "$work/arrivals"
    paste "$work/presses" "$work/arrivals" | awk 'NF == 2 { printf "%.3f\n", ($2 - $1) / 1000 }' > "$work/latencies"
}
all_arrived() { [ "$(arrivals_since "$1" | wc -l)" -ge "$(wc -l < "$work/presses")" ]; }

# measure NAME: the figures for the terminal whose window is $target.
measure() {
    local name=$1 mark i
    xdotool windowfocus --sync "$target"
    # Ready once a key comes through (picocom opens the line after the window).
    mark=$(far_lines)
    : > "$work/presses"
    for ((i = 0; i < 100; i++)); do
        press_key
        wait_for 1 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^read '" && break
    done
    wait_for 5 all_arrived "$mark" || true

    mark=$(far_lines)
    : > "$work/presses"
    for ((i = 0; i < runs; i++)); do
        press_key
        sleep 0.03
    done
    wait_for 10 all_arrived "$mark" || fail "$name: idle keys did not all arrive"
    latencies "$mark"
    echo "$name, idle: $(figures "$work/latencies")"

    : > "$work/flood.latencies"
    while [ "$(wc -l < "$work/flood.latencies")" -lt "$flood_keys" ]; do
        mark=$(far_lines)
        : > "$work/presses"
        far "file $work/flood"
        wait_for 60 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^started '" || fail "$name: no flood"
        # Keys only while the flood is still being written.
        while ! tail -n "+$((mark + 1))" "$work/far.out" | grep -q '^wrote '; do
            press_key
            sleep 0.02
        done
        wait_for 60 all_arrived "$mark" || fail "$name: keys during the flood did not all arrive"
        latencies "$mark"
        # The last press may have come after the flood ended.
        head -n -1 "$work/latencies" >> "$work/flood.latencies"
    done
    echo "$name, during a $flood_mib MiB flood: $(figures "$work/flood.latencies")"
}

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
start_app --port "$far_dev"
target=$window
measure zelterminal
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true

for peer in xterm urxvt; do
    "$peer" -e picocom -q "$far_dev" > /dev/null 2>&1 &
    peer_pid=$!
    pids+=($peer_pid)
    target=$(timeout 20 xdotool search --sync --onlyvisible --class "$peer" 2> /dev/null | head -1) || true
    [ -n "$target" ] || fail "no $peer window"
    measure "$peer -e picocom"
    kill "$peer_pid"
    wait "$peer_pid" 2> /dev/null || true
    # picocom outlives its terminal for a moment and holds the line's lock.
    pkill -f "^picocom -q $far_dev" 2> /dev/null || true
    wait_for 10 bash -c "! pgrep -f '^picocom -q $far_dev' > /dev/null" || fail "picocom did not end"
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
