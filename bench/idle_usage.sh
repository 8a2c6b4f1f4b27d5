#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real terminal idling with a port open and nothing arriving: its CPU use
# (per cent of one core) over 30 seconds, its resident memory, the time its
# threads spent on a CPU and, per thread, how often it woke up.
# Usage: bash bench/idle_usage.sh [BUILD_DIR]     (IDLE_SECONDS to change 30)
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"

# "tid name switches runtime_ns" for every thread of process $1.
thread_stats() {
    local t name
    for t in /proc/"$1"/task/*; do
        name=$(cat "$t/comm" 2> /dev/null) || continue
        awk -v tid="${t##*/}" -v name="$name" -v run="$(cut -d' ' -f1 "$t/schedstat" 2> /dev/null || echo 0)" \
            '/^(non)?voluntary_ctxt_switches/ { n += $2 } END { print tid, name, n, run }' "$t/status" 2> /dev/null || true
    done
}

start_connected
seconds=${IDLE_SECONDS:-30}
sleep 2  # let the start-up settle
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$app_pid")
thread_stats "$app_pid" > "$work/threads.before"
sleep "$seconds"
after=$(cpu_ticks "$app_pid")
thread_stats "$app_pid" > "$work/threads.after"
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$app_pid/status")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v rss="$rss" 'BEGIN {
    printf "idle with a port open: CPU %.2f %% of a core over %d s (%d ticks), RSS %.1f MiB\n", 100 * t / hz / s, s, t, rss / 1024 }'
# Threads present at both ends: scheduler time and wake-ups (context switches).
awk -v s="$seconds" '
    NR == FNR { switches[$1] = $3; run[$1] = $4; next }
    ($1 in switches) {
        woke = ($3 - switches[$1]) / s; ran += $4 - run[$1]; total += woke
        if (woke >= 0.1) lines = lines sprintf("  thread %s %s: %.1f wake-ups/s\n", $1, $2, woke)
    }
    END { printf "scheduler time %.1f ms (%.3f %% of a core), %.1f context switches/s\n%s", ran / 1e6, 100 * ran / 1e9 / s, total, lines }
' "$work/threads.before" "$work/threads.after"
