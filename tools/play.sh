#!/usr/bin/env bash
# Installs what playing needs, builds the game and plays it (see tools/launch.sh for the window size).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/tools/setup.sh" --play --target palletto
exec "$root/tools/launch.sh"
