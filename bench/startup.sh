#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up: exec to the first window and exec to the port open, median of
# STARTUP_RUNS (10) runs each, for ZelTerminal and, in the same run, for
# `xterm -e picocom` (picocom and xterm are installed for the measurement only).
# Usage: bash bench/startup.sh [BUILD_DIR]
set -euo pipefail
e2e_tools="xterm picocom"
source "$(dirname "$0")/xvfb_setup.sh" "$@"
watch=$build/tools/startwatch
[ -x "$watch" ] || fail "missing $watch"
runs=${STARTUP_RUNS:-10}
start_far

# measure NAME COMMAND...: the medians of the two figures over the runs.
measure() {
    local name=$1 i
    shift
    : > "$work/$name.window"
    : > "$work/$name.open"
    for ((i = 0; i < runs; i++)); do
        rm -rf "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"/*
        mkdir -p "$XDG_CONFIG_HOME"
        "$watch" "$far_dev" "$@" > "$work/one" 2> /dev/null
        awk '$1 == "window" { print $2 }' "$work/one" >> "$work/$name.window"
        awk '$1 == "open" { print $2 }' "$work/one" >> "$work/$name.open"
    done
    printf '%-26s exec → first window %6.1f ms   exec → port open %6.1f ms\n' "$name" \
        "$(median < "$work/$name.window")" "$(median < "$work/$name.open")"
}

export ZELTERMINAL_RESOURCES=$resources
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in 1 2; do
    measure zelterminal "$app" --port "$far_dev"
    measure "xterm -e picocom" xterm -e picocom -q "$far_dev"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"
