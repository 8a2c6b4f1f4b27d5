#!/usr/bin/env bash
# The real terminal idling with a port open and nothing arriving: its CPU use
# (per cent of one core) over 30 seconds, and its resident memory.
# Usage: bash bench/idle_usage.sh [BUILD_DIR]     (IDLE_SECONDS to change 30)
set -euo pipefail
source "$(dirname "$0")/xvfb_setup.sh" "$@"
start_connected
seconds=${IDLE_SECONDS:-30}
sleep 2  # let the start-up settle
hz=$(getconf CLK_TCK)
before=$(cpu_ticks "$app_pid")
sleep "$seconds"
after=$(cpu_ticks "$app_pid")
rss=$(awk '/^VmRSS/ { print $2 }' "/proc/$app_pid/status")
awk -v t=$((after - before)) -v hz="$hz" -v s="$seconds" -v rss="$rss" 'BEGIN {
    printf "idle with a port open: CPU %.2f %% of a core over %d s (%d ticks), RSS %.1f MiB\n", 100 * t / hz / s, s, t, rss / 1024 }'
