#!/usr/bin/env bash
# The Debian package of a build, as a player gets it: cpack -G DEB builds it;
# lintian must find no error and no warning in it (the pedantic notes left
# are explained in README.md); its control fields, files, desktop entry,
# manual page and AppStream metadata are checked; it is unpacked into
# a scratch root (no root install needed) and the installed palletto command
# is played in a real X server with a scratch HOME, on the keyboard alone:
# menu, Play, pause, quit, a name typed for the table, menu, softer, credits,
# out. The volume must then be kept in ~/.config/palletto/settings, the
# table in $HOME/.local/share/palletto, the command's data folder
# (whose links into the package it renews), and the window scaled 3x like the
# play command's.
# Run it in an X server of its own: tests/with_xvfb.sh tests/package_deb.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
# shellcheck source=x11_game.sh
source "$(dirname "$0")/x11_game.sh"

(cd "$build" && cpack -G DEB -B "$work/package" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log"; exit 1; }
deb=$(ls "$work"/package/*.deb)
lintian --fail-on error,warning --display-level '>=pedantic' --pedantic "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian found errors or warnings"; }
# The notes lintian leaves, down to pedantic ones, are those README.md explains.
notes=$(awk '/^[A-Z]: / {print $1, $3}' "$work/lintian.log" | sort -u | tr '\n' ' ')
expected_notes="I: arch-dep-package-has-big-usr-share I: binary-has-unneeded-section I: hardening-no-fortify-functions "
[ "$notes" = "$expected_notes" ] || { cat "$work/lintian.log"; fail "lintian notes are not those README.md explains: $notes"; }
depends=$(dpkg-deb -f "$deb" Depends)
# Exactly what the program needs: the libraries it links, nothing for the launcher.
extra=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -vxE 'libc6|libstdc\+\+6|libgcc-s1|libsdl1.2debian|libsdl-image1.2|libsdl-mixer1.2' || true)
[ -z "$extra" ] || fail "Depends has more than the program links: $extra"
grep -q '<' <<<"$(dpkg-deb -f "$deb" Maintainer)" || fail "the Maintainer has no address"
for library in libc6 libstdc++6 libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2; do
  sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends" | grep -qxF "$library" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Recommends)" = libsdl1.2-compat ] || fail "Recommends is not libsdl1.2-compat"

root="$work/root"
dpkg-deb -x "$deb" "$root"
for file in usr/games/palletto usr/libexec/palletto/palletto usr/share/palletto/media/bg_title.png \
  usr/share/palletto/levels/1.lvl usr/share/palletto/demo/demo.replay usr/share/applications/palletto.desktop usr/share/man/man6/palletto.6.gz \
  usr/share/doc/palletto/copyright usr/share/doc/palletto/changelog.gz \
  usr/share/metainfo/org.palletto.palletto.metainfo.xml \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/palletto.png; do
  [ -e "$root/$file" ] || fail "the package has no $file"
done
desktop-file-validate "$root/usr/share/applications/palletto.desktop" || fail "the desktop entry is not valid"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/org.palletto.palletto.metainfo.xml" ||
  fail "the AppStream metadata is not valid"
man_warnings=$(MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/palletto.6.gz" 2>&1 >/dev/null)
[ -z "$man_warnings" ] || fail "the manual page has faults: $man_warnings"

home="$work/home"
data="$home/.local/share/palletto"
# A link left by an install elsewhere, which the command must renew.
mkdir -p "$data"
ln -s /nonexistent/media "$data/media"
start_game env -u XDG_DATA_HOME -u XDG_CONFIG_HOME HOME="$home" "$root/usr/games/palletto"
for folder in media levels demo; do
  [ "$(readlink "$data/$folder")" = "$root/usr/share/palletto/$folder" ] || fail "no $data/$folder link into the package"
done
# A table whose last score is below 0, so a game quit at once still enters it.
printf -- '-1=Last\n' >"$data/highscores.plh"

x xdotool windowfocus --sync "$window"
# Each key is xdotool's quick tap; the pauses let the screens change.
keys() { x xdotool key --delay 150 "$@"; sleep 0.5; }
sleep 2  # the media loads before the first frames
keys Return        # splash -> menu
keys Return        # "Play", chosen when the menu opens
sleep 1
keys Escape        # pause
keys BackSpace     # quit: the high score screen half a second later
sleep 1
keys d e B space 7 BackSpace BackSpace Return  # D, E, B, a space (no key for 7), two erased: "DE"
grep -qx "0=DE" "$data/highscores.plh" || fail "the table holds no 0=DE: $(cat "$data/highscores.plh")"
keys Escape        # menu
keys minus minus minus  # softer (one step of 1/128 per 10 ms held), kept as soon as the key is let go
settings="$home/.config/palletto/settings"
volume=$(sed -n 's/^volume=\([0-9]*\)$/\1/p' "$settings" 2>/dev/null)
[ -n "$volume" ] && [ "$volume" -lt 40 ] || fail "the softer volume was not kept: $(cat "$settings" 2>&1)"
keys Escape        # credits
keys Escape        # the end
end_game
echo "ok: $(basename "$deb"), Depends: $depends; the table in $data after a game on the keyboard, the settings in $settings"
