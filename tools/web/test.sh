#!/usr/bin/env bash
# Builds the web version and plays it in headless Chromium against the native program's frame, and runs the replay
# checker built for the browser on the recorded games of tests/replays/.
# Needs the native build in build/ (tools/setup.sh makes it). Screenshots land in build-web/shots/.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="${PALLETTO_WEB_OUT:-$root/build-web}"

bash "$root/tools/web/build.sh"
# Debian's emscripten finds its JS helpers there once optimising.
NODE_PATH=/usr/share/nodejs cmake --build "$out" --target replaycheck -j2
(cd "$root/tools/web" && npm ci --no-audit --no-fund --silent)

cmake --build "$root/build" --target highscoreshots -j2 >/dev/null
rm -rf "$out/native" "$out/shots"
mkdir -p "$out/native"
(cd "$root/build/run" && "$root/build/tools/highscoreshots/highscoreshots" "$out/native")

# The test serves build-web/ itself, counting the bytes a plain static server sends.
node "$root/tools/web/browser-test.mjs" "$out" "$out/native" "$out/shots" "$out/performance.md"
