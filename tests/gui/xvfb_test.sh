#!/usr/bin/env bash
# Starts the real terminal on a virtual X display, as a user would use it:
# focuses window 0, copies its text with Ctrl+Shift+C and reads the
# clipboard, copies its picture with Ctrl+Shift+B and compares it with a
# screenshot of the window.
# Usage: xvfb_test.sh ZELTERMINAL RESOURCE_DIR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
for tool in xvfb-run dbus-run-session xdotool xclip import compare convert; do
    command -v "$tool" > /dev/null || { echo "missing $tool"; exit 77; }
done
if [ -z "${ZEL_XVFB_INNER:-}" ]; then
    export ZEL_XVFB_INNER=1
    exec dbus-run-session -- xvfb-run -a -s '-screen 0 1920x1200x24' bash "$0" "$@"
fi

work=${ZEL_KEEP:-$(mktemp -d)}
ZELTERMINAL_RESOURCES=$resources "$app" > "$work/log" 2>&1 &
pid=$!
trap 'kill "$pid" 2> /dev/null || true; [ -n "${ZEL_KEEP:-}" ] || rm -rf "$work"' EXIT

fail() { echo "FAIL: $*"; echo "--- program log"; cat "$work/log"; exit 1; }

# until_deadline SECONDS COMMAND...: polls COMMAND until it succeeds; false
# once SECONDS have passed. A loaded machine may take long: the limits are
# generous, and nothing waits longer than its state needs.
until_deadline() {
    local end=$((SECONDS + $1))
    shift
    until "$@"; do
        [ "$SECONDS" -lt "$end" ] || return 1
        sleep 0.05
    done
}

# Window 0 is shown once the program has started both windows.
until_deadline 60 grep -q "t_InitWindow: GraphicWindow #1 End." "$work/log" || fail "the program did not start"
window=$(timeout 60 xdotool search --sync --onlyvisible --name '^ZelTerminal Serielles' | head -1) || true
[ -n "$window" ] || fail "window 0 not found"

# The banner is printed by the program thread: copy until it is there. Each
# try gives window 0 the focus again, since a window shown after it (the
# preferences) takes the focus, and Ctrl+Shift+C copies the focused window.
text=""
banner_copied() {
    xdotool windowfocus --sync "$window" key --window "$window" ctrl+shift+c
    text=$(xclip -o -selection clipboard 2> /dev/null || true)
    [[ "$text" == *"Z e l T e r m i n a l"*"Serielles Terminal"* ]]
}
until_deadline 60 banner_copied || fail "clipboard text: '$text'"
echo "copied text: $text"

has_picture() { xclip -o -selection clipboard -t TARGETS 2> /dev/null | grep -q image/png; }
xdotool windowfocus --sync "$window" key --window "$window" ctrl+shift+b
until_deadline 60 has_picture || fail "no picture on the clipboard"
xclip -o -selection clipboard -t image/png > "$work/picture.png" || fail "no picture on the clipboard"
size=$(identify -format '%wx%h' "$work/picture.png")
[ "$size" = "1280x800" ] || fail "picture size $size"

# The view sits 16 points from the left and bottom of the window's content.
eval "$(xdotool getwindowgeometry --shell "$window")"
viewX=$((X + 16))
viewY=$((Y + HEIGHT - 16 - 800))
# The screen may lag the picture by a refresh interval: look again a few times.
convert "$work/picture.png" -crop 1280x540+0+260 +repage "$work/picture-part.png"
screen_matches() {
    import -window root -crop "1280x800+$viewX+$viewY" +repage "$work/shot.png"
    # The preferences window opens in front at the top left without a window
    # manager, so only the part of the view below it is compared.
    convert "$work/shot.png" -crop 1280x540+0+260 +repage "$work/shot-part.png"
    differing=$(compare -metric AE "$work/picture-part.png" "$work/shot-part.png" null: 2>&1 || true)
    [ "$differing" = "0" ]
}
until_deadline 30 screen_matches || true
echo "pixels differing between picture and screenshot: $differing"
[ "$differing" = "0" ] || fail "screenshot differs from the window's picture"

# The banner's title row shows glyphs: more than one colour in it.
colours=$(convert "$work/shot.png" -crop 400x32+400+64 -format '%k' info:)
[ "$colours" -gt 1 ] || fail "no glyphs in the first row"
echo "PASS"
