#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Refreshes translations/zelterminal_en.ts from the sources: new German texts
# come in untranslated, texts no longer used go. Then translate the new ones
# (linguist, or by hand: each <translation type="unfinished">) and commit.
# With --check OUT the result goes to OUT instead, for the test that the .ts
# is up to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
ts=$root/translations/zelterminal_en.ts
out=$ts
if [ "${1:-}" = "--check" ]; then
    out=$2
    cp "$ts" "$out"
fi
lupdate=${LUPDATE:-}
for candidate in "$lupdate" lupdate6 /usr/lib/qt6/bin/lupdate /usr/lib/x86_64-linux-gnu/qt6/bin/lupdate lupdate; do
    if [ -n "$candidate" ] && command -v "$candidate" > /dev/null; then
        lupdate=$candidate
        break
    fi
done
command -v "$lupdate" > /dev/null || { echo "lupdate missing (bash tools/install-deps.sh)"; exit 77; }
cd "$root"
# The user's texts live in every layer but the tests and tools.
"$lupdate" -silent -locations none -no-obsolete -no-ui-lines -extensions cpp,h \
    -source-language de_DE -target-language en \
    platform runtime files render auxwindows events emulation serial program desktop -ts "$out"
