#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The language follows the locale: the real terminal on a virtual display,
# started with LANG=en_US.UTF-8, then with LANG=de_DE.UTF-8 (the locales need
# not be installed: Qt reads LANG itself). --help, a message on standard
# error, the connection window's button, the preferences opened from the
# menu's key and the demo machine's greeting speak the language.
# Usage: e2e_language_test.sh ZELTERMINAL RESOURCE_DIR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
# The locale alone chooses here.
unset ZELTERMINAL_LANG LC_ALL LC_MESSAGES LANGUAGE
source "$(dirname "$0")/e2e_lib.sh"

# speaks LANG USAGE BAD_VALUE BUTTON PREFERENCES GREETING: --help begins with
# USAGE, a bad value is told as BAD_VALUE, the button shows BUTTON once the
# demo port is chosen, Ctrl+Shift+I opens a window titled PREFERENCES and the
# demo machine greets with GREETING.
speaks() {
    local lang=$1 usage=$2 bad=$3 button=$4 preferences=$5 greeting=$6 help error
    help=$(LANG=$lang ZELTERMINAL_RESOURCES=$resources "$app" --help | head -1)
    [[ "$help" == "$usage"* ]] || fail "LANG=$lang: --help begins '$help'"
    error=$(LANG=$lang ZELTERMINAL_RESOURCES=$resources "$app" --baud fast 2>&1 > /dev/null) &&
        fail "LANG=$lang: --baud fast accepted"
    [[ "$error" == *"$bad"* ]] || fail "LANG=$lang: --baud fast says '$error'"
    rm -f "$work/state"
    LANG=$lang start_app --demo
    wait_for 30 grep -qx "button $button" "$work/state" ||
        fail "LANG=$lang: no button '$button' in: $(grep '^button' "$work/state" | tr '\n' ' ')"
    press "$window" ctrl+shift+i
    find_window 30 "^$preferences" || fail "LANG=$lang: no window '$preferences'"
    copied_contains 30 "$greeting" || fail "LANG=$lang: no greeting '$greeting'"
    kill "$app_pid"
    wait "$app_pid" 2> /dev/null || true
    echo "LANG=$lang: '$usage', '$bad', '$button', '$preferences' and '$greeting'"
}

speaks en_US.UTF-8 "Usage:" "invalid value" Connect Preferences "Hello! This is the demo machine"
speaks de_DE.UTF-8 "Aufruf:" "ungültiger Wert" Verbinden Einstellungen "Guten Tag! Hier ist der Demo-Rechner"
echo "PASS"
