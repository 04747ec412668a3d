#!/usr/bin/env bash
# Runs the game the way the play command does (tools/launch.sh: the SDL 1.2
# compatibility library, window scaled 3x) in a real X server, and checks what
# a player would see: the splash picture fills the window, a click leaves it
# for the menu, and a press at window pixel (180, 270) lands on game pixel
# (60, 90), the "Play" item, which lights up.
set -euo pipefail
root=$1
work=$(mktemp -d)
cleanup() {
  [ -n "${game:-}" ] && kill "$game" 2>/dev/null || true
  [ -n "${xvfb:-}" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=":$(cat "$work/display")"

# No sound card here: the dummy audio driver stands in for one.
SDL_AUDIODRIVER=dummy PALLETTO_SCALE=3 "$root/tools/launch.sh" >"$work/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Palletto$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || { echo "no window appeared"; cat "$work/game.log"; exit 1; }
geometry=$(xwininfo -id "$window")
width=$(awk '/Width:/ {print $2}' <<<"$geometry")
height=$(awk '/Height:/ {print $2}' <<<"$geometry")
[ "$width" = 960 ] && [ "$height" = 720 ] || { echo "window is ${width}x${height}, not 960x720"; exit 1; }

# The window's content, brought back to game pixels.
shot() {
  import -window "$window" "$work/raw.png"
  /usr/bin/convert "$work/raw.png" -filter point -resize 320x240\! "$work/$1.png"
}
# Normalised root-mean-square difference of two pictures, or of a region of them.
rmse() {
  local crop=${3:-320x240+0+0}
  /usr/bin/convert "$1" -crop "$crop" +repage "$work/a.png"
  /usr/bin/convert "$2" -background black -flatten -crop "$crop" +repage "$work/b.png"
  { /usr/bin/compare -metric RMSE "$work/a.png" "$work/b.png" null: 2>&1 || true; } | sed -E 's/.*\((.*)\)/\1/'
}
below() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a < b)}'; }

media="$root/build/run/media"
sleep 2  # the first frames come after the media has loaded
shot splash
splash_vs_picture=$(rmse "$work/splash.png" "$media/bg_splash.png")
below "$splash_vs_picture" 0.2 || { echo "splash not shown (difference $splash_vs_picture)"; exit 1; }

xdotool mousemove --window "$window" 480 600 click 1
sleep 1
shot menu
menu_vs_title=$(rmse "$work/menu.png" "$media/bg_title.png")
below "$menu_vs_title" 0.2 || { echo "menu not shown after a click (difference $menu_vs_title)"; exit 1; }

xdotool mousemove --window "$window" 180 270 mousedown 1
sleep 1
shot pressed
play_band=$(rmse "$work/pressed.png" "$media/bg_title.png" 86x37+18+79)
other_band=$(rmse "$work/pressed.png" "$media/bg_title.png" 86x37+18+116)
xdotool mousemove --window "$window" 600 600 mouseup 1
below "$other_band" 0.1 || { echo "the second item changed (difference $other_band)"; exit 1; }
below 0.02 "$play_band" || { echo "the Play item did not light up (difference $play_band)"; exit 1; }
echo "ok: splash $splash_vs_picture, menu $menu_vs_title, Play band $play_band, next band $other_band"
