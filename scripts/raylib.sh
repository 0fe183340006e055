#!/usr/bin/env bash
# Makes raylib (one of the versions in scripts/raylib-versions, GLFW desktop backend) available to the game's build and prints
# what CMake needs on its last line of standard output:
#   "system"          a system raylib that pkg-config finds is used as it is (Linux only);
#   a folder          the prefix of raylib built here, beside the GLFW prefix it was built with.
#
# Usage: scripts/raylib.sh [linux|windows]   (default linux). The Windows target cross-builds
# the same sources with the MinGW-w64 tool chain of cmake/mingw-w64-x86_64.cmake (GLFW's Win32
# backend) into folders of their own in the cache, named windows-<name>-<version>.
#
# Debian 12 packages neither raylib nor a GLFW new enough for it, so both are taken from the
# source packages of newer Debian suites (through a temporary sources list made from the
# machine's own Debian archive entries; the system's apt configuration is left untouched and
# apt checks every file against the signed indexes), built statically, GLFW for X11 only, and
# kept in ${XDG_CACHE_HOME:-$HOME/.cache}/vandrel/<name>-<version>, so a second run reuses them.
set -euo pipefail

say() { echo "raylib: $*" >&2; }
die() { say "$*"; exit 1; }

target="${1:-linux}"
case "$target" in
  linux) kind="" ;;
  windows) kind="windows-" ;;
  *) die "unknown target '$target' (linux or windows)" ;;
esac
here="$(cd "$(dirname "$0")" && pwd)"
toolchain="$here/../cmake/mingw-w64-x86_64.cmake"

. "$here/raylib-versions"
accepted="$RAYLIB_FIRST to $((${RAYLIB_BELOW} - 1)).x"
# accepted_raylib VERSION: whether the game is written for this raylib version.
accepted_raylib() {
  dpkg --compare-versions "$1" ge "$RAYLIB_FIRST" && dpkg --compare-versions "$1" lt "$RAYLIB_BELOW"
}

if [ "$target" = linux ] && pkg-config --exists raylib 2>/dev/null; then
  system_version="$(pkg-config --modversion raylib)"
  if accepted_raylib "$system_version"; then
    say "using the system raylib $system_version"
    echo system
    exit 0
  fi
  say "the system raylib $system_version is not one of $accepted, which the game is written for; building one instead"
fi

cache_root="${XDG_CACHE_HOME:-$HOME/.cache}/vandrel"
mkdir -p "$cache_root"

# The newest complete build of an accepted version in the cache, if any.
cached_raylib() {
  local dir
  for dir in "$cache_root/${kind}raylib-"*; do
    if [ -f "$dir/.complete" ] && accepted_raylib "${dir##*/${kind}raylib-}"; then printf "%s\n" "$dir"; fi
  done | sort -V | tail -n 1
}

# The Windows tests' loopback HTTP servers need cpp-httplib's single header, which Debian's
# -dev package only ships split for its own library: it comes from the source package of this
# release, into the cache beside the Windows raylib.
httplib_needed() { [ "$target" = windows ] && ! ls "$cache_root"/windows-cpp-httplib-*/.complete >/dev/null 2>&1; }

found="$(cached_raylib)"
if [ -n "$found" ] && ! httplib_needed; then
  echo "$found"
  exit 0
fi

exec 9>"$cache_root/.lock"
flock 9
found="$(cached_raylib)"
if [ -n "$found" ] && ! httplib_needed; then
  echo "$found"
  exit 0
fi

. /etc/os-release
codename="${VERSION_CODENAME:-}"
[ -n "$codename" ] || die "cannot tell this Debian release's code name from /etc/os-release"

raylib_suites=(sid forky)
glfw_suites=(trixie forky sid)
httplib_suites=()
httplib_needed && httplib_suites=("$codename")

