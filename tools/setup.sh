#!/usr/bin/env bash
# Installs the missing Debian packages, then configures and builds the project
# in build/. Extra arguments go to cmake --build.
#   tools/setup.sh [ARGS]         everything: the packages of tools/packages.txt
#                                 and tools/test-packages.txt, the game, its
#                                 tests and the developer tools
#   tools/setup.sh --play [ARGS]  only what playing needs (tools/packages.txt);
#                                 a fresh build/ then leaves out the tests and
#                                 tools, an existing one keeps its choice
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"

if [ "${1:-}" = --play ]; then
  shift
  bash tools/install-packages.sh tools/packages.txt
  options=()
  [ -f build/CMakeCache.txt ] || options=(-DPALLETTO_TESTS=OFF -DPALLETTO_TOOLS=OFF)
else
  bash tools/install-packages.sh tools/packages.txt tools/test-packages.txt
  options=(-DPALLETTO_TESTS=ON -DPALLETTO_TOOLS=ON -DPALLETTO_WERROR=ON)
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${options[@]}" >/dev/null
cmake --build build -j"$(nproc)" "$@"
