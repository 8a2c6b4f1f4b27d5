#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package in build/, checks it (lintian: no error and no
# warning; the desktop entry and the AppStream metainfo validate; one version
# everywhere), installs it on this machine, and runs the installed program:
# its version, its bash completion, and a replay of a capture whose screen
# text must match the expected one. Needs root (or sudo) for apt-get.
set -euo pipefail
cd "$(dirname "$0")/.."
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"

(cd build && cpack)
deb=$(ls -t build/zelterminal_*.deb | head -n 1)

# lintian's errors and warnings fail; its notes are shown.
lintian --fail-on error,warning --display-info --tag-display-limit 0 "$deb"

DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --reinstall "./$deb"

desktop-file-validate /usr/share/applications/zelterminal.desktop
metainfo=/usr/share/metainfo/io.github.zelterminal.zelterminal.metainfo.xml
# Offline: the screenshots' addresses are checked for form, not fetched.
appstreamcli validate --no-net "$metainfo"

# One version: the package's, the program's, the metainfo's, the manual
# page's and the changelog's.
version=$(dpkg-query -W -f='${Version}' zelterminal)
shown=$(zelterminal --version)
[ "$shown" = "ZelTerminal $version" ] || { echo "package check: --version says '$shown', the package $version" >&2; exit 1; }
grep -q "<release version=\"$version\"" "$metainfo" || { echo "package check: the metainfo's release is not $version" >&2; exit 1; }
man_th=$(zcat /usr/share/man/man1/zelterminal.1.gz | grep '^\.TH')
[[ $man_th == *"\"ZelTerminal $version\""* ]] || { echo "package check: the manual page says $man_th" >&2; exit 1; }
changes=$(mktemp /tmp/zel-changelog-XXXXXX)
zcat /usr/share/doc/zelterminal/changelog.gz > "$changes"
changelog=$(dpkg-parsechangelog -l "$changes" -S Version)
rm -f "$changes"
[ "$changelog" = "$version" ] || { echo "package check: the changelog's version is $changelog" >&2; exit 1; }

# The installed completion registers itself.
bash -c 'source /usr/share/bash-completion/completions/zelterminal && complete -p zelterminal'

out=$(mktemp /tmp/zel-screen-XXXXXX.txt)
QT_QPA_PLATFORM=offscreen zelterminal --replay tests/program/replay/vt52.cap -t vt52 --screen-text "$out"
# The screen text without trailing blanks and blank last lines, as the replay test compares it.
tidy() { sed -e 's/ *$//' "$1" | sed -e ':a' -e '/^\n*$/{$d;N;ba' -e '}'; }
if ! diff <(tidy "$out") <(tidy tests/program/replay/vt52.txt); then
  echo "package check: the installed program's screen text differs" >&2
  exit 1
fi
rm -f "$out"
echo "package check: $deb is clean, installs and replays"
