#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A flood from the far end: 4 MiB of 80-column lines and then 4 MiB of
# 8-column lines, written as fast as the terminal takes them, three runs
# each, every run once with the connection window (the line monitor) hidden
# and once with it shown. For each: how long the far end's writer took, and
# when the program was last busy before 200 ms of rest, both from the first
# byte written; then the medians, shown against hidden, the machine's
# load, the program's peak resident memory, the time a key typed during
# a longer flood takes to reach the far end, and, as the floor, the time a
# plain read() loop on the same pseudo-terminal takes for the same floods.
# Usage: bash bench/flood_xvfb.sh [BUILD_DIR]
#        (FLOOD_MIB to change 4, FLOOD_RUNS to change 3, FLOOD_KEY_MIB to change 64)
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"
mib=${FLOOD_MIB:-4}
runs=${FLOOD_RUNS:-3}

# Lines of WIDTH bytes with CR LF, the last one "ENDE", the width and the
# run, padded: no earlier line (digits only) and no other run shows it.
make_flood() {
    local width=$1 run=$2 file=$3 size=${4:-$mib}
    python3 - "$width" "$((size * 1024 * 1024))" "$run" "$file" << 'PY'
import sys
width, total, run, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3], sys.argv[4]
body = width - 2
with open(path, "wb") as f:
    for i in range(total // width - 1):
        f.write((str(i % 10 ** body).zfill(body))[:body].encode() + b"\r\n")
    f.write(("E%s%s" % (width, run)).ljust(body, "-")[:body].encode() + b"\r\n")
PY
}

# Started before a flood: creates file $2 once it watches, then prints the
# time (µs, realtime) at which process $1 was last busy, once it has been
# busy and then rested for 200 ms, and the CPU time (ms) it used meanwhile. Busy: its
# threads' CPU time (/proc/PID/task/*/schedstat) grew by more than a
# fifth of the time between two samples (5 ms apart), which a program
# sharing a loaded machine still shows. The idle program wakes now and then
# for up to 0.6 ms (its timers, the X connection), shown or hidden; a
# twentieth counted such a wake-up as flood work whenever one fell within
# 200 ms of the end, so the result followed their phase, not the flood.
last_busy() {
    python3 - "$1" "$2" << 'PY'
import glob, sys, time
pid, ready = sys.argv[1], sys.argv[2]
def cpu():
    total = 0
    for path in glob.glob("/proc/%s/task/*/schedstat" % pid):
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass
    return total
seen, at, last, started = cpu(), time.time(), None, time.time()
first = seen
open(ready, "w").close()
while last is None or time.time() - last < 0.2:
    if last is None and time.time() - started > 60:
        break
    time.sleep(0.005)
    now, now_at = cpu(), time.time()
    if now - seen > 0.2 * (now_at - at) * 1e9:
        last = now_at
    seen, at = now, now_at
print(int((last or time.time()) * 1e6), int((seen - first) / 1e6))
PY
}

wrote_since() { tail -n "+$(($1 + 1))" "$work/far.out" | awk '$1 == "wrote" { print $'"$2"'; exit }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }
peak_mb() { awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$app_pid/status"; }

# The connection window (the line monitor) hidden or shown: "Verbindung
# zeigen" (Ctrl+Shift+M) from window 0, "Vorderes Fenster ausblenden"
# (Ctrl+Shift+W) from the connection window. A menu key acts on the window
# the program holds active, which follows the X focus a moment later, so each
# key waits for it; window 0 is active again at the end (the copied text is
# the active window's). The keys go to the focus as typed ones: a key sent
# to a window that it hides leaves its release to the next window activated.
connection_window() { xdotool search --onlyvisible --name '^ZelTerminal – Verbindung$' 2> /dev/null | head -1; }
connection_shown() { [ -n "$(connection_window)" ]; }
connection_hidden() { ! connection_shown; }
state_lines() { wc -l < "$work/state"; }
# active_since LINES WINDOW: the program made WINDOW active after that line
# of its state, and nothing since.
active_since() {
    local active
    active=$(tail -n "+$(($1 + 1))" "$work/state" | sed -n 's/^active //p')
    [ -n "$active" ] && [ "$(tail -1 <<< "$active")" = "$2" ]
}
activate() {
    local lines=0
    # Already focused, no new activation comes: the last one must be it.
    [ "$(xdotool getwindowfocus 2> /dev/null)" = "$1" ] || lines=$(state_lines)
    xdotool windowfocus --sync "$1"
    wait_for 10 active_since "$lines" "$1" || fail "window $1 did not become active"
}
set_connection() {
    if [ "$1" = shown ] && connection_hidden; then
        activate "$window"
        local lines
        lines=$(state_lines)
        xdotool key ctrl+shift+m
        wait_for 10 connection_shown || fail "the connection window did not show"
        # It takes the focus when it comes.
        wait_for 10 active_since "$lines" "$(connection_window)" || fail "the connection window did not become active"
    elif [ "$1" = hidden ] && connection_shown; then
        local shown
        shown=$(connection_window)
        activate "$shown"
        xdotool key ctrl+shift+w
        wait_for 10 connection_hidden || fail "the connection window did not hide"
    fi
    activate "$window"
}

echo "load before: $(load)"
start_connected
echo "peak resident memory at the start: $(peak_mb)"
for width in 80 8; do
    for connection in hidden shown; do
        : > "$work/idle$width$connection"
        : > "$work/writer$width$connection"
        : > "$work/cpu$width$connection"
    done
    for ((run = 1; run <= runs; run++)); do
        # Both ways in every run, in turn first, so that a change of the
        # machine's load falls on both alike.
        order="hidden shown"
        ((run % 2)) || order="shown hidden"
        for connection in $order; do
            set_connection "$connection"
            make_flood "$width" "$run$connection" "$work/flood"
            marker=$(tail -c "$width" "$work/flood" | tr -d '\r\n')
            mark=$(far_lines)
            rm -f "$work/ready"
            last_busy "$app_pid" "$work/ready" > "$work/busy" &
            sampler=$!
            # A sampler that starts late (Python on a loaded machine) would
            # miss the flood and wait for some later tick.
            wait_for 30 test -e "$work/ready" || fail "the sampler did not start"
            far "file $work/flood"
            wait_for 600 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^wrote '" || fail "the flood was not taken"
            wait "$sampler"
            read -r busy cpu_ms < "$work/busy"
            first=$(wrote_since "$mark" 2)
            written=$(wrote_since "$mark" 3)
            copied_contains 120 "$marker" > /dev/null || fail "the last line did not show (connection window $connection)"
            awk -v f="$first" -v w="$written" -v b="$busy" -v width="$width" -v run="$run" -v m="$mib" -v c="$connection" -v cpu="$cpu_ms" 'BEGIN {
                printf "%d-column lines, %d MiB, run %d, connection window %s: writer done after %.3f s, idle after %.3f s, %d ms of CPU\n",
                    width, m, run, c, (w - f) / 1e6, (b - f) / 1e6, cpu }'
            awk -v f="$first" -v w="$written" 'BEGIN { printf "%.3f\n", (w - f) / 1e6 }' >> "$work/writer$width$connection"
            awk -v f="$first" -v b="$busy" 'BEGIN { printf "%.3f\n", (b - f) / 1e6 }' >> "$work/idle$width$connection"
            echo "$cpu_ms" >> "$work/cpu$width$connection"
        done
    done
    for connection in hidden shown; do
        echo "$width-column lines, connection window $connection: median writer done after $(median < "$work/writer$width$connection") s, idle after $(median < "$work/idle$width$connection") s, $(median < "$work/cpu$width$connection") ms of CPU"
    done
    awk -v h="$(median < "$work/idle${width}hidden")" -v s="$(median < "$work/idle${width}shown")" \
        -v ch="$(median < "$work/cpu${width}hidden")" -v cs="$(median < "$work/cpu${width}shown")" -v width="$width" 'BEGIN {
        printf "%d-column lines, connection window shown against hidden: idle at %.0f %%, CPU at %.0f %%\n",
            width, (h > 0 ? 100 * s / h : 0), (ch > 0 ? 100 * cs / ch : 0) }'
