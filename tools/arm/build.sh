#!/usr/bin/env bash
# Cross-builds for Debian armel (ARMv5TE, soft-float) in build-arm/build, after
# installing the cross compiler and qemu and unpacking the sysroot when missing.
# Extra arguments go to cmake --build (e.g. --target palletto_workload).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
cd "$root"

bash tools/install-packages.sh tools/packages.txt tools/arm/packages.txt
bash tools/arm/sysroot.sh build-arm/sysroot
cmake -S . -B build-arm/build -DCMAKE_TOOLCHAIN_FILE=tools/arm/armel.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-arm/build -j"$(nproc)" "$@"
