#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Starts the real terminal on a virtual X display, as a user would use it:
# focuses window 0, copies its text with Ctrl+Shift+C and reads the
# clipboard, copies its picture with Ctrl+Shift+B and compares it with a
# screenshot of the window.
# Usage: xvfb_test.sh ZELTERMINAL RESOURCE_DIR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
e2e_tools="compare identify"
source "$(dirname "$0")/e2e_lib.sh"
# Waits for the program's start-up and window 0, and focuses it.
start_app


# The banner is printed by the program thread: copy until it is there. Each
# try gives window 0 the focus again, since a window shown after it (the
# preferences) takes the focus, and Ctrl+Shift+C copies the focused window.
text=""
banner_copied() {
    xdotool windowfocus --sync "$window" key --window "$window" ctrl+shift+c
    text=$(xclip -o -selection clipboard 2> /dev/null || true)
    [[ "$text" == *"Z e l T e r m i n a l"*"Serielles Terminal"* ]]
}
wait_for 60 banner_copied || fail "clipboard text: '$text'"
echo "copied text: $text"

has_picture() { xclip -o -selection clipboard -t TARGETS 2> /dev/null | grep -q image/png; }
xdotool windowfocus --sync "$window" key --window "$window" ctrl+shift+b
wait_for 60 has_picture || fail "no picture on the clipboard"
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
wait_for 30 screen_matches || true
echo "pixels differing between picture and screenshot: $differing"
[ "$differing" = "0" ] || fail "screenshot differs from the window's picture"

# The banner's title row shows glyphs: more than one colour in it.
colours=$(convert "$work/shot.png" -crop 400x32+400+64 -format '%k' info:)
[ "$colours" -gt 1 ] || fail "no glyphs in the first row"
echo "PASS"
