#!/usr/bin/env bash
# Cross-builds the game and its tests for Debian armel (ARMv5TE, soft-float)
# in build-arm/ and runs them under qemu-arm with an ARM946 CPU, which has no
# floating-point unit. Extra arguments go to ctest.
#   test-arm.sh        the tests labelled "platform" (CI runs this): those
#                      whose results can differ on the handheld, which is
#                      32-bit, has unsigned char, soft float, its own libm and
#                      the handheld's build of input (tests/CMakeLists.txt
#                      lists them: rules, files, random numbers, replays, the
#                      command line, buttons and pointer, the fuzz corpora,
#                      the program's start, and the proofs of levels 1 and 30)
#   test-arm.sh --all  every test there is in the cross build, also those that
#                      compute nothing the platform changes (scenes, drawing,
#                      journeys, the soak); the proofs of levels 1 and 30 only,
#                      as every proof takes minutes emulated
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
if [ "${1:-}" = --all ]; then
  shift
  bash "$root/tools/arm/build.sh"
  cd "$root/build-arm/build"
  export PALLETTO_PROOF_LEVELS="${PALLETTO_PROOF_LEVELS-1 30}"
  ctest --output-on-failure -j"$(nproc)" "$@"
else
  bash "$root/tools/arm/build.sh" --target palletto palletto_tests levelcheck replaycheck \
    levelfuzz_corpus highscorefuzz_corpus replayfuzz_corpus
  cd "$root/build-arm/build"
  ctest --output-on-failure -j"$(nproc)" -L platform "$@"
fi
