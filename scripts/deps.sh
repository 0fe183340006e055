#!/usr/bin/env bash
# Installs the Debian packages the build needs that this machine lacks.
# Usage: scripts/deps.sh [extra packages...]   Quick and silent when nothing is missing.
set -euo pipefail

packages=(build-essential cmake pkg-config libgtest-dev libgmock-dev libbenchmark-dev
  # fetching and building GLFW and raylib from Debian's source packages (scripts/raylib.sh)
  dpkg-dev xz-utils ca-certificates debian-archive-keyring
  libx11-dev libxrandr-dev libxinerama-dev libxcursor-dev libxi-dev libxext-dev libgl-dev
  # the game's end-to-end tests: a virtual display, window automation, screenshots
  xvfb xauth xdotool imagemagick x11-utils x11-apps libgl1-mesa-dri
  # the game server client's HTTPS transport; the small HTTP(S) servers its tests start
  libcurl4-openssl-dev libcpp-httplib-dev openssl
  # typing an accented letter from a keyboard layout that has it (setxkbmap)
  x11-xkb-utils xkb-data
  # the storage tests: an unprivileged user (setpriv) or a read-only bind (unshare, mount)
  util-linux mount
  # the workshop server's database, and the digests it keeps of tickets and pilot keys
  libsqlite3-dev libssl-dev
  # the workshop server's HTTP front (Boost.Beast and Asio, header-only)
  libboost-dev
  # the shared database of several server processes, the throwaway one its tests start, and
  # the balancer in front of the processes (scripts/workshop-cluster.sh)
  libpq-dev postgresql-15 haproxy procps
  # the workshop server's web pages are checked in a real headless browser
  chromium
  "$@")

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "deps: these packages are missing and neither root nor sudo is available: ${missing[*]}" >&2
  exit 1
fi

echo "deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
