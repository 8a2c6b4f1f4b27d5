#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The plotter as a user opens it: the far end sends "a:1,b:2" lines, the
# Plotter window comes up with Ctrl+Shift+P from window 0, and its legend
# (as the window reports it to the test) names the two curves.
# Usage: e2e_plotter_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
source "$(dirname "$0")/e2e_lib.sh"

button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
curves_are() { [ "$(sed -n 's/^plotterCurves //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }

start_far
start_app --port "$far_dev"
wait_for 20 button_is "Trennen" || fail "the port did not open"

echo "--- Fenster → Plotter (Ctrl+Shift+P)"
press "$window" ctrl+shift+p
find_window 20 '^Plotter$' || fail "no plotter window"
plotter=$found_window

echo "--- a:1,b:2 lines from the far end"
for i in 1 2 3 4 5; do far "text a:$i,b:$((i * 2))\r\n"; done
wait_for 20 curves_are "a,b" ||
    fail "the plotter's legend is '$(sed -n 's/^plotterCurves //p' "$work/state" | tail -1)'"
import -window "$plotter" "$work/plotter.png" || fail "no picture of the plotter"
echo "PASS"
