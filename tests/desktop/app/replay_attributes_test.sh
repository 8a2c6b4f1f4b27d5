#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's picture of attributes: a replayed capture (ANSI) with
# bold and underlined letters, its screenshot read back with ImageMagick.
# Line 1: "HHHH" plain, then "HHHH" bold. Line 2: "xxxx" underlined, then
# "xxxx" plain. Cells are 16 x 32 pixels in the 1280 x 800 picture.
# Usage: replay_attributes_test.sh ZELTERMINAL RESOURCE_DIR CAPTURE
set -uo pipefail
app=$1
resources=$2
capture=$3
command -v convert > /dev/null || { echo "SKIP: no ImageMagick"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/run"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/run"
ZELTERMINAL_RESOURCES=$resources timeout 120 "$app" --replay "$capture" -t ansi --screenshot "$work/screen.png" \
    > /dev/null 2> "$work/err" || { echo "FAIL: replay"; cat "$work/err"; exit 1; }

# The mean grey level (0..1000) of pixels x, y, width, height.
mean() { convert "$work/screen.png" -crop "$3x$4+$1+$2" +repage -colorspace Gray -format '%[fx:int(1000*mean)]' info:; }
paper=$(mean 640 640 320 64)
# Ink: how far a region is from the paper.
ink() {
    local m
    m=$(mean "$@")
    echo $((m > paper ? m - paper : paper - m))
}
failures=0
check() {
    if [ "$2" -gt "$3" ]; then return; fi
    echo "FAIL: $1 ($2 not above $3)"
    failures=$((failures + 1))
}

plain=$(ink 0 0 64 32)
bold=$(ink 64 0 64 32)
check "the bold letters have more ink than the plain ones" "$bold" $((plain * 11 / 10))
# The underline: the cells' rows 28 and 29, across all four cells.
under=$(ink 0 60 64 2)
bare=$(ink 64 60 64 2)
check "an underline under the underlined cells" "$under" 500
check "no underline under the plain ones" $((under - bare)) 400
# Above the line, the underlined letters are the plain ones.
above=$(ink 0 32 64 24)
aboveBare=$(ink 64 32 64 24)
[ "$above" = "$aboveBare" ] || { echo "FAIL: the letters above the line differ ($above, $aboveBare)"; failures=$((failures + 1)); }
[ "$failures" = 0 ] && echo "underline and bold found in the picture"
exit $((failures > 0))
