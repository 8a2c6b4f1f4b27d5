#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file the licence line in its first comment:
#   SPDX-License-Identifier: GPL-3.0-or-later
# as the file's first line in its comment syntax, after a "#!" or "<?xml"
# line where one opens the file. Files that have it are left alone, so it
# runs again after merges. With --check, lists the files without it (or with
# another identifier) and fails instead of changing anything.
set -euo pipefail
cd "$(dirname "$0")/.."
readonly licence="GPL-3.0-or-later"
check=0
case "${1:-}" in
--check) check=1 ;;
"") ;;
*)
    echo "usage: tools/spdx.sh [--check]" >&2
    exit 2
    ;;
esac

# Which files are source, and how each writes a comment line.
comment_for() {
    case "$1" in
    *.cpp | *.h | *.c) echo '//' ;;
    CMakeLists.txt | */CMakeLists.txt | *.cmake | *.sh | .ci/run | *.bash-completion | *.rules | *.desktop) echo '#' ;;
    *.1.in) echo '.\"' ;;
    *.xml | *.xml.in) echo '<!--' ;;
    *) return 1 ;;
    esac
}

line_for() {
    local opener=$1
    if [ "$opener" = '<!--' ]; then
        echo "<!-- SPDX-License-Identifier: $licence -->"
    else
        echo "$opener SPDX-License-Identifier: $licence"
    fi
}

# Tracked files and new ones not yet added (but not those git ignores).
mapfile -t files < <(git ls-files --cached --others --exclude-standard | sort -u)
missing=()
for file in "${files[@]}"; do
    [ -f "$file" ] || continue
    opener=$(comment_for "$file") || continue
    # The identifier belongs to the first comment: the first three lines.
    if head -n 3 "$file" | grep -q "SPDX-License-Identifier: $licence\b"; then
        continue
    fi
    if ((check)); then
        missing+=("$file")
        continue
    fi
    if head -n 3 "$file" | grep -q "SPDX-License-Identifier:"; then
        echo "spdx: $file names another licence; left as it is" >&2
        missing+=("$file")
        continue
    fi
    line=$(line_for "$opener")
    first=$(head -n 1 "$file")
    tmp=$(mktemp "$file.spdx.XXXXXX")
    if [[ $first == '#!'* || $first == '<?xml'* ]]; then
        { printf '%s\n' "$first" "$line"; tail -n +2 "$file"; } > "$tmp"
    else
        { printf '%s\n' "$line"; cat "$file"; } > "$tmp"
    fi
    chmod --reference="$file" "$tmp"
    mv "$tmp" "$file"
    echo "spdx: $file"
done

if ((${#missing[@]})); then
    echo "spdx: without \"SPDX-License-Identifier: $licence\" in the first comment:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
