#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Giving the port to a flasher from the shell, end to end on a virtual
# display: --release closes the running terminal's port (another program may
# lock it), --take opens it again with the window as it was, and both fail
# with a reason when no terminal holds the port.
# Usage: e2e_release_test.sh ZELTERMINAL RESOURCE_DIR PTYFAR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
ptyfar=$3
command -v flock > /dev/null || { echo "missing flock"; exit 77; }
source "$(dirname "$0")/e2e_lib.sh"

button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
# Whether another program could lock the device now, as a flasher opens it.
lockable() { flock -n "$far_dev" true; }

start_far
start_app --port "$far_dev"
wait_for 20 button_is "Trennen" || fail "the port did not open"
far 'text \r\nvor dem Flashen\r\n'
copied_contains 30 "vor dem Flashen" || fail "received text not shown"
lockable && fail "the open port is not locked"

echo "--- zelterminal --release"
"$app" --release "$far_dev" || fail "--release ended with $?"
# It ends once the port is closed: no wait needed here.
lockable || fail "the released port is still locked"
wait_for 20 button_is "Übernehmen" || fail "the button does not offer to take the port back"

echo "--- zelterminal --take"
"$app" --take "$far_dev" || fail "--take ended with $?"
lockable && fail "the port taken back is not locked"
button_is "Trennen" || fail "the button does not say the port is open"
copied_contains 30 "vor dem Flashen" || fail "the window lost what came before the release"

echo "--- a port no terminal holds"
if "$app" --release /dev/null 2> "$work/err"; then fail "--release of another port ended with 0"; fi
grep -q "Kein ZelTerminal hält den Anschluss „/dev/null“" "$work/err" || fail "no reason: $(cat "$work/err")"
kill "$app_pid"
wait "$app_pid" 2> /dev/null || true
if "$app" --take 2> "$work/err"; then fail "--take without a terminal ended with 0"; fi
grep -q "Kein ZelTerminal hält den Anschluss" "$work/err" || fail "no reason: $(cat "$work/err")"
echo "PASS"
