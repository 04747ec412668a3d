#!/usr/bin/env bash
# Sets everything up and runs the whole test suite, every test once, over two
# builds (tests/CMakeLists.txt says which test runs where, and why):
#   build/           the plain build: the game, its tests and every tool, with
#                    warnings as errors (tools/setup.sh); runs the tests
#                    labelled "plain": real windows and the package under Xvfb,
#                    SDL 1.2 over SDL2, the committed replays, the up-to-date
#                    checks of media, demo, pictures and sources, and the
#                    level proofs but three
#   build-sanitize/  ASan + UBSan + LeakSanitizer (tools/sanitize.sh); runs
#                    all the others, the fuzz corpora among them
# Extra arguments go to both ctest runs (for example -R Highscore).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh"
(cd "$root/build" && ctest --output-on-failure -j"$(nproc)" -L plain "$@")
bash "$root/tools/sanitize.sh" "$@"
