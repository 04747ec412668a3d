#!/usr/bin/env bash
# Builds the game, its tests, the level and replay checkers and the fuzz
# corpus replayers with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in build-sanitize/ and runs every test not labelled "plain"
# (the plain build runs those: tools/test.sh, tests/CMakeLists.txt); the first
# report fails the run. The media and sound generators and the screenshot tool
# are offline tools whose checks run in the plain build, as do the X server
# checks and the program's runs on SDL 1.2 over SDL2: they run the system's
# SDL2, X and D-Bus libraries, whose own allocations kept until exit
# LeakSanitizer would report.
# Debug information is line tables only (-g1): the reports name every frame's
# file and line, and the build takes less time than with full -g. The test
# sources are compiled at -Og (PALLETTO_TEST_COMPILE_OPTIONS): instrumented at
# -O1 they take 1.5 to 3.5 times as long, while the code they drive keeps -O1.
# Extra arguments go to ctest (for example -R Highscore).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt tools/sanitizers/packages.txt
build=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${JOBS:-$(nproc)}

flags="-O1 -g1 -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS_DEBUG="" -DCMAKE_C_FLAGS_DEBUG="" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" -DPALLETTO_TEST_COMPILE_OPTIONS=-Og >/dev/null
cmake --build "$build" -j"$jobs" --target palletto palletto_tests levelcheck replaycheck \
  levelfuzz_corpus highscorefuzz_corpus replayfuzz_corpus

# shellcheck source=sanitizers/env.sh
source "$root/tools/sanitizers/env.sh"
cd "$build"
ctest --output-on-failure -j"$jobs" --timeout 600 -LE plain "$@"
