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

log="$out/server.log"
# Made before the server starts: the loop below may read it before the
# server's own redirection has created it.
: >"$log"
/usr/bin/python3 -u -m http.server 0 --bind 127.0.0.1 -d "$out" >"$log" 2>&1 &
server=$!
trap 'kill "$server"' EXIT
port=""
for _ in $(seq 50); do
  port=$(sed -n 's/.*127\.0\.0\.1 port \([0-9]*\).*/\1/p' "$log")
  [ -n "$port" ] && break
  sleep 0.1
done
[ -n "$port" ] || { echo "web server did not start" >&2; cat "$log" >&2; exit 1; }

node "$root/tools/web/browser-test.mjs" "http://127.0.0.1:$port/site/" "$out/native" "$out/shots" "$out/performance.md"
