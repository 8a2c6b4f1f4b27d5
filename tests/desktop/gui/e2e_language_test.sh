#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The language follows the locale: the real terminal on a virtual display,
# started with LANG=en_US.UTF-8, then with LANG=de_DE.UTF-8 (the locales need
# not be installed: Qt reads LANG itself). The connection window's button and
# the preferences opened from the menu's key speak the language.
# Usage: e2e_language_test.sh ZELTERMINAL RESOURCE_DIR    (exit 77: tools missing)
set -euo pipefail
app=$1
resources=$2
# The locale alone chooses here.
unset ZELTERMINAL_LANG LC_ALL LC_MESSAGES LANGUAGE
source "$(dirname "$0")/e2e_lib.sh"

# speaks LANG BUTTON PREFERENCES: the button shows BUTTON once the demo port
# is chosen, and Ctrl+Shift+I opens a window titled PREFERENCES.
speaks() {
    rm -f "$work/state"
    LANG=$1 start_app --demo
    wait_for 30 grep -qx "button $2" "$work/state" || fail "LANG=$1: no button '$2' in: $(grep '^button' "$work/state" | tr '\n' ' ')"
    press "$window" ctrl+shift+i
    find_window 30 "^$3" || fail "LANG=$1: no window '$3'"
    kill "$app_pid"
    wait "$app_pid" 2> /dev/null || true
    echo "LANG=$1: '$2' and '$3'"
}

speaks en_US.UTF-8 Connect Preferences
speaks de_DE.UTF-8 Verbinden Einstellungen
echo "PASS"
