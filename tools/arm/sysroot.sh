#!/usr/bin/env bash
# Builds the armel sysroot that the cross build links against: SDL 1.2, SDL_image,
# SDL_mixer and googletest for Debian 12 armel, unpacked into a folder. Nothing is
# installed on the machine: apt runs with a private state (architecture armel, an
# empty dpkg status, its own lists and cache) and only downloads; dpkg-deb unpacks.
# Usage: sysroot.sh DIR   (does nothing when DIR/.complete exists)
set -euo pipefail
dir=$(mkdir -p "$1" && cd "$1" && pwd)
[ -e "$dir/.complete" ] && exit 0

mirror=${PALLETTO_ARM_MIRROR:-http://deb.debian.org/debian}
state=$dir.apt
rm -rf "$state" "$dir"
mkdir -p "$state"/{lists/partial,archives/partial,sources.list.d,preferences.d} "$dir"
: >"$state/status"
cat >"$state/sources.list" <<SOURCES
deb [arch=armel signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm main
deb [arch=armel signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror bookworm-updates main
SOURCES
# The machine's own apt.conf.d stays in force (proxies, validity checks); only
# the sources, state and cache are private.
apt_private=(
  -o APT::Architecture=armel -o APT::Architectures=armel
  -o Dir::Etc::SourceList="$state/sources.list" -o Dir::Etc::SourceParts="$state/sources.list.d"
  -o Dir::Etc::Preferences="$state/preferences" -o Dir::Etc::PreferencesParts="$state/preferences.d"
  -o Dir::State::Lists="$state/lists" -o Dir::State::Status="$state/status"
  -o Dir::Cache="$state" -o Dir::Cache::Archives="$state/archives"
  -o Debug::NoLocking=1 -o APT::Sandbox::User=root -o APT::Install-Recommends=0
)
apt-get "${apt_private[@]}" -qq update
# The run-time libraries come with everything they depend on; the -dev packages
# alone (their own dependencies would drag in the X11, GL and audio headers,
# which nothing here includes).
apt-get "${apt_private[@]}" -qq -y --download-only install \
  libsdl1.2debian libsdl-image1.2 libsdl-mixer1.2 >/dev/null
(cd "$state/archives" && apt-get "${apt_private[@]}" -qq download \
  libsdl1.2-dev libsdl-image1.2-dev libsdl-mixer1.2-dev libgtest-dev)
for deb in "$state"/archives/*.deb; do
  dpkg-deb -x "$deb" "$dir"
done

# Absolute links inside the sysroot (libfoo.so -> /lib/...) must point into it.
find "$dir" -type l -lname '/*' | while read -r link; do
  ln -sfn "$dir$(readlink "$link")" "$link"
done
rm -rf "$state"
touch "$dir/.complete"
