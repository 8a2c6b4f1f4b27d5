#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program's replay exit status: done is 0; anything it cannot set
# up, read or write ends it with a non-zero status and one "zelterminal:"
# line on standard error, never an abort or a hang.
# Usage: replay_exit_test.sh ZELTERMINAL RESOURCE_DIR CAPTURE
set -uo pipefail
app=$1
resources=$2
capture=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/fifo"
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work"
failures=0

# expect STATUS RESOURCES SHOWN-IN-THE-LINE ARGUMENTS...
expect() {
    local want=$1 folder=$2 words=$3
    shift 3
    local status lines
    ZELTERMINAL_RESOURCES=$folder timeout 120 "$app" "$@" > "$work/out" 2> "$work/err"
    status=$?
    lines=$(grep -c '^zelterminal: ' "$work/err")
    if [ "$want" = 0 ]; then
        [ "$status" = 0 ] && [ "$lines" = 0 ] && return
    else
        [ "$status" = 1 ] && [ "$lines" = 1 ] && grep -q "^zelterminal: .*$words" "$work/err" && return
    fi
    echo "FAIL: $* (resources $folder): status $status, $lines lines, expected $want with '$words'"
    cat "$work/err"
    failures=$((failures + 1))
}

expect 0 "$resources" "" --replay "$capture" --screen-text "$work/screen.txt" --screenshot "$work/screen.png"
[ -s "$work/screen.txt" ] && [ -s "$work/screen.png" ] || { echo "FAIL: no screen text or picture"; failures=$((failures + 1)); }
# Without the variable: the fonts beside the program in the build folder.
expect 0 "" "" --replay "$capture" --screen-text "$work/beside.txt"
expect 1 "$work/nothing" "Terminalfenster" --replay "$capture" --screen-text "$work/empty.txt"
expect 1 "$resources" "Bild" --replay "$capture" --screenshot "$work/missing/screen.png"
expect 1 "$resources" "geschrieben" --replay "$capture" --screen-text "$work/missing/screen.txt"
expect 1 "$resources" "keine gewöhnliche Datei" --replay "$work"
expect 1 "$resources" "keine gewöhnliche Datei" --replay /dev/zero
expect 1 "$resources" "keine gewöhnliche Datei" --replay "$work/fifo"
expect 1 "$resources" "gelesen" --replay /proc/self/mem
expect 1 "$resources" "gelesen" --replay "$work/missing.cap"
[ "$failures" = 0 ] && echo "all replay exits as expected"
exit $((failures > 0))