done
set_connection hidden

echo "peak resident memory after the floods: $(peak_mb)"

# A key typed while a longer flood runs: from the press to the far end. One
# xdotool reads its commands from a pipe and stays connected, so that a
# press is not its start (exec, X connection: 10-15 ms idle, several times
# that on a busy machine); its answer to a first question says it is up.
key_mib=${FLOOD_KEY_MIB:-64}
make_flood 80 key "$work/long" "$key_mib"
activate "$window"
mkfifo "$work/keys.fifo"
xdotool - < "$work/keys.fifo" > "$work/xdotool.out" 2>&1 &
pids+=($!)
exec 4> "$work/keys.fifo"
echo "getmouselocation" >&4
wait_for 10 grep -q "x:" "$work/xdotool.out" || fail "xdotool did not start"
mark=$(far_lines)
far "file $work/long"
wait_for 30 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^started '" || fail "the long flood did not start"
: > "$work/keys"
for ((i = 0; i < 5; i++)); do
    key_mark=$(far_lines)
    pressed=$(now_us)
    echo "key a" >&4
    wait_for 10 bash -c "tail -n +$((key_mark + 1)) '$work/far.out' | grep -q '^read '" || fail "key $i did not arrive"
    arrived=$(tail -n "+$((key_mark + 1))" "$work/far.out" | awk '$1 == "read" { print $2; exit }')
    still=$(tail -n "+$((mark + 1))" "$work/far.out" | grep -c '^wrote ' || true)
    awk -v a="$arrived" -v p="$pressed" -v s="$still" 'BEGIN { printf "%.1f%s\n", (a - p) / 1000, s == 0 ? "" : " (flood over)" }' >> "$work/keys"
done
echo "key during a $key_mib MiB flood, press to far end (ms): $(tr '\n' ' ' < "$work/keys")"
echo "peak resident memory after the key flood: $(peak_mb)"

# The floor: the same floods taken by a plain read() loop on the same
# pseudo-terminal, with the terminal gone (it holds the line exclusively).
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
python3 - "$far_dev" << 'PY' &
import os, sys, termios, tty
fd = os.open(sys.argv[1], os.O_RDONLY | os.O_NOCTTY)
tty.setraw(fd)
while os.read(fd, 65536):
    pass
PY
pids+=($!)
sleep 0.5
for width in 80 8; do
    : > "$work/floor$width"
    for ((run = 1; run <= runs; run++)); do
        make_flood "$width" "floor$run" "$work/flood"
        mark=$(far_lines)
        far "file $work/flood"
        wait_for 120 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^wrote '" || fail "the floor's flood was not taken"
        first=$(wrote_since "$mark" 2)
        written=$(wrote_since "$mark" 3)
        awk -v f="$first" -v w="$written" 'BEGIN { printf "%.3f\n", (w - f) / 1e6 }' >> "$work/floor$width"
    done
    awk -v floor="$(median < "$work/floor$width")" -v idle="$(median < "$work/idle${width}hidden")" -v width="$width" 'BEGIN {
        printf "%d-column lines: a plain read() loop takes them in %.3f s; the terminal is idle again after %.3f s, %.1f times that\n",
            width, floor, idle, (floor > 0 ? idle / floor : 0) }'
done
echo "load after: $(load)"
