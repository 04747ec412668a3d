#!/usr/bin/env bash
# Starts the built game from build/run.
#   PALLETTO_SCALE=N  show the 320x240 screen N times as large with crisp pixels, through
#                     Debian's SDL 1.2 compatibility library (libsdl1.2-compat); the program
#                     is unchanged and mouse positions still arrive in 320x240 pixels.
#                     N=auto picks the largest whole factor (up to 3) that fits the screen.
# Without it the game runs on classic SDL 1.2 in a 320x240 window: the compatibility
# library was seen to crash in its audio thread when music starts (tests/xvfb_window.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root/build/run"

compat_dir=/usr/lib/$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)/sdl12-compat
if [ -n "${PALLETTO_SCALE:-}" ] && [ -e "$compat_dir/libSDL-1.2.so.0" ]; then
  scale=$PALLETTO_SCALE
  if [ "$scale" = auto ]; then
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
