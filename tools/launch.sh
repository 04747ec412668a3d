#!/usr/bin/env bash
# Starts the game in a window a desktop player can see.
#
#   tools/launch.sh [RUN_DIR] [OPTION...]
#                              the game of a build, from its run folder (default:
#                              build/run of this checkout), which holds media/,
#                              levels/, demo/ and the high score table
#   palletto                   the installed command (this script, installed):
#                              the game from the player's data folder,
#                              $XDG_DATA_HOME/palletto (~/.local/share/palletto),
#                              where the high score table is kept. Where that
#                              folder cannot be used, the game plays from a
#                              scratch folder and says once that scores will
#                              not be kept.
#
# The program shows its 320x240 screen at the largest whole factor that fits the
# desktop (or the one saved in its settings, or given with --scale N), with crisp
# pixels; arguments go to the program (palletto --help). Where Debian's SDL 1.2
# compatibility library (libsdl1.2-compat, SDL 1.2 over SDL2) is installed the
# program runs on it, for SDL2's display and sound back ends.
#   PALLETTO_SCALE=N        a whole factor of your choice (1 to 8), as --scale N
#   PALLETTO_SCALE=classic  classic SDL 1.2 in a 320x240 window, as on the handheld
set -euo pipefail
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)

# The install fills this in: the program and the shared data folder, relative
# to this script's folder, and the machine's multiarch name.
installed=""

# The player's data folder: made where missing, below a folder that exists
# (the home, or the parent of XDG_DATA_HOME: a card that is not mounted must
# not be made on the disk), and given links to the shared media, levels and demo.
# False when it cannot be used.
prepare_data_folder() {
  [ -n "$data_home" ] && [ -d "$base" ] || return 1
  mkdir -p "$run_dir" 2>/dev/null && [ -d "$run_dir" ] && [ -w "$run_dir" ] && [ -x "$run_dir" ] || return 1
  # The program reads media/, levels/ and demo/ in its working folder: links to the
  # shared ones, renewed when they point elsewhere (the game was moved or
  # reinstalled). A real folder of that name is the player's and stays.
  local folder link
  for folder in media levels demo; do
    link="$run_dir/$folder"
    if [ -L "$link" ] || [ ! -e "$link" ]; then
      [ "$(readlink "$link" || true)" = "$data/$folder" ] || ln -sfn "$data/$folder" "$link" 2>/dev/null || return 1
    fi
  done
}

scratch=""
if [ -n "$installed" ]; then
  read -r program_path data_path triplet <<<"$installed"
  program="$here/$program_path"
  data=$(cd "$here/$data_path" && pwd)
  # Without HOME (a stripped environment, a service) the password database
  # still knows the player's home.
  home=${HOME:-}
  [ -n "$home" ] || home=$(getent passwd "$(id -u)" 2>/dev/null | cut -d: -f6 || true)
  data_home=${XDG_DATA_HOME:-}
  if [[ "$data_home" == /* ]]; then
    base=$(dirname "$data_home")
  elif [ -n "$home" ]; then
    data_home="$home/.local/share"
    base=$home
  else
    data_home="" base=""
  fi
  run_dir="$data_home/palletto"
  if ! prepare_data_folder; then
    # The game plays all the same, from a folder of its own that goes when it
    # ends: nothing it writes there is kept.
    if [ -n "$data_home" ]; then why="cannot use the data folder $run_dir"; else why="no home folder"; fi
    echo "palletto: scores will not be kept: $why" >&2
    if scratch=$(mktemp -d "${TMPDIR:-/tmp}/palletto.XXXXXX" 2>/dev/null) &&
      ln -s "$data/media" "$scratch/media" && ln -s "$data/levels" "$scratch/levels" &&
      ln -s "$data/demo" "$scratch/demo"; then
      run_dir=$scratch
      trap 'rm -rf "$scratch"' EXIT
      trap 'exit 143' TERM
      trap 'exit 129' HUP
    else
      [ -z "$scratch" ] || rm -rf "$scratch"
      scratch=""
      run_dir=$data
    fi
  fi
else
  # A first argument that is not an option is the run folder.
  run_dir="$here/../build/run"
  if [ $# -gt 0 ] && [[ "$1" != -* ]]; then
    run_dir=$1
    shift
  fi
  run_dir=$(cd "$run_dir" && pwd)
  program="$run_dir/palletto"
  triplet=$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)
fi
cd "$run_dir"

scale=${PALLETTO_SCALE:-}
options=()
case "$scale" in
  ''|classic) ;;
  [1-8]) options=(--scale "$scale") ;;
  *) echo "PALLETTO_SCALE must be classic or a whole factor from 1 to 8" >&2; exit 2 ;;
esac
compat_dir=/usr/lib/$triplet/sdl12-compat
if [ "$scale" = classic ]; then
  options=(--scale 1)
elif [ -e "$compat_dir/libSDL-1.2.so.0" ]; then
  export LD_LIBRARY_PATH="$compat_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
  # The program scales its picture itself; the library shows it as it is.
  export SDL12COMPAT_SCALE_METHOD=nearest
  if ! compgen -G '/dev/dri/renderD*' >/dev/null; then
    # No graphics processor: OpenGL would be drawn by the processor (Mesa's
    # llvmpipe), which costs several times SDL2's own drawing into the window.
    export SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
  fi
fi
if [ -n "$scratch" ]; then
  # Not exec: the scratch folder is removed when the game ends.
  status=0
  "$program" "${options[@]}" "$@" || status=$?
  exit "$status"
fi
exec "$program" "${options[@]}" "$@"
