#!/usr/bin/env bash
# Builds the browser version into build-web/site/, a folder of static files any web server can serve:
#   bash tools/web/build.sh            then   python3 -m http.server -d build-web/site 8000
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/install-packages.sh" "$root/tools/web/packages.txt"
# Debian's emscripten finds its JS helpers there once optimising.
export NODE_PATH=/usr/share/nodejs
make -f "$root/tools/web/Makefile" -j2 OUT="${PALLETTO_WEB_OUT:-$root/build-web}"
