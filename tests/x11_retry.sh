#!/usr/bin/env bash
# Runs an X client in the server of DISPLAY and starts it again (five tries,
# half a second apart) when the server refused its connection: this machine's
# Xvfb now and then refuses one opened right after another closed. SDL then
# says "Couldn't open X11 display" and the game "Failed to init app"; Xlib's
# tools say they cannot open the display. Any other outcome, and the last try,
# is the script's own: the client's output (printed when it ends) and status.
# A TERM or INT sent to this script goes on to the client.
# Usage: x11_retry.sh COMMAND [ARGS...]
set -u
out=$(mktemp)
child=""
trap 'rm -f "$out"' EXIT
trap '[ -n "$child" ] && kill -TERM "$child" 2>/dev/null' TERM INT
refused="Couldn't open X11 display|Failed to init app|[Uu]nable to open (display|X server)|Can't open display"
for try in 1 2 3 4 5; do
  "$@" >"$out" 2>&1 &
  child=$!
  # A signal cuts the wait short while the client still runs: wait again.
  while :; do
    wait "$child"
    status=$?
    kill -0 "$child" 2>/dev/null || break
  done
  child=""
  if [ "$status" -ne 0 ] && [ "$try" -lt 5 ] && grep -qE "$refused" "$out"; then
    echo "x11_retry: the X server refused $1 (try $try); starting it again" >&2
    sleep 0.5
    continue
  fi
  cat "$out"
  exit "$status"
done
