#!/usr/bin/env bash
# Starts the built game from build/run in a desktop window scaled up with crisp pixels.
# The window is scaled by the SDL 1.2 compatibility library (Debian's libsdl1.2-compat),
# which the program runs on unchanged; mouse positions still arrive in 320x240 pixels.
#   PALLETTO_SCALE=N     whole scaling factor (default 3, or the largest that fits the screen)
#   PALLETTO_SDL=classic run on classic SDL 1.2 instead, in an unscaled 320x240 window
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/build/run"

compat_dir=/usr/lib/$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)/sdl12-compat
if [ "${PALLETTO_SDL:-compat}" != classic ] && [ -e "$compat_dir/libSDL-1.2.so.0" ]; then
  scale=${PALLETTO_SCALE:-}
  if [ -z "$scale" ]; then
    scale=3
    if command -v xdpyinfo >/dev/null 2>&1 && [ -n "${DISPLAY:-}" ]; then
      dims=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {d = $2} END {print d}' || true)
      if [ -n "$dims" ]; then
        fit_w=$(( ${dims%x*} / 320 )); fit_h=$(( (${dims#*x} - 80) / 240 ))
        fit=$(( fit_w < fit_h ? fit_w : fit_h ))
        [ "$fit" -ge 1 ] && [ "$fit" -lt "$scale" ] && scale=$fit
      fi
    fi
  fi
  export LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export SDL12COMPAT_WINDOW_SCALING="$scale"
  export SDL12COMPAT_SCALE_METHOD=nearest
fi
exec ./palletto
