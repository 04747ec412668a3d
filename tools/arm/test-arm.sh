#!/usr/bin/env bash
# Cross-builds the game, its tools and the whole test suite for Debian armel
# (ARMv5TE, soft-float) in build-arm/ and runs the suite under qemu-arm with an
# ARM946 CPU, which has no floating-point unit. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/arm/build.sh"
cd "$root/build-arm/build"
# Every level proof plays its level five times for each of four players;
# emulated, that takes minutes a level, so the ARM suite proves the first and
# the last level only.
export PALLETTO_PROOF_LEVELS="${PALLETTO_PROOF_LEVELS-1 30}"
ctest --output-on-failure -j"$(nproc)" "$@"
