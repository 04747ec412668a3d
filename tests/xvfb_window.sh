#!/usr/bin/env bash
# Runs the game the way the play command does (tools/launch.sh: the SDL 1.2
# compatibility library; the program picks the 3x window that fits 1280x1024)
# in a real X server, and checks what a player would see: the splash picture
# fills the window, a click leaves it for the menu, a press at window pixel
# (180, 270) lands on game pixel (60, 90), the "Play" item, which stays lit; "Quit" leads to the credits, Escape
# there ends the program, and it ends with status 0. Then the same in fullscreen,
# and F11 back to the window.
# Run it in an X server of its own: tests/with_xvfb.sh tests/xvfb_window.sh LAUNCHER RUN_DIR
# (LAUNCHER: tools/launch.sh; RUN_DIR: the run folder of the build to play).
set -euo pipefail
launcher=$1
run_dir=$2
# shellcheck source=x11_game.sh
source "$(dirname "$0")/x11_game.sh"

start_game "$launcher" "$run_dir"

# The window's content, brought back to game pixels.
shot() {
  x /usr/bin/import -window "$window" "$work/raw.png"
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
# xdotool's own click: the press and its release come within a millisecond or
# two, often read in the same 10 ms step of the game, which still counts it once.
click() { x xdotool mousemove --window "$window" "$1" "$2" click 1; }

media="$run_dir/media"
sleep 2  # the first frames come after the media has loaded
shot splash
splash_vs_picture=$(rmse "$work/splash.png" "$media/bg_splash.png")
below "$splash_vs_picture" 0.2 || { echo "splash not shown (difference $splash_vs_picture)"; exit 1; }

click 480 600
sleep 1
shot menu
menu_vs_title=$(rmse "$work/menu.png" "$media/bg_title.png")
below "$menu_vs_title" 0.2 || { echo "menu not shown after a click (difference $menu_vs_title)"; exit 1; }

x xdotool mousemove --window "$window" 180 270 mousedown 1
sleep 1
shot pressed
play_band=$(rmse "$work/pressed.png" "$media/bg_title.png" 86x32+18+79)
other_band=$(rmse "$work/pressed.png" "$media/bg_title.png" 86x32+18+111)
# Slide off the item before letting go, so the press is cancelled, as a
# player's finger would: slowly enough for the game to see the move first.
x xdotool mousemove --window "$window" 600 600
sleep 0.3
x xdotool mouseup 1
below "$other_band" 0.1 || { echo "the second item changed (difference $other_band)"; exit 1; }
below 0.02 "$play_band" || { echo "the Play item did not light up (difference $play_band)"; exit 1; }
# "Quit" (game pixels (60, 208)) opens the credits; Escape there ends the game.
click 180 624
sleep 1
shot credits
credits_vs_backdrop=$(rmse "$work/credits.png" "$media/bg_general.png")
below "$credits_vs_backdrop" 0.2 || { echo "the credits did not open (difference $credits_vs_backdrop)"; exit 1; }
x xdotool windowfocus --sync "$window"
x xdotool key Escape
end_game

# Fullscreen: the 1280x1024 screen filled, the picture 4 times as large
# (1280x960) centred on black bands of 32 rows; F11 brings back the 3x window.
SDL_AUDIODRIVER=dummy x "$launcher" "$run_dir" --fullscreen >"$work/game.log" 2>&1 &
game=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --name '^Palletto$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no fullscreen window appeared"
size() { x xwininfo -id "$window" | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'; }
[ "$(size)" = 1280x1024 ] || fail "the fullscreen window is $(size), not 1280x1024"
sleep 2
x /usr/bin/import -window root "$work/root.png"
/usr/bin/convert "$work/root.png" -crop 1280x960+0+32 +repage -filter point -resize 320x240\! "$work/full.png"
full_vs_picture=$(rmse "$work/full.png" "$media/bg_splash.png")
below "$full_vs_picture" 0.2 || fail "the splash does not fill the middle (difference $full_vs_picture)"
for band in 1280x32+0+0 1280x32+0+992; do
  lit=$(/usr/bin/convert "$work/root.png" -crop "$band" +repage -format '%[fx:maxima]' info:)
  [ "$lit" = 0 ] || fail "the band $band is not black"
done
x xdotool windowfocus --sync "$window"
x xdotool key F11
sleep 1
[ "$(size)" = 960x720 ] || fail "F11 left a window of $(size), not 960x720"
click 480 600
sleep 1
click 180 624
sleep 1
x xdotool windowfocus --sync "$window"
x xdotool key Escape
end_game
echo "ok: splash $splash_vs_picture, menu $menu_vs_title, Play band $play_band, next band $other_band," \
  "credits $credits_vs_backdrop, status 0; fullscreen $full_vs_picture, black bands, F11 back to 960x720"
