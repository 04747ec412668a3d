#!/bin/sh
# The program holds no tool or test code: its symbols, listed by nm, name
# nothing of the harness library (harness/): the level checker, the picture
# overlap and the picture reader, the board likeness (checkLevelR is the
# checker's checkLevel, not the replays' checkLevels of the game), and the
# headless loop with its players. A game symbol must be there, or a stripped
# program would pass.
set -eu
nm=$1
program=$2
symbols=$("$nm" "$program")
if ! printf '%s\n' "$symbols" | grep -q SceneGame; then
  echo "$program: no game symbols listed" >&2
  exit 1
fi
# The checker's entry point by its mangled name, length and all, so that a
# game function whose name merely begins the same is not taken for it.
if printf '%s\n' "$symbols" | grep -E '10checkLevelR|findHiddenPictures|HiddenPicture|findPicturesUnderTrucks|findPicturesAtScreenEdge|boardLikeness|readPicturePixels|readPixels|7harness|AutoPlayer|ReactionResult|11ReplayCheck'; then
  echo "$program: links tool or test code" >&2
  exit 1
fi
