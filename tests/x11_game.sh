# Sourced by the scripts that play the game in a real X server: a scratch
# folder $work (removed at the end, with the game stopped if still running),
# x to run an X client through the retry of a refused connection, and the
# start and end of a game.
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
x() { "$here/x11_retry.sh" "$@"; }
work=$(mktemp -d)
# Settings of the test's own: a player's saved scale or fullscreen must not
# change the window the tests expect.
export XDG_CONFIG_HOME="$work/config"
game=""
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "$*"; [ -f "$work/game.log" ] && cat "$work/game.log"; exit 1; }

# Starts the game with COMMAND in the background (output in $work/game.log;
# no sound card here: the dummy audio driver stands in for one), waits for its
# window, sets game and window, and checks that the window is scaled 3x.
start_game() {
  SDL_AUDIODRIVER=dummy x "$@" >"$work/game.log" 2>&1 &
  game=$!
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --name '^Palletto$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window appeared"
  local geometry width height
  geometry=$(x xwininfo -id "$window")
  width=$(awk '/Width:/ {print $2}' <<<"$geometry")
  height=$(awk '/Height:/ {print $2}' <<<"$geometry")
  [ "$width" = 960 ] && [ "$height" = 720 ] || fail "window is ${width}x${height}, not 960x720"
}

# Waits up to five seconds for the game to end by itself, which must be with status 0.
end_game() {
  for _ in $(seq 50); do kill -0 "$game" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$game" 2>/dev/null && fail "the game did not end from the credits"
  local status=0
  wait "$game" || status=$?
  game=""
  [ "$status" = 0 ] || fail "the game ended with status $status"
}
