#!/usr/bin/env bash
# Runs a seeded random journey through the real loop (the soak test, kept
# short: VALGRIND_STEPS, default 3000) under valgrind's memcheck, using the
# plain build in build/. Fails on any memcheck error or on a byte definitely lost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
[ -f build/CMakeCache.txt ] || cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target palletto_tests
cd build/run
PALLETTO_SOAK_STEPS=${VALGRIND_STEPS:-3000} PALLETTO_SOAK_SEED=${VALGRIND_SEED:-1} \
  valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --show-leak-kinds=definite \
  --errors-for-leak-kinds=definite --track-origins=yes --num-callers=30 \
  ../tests/palletto_tests --gtest_filter=Soak.RandomPlayThroughEveryScene
