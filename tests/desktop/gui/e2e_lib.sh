# SPDX-License-Identifier: GPL-3.0-or-later
# The one script library for the virtual display, shared by the Xvfb tests,
# the screenshots and the measurements: a virtual display with a session bus,
# private runtime and configuration folders, a pseudo-terminal far end
# (ptyfar) and the real terminal; waiting for a window, copying its text and
# grabbing its picture.
# Source it after setting: app, resources, ptyfar (only for start_far) and
# optionally e2e_tools (further tools the caller needs). It re-executes the
# caller inside dbus-run-session and xvfb-run. A missing tool ends the caller
# with 77 (a skipped test).

for tool in xvfb-run dbus-run-session xdotool xclip import convert ${e2e_tools:-}; do
    command -v "$tool" > /dev/null || { echo "missing $tool (bash tools/install-deps.sh)"; exit 77; }
done
if [ -z "${ZEL_XVFB_INNER:-}" ]; then
    export ZEL_XVFB_INNER=1
    exec dbus-run-session -- xvfb-run -a -s '-screen 0 1920x1200x24' bash "$0" "$@"
fi

work=${ZEL_KEEP:-$(mktemp -d)}
mkdir -p "$work/run"
chmod 700 "$work/run"
# The terminal's hand-off socket lives here, apart from any other terminal.
export XDG_RUNTIME_DIR=$work/run
# Remembered settings and window places: the run's own, never the user's.
export XDG_CONFIG_HOME=$work/config
mkdir -p "$XDG_CONFIG_HOME"
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2> /dev/null || true; done
    [ -n "${ZEL_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    echo "--- program log (last 40 lines)"
    tail -40 "$work/log" 2> /dev/null || true
    echo "--- far end (last 10 lines)"
    tail -10 "$work/far.out" 2> /dev/null || true
    exit 1
}

# wait_for SECONDS COMMAND...: polls every 50 ms until COMMAND succeeds.
wait_for() {
    local limit=$(($1 * 20)) i
    shift
    for ((i = 0; i < limit; i++)); do
        "$@" && return 0
        sleep 0.05
    done
    return 1
}

# Starts the far end; sets far_dev to the device path. Commands go to fd 3.
start_far() {
    mkfifo "$work/far.in"
    "$ptyfar" < "$work/far.in" > "$work/far.out" &
    pids+=($!)
    far_pid=$!
    exec 3> "$work/far.in"
    wait_for 15 grep -q '^pty ' "$work/far.out" || fail "ptyfar did not start"
    far_dev=$(sed -n 's/^pty //p' "$work/far.out" | head -1)
}
far() { echo "$*" >&3; }
# The hex of every byte the terminal sent since line $1 of far.out.
far_read_since() { tail -n "+$(($1 + 1))" "$work/far.out" | awk '$1 == "read" { printf "%s", $4 }'; }
far_lines() { wc -l < "$work/far.out"; }

# Starts the terminal with the given arguments; sets app_pid and window.
start_app() {
    ZELTERMINAL_RESOURCES=$resources ZEL_TEST_STATE_FILE=$work/state "$app" "$@" > "$work/log" 2>&1 &
    app_pid=$!
    pids+=($app_pid)
    wait_for 60 grep -q "t_InitWindow: GraphicWindow #1 End." "$work/log" || fail "the program did not start"
    window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ZelTerminal' | while read -r w; do
        name=$(xdotool getwindowname "$w")
        [[ "$name" == "ZelTerminal Serielles"* || "$name" == "ZelTerminal Serial"* || "$name" == "ZelTerminal •"* ]] && { echo "$w"; break; }
    done) || true
    [ -n "$window" ] || fail "window 0 not found"
    xdotool windowfocus --sync "$window"
}

# press WINDOW KEYS...: WINDOW gets the focus, then KEYS go as a keyboard
# gives them, presses and releases alike through XTEST. Not "key --window":
# xdotool picks XTEST or a sent event per event by the focus of that moment,
# so when a dialog opens on the press the releases go to the old window as
# sent events and the server holds Ctrl and Shift down for every later key.
press() {
    local target=$1
    shift
    xdotool windowfocus --sync "$target"
    xdotool key "$@"
}

# The text of window 0 as the user copies it (Ctrl+Shift+C). Window 0 gets
# the focus first: a window shown since (the preferences) may have taken it.
copy_text() {
    xdotool windowfocus --sync "$window" key --window "$window" ctrl+shift+c
    sleep 0.05
    xclip -o -selection clipboard 2> /dev/null || true
}
# copied_contains SECONDS TEXT: polls the copied text for TEXT.
copied_contains() {
    local limit=$(($1 * 10)) i text
    for ((i = 0; i < limit; i++)); do
        text=$(copy_text)
        [[ "$text" == *"$2"* ]] && return 0
        sleep 0.05
    done
    echo "copied text: '$text'"
    return 1
}

# grab_picture FILE: window 0's picture as the program draws it (Ctrl+Shift+B
# puts it on the clipboard), waited for with a deadline.
grab_picture() {
    xclip -selection clipboard -i /dev/null
    xdotool key --window "$window" ctrl+shift+b
    clipboard_has_png() { xclip -o -selection clipboard -t TARGETS 2> /dev/null | grep -q image/png; }
    wait_for 10 clipboard_has_png || fail "no picture on the clipboard for $1"
    xclip -o -selection clipboard -t image/png > "$1" || fail "no picture for $1"
}

# find_window SECONDS TITLE_PATTERN: sets found_window to the first visible
# window whose title matches, waiting for it up to SECONDS.
find_window() {
    # A search fails at once when a window it walks goes away meanwhile (a
    # menu closing): search again until the deadline.
    local deadline=$((SECONDS + $1))
    found_window=
    while [ -z "$found_window" ] && ((SECONDS <= deadline)); do
        found_window=$(xdotool search --onlyvisible --name "$2" 2> /dev/null | head -1) || true
        [ -n "$found_window" ] || sleep 0.05
    done
    [ -n "$found_window" ]
}

# visible_windows: how many windows of the terminal are mapped (menus too).
visible_windows() { xdotool search --onlyvisible --pid "$app_pid" 2> /dev/null | wc -l; }

# grab_window TITLE_PATTERN FILE: a top-level window as the screen shows it.
grab_window() {
    find_window 10 "$1" || fail "window '$1' not found"
    import -window "$found_window" "$2"
}

# Starts a notification server (dunst) that appends "summary|body" of every
# notification to $work/notes, and waits until it serves; exit 77 without dunst.
start_notification_server() {
    command -v dunst > /dev/null || { echo "missing dunst"; exit 77; }
    cat > "$work/note.sh" << NOTE
#!/bin/sh
echo "\$2|\$3" >> "$work/notes"
NOTE
    chmod +x "$work/note.sh"
    cat > "$work/dunstrc" << RC
[record]
    summary = "*"
    script = $work/note.sh
RC
    dunst -config "$work/dunstrc" > "$work/dunst.log" 2>&1 &
    pids+=($!)
    served() {
        dbus-send --session --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
            string:org.freedesktop.Notifications 2> /dev/null | grep -q 'boolean true'
    }
    wait_for 20 served || fail "no notification server"
}
