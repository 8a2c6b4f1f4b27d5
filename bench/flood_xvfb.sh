#!/usr/bin/env bash
# A flood from the far end: 4 MiB of 80-column lines and then 4 MiB of
# 8-column lines, written as fast as the terminal takes them, three runs
# each. For each run: how long the far end's writer took, and when the
# program was last busy before 200 ms of rest, both from the first byte
# written; then the medians, the machine's
# load, the program's peak resident memory, and the time a key typed during
# a longer flood takes to reach the far end.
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

# Started before a flood: prints the time (µs, realtime) at which process $1
# was last busy, once it has been busy and then rested for 200 ms. Busy: its
# threads' CPU time (/proc/PID/task/*/schedstat) grew by more than a
# twentieth of the time between two samples (5 ms apart), which a program
# sharing a loaded machine still shows; the idle program's timers stay far
# below that (about 0.2 %).
last_busy() {
    python3 - "$1" << 'PY'
import glob, sys, time
pid = sys.argv[1]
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
while last is None or time.time() - last < 0.2:
    if last is None and time.time() - started > 60:
        break
    time.sleep(0.005)
    now, now_at = cpu(), time.time()
    if now - seen > 0.05 * (now_at - at) * 1e9:
        last = now_at
    seen, at = now, now_at
print(int((last or time.time()) * 1e6))
PY
}

wrote_since() { tail -n "+$(($1 + 1))" "$work/far.out" | awk '$1 == "wrote" { print $'"$2"'; exit }'; }
load() { cut -d' ' -f1-3 /proc/loadavg; }

echo "load before: $(load)"
start_connected
for width in 80 8; do
    : > "$work/idle$width"
    : > "$work/writer$width"
    for ((run = 1; run <= runs; run++)); do
        make_flood "$width" "$run" "$work/flood"
        marker=$(tail -c "$width" "$work/flood" | tr -d '\r\n')
        mark=$(far_lines)
        last_busy "$app_pid" > "$work/busy" &
        sampler=$!
        sleep 0.05
        far "file $work/flood"
        wait_for 600 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^wrote '" || fail "the flood was not taken"
        wait "$sampler"
        busy=$(cat "$work/busy")
        first=$(wrote_since "$mark" 2)
        written=$(wrote_since "$mark" 3)
        copied_contains 120 "$marker" > /dev/null || fail "the last line did not show"
        awk -v f="$first" -v w="$written" -v b="$busy" -v width="$width" -v run="$run" -v m="$mib" 'BEGIN {
            printf "%d-column lines, %d MiB, run %d: writer done after %.3f s, idle after %.3f s\n",
                width, m, run, (w - f) / 1e6, (b - f) / 1e6 }'
        awk -v f="$first" -v w="$written" 'BEGIN { printf "%.3f\n", (w - f) / 1e6 }' >> "$work/writer$width"
        awk -v f="$first" -v b="$busy" 'BEGIN { printf "%.3f\n", (b - f) / 1e6 }' >> "$work/idle$width"
    done
    echo "$width-column lines: median writer done after $(median < "$work/writer$width") s, idle after $(median < "$work/idle$width") s"
done

peak_mb() { awk '/VmHWM/ { printf "%.1f MB", $2 / 1024 }' "/proc/$app_pid/status"; }
echo "peak resident memory after the floods: $(peak_mb)"

# A key typed while a longer flood runs: from the press to the far end.
key_mib=${FLOOD_KEY_MIB:-64}
make_flood 80 key "$work/long" "$key_mib"
xdotool windowfocus --sync "$window"
mark=$(far_lines)
far "file $work/long"
sleep 0.2  # under way: the far end says nothing until the file is written
: > "$work/keys"
for ((i = 0; i < 5; i++)); do
    key_mark=$(far_lines)
    pressed=$(now_us)
    xdotool key a
    wait_for 10 bash -c "tail -n +$((key_mark + 1)) '$work/far.out' | grep -q '^read '" || fail "key $i did not arrive"
    arrived=$(tail -n "+$((key_mark + 1))" "$work/far.out" | awk '$1 == "read" { print $2; exit }')
    still=$(tail -n "+$((mark + 1))" "$work/far.out" | grep -c '^wrote ' || true)
    awk -v a="$arrived" -v p="$pressed" -v s="$still" 'BEGIN { printf "%.1f%s\n", (a - p) / 1000, s == 0 ? "" : " (flood over)" }' >> "$work/keys"
done
echo "key during a $key_mib MiB flood, press to far end (ms, includes starting xdotool): $(tr '\n' ' ' < "$work/keys")"
echo "peak resident memory after the key flood: $(peak_mb)"
echo "load after: $(load)"
