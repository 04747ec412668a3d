#!/usr/bin/env bash
# Sets everything up, builds the game and plays it (see tools/launch.sh for the window size).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --target palletto
exec "$root/tools/launch.sh"
