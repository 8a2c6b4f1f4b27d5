#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A board sending 1,000 lines a second of 8 labelled values for SECONDS
# seconds (default 10), once with the plotter closed and once with it open
# on its 10 s axis: the program's CPU time in each, as a share of one core.
# Usage: bash bench/plot_xvfb.sh [BUILD_DIR]   (PLOT_SECONDS to change 10)
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"
seconds=${PLOT_SECONDS:-10}
ticks_per_second=$(getconf CLK_TCK)

# Writes the far end's commands at 1,000 lines a second, paced by the clock.
send_lines() {
    python3 - "$work/far.in" "$seconds" << 'PY'
import math, sys, time
path, seconds = sys.argv[1], float(sys.argv[2])
with open(path, "w") as far:
    start = time.monotonic()
    sent = 0
    while True:
        due = int((time.monotonic() - start) * 1000)
        if due >= seconds * 1000:
            break
        while sent < due:
            values = ",".join("s%d:%.3f" % (k, math.sin(sent / 100 + k) * (k + 1)) for k in range(8))
            far.write("text %s\\r\\n\n" % values)
            sent += 1
        far.flush()
        time.sleep(0.005)
PY
}

# The CPU share (percent of one core) the program used while the lines came.
measure() {
    local before after
    before=$(cpu_ticks "$app_pid")
    send_lines
    after=$(cpu_ticks "$app_pid")
    awk -v t=$((after - before)) -v hz="$ticks_per_second" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * t / hz / s }'
}

start_connected
closed=$(measure)
press "$window" ctrl+shift+p
find_window 20 '^Plotter$' || fail "no plotter window"
open=$(measure)
echo "1,000 lines/s of 8 values for ${seconds} s: plotter closed ${closed} % of a core, open ${open} %"
echo "(load $(cut -d' ' -f1-3 /proc/loadavg))"
