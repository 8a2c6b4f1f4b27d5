#!/usr/bin/env bash
# Makes the README's screenshots from the real program on a virtual X display:
# the banner, the preferences and connection windows with the demo port open,
# an emulation test screen of the demo machine, its colours and its drawing
# in the graphics window.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (defaults: build, docs)
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$here/build}" && pwd)
out=$(mkdir -p "${2:-$here/docs}" && cd "${2:-$here/docs}" && pwd)
app=$build/app/zelterminal
for tool in xvfb-run xdotool xclip import convert; do
    command -v "$tool" > /dev/null || { echo "missing $tool (bash tools/install-deps.sh)"; exit 1; }
done
[ -x "$app" ] || { echo "no program at $app: build it first (cmake --build build)"; exit 1; }
if [ -z "${ZEL_SHOTS_INNER:-}" ]; then
    export ZEL_SHOTS_INNER=1
    exec xvfb-run -a -s '-screen 0 1920x1200x24' bash "$0" "$build" "$out"
fi

work=$(mktemp -d)
pid=
stop() { [ -z "$pid" ] || { kill "$pid" 2> /dev/null || true; wait "$pid" 2> /dev/null || true; }; pid=; }
trap 'stop; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; echo "--- program log"; cat "$work/log"; exit 1; }

# Starts the program with the arguments and waits for window 0.
start() {
    ZELTERMINAL_RESOURCES=$build/resources "$app" "$@" > "$work/log" 2>&1 &
    pid=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^ZelTerminal ' | head -1) || fail "window 0 not found"
    xdotool windowfocus --sync "$window"
}

# Waits until window 0's text (copied with Ctrl+Shift+C) contains the pattern.
waitForText() {
    local text=""
    for _ in $(seq 100); do
        xdotool windowfocus --sync "$window"
        xdotool key --window "$window" ctrl+shift+c
        sleep 0.2
        text=$(xclip -o -selection clipboard 2> /dev/null || true)
        [[ "$text" == *$1* ]] && return 0
    done
    fail "text '$1' not shown: '$text'"
}

# Window 0's picture as the program draws it (Ctrl+Shift+B puts it on the clipboard).
grabTerminal() {
    xclip -selection clipboard -i /dev/null
    xdotool key --window "$window" ctrl+shift+b
    for _ in $(seq 50); do
        sleep 0.2
        xclip -o -selection clipboard -t TARGETS 2> /dev/null | grep -q image/png && break
    done
    xclip -o -selection clipboard -t image/png > "$out/$1" || fail "no picture for $1"
    echo "wrote $out/$1"
}

# A top-level window by its title, as the screen shows it (optionally resized
# to "WIDTH HEIGHT" first).
grabWindow() {
    local id
    id=$(timeout 10 xdotool search --sync --onlyvisible --name "$1" | head -1) || fail "window '$1' not found"
    # Without a window manager a window may sit partly off the screen.
    xdotool windowmove --sync "$id" 40 40 || true
    [ -z "${3:-}" ] || xdotool windowsize --sync "$id" $3 || true
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$id")"
    echo "window '$1': ${WIDTH}x${HEIGHT}"
    import -window "$id" "$out/$2"
    echo "wrote $out/$2"
}

typeLine() {
    xdotool windowfocus --sync "$window"
    xdotool type --window "$window" --delay 30 "$1"
    xdotool key --window "$window" Return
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
grabWindow '^Einstellungen$' preferences.png '660 540'
typeLine "farben"
waitForText "15 Wei"
grabTerminal demo-farben.png
typeLine "grafik"
# The graphics window comes to the front once the drawing starts.
sleep 2
grabWindow '^ZelTerminal Grafikfenster' demo-grafik.png
# The connection window (Ctrl+Shift+M) with "Demo" chosen in the port list.
xdotool windowfocus --sync "$window"
xdotool key --window "$window" ctrl+shift+m
grabWindow '^ZelTerminal$' connection.png
stop

# 3. A test screen of another emulation: the demo sends what DEC VT52 understands.
start --demo -t vt52
waitForText "Befehl>"
typeLine "test vt52"
waitForText "Ende des Testbilds."
grabTerminal demo-test-vt52.png
stop
