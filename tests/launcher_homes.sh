#!/usr/bin/env bash
# The installed palletto command (tools/launch.sh, filled in as the install
# fills it in) in odd homes, played by an ordinary user (nobody, when the
# suite runs as root, since root may write anywhere). A stand-in program
# records where it was started and saves a table there, as the game does.
#   - a usable home, or HOME unset (the password database's home): the table
#     lands in the data folder, and nothing is said;
#   - no home at all, XDG_DATA_HOME naming a file or a folder whose parent is
#     missing, a home the player may not write: the game still starts, with
#     media and levels, it is said once that scores will not be kept, and no
#     table is left anywhere;
#   - no display: the real program says "Failed to init app" and the command
#     exits 1.
# Usage: launcher_homes.sh LAUNCHER PROGRAM
set -euo pipefail
launcher=$1
program=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

if [ "$(id -u)" -eq 0 ]; then
  user=(setpriv --reuid="$(id -u nobody)" --regid="$(id -g nobody)" --clear-groups)
  give() { chown -R nobody: "$@"; }
else
  user=()
  give() { :; }
fi

# A scratch install: bin/palletto, libexec/palletto/palletto, share/palletto.
install_into() {
  local root=$1 game=$2
  mkdir -p "$root/bin" "$root/libexec/palletto" "$root/share/palletto/media" "$root/share/palletto/levels" \
    "$root/share/palletto/demo"
  sed 's|^installed=""$|installed="../libexec/palletto/palletto ../share/palletto x86_64-linux-gnu"|' "$launcher" \
    >"$root/bin/palletto"
  grep -q '^installed="../libexec' "$root/bin/palletto" || { echo "no installed= line in $launcher"; exit 1; }
  chmod 755 "$root/bin/palletto"
  if [ -n "$game" ]; then
    ln -s "$game" "$root/libexec/palletto/palletto"
  else
    cat >"$root/libexec/palletto/palletto" <<'EOF'
#!/bin/sh
pwd -P >"$RECORD/cwd"
[ -r media/marker ] && [ -r levels/1.lvl ] && [ -r demo/demo.replay ] && echo yes >"$RECORD/data"
echo "1=SAVED" >highscores.plh
EOF
    chmod 755 "$root/libexec/palletto/palletto"
    echo picture >"$root/share/palletto/media/marker"
    echo "tiles=" >"$root/share/palletto/levels/1.lvl"
    echo "palletto replay 1" >"$root/share/palletto/demo/demo.replay"
  fi
}
install_into "$work/usr" ""

# A stand-in for getent that answers with the home given in FAKE_HOME.
mkdir -p "$work/fakebin"
cat >"$work/fakebin/getent" <<'EOF'
#!/bin/sh
[ -n "$FAKE_HOME" ] && echo "player:x:$(id -u):$(id -g):player:$FAKE_HOME:/bin/sh"
EOF
chmod 755 "$work/fakebin/getent"

# case NAME KEPT_IN SETTINGS...: runs the command with only SETTINGS in its
# environment. KEPT_IN is the data folder where the table must land, or "none".
run_case() {
  local name=$1 kept_in=$2
  shift 2
  local record="$work/record-$name"
  mkdir -p "$record" "$work/tmp"
  chmod 777 "$record" "$work/tmp"
  local status=0
  "${user[@]}" env -i PATH="$work/fakebin:/usr/bin:/bin" RECORD="$record" TMPDIR="$work/tmp" PALLETTO_SCALE=classic \
    "$@" "$work/usr/bin/palletto" >"$record/out" 2>"$record/err" || status=$?
  local said cwd
  said=$(grep -c "^palletto: scores will not be kept: " "$record/err" || true)
  cwd=$(cat "$record/cwd" 2>/dev/null || true)
  [ "$status" -eq 0 ] || fail "$name: exit status $status: $(cat "$record/err")"
  [ -n "$cwd" ] || fail "$name: the game did not start: $(cat "$record/err")"
  [ -s "$record/data" ] || fail "$name: the game found no media, levels and demo"
  if [ "$kept_in" = none ]; then
    [ "$said" -eq 1 ] || fail "$name: said $said times that scores will not be kept"
    [ -z "$cwd" ] || [ ! -e "$cwd" ] || fail "$name: the game's folder $cwd is still there"
    local kept
    kept=$(find "$work" -name highscores.plh)
    [ -z "$kept" ] || fail "$name: a table was kept: $kept"
  else
    [ "$said" -eq 0 ] || fail "$name: said that scores will not be kept: $(cat "$record/err")"
    [ "$cwd" = "$(cd "$kept_in" 2>/dev/null && pwd -P)" ] || fail "$name: started in $cwd, not $kept_in"
    [ -f "$kept_in/highscores.plh" ] || fail "$name: no table in $kept_in"
    find "$work" -name highscores.plh -delete
  fi
  echo "$name: $(head -1 "$record/err")"
}

mkdir -p "$work/home" "$work/passwd-home" "$work/shut-home" "$work/card"
give "$work/home" "$work/passwd-home" "$work/card"
run_case usable-home "$work/home/.local/share/palletto" HOME="$work/home"
run_case home-unset "$work/passwd-home/.local/share/palletto" FAKE_HOME="$work/passwd-home"
run_case no-home-at-all none
touch "$work/card/a-file"
run_case data-home-is-a-file none HOME="$work/home" XDG_DATA_HOME="$work/card/a-file"
run_case data-home-parent-missing none HOME="$work/home" XDG_DATA_HOME="$work/card/unmounted/share"
[ ! -e "$work/card/unmounted" ] || fail "a folder was made where the card is not mounted"
chmod 555 "$work/shut-home"
run_case home-not-writable none HOME="$work/shut-home"

# The real program with no display: the command must fail at once, visibly.
install_into "$work/real" "$(readlink -f "$program")"
mkdir -p "$work/display-home"
give "$work/display-home"
status=0
"${user[@]}" env -i PATH=/usr/bin:/bin HOME="$work/display-home" SDL_AUDIODRIVER=dummy \
  timeout -s KILL 60 "$work/real/bin/palletto" >"$work/display.out" 2>"$work/display.err" || status=$?
[ "$status" -eq 1 ] || fail "no display: exit status $status (137: it ran unseen until killed)"
grep -q "^Failed to init app: ." "$work/display.err" || fail "no display: stderr was $(cat "$work/display.err")"
echo "no display: $(grep "^Failed" "$work/display.err" || true)"

[ "$failures" -eq 0 ] || exit 1
echo ok
