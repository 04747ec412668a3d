#!/usr/bin/env bash
# Cross-builds the game, its tools and the whole test suite for Debian armel
# (ARMv5TE, soft-float) in build-arm/ and runs the suite under qemu-arm with an
# ARM946 CPU, which has no floating-point unit. Extra arguments go to ctest.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

bash tools/install-packages.sh
bash tools/arm/sysroot.sh build-arm/sysroot
cmake -S . -B build-arm/build -DCMAKE_TOOLCHAIN_FILE=tools/arm/armel.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-arm/build -j"$(nproc)"
cd build-arm/build
ctest --output-on-failure -j"$(nproc)" "$@"
