#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# zeldump on every replay capture: it reads each to the end (exit 0) and
# names native codes; the VT52 capture begins as its bytes say.
#   zeldump_test.sh ZELDUMP REPLAY_FOLDER
set -euo pipefail
zeldump=$1
folder=$2
failed=0
for capture in "$folder"/*.cap; do
    stem=$(basename "$capture" .cap)
    # NAME.cap or NAME-topic.cap, NAME an emulation of the command line.
    case $stem in
        tty-noesc) emulation=$stem ;;
        *) emulation=${stem%%-*} ;;
    esac
    if ! out=$("$zeldump" -t "$emulation" "$capture"); then
        echo "FAIL: zeldump -t $emulation $capture exited with $?"
        failed=1
        continue
    fi
    if ! grep -qE '^[A-Z][A-Za-z0-9]*' <<<"$out"; then
        echo "FAIL: no named code in the dump of $capture:"
        echo "$out"
        failed=1
    fi
done

# ESC H ESC J "Oben links" ESC Y % * "Zeile 6 Spalte 11": the address is row 6, column 11.
expected="Home
ClearEndOfWindow
'Oben links'
Home
Down×5
Right×10
'Zeile 6 Spalte 11'"
prefix=$("$zeldump" -t vt52 "$folder/vt52.cap" | head -n 7)
if [ "$prefix" != "$expected" ]; then
    echo "FAIL: the dump of vt52.cap begins"
    echo "$prefix"
    echo "instead of"
    echo "$expected"
    failed=1
fi

# What it cannot read is an error, not an empty dump.
if "$zeldump" -t vt52 "$folder" >/dev/null 2>&1; then
    echo "FAIL: zeldump read a folder"
    failed=1
fi
if "$zeldump" -t vt5 "$folder/vt52.cap" >/dev/null 2>&1; then
    echo "FAIL: zeldump took an unknown emulation"
    failed=1
fi
exit $failed
