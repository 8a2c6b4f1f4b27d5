#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The bash completion against the real program: it registers for
# zelterminal, offers every option --help names, offers only values the
# program takes, offers the ports --list prints, and completes in an
# interactive bash (in tmux) as a user types.
# Usage: completion_test.sh COMPLETION_FILE ZELTERMINAL
set -uo pipefail
completion=$1
app=$2
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}

# shellcheck source=/dev/null
source "$completion"
registered=$(complete -p zelterminal 2> /dev/null) || fail "sourcing registers no completion for zelterminal"
[[ $registered == *"-F _zelterminal"* ]] || fail "complete -p zelterminal: '$registered'"

# What the completion offers for the words of a command line, the last the
# one being completed (an "=" a word of its own, as bash splits it).
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _zelterminal 2> /dev/null
    printf '%s\n' "${COMPREPLY[@]}"
}

# Every long option the program's help names is offered after "--".
mapfile -t helpOptions < <("$app" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
((${#helpOptions[@]} > 10)) || fail "--help names only ${#helpOptions[@]} options"
allOptions=$(offered "$app" --)
for option in "${helpOptions[@]}"; do
    grep -qx -- "$option" <<< "$allOptions" || fail "option $option of --help is not completed"
done
[ "$(offered "$app" --emu)" = "--emulation" ] || fail "--emu completes to '$(offered "$app" --emu)'"

# Each value offered for an option is one the program takes, and the
# program refuses one it does not (so the check can fail).
for option in --baud --flow --parity --stopbits --emulation --cr --rows --charset -t -f; do
    mapfile -t values < <(offered "$app" "$option" "")
    ((${#values[@]})) || fail "no values offered for $option"
    for value in "${values[@]}"; do
        "$app" "$option" "$value" --version > /dev/null 2>&1 || fail "$option $value: the program refuses a completed value"
    done
done
"$app" --flow bogus --version > /dev/null 2>&1 && fail "the program takes --flow bogus"
# A prefix narrows, and "--option=prefix" completes like "--option prefix".
[ "$(offered "$app" --flow rt)" = "rtscts" ] || fail "--flow rt completes to '$(offered "$app" --flow rt)'"
[ "$(offered "$app" --flow = rt)" = "rtscts" ] || fail "--flow=rt completes to '$(offered "$app" --flow = rt)'"
[ "$(offered "$app" --parity =)" = "$(offered "$app" --parity "")" ] || fail "--parity= offers other values than --parity"

# The ports --list prints are offered for --port and as a device argument.
mapfile -t ports < <("$app" --list | cut -f 1,2 | tr '\t' '\n' | grep '^/' | sort -u)
echo "ports listed: ${ports[*]:-none}"
portOffers=$(offered "$app" --port /)
deviceOffers=$(offered "$app" /)
for port in "${ports[@]}"; do
    grep -qx -- "$port" <<< "$portOffers" || fail "port $port is not completed after --port"
    grep -qx -- "$port" <<< "$deviceOffers" || fail "port $port is not completed as a device"
done
# Files where a file is asked for.
scratch=$(mktemp -d /tmp/zel-completion-XXXXXX)
trap 'tmux -L "$socket" kill-server 2> /dev/null; rm -rf "$scratch"' EXIT
touch "$scratch/session one.cap"
[ "$(offered "$app" --replay "$scratch/sess")" = "$scratch/session one.cap" ] ||
    fail "--replay does not complete a file with a blank in its name"

# An interactive bash in tmux: the keys a user types, the line bash shows.
socket=zel-completion-$$
if ! command -v tmux > /dev/null; then
    fail "no tmux"
else
    tmux -L "$socket" -f /dev/null new-session -d -x 120 -y 10 \
        env -i HOME="$scratch" TERM=xterm PATH="$(dirname "$app"):/usr/bin:/bin" PS1='$ ' bash --norc --noprofile
    tmux -L "$socket" send-keys "source '$completion'" Enter
    # Waits until the pane shows the text, for at most 20 s.
    shows() {
        local deadline=$((SECONDS + 20))
        while ((SECONDS < deadline)); do
            tmux -L "$socket" capture-pane -p | grep -qF -- "$1" && return 0
            sleep 0.1
        done
        echo "pane:" >&2
        tmux -L "$socket" capture-pane -p >&2
        return 1
    }
    tmux -L "$socket" send-keys "echo sourced-\$?" Enter
    shows "sourced-0" || fail "the completion file does not source in an interactive bash"
    # The pane drops trailing blanks: the blank after a whole option shows
    # once the next word is typed behind it.
    tmux -L "$socket" send-keys "zelterminal --emu" Tab
    shows "$ zelterminal --emulation" || fail "--emu<TAB> does not become --emulation"
    tmux -L "$socket" send-keys "vt" Tab Tab
    shows "$ zelterminal --emulation vt" || fail "--emu<TAB> is not followed by a blank"
    shows "vt100" || fail "--emulation vt<TAB><TAB> does not list vt100"
fi

((failures == 0)) || exit 1
echo "completion: all checks passed"
