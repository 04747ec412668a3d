#!/usr/bin/env bash
# Starts the game in a window a desktop player can see.
#
#   tools/launch.sh [RUN_DIR]  the game of a build, from its run folder (default:
#                              build/run of this checkout), which holds media/,
#                              levels/ and the high score table
#   palletto                   the installed command (this script, installed):
#                              the game from the player's data folder,
#                              $XDG_DATA_HOME/palletto (~/.local/share/palletto),
#                              where the high score table is kept
#
# By default the 320x240 screen is shown 3 times as large (or the largest whole
# factor that fits the screen) with crisp pixels, through Debian's SDL 1.2
# compatibility library (libsdl1.2-compat, SDL 1.2 over SDL2); the program is
# unchanged and mouse positions still arrive in 320x240 game pixels.
#   PALLETTO_SCALE=N        a whole factor of your choice (1 to 8)
#   PALLETTO_SCALE=classic  classic SDL 1.2 in a 320x240 window, as on the handheld
# Without the compatibility library the game runs on classic SDL 1.2.
set -euo pipefail
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)

# The install fills this in: the program and the shared data folder, relative
# to this script's folder, and the machine's multiarch name.
installed=""

if [ -n "$installed" ]; then
  read -r program_path data_path triplet <<<"$installed"
  program="$here/$program_path"
  data=$(cd "$here/$data_path" && pwd)
  data_home=${XDG_DATA_HOME:-}
  [[ "$data_home" == /* ]] || data_home="$HOME/.local/share"
  run_dir="$data_home/palletto"
  mkdir -p "$run_dir"
  # The program reads media/ and levels/ in its working folder: links to the
  # shared ones, renewed when they point elsewhere (the game was moved or
  # reinstalled). A real folder of that name is the player's and stays.
  for folder in media levels; do
    link="$run_dir/$folder"
    if [ -L "$link" ] || [ ! -e "$link" ]; then
      [ "$(readlink "$link" || true)" = "$data/$folder" ] || ln -sfn "$data/$folder" "$link"
    fi
  done
else
  run_dir=$(cd "${1:-$here/../build/run}" && pwd)
  program="$run_dir/palletto"
  triplet=$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)
fi
cd "$run_dir"

scale=${PALLETTO_SCALE:-auto}
compat_dir=/usr/lib/$triplet/sdl12-compat
if [ "$scale" != classic ] && [ -e "$compat_dir/libSDL-1.2.so.0" ]; then
  if [ "$scale" = auto ]; then
    scale=3
    if command -v xdpyinfo >/dev/null 2>&1 && [ -n "${DISPLAY:-}" ]; then
      dims=$(xdpyinfo 2>/dev/null | awk '/dimensions:/ {d = $2} END {print d}' || true)
      if [ -n "$dims" ]; then
        # Leave room for a title bar and a panel.
        fit_w=$(( ${dims%x*} / 320 )); fit_h=$(( (${dims#*x} - 80) / 240 ))
        fit=$(( fit_w < fit_h ? fit_w : fit_h ))
        [ "$fit" -lt "$scale" ] && scale=$(( fit < 1 ? 1 : fit ))
      fi
    fi
  fi
  case "$scale" in
    [1-8]) ;;
    *) echo "PALLETTO_SCALE must be auto, classic or a whole factor from 1 to 8" >&2; exit 2 ;;
  esac
  export LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  export SDL12COMPAT_WINDOW_SCALING="$scale"
  export SDL12COMPAT_SCALE_METHOD=nearest
  if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
    # No graphics processor: OpenGL would be drawn by the processor (Mesa's
    # llvmpipe), which costs several times SDL2's own scaling into the window.
    export SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  fi
fi
exec "$program"
