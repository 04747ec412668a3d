#!/usr/bin/env bash
# Makes build-arm/palletto-handheld.tar.gz, ready to copy to the handheld: a
# folder palletto/ with the armel program (built by tools/arm/build.sh), its
# media/, levels/ and demo/, and palletto.sh, which starts it from that folder, where
# it keeps its high score table. Unpack it on the device's card and run palletto.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
bash "$root/tools/arm/build.sh" --target palletto
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
folder="$stage/palletto"
mkdir -p "$folder"
run="$root/build-arm/build/run"
cp "$run/palletto" "$folder/"
arm-linux-gnueabi-strip "$folder/palletto"
cp -r "$root/media" "$root/levels" "$root/demo" "$folder/"
cat >"$folder/palletto.sh" <<'SCRIPT'
#!/bin/sh
# Starts the game from its own folder, where media/, levels/, demo/ and the high score table are.
cd "$(dirname "$0")" && exec ./palletto
SCRIPT
chmod +x "$folder/palletto.sh" "$folder/palletto"
archive="$root/build-arm/palletto-handheld.tar.gz"
tar -C "$stage" --owner=0 --group=0 -czf "$archive" palletto
echo "$archive"
