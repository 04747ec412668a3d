#!/usr/bin/env bash
# Cross-builds for Debian armel (ARMv5TE, soft-float) in build-arm/build, after
# installing the cross compiler and qemu and unpacking the sysroot when missing.
# Extra arguments go to cmake --build (e.g. --target palletto_workload).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

bash tools/install-packages.sh tools/packages.txt tools/arm/packages.txt
bash tools/arm/sysroot.sh build-arm/sysroot
# The test sources at -Og: cross-compiled at -O2 they take 1.5 times as long, and
# what they test (the game, engine and harness) keeps the handheld's -O2.
cmake -S . -B build-arm/build -DCMAKE_TOOLCHAIN_FILE=tools/arm/armel.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALLETTO_TEST_COMPILE_OPTIONS=-Og >/dev/null
cmake --build build-arm/build -j"$(nproc)" "$@"
