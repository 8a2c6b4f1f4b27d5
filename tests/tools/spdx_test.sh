#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# tools/spdx.sh on a small repository: the line lands in each kind of file's
# first comment (after "#!" and "<?xml"), data files stay untouched, a second
# run changes nothing, another licence is reported and not overwritten, and
# --check fails exactly while a file lacks the line.
# Usage: spdx_test.sh SPDX_SCRIPT
set -euo pipefail
script=$(realpath "$1")
repo=$(mktemp -d /tmp/zel-spdx-XXXXXX)
trap 'rm -rf "$repo"' EXIT
cd "$repo"
git init -q .
mkdir -p tools src resources data
cp "$script" tools/spdx.sh
printf '#pragma once\nint f();\n' > src/a.h
printf '#!/usr/bin/env bash\necho hi\n' > tools/run.sh
chmod +x tools/run.sh
printf '<?xml version="1.0"?>\n<a/>\n' > resources/m.xml
printf 'project(X)\n' > CMakeLists.txt
printf '.TH X 1\n' > resources/x.1.in
printf '1 2 3\n' > data/expected.txt
printf '// SPDX-License-Identifier: MIT\nint g;\n' > src/other.cpp
git add -A
failures=0
expect() { # FILE EXPECTED_CONTENT
    if [ "$(cat "$1")" != "$2" ]; then
        echo "FAIL: $1 reads:" >&2
        cat "$1" >&2
        failures=$((failures + 1))
    fi
}

bash tools/spdx.sh --check > /dev/null 2>&1 && { echo "FAIL: --check passes with files missing the line" >&2; exit 1; }
# The run reports the other licence, so it fails, but adds the line elsewhere.
bash tools/spdx.sh > /dev/null 2> err.log && { echo "FAIL: another licence is not reported" >&2; exit 1; }
grep -q "src/other.cpp" err.log || { echo "FAIL: the other licence's file is not named" >&2; exit 1; }
rm err.log
expect src/a.h $'// SPDX-License-Identifier: GPL-3.0-or-later\n#pragma once\nint f();'
expect tools/run.sh $'#!/usr/bin/env bash\n# SPDX-License-Identifier: GPL-3.0-or-later\necho hi'
expect resources/m.xml $'<?xml version="1.0"?>\n<!-- SPDX-License-Identifier: GPL-3.0-or-later -->\n<a/>'
expect CMakeLists.txt $'# SPDX-License-Identifier: GPL-3.0-or-later\nproject(X)'
expect resources/x.1.in $'.\\" SPDX-License-Identifier: GPL-3.0-or-later\n.TH X 1'
expect data/expected.txt '1 2 3'
expect src/other.cpp $'// SPDX-License-Identifier: MIT\nint g;'
[ -x tools/run.sh ] || { echo "FAIL: the script lost its execute bit" >&2; failures=$((failures + 1)); }

# Once the other file is settled, --check passes, and a new untracked file
# fails it again until a run, which changes nothing else.
rm src/other.cpp
bash tools/spdx.sh --check || { echo "FAIL: --check fails after the run" >&2; exit 1; }
printf 'int h;\n' > src/new.cpp
bash tools/spdx.sh --check > /dev/null 2>&1 && { echo "FAIL: --check misses a new file" >&2; failures=$((failures + 1)); }
before=$(git diff --stat; md5sum src/a.h tools/run.sh resources/m.xml CMakeLists.txt resources/x.1.in)
bash tools/spdx.sh > /dev/null
after=$(git diff --stat; md5sum src/a.h tools/run.sh resources/m.xml CMakeLists.txt resources/x.1.in)
[ "$before" = "$after" ] || { echo "FAIL: a second run changed files it had done" >&2; failures=$((failures + 1)); }
expect src/new.cpp $'// SPDX-License-Identifier: GPL-3.0-or-later\nint h;'
((failures == 0)) || exit 1
echo "spdx: all checks passed"
