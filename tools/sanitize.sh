#!/usr/bin/env bash
# Builds the whole suite with AddressSanitizer, UndefinedBehaviorSanitizer and
# LeakSanitizer in build-sanitize/ and runs it; the first report fails the run.
# The media and sound generators and the screenshot tool are offline tools
# whose checks run in the plain suite; here only the game, its tests and the
# level checker are built. The X server checks and the program's runs on SDL
# 1.2 over SDL2 are left to the plain suite too: they run the system's SDL2, X
# and D-Bus libraries, whose own allocations kept until exit LeakSanitizer
# would report.
# Extra arguments go to ctest (for example -R Highscore).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt tools/sanitizers/packages.txt
build=${SANITIZE_BUILD_DIR:-build-sanitize}
jobs=${JOBS:-$(nproc)}

flags="-O1 -g -fno-omit-frame-pointer -fsanitize=address,undefined -fno-sanitize-recover=all"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS="$flags" -DCMAKE_C_FLAGS="$flags" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
cmake --build "$build" -j"$jobs" --target palletto palletto_tests levelcheck demogen replaycheck

# shellcheck source=sanitizers/env.sh
source "$root/tools/sanitizers/env.sh"
cd "$build"
# The proofs replay whole levels many times over; the native suite proves
# every level, so here a few levels show the same code clean under the
# sanitizers at a fraction of the time.
export PALLETTO_PROOF_LEVELS="${PALLETTO_PROOF_LEVELS-1 15 30}"
ctest --output-on-failure -j"$jobs" --timeout 600 -E '^(mediagen|soundgen|screenshots|x11|sdl2)\.' "$@"
