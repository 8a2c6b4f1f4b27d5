#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a C++ source file differs from the repository's .clang-format,
# or a source file lacks its licence line (tools/spdx.sh). With --fix,
# formats them and adds the lines instead.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    bash tools/spdx.sh
    exit 0
fi
clang-format --dry-run -Werror "${files[@]}"
bash tools/spdx.sh --check
