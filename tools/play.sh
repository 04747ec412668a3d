#!/usr/bin/env bash
# Sets everything up, builds the game and plays it from its run directory.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --target palletto
cd "$root/build/run"
exec ./palletto
