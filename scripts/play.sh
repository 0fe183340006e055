#!/usr/bin/env bash
# Builds everything and runs the game, with the workshop server running beside it on
# 127.0.0.1:47832 for online play (VANDREL_LOCAL_WORKSHOP=1). The server stops when the game
# exits; one already listening there is used as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh
server=""
build/bin/vandrel-workshop --listen 127.0.0.1:47832 >/dev/null 2>&1 &
server=$!
stop_server() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
  fi
}
trap stop_server EXIT
status=0
VANDREL_LOCAL_WORKSHOP=1 build/bin/vandrel-game "$@" || status=$?
exit "$status"
