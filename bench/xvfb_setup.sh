# SPDX-License-Identifier: GPL-3.0-or-later
# Shared by the measurements on a virtual display: the build's programs and
# the end-to-end helpers. Usage in a script: source "$(dirname "$0")/xvfb_setup.sh" [BUILD_DIR]
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=$(cd "${1:-$here/../build}" && pwd)
app=$build/zelterminal
resources=$build/resources
ptyfar=$build/tools/ptyfar
for f in "$app" "$ptyfar"; do
    [ -x "$f" ] || { echo "missing $f: cmake --build build first"; exit 1; }
done
# The scripts wait for the program's German texts, whatever the machine's locale.
export ZELTERMINAL_LANG=${ZELTERMINAL_LANG:-de}
source "$here/../tests/desktop/gui/e2e_lib.sh"

# CPU ticks (user + system) of process $1 so far.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
now_us() { date +%s%6N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
button_is() { [ "$(sed -n 's/^button //p' "$work/state" 2> /dev/null | tail -1)" = "$1" ]; }
# Starts the far end and the terminal with the port open.
start_connected() {
    start_far
    start_app --port "$far_dev" "$@"
    wait_for 10 button_is "Trennen" || fail "the port did not open"
    copied_contains 10 "Serielles Terminal" || fail "no banner"
}
