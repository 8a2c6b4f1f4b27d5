#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Which language the real program's --help speaks for each environment: the
# override first, then the messages' locale as gettext orders it (LANGUAGE,
# LC_ALL, LC_MESSAGES, LANG), never the locale of numbers. The locales need
# not be installed.
# Usage: help_language_test.sh ZELTERMINAL RESOURCE_DIR
set -euo pipefail
app=$1
resources=$2
failures=0
# expect LANGUAGE(de|en) VARIABLE=VALUE...
expect() {
    local want=$1 first
    shift
    first=$(env -i PATH="$PATH" ZELTERMINAL_RESOURCES="$resources" "$@" "$app" --help | sed -n 1p)
    case "$want:$first" in
    de:Aufruf:* | en:Usage:*) ;;
    *)
        echo "FAIL: $* gives '$first', not $want"
        failures=$((failures + 1))
        ;;
    esac
}
expect en
expect en LANG=C
expect en LANG=en_US.UTF-8
expect de LANG=de_DE.UTF-8
expect de LANG=de_CH
expect en LANG=fr_FR.UTF-8
expect de LANG=en_US.UTF-8 LC_ALL=de_AT.UTF-8
expect en LANG=de_DE.UTF-8 LC_MESSAGES=en_GB.UTF-8
expect en LANG=en_US.UTF-8 LC_NUMERIC=de_DE.UTF-8
expect en LANG=de_DE.UTF-8 LANGUAGE=en
expect de LANG=en_US.UTF-8 ZELTERMINAL_LANG=de
expect en LANG=de_DE.UTF-8 ZELTERMINAL_LANG=en
expect de LANG=de_DE.UTF-8 ZELTERMINAL_LANG=fr
# Without its translation (a copy of the program away from the build's
# resources) it stays German rather than failing.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$app" "$work/zelterminal"
app=$work/zelterminal resources=$work/none expect de LANG=en_US.UTF-8
((failures == 0)) || exit 1
echo PASS
