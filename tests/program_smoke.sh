#!/usr/bin/env bash
# Runs the real program headless. "quit": it must keep running until SIGTERM
# (which SDL turns into a quit event) and then exit 0. "fail": with a video
# driver that does not exist it must print "Failed to init app" and exit 1.
# Usage: program_smoke.sh MODE [EMULATOR...] PROGRAM (an emulator runs a cross-built program).
set -u
mode=$1
shift
program=("$@")
err=$(mktemp)
trap 'rm -f "$err"' EXIT
case "$mode" in
quit)
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy "${program[@]}" 2>"$err" &
  pid=$!
  # SIGTERM only becomes a quit event once SDL is up. The music tracks stay
  # open once the catalogue has loaded, which comes after SDL: wait for that
  # rather than for a fixed time, which a loaded machine or an emulator overruns.
  up=""
  while [ "$SECONDS" -lt 120 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$err"; exit 1; }
    if ls -l "/proc/$pid/fd" 2>/dev/null | grep -q '/media/music_'; then up=1; break; fi
    sleep 0.1
  done
  [ -n "$up" ] || { echo "program did not load its media within two minutes"; kill -KILL "$pid"; exit 1; }
  # Running the loop for a moment shows it does not end by itself.
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$err"; exit 1; }
  kill -TERM "$pid"
  wait "$pid"; status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$err"; exit 1; }
  ;;
fail)
  SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=dummy "${program[@]}" 2>"$err"; status=$?
  [ "$status" -eq 1 ] || { echo "exit status $status"; exit 1; }
  grep -qx "Failed to init app" "$err" || { echo "stderr was:"; cat "$err"; exit 1; }
  ;;
esac
echo "ok"
