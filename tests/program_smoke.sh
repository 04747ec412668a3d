#!/usr/bin/env bash
# Runs the real program headless.
#   quit:   it must keep running until SIGTERM (which SDL turns into a quit
#           event) and then exit 0.
#   silent: the same with a sound driver that does not exist, and with ALSA on
#           a machine without a sound card: it must say once that it found no
#           sound device, and nothing else, and play on without sound.
#   fail:   with a video driver that does not exist it must print "Failed to
#           init app" and its reason on one line and exit 1, with or without a
#           sound device.
#   nodisplay: with no display (DISPLAY unset, or naming a display no server
#           serves) and no driver asked for, SDL falls back to drivers that
#           show no picture; the program must refuse them, say "Failed to init
#           app" with the reason and exit 1, not run unseen.
#   options: --help and --version answer on standard output with status 0, and
#           an option it does not know, or a bad --scale, gets the usage on
#           standard error with status 2; none of them opens a window (the
#           video driver given does not exist, so a window would fail).
#   settings: a broken settings file costs one line on standard error and the
#           game plays on; the file is left as it was.
# Usage: program_smoke.sh MODE [EMULATOR...] PROGRAM (an emulator runs a cross-built program).
# The program runs on the SDL of the library path, so LD_LIBRARY_PATH chooses
# SDL 1.2 or its compatibility library over SDL2.
set -u
mode=$1
shift
program=("$@")
err=$(mktemp)
out=$(mktemp)
# Settings of the test's own, never those of the person running it.
XDG_CONFIG_HOME=$(mktemp -d)
export XDG_CONFIG_HOME
trap 'rm -rf "$err" "$out" "$XDG_CONFIG_HOME"' EXIT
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
options)
  for option in --help --version; do
    SDL_VIDEODRIVER=no_such_driver "${program[@]}" "$option" >"$out" 2>"$err"; status=$?
    [ "$status" -eq 0 ] || { echo "$option: exit status $status"; cat "$err"; exit 1; }
    [ ! -s "$err" ] || { echo "$option wrote to standard error:"; cat "$err"; exit 1; }
  done
  [ "$(cat "$out")" = "palletto ${PALLETTO_VERSION:?}" ] || { echo "--version said: $(cat "$out")"; exit 1; }
  SDL_VIDEODRIVER=no_such_driver "${program[@]}" --help >"$out"
  for part in "Usage: palletto" --fullscreen --windowed "--scale N" Escape F11 highscores.plh settings; do
    grep -qF -- "$part" "$out" || { echo "--help does not mention $part"; exit 1; }
  done
  for bad in --bogus "--scale 0" "--scale 9" "--scale" "-x" "--fullscreen extra"; do
    # shellcheck disable=SC2086
    SDL_VIDEODRIVER=no_such_driver "${program[@]}" $bad >"$out" 2>"$err"; status=$?
    [ "$status" -eq 2 ] || { echo "$bad: exit status $status"; cat "$err"; exit 1; }
    [ ! -s "$out" ] || { echo "$bad wrote to standard output"; exit 1; }
    head -n 1 "$err" | grep -q '^palletto: ' || { echo "$bad: no reason first:"; cat "$err"; exit 1; }
    grep -q '^Usage: palletto' "$err" || { echo "$bad: no usage on standard error"; exit 1; }
  done
  ;;
settings)
  # The desktop keeps its settings in the config folder, the handheld beside
  # the program, where it is started: a broken file in both places.
  mkdir "$XDG_CONFIG_HOME/palletto" "$XDG_CONFIG_HOME/run"
  ln -s "$PWD/media" "$PWD/levels" "$XDG_CONFIG_HOME/run/"
  cd "$XDG_CONFIG_HOME/run"
  for file in "$XDG_CONFIG_HOME/palletto/settings" settings; do printf 'volume=loud\n' >"$file"; done
  run_until_terminated music_open dummy
  [ "$(grep -c . "$err")" -eq 1 ] && grep -q "^Settings file .*settings is broken at line 1" "$err" ||
    { echo "stderr was not the one warning:"; cat "$err"; exit 1; }
  for file in "$XDG_CONFIG_HOME/palletto/settings" settings; do
    [ "$(cat "$file")" = "volume=loud" ] || { echo "the broken $file was changed"; exit 1; }
  done
  ;;
quit)
  run_until_terminated music_open dummy
  ! grep -q "$nosound" "$err" || { echo "claimed to have no sound device"; exit 1; }
  ;;
silent)
  # ALSA finds no card on a machine without one, and says so at length itself.
  drivers=(no_such_driver)
  [ -e /dev/snd ] || drivers+=(alsa)
  for audio in "${drivers[@]}"; do
    run_until_terminated said_no_sound "$audio"
    [ "$(grep -c . "$err")" -eq 1 ] || { echo "stderr with $audio was not that one line:"; cat "$err"; exit 1; }
  done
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
