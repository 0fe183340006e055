#!/usr/bin/env bash
# Builds everything and runs the main program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
echo 'VD1-12345-7-0-50-1-0-1' | build/bin/vandrel-mapcode
echo