# "URI<TAB>keyring" for every configured Debian archive entry of this release (deb or deb-src,
# one-line .list files and deb822 .sources files alike).
archive_sources() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  local f
  for f in /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] && files+=("$f")
  done
  [ ${#files[@]} -gt 0 ] || return 0
  awk -v want="$codename" '
    function flush() {
      if (types ~ /(^| )deb(-src)?( |$)/ && enabled != "no" && (" " suites " ") ~ (" " want " "))
        for (i = 1; i <= n_uris; i++) print uris[i] "\t" key
      types = ""; suites = ""; key = ""; enabled = ""; n_uris = 0
    }
    FNR == 1 { flush(); deb822 = (FILENAME ~ /\.sources$/) }
    deb822 {
      if ($0 ~ /^[ \t]*$/) { flush(); next }
      if ($0 ~ /^#/ || $0 ~ /^[ \t]/) next
      field = tolower($1); sub(/:$/, "", field)
      value = $0; sub(/^[^:]*:[ \t]*/, "", value)
      if (field == "types") types = value
      else if (field == "suites") suites = value
      else if (field == "enabled") enabled = tolower(value)
      else if (field == "signed-by") key = value
      else if (field == "uris") { n_uris = split(value, uris, /[ \t]+/) }
      next
    }
    {
      line = $0; sub(/#.*/, "", line)
      if (line !~ /^[ \t]*deb(-src)?[ \t]/) next
      opts = ""
      if (match(line, /\[[^]]*\]/)) { opts = substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, 1, RSTART - 1) substr(line, RSTART + RLENGTH) }
      split(line, w, /[ \t]+/)
      k = ""
      if (match(opts, /signed-by=[^ \t]+/)) k = substr(opts, RSTART + 10, RLENGTH - 10)
      if (w[1] == "") { t = w[2]; u = w[3]; s = w[4] } else { t = w[1]; u = w[2]; s = w[3] }
      if (s == want) print u "\t" k
    }
    END { flush() }
  ' "${files[@]}" | awk -F'\t' '!seen[$1]++'
}

mapfile -t sources < <(archive_sources)
[ ${#sources[@]} -gt 0 ] || die "no Debian archive entry for '$codename' in the apt sources; cannot fetch raylib and GLFW"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
mkdir -p "$work/parts" "$work/lists/partial" "$work/cache/archives/partial" "$work/src"
list="$work/sources.list"
: >"$list"
for entry in "${sources[@]}"; do
  uri="${entry%%$'\t'*}"
  key="${entry#*$'\t'}"
  [ -n "$key" ] && [ "${key#/}" != "$key" ] || key=/usr/share/keyrings/debian-archive-keyring.gpg
  for suite in $(printf '%s\n' "${raylib_suites[@]}" "${glfw_suites[@]}" "${httplib_suites[@]}" | awk '!seen[$0]++'); do
    echo "deb-src [signed-by=$key] $uri $suite main" >>"$list"
  done
done
apt_opts=(-q -o Dir::Etc::sourcelist="$list" -o Dir::Etc::sourceparts="$work/parts"
          -o Dir::State::Lists="$work/lists" -o Dir::Cache="$work/cache")

say "reading the source indexes of: $(printf '%s ' "${raylib_suites[@]}" "${glfw_suites[@]}" | tr ' ' '\n' | awk 'NF && !seen[$0]++' | tr '\n' ' ')"
# A suite that cannot be had only narrows the choice; what is missing is named below.
apt-get "${apt_opts[@]}" update >"$work/update.log" 2>&1 || say "some source indexes could not be read (see below if nothing is found)"

# fetch PACKAGE FIRST BELOW SUITE...: downloads and unpacks the first suite's source package
# whose upstream version is at least FIRST and, unless BELOW is empty, below BELOW; prints
# the version.
fetch() {
  local package="$1" minimum="$2" below="$3"
  shift 3
  local suite version dsc dir
  for suite in "$@"; do
    version="$(cd "$work/src" && apt-get "${apt_opts[@]}" source --print-uris "$package/$suite" 2>/dev/null \
               | awk -v p="$package" '$2 ~ ("^" p "_.*\\.dsc$") { v = $2; sub("^" p "_", "", v); sub(/\.dsc$/, "", v); print v; exit }')" || true
    [ -n "$version" ] || continue
    if ! dpkg --compare-versions "$(upstream "$version")" ge "$minimum"; then
      say "$package $version in $suite is older than $minimum"
      continue
    fi
    if [ -n "$below" ] && ! dpkg --compare-versions "$(upstream "$version")" lt "$below"; then
      say "$package $version in $suite is not one of $accepted, which the game is written for"
      continue
    fi
    mkdir -p "$work/src/$package"
    # apt downloads as its unprivileged user when it can write where the files go.
    if [ "$(id -u)" -eq 0 ] && id _apt >/dev/null 2>&1; then chown _apt "$work/src/$package"; fi
    if ! (cd "$work/src/$package" && apt-get "${apt_opts[@]}" source --download-only "$package/$suite" >&2); then
      say "could not download $package $version from $suite"
      continue
    fi
    dsc="$(ls "$work/src/$package"/*.dsc | head -n 1)"
    dir="$work/src/$package/tree"
    dpkg-source -x "$dsc" "$dir" >&2 || die "could not unpack $dsc"
    echo "$version"
    return 0
  done
  return 1
}

# "6.0+ds-2" -> "6.0", "3.4-3" -> "3.4"
upstream() {
  local v="$1"
  v="${v#*:}"
  v="${v%-*}"
  v="${v%%+*}"
  v="${v%%~*}"
  printf '%s\n' "$v"
}

if httplib_needed; then
  httplib_version="$(fetch cpp-httplib 0.11 "" "${httplib_suites[@]}")" ||
    { cat "$work/update.log" >&2; die "cpp-httplib could not be had from Debian suite $codename"; }
  httplib_prefix="$cache_root/windows-cpp-httplib-$(upstream "$httplib_version")"
  rm -rf "$httplib_prefix"
  mkdir -p "$httplib_prefix/include"
  cp "$work/src/cpp-httplib/tree/httplib.h" "$httplib_prefix/include/"
  echo "$httplib_version" >"$httplib_prefix/.complete"
  say "cpp-httplib $httplib_version header ready in $httplib_prefix"
fi
if [ -n "$found" ]; then
  echo "$found"
  exit 0
fi

glfw_version="$(fetch glfw3 3.4 "" "${glfw_suites[@]}")" ||
  { cat "$work/update.log" >&2; die "GLFW 3.4 or later could not be had from Debian suites ${glfw_suites[*]}"; }
raylib_version="$(fetch raylib "$RAYLIB_FIRST" "$RAYLIB_BELOW" "${raylib_suites[@]}")" ||
  { cat "$work/update.log" >&2; die "no raylib $accepted could be had from Debian suites ${raylib_suites[*]}"; }

glfw_prefix="$cache_root/${kind}glfw-$(upstream "$glfw_version")"
raylib_prefix="$cache_root/${kind}raylib-$(upstream "$raylib_version")"
jobs="$(nproc)"

# What differs between the targets: the tool chain, and the window system GLFW talks to.
if [ "$target" = windows ]; then
  target_opts=(-DCMAKE_TOOLCHAIN_FILE="$toolchain")
  glfw_opts=(-DGLFW_BUILD_X11=OFF -DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_WIN32=ON)
  raylib_opts=(-Dglfw3_DIR="$glfw_prefix/lib/cmake/glfw3")
  backend="Win32"
else
  target_opts=()
  glfw_opts=(-DGLFW_BUILD_X11=ON -DGLFW_BUILD_WAYLAND=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON)
  raylib_opts=(-DGLFW_BUILD_WAYLAND=OFF -DGLFW_BUILD_X11=ON -DOpenGL_GL_PREFERENCE=GLVND)
  backend="X11"
fi

if [ ! -f "$glfw_prefix/.complete" ]; then
  say "building GLFW $glfw_version ($backend, static)"
  rm -rf "$glfw_prefix"
  cmake -S "$work/src/glfw3/tree" -B "$work/glfw-build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$glfw_prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
    "${glfw_opts[@]}" -DGLFW_BUILD_EXAMPLES=OFF \
    -DGLFW_BUILD_TESTS=OFF -DGLFW_BUILD_DOCS=OFF "${target_opts[@]}" >&2
  cmake --build "$work/glfw-build" -j"$jobs" >&2
  cmake --install "$work/glfw-build" >&2
  echo "$glfw_version" >"$glfw_prefix/.complete"
fi

say "building raylib $raylib_version ($target, static, against GLFW $glfw_version)"
rm -rf "$raylib_prefix"
# The run loop swaps, polls and waits for input itself (custom frame control).
cmake -S "$work/src/raylib/tree" -B "$work/raylib-build" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$raylib_prefix" -DCMAKE_INSTALL_LIBDIR=lib -DBUILD_SHARED_LIBS=OFF \
  -DPLATFORM=Desktop -DUSE_EXTERNAL_GLFW=ON "${raylib_opts[@]}" \
  -DBUILD_EXAMPLES=OFF -DCMAKE_PREFIX_PATH="$glfw_prefix" "${target_opts[@]}" \
  -DCMAKE_C_FLAGS="-DSUPPORT_CUSTOM_FRAME_CONTROL=1" >&2
cmake --build "$work/raylib-build" -j"$jobs" >&2
cmake --install "$work/raylib-build" >&2
printf 'raylib %s\nglfw %s\nglfw-prefix %s\ncustom-frame-control 1\n' \
  "$raylib_version" "$glfw_version" "$glfw_prefix" >"$raylib_prefix/.complete"
say "raylib $raylib_version ready in $raylib_prefix"
echo "$raylib_prefix"
