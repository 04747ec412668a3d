#!/usr/bin/env bash
# Runs the real program headless.
#   quit:   it must keep running until SIGTERM (which SDL turns into a quit
#           event) and then exit 0.
#   silent: the same with a sound driver that does not exist: it must say once
#           that it found no sound device and play on without sound.
#   fail:   with a video driver that does not exist it must print "Failed to
#           init app" and its reason on one line and exit 1, with or without a
#           sound device.
#   nodisplay: with no display (DISPLAY unset, or naming a display no server
#           serves) and no driver asked for, SDL falls back to drivers that
#           show no picture; the program must refuse them, say "Failed to init
#           app" with the reason and exit 1, not run unseen.
# Usage: program_smoke.sh MODE [EMULATOR...] PROGRAM (an emulator runs a cross-built program).
# The program runs on the SDL of the library path, so LD_LIBRARY_PATH chooses
# SDL 1.2 or its compatibility library over SDL2.
set -u
mode=$1
shift
program=("$@")
err=$(mktemp)
out=$(mktemp)
trap 'rm -f "$err" "$out"' EXIT
nosound="No sound device found: playing without sound"

# Runs the program until it is up, lets it run a moment, ends it with SIGTERM
# and checks for status 0. The first argument tests whether it is up.
run_until_terminated() {
  local up_test=$1 audio=$2
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=$audio "${program[@]}" 2>"$err" &
  pid=$!
  # SIGTERM only becomes a quit event once SDL is up: wait for the sign of
  # that rather than for a fixed time, which a loaded machine or an emulator overruns.
  local up=""
  while [ "$SECONDS" -lt 120 ]; do
    kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$err"; exit 1; }
    if "$up_test"; then up=1; break; fi
    sleep 0.1
  done
  [ -n "$up" ] || { echo "program did not start within two minutes"; kill -KILL "$pid"; exit 1; }
  # Running the loop for a moment shows it does not end by itself.
  sleep 1
  kill -0 "$pid" 2>/dev/null || { echo "program ended by itself"; cat "$err"; exit 1; }
  kill -TERM "$pid"
  wait "$pid"; status=$?
  [ "$status" -eq 0 ] || { echo "exit status $status"; cat "$err"; exit 1; }
}
# The music tracks stay open once the catalogue has loaded, which comes after SDL.
music_open() { ls -l "/proc/$pid/fd" 2>/dev/null | grep -q '/media/music_'; }
# Without sound no track loads; the message comes after SDL is up.
said_no_sound() { grep -qx "$nosound" "$err"; }

case "$mode" in
quit)
  run_until_terminated music_open dummy
  ! grep -q "$nosound" "$err" || { echo "claimed to have no sound device"; exit 1; }
  ;;
silent)
  run_until_terminated said_no_sound no_such_driver
  [ "$(grep -c . "$err")" -eq 1 ] || { echo "stderr was not that one line:"; cat "$err"; exit 1; }
  ;;
fail)
  # Five starts each: a sound thread left running by a failed start crashed
  # the end of the process about every second time.
  for audio in dummy no_such_driver dummy no_such_driver dummy no_such_driver dummy no_such_driver dummy \
    no_such_driver; do
    SDL_VIDEODRIVER=no_such_driver SDL_AUDIODRIVER=$audio "${program[@]}" 2>"$err"; status=$?
    [ "$status" -eq 1 ] || { echo "exit status $status with sound driver $audio"; exit 1; }
    [ "$(grep -c . "$err")" -eq 1 ] && grep -q '^Failed to init app: .' "$err" ||
      { echo "stderr with sound driver $audio was:"; cat "$err"; exit 1; }
  done
  ;;
nodisplay)
  # A console screen would be a real place to show the game (as root, SDL may
  # draw on it): this machine cannot tell the fault.
  if compgen -G '/dev/dri/card*' >/dev/null || [ -e /dev/fb0 ]; then
    echo "skipped: this machine has a console screen that SDL may use"; exit 77
  fi
  # A display number that no server serves, here or in an abstract socket.
  number=$(( 40000 + $$ % 20000 ))
  while [ -e "/tmp/.X11-unix/X$number" ] || grep -q "@/tmp/.X11-unix/X$number\b" /proc/net/unix 2>/dev/null; do
    number=$(( number + 1 ))
  done
  for display in unset ":$number"; do
    if [ "$display" = unset ]; then settings=(-u DISPLAY); else settings=("DISPLAY=$display"); fi
    # The guard only ends a program that runs on unseen; it must end by itself.
    env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "${settings[@]}" SDL_AUDIODRIVER=dummy \
      timeout -s KILL 60 "${program[@]}" >"$out" 2>"$err"; status=$?
    [ "$status" -eq 1 ] || { echo "display $display: exit status $status (137: it ran unseen until killed)"; cat "$err"; exit 1; }
    grep -q '^Failed to init app: .' "$err" || { echo "display $display: stderr was:"; cat "$err"; exit 1; }
    echo "display $display: $(grep '^Failed to init app' "$err")"
  done
  ;;
esac
echo "ok"
