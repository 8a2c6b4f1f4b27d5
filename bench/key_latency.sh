#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Key-to-line latency: from an xdotool key press on window 0 to the byte at
# the far end of the line, median of 50 (and the spread), in milliseconds.
# The figure includes starting the xdotool process.
# Usage: bash bench/key_latency.sh [BUILD_DIR]
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"
start_connected
xdotool windowfocus --sync "$window"
runs=${KEY_RUNS:-50}
latencies=()
for ((i = 0; i < runs; i++)); do
    mark=$(far_lines)
    start=$(now_us)
    xdotool key a
    wait_for 5 bash -c "tail -n +$((mark + 1)) '$work/far.out' | grep -q '^read '" || fail "key $i did not arrive"
    arrived=$(tail -n "+$((mark + 1))" "$work/far.out" | awk '$1 == "read" { print $2; exit }')
    latencies+=($((arrived - start)))
    sleep 0.05
done
printf '%s\n' "${latencies[@]}" | awk '{ printf "%.2f\n", $1 / 1000 }' > "$work/latencies"
echo "key latency over $runs keys (ms): median $(median < "$work/latencies")," \
    "min $(sort -n "$work/latencies" | head -1), max $(sort -n "$work/latencies" | tail -1)"
# What xdotool itself takes: a press of shift, which sends nothing, start to exit.
for ((i = 0; i < 20; i++)); do
    t0=$(now_us)
    xdotool key shift
    echo $(($(now_us) - t0))
done | awk '{ printf "%.2f\n", $1 / 1000 }' > "$work/baseline"
echo "for comparison, an xdotool run that sends nothing (shift), start to exit: median $(median < "$work/baseline") ms"
