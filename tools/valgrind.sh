#!/usr/bin/env bash
# Runs scripted journeys through every screen of the real program (main's own
# start-up and loop) under valgrind's memcheck, using the plain build in build/:
#   by buttons: splash, menu, a game paused and resumed, level 1 won, level 2
#     lost, the high score keyboard, menu, credits;
#   by touch only, without a joystick: the same road;
#   by a desktop keyboard alone: level 1 won, level 2 quit while paused, the
#     name typed on the keys;
#   the tutorial: menu, the four how-to-play pages, menu, credits.
# Each journey runs in its own process, JOBS of them at once. Fails on any
# memcheck error or on a byte definitely lost.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt tools/perf-packages.txt
# A play-only build/ leaves out the tests: turn them on.
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALLETTO_TESTS=ON -DPALLETTO_TOOLS=ON >/dev/null
cmake --build build -j"${JOBS:-$(nproc)}" --target palletto_tests
logs=$(mktemp -d)
trap 'rm -rf "$logs"' EXIT
cd build/run

journeys="GameJourney.ByButtonsFromTheSplashToTheTableAndOut
GameJourney.ByTouchOnlyWithoutAJoystick
GameJourney.ByKeyboardAloneFromTheSplashToTheTableAndOut
GameJourney.TutorialAndBackKeepTheMenuMusicRunning"

export LOGS=$logs
status=0
echo "$journeys" | xargs -P"${JOBS:-$(nproc)}" -I{} sh -c '
  valgrind --tool=memcheck --error-exitcode=1 --leak-check=full --show-leak-kinds=definite \
    --errors-for-leak-kinds=definite --track-origins=yes --num-callers=30 \
    ../tests/palletto_tests --gtest_filter={} >"$LOGS/{}.log" 2>&1' || status=1
for journey in $journeys; do
  echo "== $journey"
  grep -E '^\[ +(OK|FAILED) +\]|ERROR SUMMARY|definitely lost|Failure' "$LOGS/$journey.log" || true
done
if [ "$status" -ne 0 ]; then
  for journey in $journeys; do
    grep -q 'ERROR SUMMARY: 0 errors' "$LOGS/$journey.log" && grep -q '\[  PASSED  \]' "$LOGS/$journey.log" ||
      { echo "== full log of $journey"; cat "$LOGS/$journey.log"; }
  done
  exit 1
fi
