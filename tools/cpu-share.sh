#!/usr/bin/env bash
# Measures how much of one CPU core the real, unchanged program takes in a real
# X server (Xvfb): SECONDS on the splash, on the menu and in a level, in the
# classic 320x240 window (classic SDL 1.2) and in the play command's 3x window
# (SDL 1.2 over SDL2, set up as tools/launch.sh does). The program runs from a
# scratch run directory whose levels/1.lvl is a copy of the level to measure,
# so the menu's Play starts it; a click on the splash opens the menu and a
# press and release on "Play" starts the game, as a player's mouse would.
# The share is the program's user and system time (/proc/PID/stat) over the
# wall time; the X server's own share is given beside it.
# Usage: cpu-share.sh LEVEL_FILE [SECONDS]   (from the plain build in build/)
# Prints one line per window and screen: window screen program% xserver% check
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
level=$(realpath "$1")
seconds=${2:-10}
program=$root/build/run/palletto
[ -x "$program" ] || { echo "no program at $program: build it first" >&2; exit 1; }
compat_dir=/usr/lib/$(gcc -dumpmachine 2>/dev/null || echo x86_64-linux-gnu)/sdl12-compat
work=$(mktemp -d)
xvfb=""
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/run/levels"
ln -s "$root/build/run/media" "$work/run/media"
cp "$level" "$work/run/levels/1.lvl"
ticks=$(getconf CLK_TCK)

# CPU time of a process so far, in clock ticks: user + system (fields 14, 15).
cputime() { awk '{print $14 + $15}' "/proc/$1/stat"; }
now() { date +%s.%N; }

# Starts a fresh X server and the program in it. This machine's X server now
# and then refuses a connection opened right after another closed; the
# program then fails to start, and both are started again.
start() {
  local scale=$1
  for _ in 1 2 3 4 5; do
    exec 3>"$work/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    exec 3>&-
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    export DISPLAY=":$(cat "$work/display")"
    (
      cd "$work/run"
      if [ "$scale" != classic ]; then
        export LD_LIBRARY_PATH="$compat_dir" SDL12COMPAT_SCALE_METHOD=nearest
        compgen -G '/dev/dri/renderD*' >/dev/null ||
          export SDL12COMPAT_OPENGL_SCALING=0 SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
      fi
      # No sound card here: the dummy audio driver stands in for one.
      # The program scales its picture itself; classic runs it unscaled.
      SDL_AUDIODRIVER=dummy exec "$program" --scale "${scale/classic/1}"
    ) >"$work/game.log" 2>&1 &
    game=$!
    window=""
    for _ in $(seq 100); do
      window=$(xdotool search --name '^Palletto$' 2>/dev/null | head -n 1 || true)
      [ -n "$window" ] && break
      kill -0 "$game" 2>/dev/null || break
      sleep 0.1
    done
    [ -n "$window" ] && return 0
    stop
    sleep 1
  done
  echo "the program did not open its window:" >&2
  cat "$work/game.log" >&2
  exit 1
}

stop() {
  kill "$game" 2>/dev/null || true
  wait "$game" 2>/dev/null || true
  game=""
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
  xvfb=""
}

# measure WINDOW SCREEN: one line of shares over SECONDS of wall time.
measure() {
  local a0 x0 t0 a1 x1 t1
  a0=$(cputime "$game"); x0=$(cputime "$xvfb"); t0=$(now)
  sleep "$seconds"
  a1=$(cputime "$game"); x1=$(cputime "$xvfb"); t1=$(now)
  awk -v w="$1" -v s="$2" -v a="$((a1 - a0))" -v x="$((x1 - x0))" -v t0="$t0" -v t1="$t1" -v hz="$ticks" \
    -v check="$3" 'BEGIN {printf "%s %s %.2f %.2f %s\n", w, s, 100 * a / hz / (t1 - t0), 100 * x / hz / (t1 - t0), check}'
}

# How far the window's top-left corner is from a picture of the media: near 0
# when that screen is shown (normalised RMSE, in game pixels).
looks() {
  /usr/bin/import -window "$window" "$work/raw.png"
  /usr/bin/convert "$work/raw.png" -filter point -resize 320x240\! -crop 60x30+0+0 +repage "$work/a.png"
  /usr/bin/convert "$root/build/run/media/$1" -crop 60x30+0+0 +repage "$work/b.png"
  { /usr/bin/compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 || true; } | sed -E 's/.*\((.*)\)/\1/'
}

# A press held long enough for the game's 10 ms steps to see it, at game pixels.
click() {
  xdotool mousemove --window "$window" $(($1 * factor)) $(($2 * factor)) mousedown 1
  sleep 0.2
  xdotool mouseup 1
}

for scale in classic 3; do
  factor=1
  [ "$scale" = classic ] || factor=$scale
  start "$scale"
  # The first frames come after the media has loaded.
  sleep 3
  measure "$scale" splash "splash=$(looks bg_splash.png)"
  click 160 120
  sleep 1
  measure "$scale" menu "menu=$(looks bg_title.png)"
  # "Play" is the first item: confirmed where the press lifts.
  click 60 90
  sleep 1
  measure "$scale" level "level=$(looks bg_level.png)"
  stop
done
