#!/bin/bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails with a diff when docs/sequences.md is not what the tool makes now.
# Usage: check-doc.sh TOOL DOC
set -euo pipefail
tool=$1 doc=$2
fresh=$(mktemp)
trap 'rm -f "$fresh"' EXIT
"$tool" >"$fresh"
if ! diff -u "$doc" "$fresh"; then
    echo "docs/sequences.md is stale; regenerate it: build/tools/zelsequences > docs/sequences.md" >&2
    exit 1
fi
