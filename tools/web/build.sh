#!/usr/bin/env bash
# Builds the browser version into build-web/site/, a folder of static files any web server can serve:
#   bash tools/web/build.sh            then   python3 -m http.server -d build-web/site 8000
# The same CMake project as natively, configured with emscripten's toolchain
# file and the native build's options (warnings as errors included).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
out="${PALLETTO_WEB_OUT:-$root/build-web}"
bash "$root/tools/install-packages.sh" "$root/tools/web/packages.txt"
# Debian's emscripten finds its JS helpers there once optimising.
export NODE_PATH=/usr/share/nodejs
toolchain="$(em-config EMSCRIPTEN_ROOT)/cmake/Modules/Platform/Emscripten.cmake"
cmake -S "$root" -B "$out" -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DPALLETTO_TESTS=OFF -DPALLETTO_TOOLS=OFF -DPALLETTO_WERROR=ON >/dev/null
cmake --build "$out" --target palletto web_page -j2
