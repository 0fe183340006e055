#!/usr/bin/env bash
# Builds everything and runs the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
exec build/bin/vandrel-game "$@"
