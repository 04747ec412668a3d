#!/usr/bin/env bash
# Runs journeys of the real program in a real X server on SDL 1.2 over SDL2
# (libsdl1.2-compat) with the window scaled 3x (the largest factor that fits
# the server's 1280x1024), the way the play command shows the game. Usage: x11_journeys.sh TEST_BINARY [GTEST_FILTER]
# Run it in an X server of its own: tests/with_xvfb.sh tests/x11_journeys.sh ...
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
binary=$(realpath "$1")
# The suite runs from the run directory beside it, where media/ and levels/ are.
cd "$(dirname "$binary")/../run"
filter=${2:-'GameJourney.*:FrontEndJourney.*'}
compat_dir=/usr/lib/$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)/sdl12-compat
[ -e "$compat_dir/libSDL-1.2.so.0" ] || { echo "libsdl1.2-compat is not installed"; exit 1; }
# Every frame goes to the X server; SDL2's software renderer is the quicker
# path in a server without a GPU. No sound card here: the dummy audio driver
# stands in for one.
export LD_LIBRARY_PATH="$compat_dir" SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software
# One process per journey, as the suite runs them: each is a whole program run.
tests=$("$binary" --gtest_list_tests --gtest_filter="$filter" | awk '/^[^ ]/ {suite = $1} /^  / {print suite $1}')
[ -n "$tests" ] || { echo "no journey matches $filter"; exit 1; }
failed=0
for test in $tests; do
  "$here/x11_retry.sh" "$binary" --gtest_filter="$test" || failed=1
done
exit "$failed"
