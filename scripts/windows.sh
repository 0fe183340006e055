#!/usr/bin/env bash
# Builds the Windows x64 programs, vandrel-game.exe (a window program) and vandrel-mapcode.exe
# (a console program), into build-windows/bin with the game's pictures beside them, using
# Debian's MinGW-w64 cross compiler and raylib and GLFW cross-built once into the cache
# (scripts/raylib.sh windows), then the installer build-windows/Vandrel-<version>-setup.exe and the
# portable build-windows/Vandrel-<version>-windows-x64.zip (packaging/windows). With --test it
# also runs the Windows tests under Wine, the installer's included; the Linux build's map-code
# tool and workshop server, when build/ has them, join those tests.
# Usage: scripts/windows.sh [--test]
set -euo pipefail
cd "$(dirname "$0")/.."
run_tests=0
[ "${1:-}" = --test ] && run_tests=1
scripts/deps.sh
raylib="$(scripts/raylib.sh windows)"
httplib="$(ls -d "${XDG_CACHE_HOME:-$HOME/.cache}"/vandrel/windows-cpp-httplib-*/include | sort -V | tail -n 1)"
linux_bin=""
[ -x build/bin/vandrel-workshop ] && linux_bin="$PWD/build/bin"
# The build draws the pictures by running the Windows drawing program, and the tests run the
# Windows programs: both under Wine, in one prefix for this run.
. scripts/windows-prefix.sh
cmake -S . -B build-windows -DCMAKE_BUILD_TYPE=Release -DVANDREL_RAYLIB_PREFIX="$raylib" \
  -DVANDREL_WINDOWS_HTTPLIB="$httplib" \
  -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$PWD/scripts/wine-run.sh" \
  -DVANDREL_LINUX_BIN="$linux_bin" >/dev/null
cmake --build build-windows -j"$(nproc)"
if [ "$run_tests" = 1 ]; then
  export VANDREL_WINDOWS_LOCAL_APP_DATA="$windows_local_app_data"
  ctest --test-dir build-windows --output-on-failure -j"$(nproc)"
fi
