#!/usr/bin/env bash
# Builds the Debian package in build/, installs it on this machine, and runs
# the installed program: its version, and a replay of a capture whose screen
# text must match the expected one. Needs root (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

(cd build && cpack)
deb=$(ls build/zelterminal_*.deb | head -n 1)
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "./$deb"

zelterminal --version
out=$(mktemp /tmp/zel-screen-XXXXXX.txt)
QT_QPA_PLATFORM=offscreen zelterminal --replay tests/program/replay/vt52.cap -t vt52 --screen-text "$out"
# The screen text without trailing blanks and blank last lines, as the replay test compares it.
tidy() { sed -e 's/ *$//' "$1" | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }
if ! diff <(tidy "$out") <(tidy tests/program/replay/vt52.txt); then
  echo "package check: the installed program's screen text differs" >&2
  exit 1
fi
rm -f "$out"
echo "package check: $deb installs and replays"
