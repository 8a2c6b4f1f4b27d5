#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the README's screenshots from the real program on a virtual X display:
# the banner, the preferences and connection windows with the demo port open,
# an emulation test screen of the demo machine, its colours and its drawing
# in the graphics window, the ANSI/VT100 test screen with its colours, and
# the line monitor of the connection window in hex, and the plotter with a
# board's readings.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=$(mkdir -p "${2:-$here/docs}" && cd "${2:-$here/docs}" && pwd)
app=$build/zelterminal
resources=$build/resources
ptyfar=$build/tools/ptyfar
[ -x "$app" ] || { echo "no program at $app: build it first (cmake --build build)"; exit 1; }
# German pictures, as the README describes the German program, whatever the locale.
export ZELTERMINAL_LANG=${ZELTERMINAL_LANG:-de}
source "$here/tests/desktop/gui/e2e_lib.sh"

# Starts the program with the arguments and waits for window 0.
start() { start_app "$@"; }
stop() {
    kill "$app_pid" 2> /dev/null || true
    wait "$app_pid" 2> /dev/null || true
}

# Waits until window 0's text (copied with Ctrl+Shift+C) contains the text.
waitForText() {
    xdotool windowfocus --sync "$window"
    copied_contains 20 "$1" > /dev/null || fail "text '$1' not shown"
}

# Window 0's picture as the program draws it.
grabTerminal() {
    grab_picture "$out/$1"
    echo "wrote $out/$1"
}

# A top-level window by its title, as the screen shows it (optionally resized
# to "WIDTH HEIGHT" first).
grabWindow() {
    find_window 10 "$1" || fail "window '$1' not found"
    # Without a window manager a window may sit partly off the screen.
    xdotool windowmove --sync "$found_window" 40 40 || true
    [ -z "${3:-}" ] || xdotool windowsize --sync "$found_window" $3 || true
    sleep 0.5  # the window repaints at its new size
    eval "$(xdotool getwindowgeometry --shell "$found_window")"
    echo "window '$1': ${WIDTH}x${HEIGHT}"
    import -window "$found_window" "$out/$2"
    echo "wrote $out/$2"
}

# Keys as a keyboard gives them (XTEST) to the focused window: a window
# that took the focus since (the preferences) gets none of them.
typeLine() {
    xdotool windowfocus --sync "$window"
    xdotool type --delay 30 "$1"
    xdotool key Return
}

# 1. The banner of a fresh start.
start
waitForText "Serielles Terminal"
grabTerminal banner.png
stop

# 2. The demo machine in the native emulation: the preferences with the demo
# port open, its colours and its drawing.
start --demo
waitForText "Befehl>"
# Where the screen has no room beside the terminal window the preferences
# wait for the menu ("Fenster → Einstellungen zeigen", Ctrl+Shift+I).
press "$window" ctrl+shift+i
grabWindow '^Einstellungen$' preferences.png '660 540'
typeLine "farben"
waitForText "15 Wei"
grabTerminal demo-farben.png
typeLine "grafik"
# The graphics window comes to the front once the drawing starts.
sleep 2
grabWindow '^ZelTerminal Grafikfenster' demo-grafik.png
# The connection window (Ctrl+Shift+M) with "Demo" chosen in the port list.
press "$window" ctrl+shift+m
grabWindow '^ZelTerminal – Verbindung$' connection.png
stop

# 3. A test screen of another emulation: the demo sends what DEC VT52 understands.
start --demo -t vt52
waitForText "Befehl>"
typeLine "test vt52"
waitForText "Ende des Testbilds."
grabTerminal demo-test-vt52.png
stop

# 4. Today's terminal: the ANSI/VT100 test screen with its colours and line
# drawing, then the bytes of that screen in the line monitor as a hex dump.
start --demo -t ansi
waitForText "Befehl>"
typeLine "test ansi"
waitForText "Ende des Testbilds."
grabTerminal demo-test-ansi.png
press "$window" ctrl+shift+m
find_window 10 '^ZelTerminal – Verbindung$' || fail "the connection window did not open"
# The focus starts on the port list; past its two buttons lies the monitor's
# mode (Text, Hex, Beides): one down is "Hex".
press "$found_window" Tab Tab Tab Down
grabWindow '^ZelTerminal – Verbindung$' monitor-hex.png
stop

# 5. The plotter: a far end on a pseudo-terminal sends a board's readings,
# three labelled values a line, ten lines a second for six seconds.
start_far
start --port "$far_dev"
press "$window" ctrl+shift+p
find_window 20 '^Plotter$' || fail "no plotter window"
for i in $(seq 0 59); do
    far "text $(awk -v i="$i" 'BEGIN { printf "temp:%.2f,feuchte:%.1f,licht:%.0f\\r\\n", 21 + 2 * sin(i / 6), 45 + 10 * cos(i / 9), 60 + 25 * sin(i / 3.5) }')"
    sleep 0.1
done
grabWindow '^Plotter$' plotter.png '900 520'
stop
