#!/usr/bin/env bash
# Builds everything and runs every test, on Linux and then for the Windows build under Wine.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
ctest --test-dir build --output-on-failure -j"$(nproc)"
# The Windows build and its tests under Wine, the installer's included.
scripts/windows.sh --test
