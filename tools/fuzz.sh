#!/usr/bin/env bash
# Fuzzing, a command of its own beside the suite: builds the libFuzzer targets
# with clang in build-fuzz/, replays each seed corpus (every past finding is in
# there), then fuzzes each target for FUZZ_SECONDS (default 60) on a scratch
# copy of its corpus. A crash, a leak or a sanitizer report fails the run and
# leaves the input in build-fuzz/findings/; add it to the target's corpus/ once
# fixed, and the suite replays it from then on (the fuzzcorpus.* tests, under
# the sanitizers and on the handheld), so CI needs no fuzzing run of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt tools/sanitizers/packages.txt \
  tools/sanitizers/fuzz-packages.txt
build=build-fuzz
seconds=${FUZZ_SECONDS:-60}

# Every library is instrumented for coverage and checked by the sanitizers;
# each target adds libFuzzer's own main.
flags="-g -fsanitize=fuzzer-no-link,address,undefined"
CC=clang CXX=clang++ cmake -S . -B "$build" -DPALLETTO_TESTS=OFF \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" >/dev/null
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target levelfuzz highscorefuzz replayfuzz

# shellcheck source=sanitizers/env.sh
source "$root/tools/sanitizers/env.sh"
findings="$root/$build/findings"
mkdir -p "$findings"

# The targets run in the findings folder: no media/ lies there, so the level
# target's pictures stay unloaded, as they must without a video mode.
fuzz() {
  local target=$1; shift
  local binary="$root/$build/tools/$target/$target"
  local scratch="$root/$build/scratch-$target"
  echo "== $target: replaying the corpus"
  (cd "$findings" && "$binary" -runs=0 "$@")
  echo "== $target: fuzzing for $seconds s"
  rm -rf "$scratch" && mkdir -p "$scratch"
  cp "$@" "$scratch"/
  (cd "$findings" && "$binary" -max_total_time="$seconds" -artifact_prefix="$findings/$target-" \
     -print_final_stats=1 "$scratch")
}

shopt -s nullglob
fuzz levelfuzz "$root"/tools/levelfuzz/corpus/* "$root"/levels/*.lvl
fuzz highscorefuzz "$root"/tools/highscorefuzz/corpus/*
fuzz replayfuzz "$root"/tools/replayfuzz/corpus/*
