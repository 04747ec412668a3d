#!/bin/sh
# The program holds no tool code: its symbols, listed by nm, name nothing of
# tools/levelkit (the level checker, the picture overlap and the picture
# reader). A game symbol must be there, or a stripped program would pass.
set -eu
nm=$1
program=$2
symbols=$("$nm" "$program")
if ! printf '%s\n' "$symbols" | grep -q SceneGame; then
  echo "$program: no game symbols listed" >&2
  exit 1
fi
# The checker's entry point by its mangled name (length and all): the game's
# own checkLevels, which checks a replay's levels, is no tool code.
if printf '%s\n' "$symbols" | grep -E '10checkLevelR|findHiddenPictures|HiddenPicture|readPicturePixels|readPixels'; then
  echo "$program: links tool code" >&2
  exit 1
fi
