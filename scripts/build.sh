#!/usr/bin/env bash
# Configures (once) and builds everything into build/.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
# raylib for the game: a system one, or one built once into the per-user cache.
raylib="$(scripts/raylib.sh)"
[ "$raylib" = system ] && raylib=""
if [ ! -f build/CMakeCache.txt ] ||
   ! grep -qxF "VANDREL_RAYLIB_PREFIX:PATH=$raylib" build/CMakeCache.txt; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVANDREL_RAYLIB_PREFIX="$raylib"
fi
cmake --build build -j"$(nproc)"
