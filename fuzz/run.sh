#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds one fuzz target with clang and runs it for a number of seconds.
#   fuzz/run.sh TARGET SECONDS     e.g. fuzz/run.sh print_fuzz 600
#   fuzz/run.sh --list             the targets: every fuzz/*_fuzz.cpp
# The seeds in fuzz/corpus/TARGET are read, never written; what the fuzzer
# finds goes to build-fuzz/corpus/TARGET. A crash fails the run and prints
# the crashing input in hex.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${ZEL_FUZZ_BUILD_DIR:-build-fuzz}

targets() {
  local f
  for f in fuzz/*_fuzz.cpp; do basename "$f" .cpp; done
}

if [[ ${1:-} == --list ]]; then
  targets
  exit 0
fi
if [[ $# -ne 2 || ! $2 =~ ^[0-9]+$ ]]; then
  echo "usage: $0 TARGET SECONDS | --list" >&2
  exit 2
fi
target=$1 seconds=$2
if [[ ! $target =~ ^[A-Za-z0-9_]+_fuzz$ || ! -f fuzz/$target.cpp ]]; then
  echo "unknown fuzz target '$target'; known: $(targets | tr '\n' ' ')" >&2
  exit 2
fi

launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
# The whole runtime is instrumented, so that the fuzzer follows its branches
# and the sanitizers check its memory, not only the harness. Configured every
# time, so that an older build-fuzz gets these settings too.
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
  -DZEL_SANITIZE=address,undefined,fuzzer-no-link \
  -DZEL_BUILD_APP=OFF -DZEL_BUILD_BENCH=OFF -DZEL_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target "$target"

found=$build/corpus/$target
artifacts=$build/artifacts/$target
rm -rf "$artifacts"
mkdir -p "$found" "$artifacts"
corpora=("$found")
[[ -d fuzz/corpus/$target ]] && corpora+=("fuzz/corpus/$target")

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
status=0
"$build/fuzz/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 -print_final_stats=1 \
  -artifact_prefix="$artifacts/" "${corpora[@]}" || status=$?
if ((status != 0)); then
  echo "fuzz/run.sh: $target failed (exit $status)" >&2
  for input in "$artifacts"/*; do
    [[ -f $input ]] || continue
    echo "input $(basename "$input") ($(stat -c %s "$input") bytes), hex:" >&2
    od -An -tx1 -v "$input" >&2
  done
  exit 1
fi
