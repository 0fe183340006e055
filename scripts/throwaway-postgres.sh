#!/usr/bin/env bash
# A throwaway PostgreSQL server in a folder of its own, for tests, benchmarks and a cluster on
# one machine: a fresh cluster with one database "vandrel", listening on a free loopback port
# (below the system's ephemeral range, scripts/ports.sh) and on a Unix socket in that folder.
#   scripts/throwaway-postgres.sh start FOLDER [--no-fsync] [--port P]   prints the connection
#       URL; --no-fsync (for tests) leaves flushing to the system: a killed server still loses
#       no commit, only a machine that loses power would; --port listens on P (else a free one)
#   scripts/throwaway-postgres.sh stop FOLDER    stops the server (by its PID file)
#   scripts/throwaway-postgres.sh kill FOLDER    kills it with SIGKILL, as a crash would
#   scripts/throwaway-postgres.sh restart FOLDER starts it again on the same folder and port
#   scripts/throwaway-postgres.sh running FOLDER exit 0 when its server runs
#   scripts/throwaway-postgres.sh url FOLDER     prints the connection URL
#   scripts/throwaway-postgres.sh available      exit 0 when initdb is installed
# PostgreSQL refuses to run as root: run as root, the server runs as the "postgres" user that
# Debian's package makes, and the folder is given to it.
set -euo pipefail

bin=""
for candidate in "$(command -v initdb 2>/dev/null || true)" /usr/lib/postgresql/*/bin/initdb; do
  if [ -n "$candidate" ] && [ -x "$candidate" ]; then bin="$(dirname "$(readlink -f "$candidate")")"; break; fi
done

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then setpriv --reuid=postgres --regid=postgres --init-groups -- "$@"; else "$@"; fi
}

# free_port: a loopback port below the ephemeral range, checked by binding it
source "$(dirname "$0")/ports.sh"

url_of() { echo "postgresql://postgres@/vandrel?host=$1&port=$(cat "$1/port")"; }

wait_ready() {
  for _ in $(seq 1 300); do
    if as_owner "$bin/pg_isready" -q -h "$1" -p "$(cat "$1/port")" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  echo "throwaway-postgres: the server in $1 did not come up; its log:" >&2
  cat "$1/server.log" >&2 || true
  return 1
}

launch() {
  as_owner "$bin/pg_ctl" -D "$1/data" -l "$1/server.log" -s -w -t 30 \
    -o "-p $(cat "$1/port") -k $1 -c listen_addresses=127.0.0.1 -c max_connections=200 $(cat "$1/settings")" \
    start >/dev/null || { echo "throwaway-postgres: the server did not start; its log:" >&2; cat "$1/server.log" >&2; return 1; }
  wait_ready "$1"
}

postmaster_pid() { head -1 "$1/data/postmaster.pid" 2>/dev/null || true; }

wait_gone() {
  for _ in $(seq 1 300); do
    kill -0 "$1" 2>/dev/null || return 0
    sleep 0.1
  done
  return 1
}

command="${1:-}"
folder="${2:-}"
case "$command" in
  available) [ -n "$bin" ] ;;
  start)
    [ -n "$bin" ] || { echo "throwaway-postgres: initdb is not installed (Debian: postgresql-15)" >&2; exit 1; }
    [ -n "$folder" ] || { echo "usage: $0 start FOLDER" >&2; exit 2; }
    mkdir -p "$folder"
    folder="$(cd "$folder" && pwd)"
    if [ ${#folder} -gt 80 ]; then  # the socket's path must fit in 107 bytes
      echo "throwaway-postgres: $folder is too long a path for the server's Unix socket" >&2
      exit 1
    fi
    : > "$folder/settings"
    fixed_port=""
    shift 2
    while [ $# -gt 0 ]; do
      case "$1" in
        --no-fsync) echo "-c fsync=off" > "$folder/settings"; shift ;;
        --port) fixed_port="$2"; shift 2 ;;
        *) echo "throwaway-postgres: unknown option $1" >&2; exit 2 ;;
      esac
    done
    if [ -n "$fixed_port" ]; then
      port_is_free "$fixed_port" || { echo "throwaway-postgres: port $fixed_port is taken" >&2; exit 1; }
      echo "$fixed_port" > "$folder/port"
    else
      free_port > "$folder/port"
    fi
    [ "$(id -u)" -eq 0 ] && chown -R postgres:postgres "$folder"
    as_owner "$bin/initdb" -D "$folder/data" -U postgres --auth=trust -E UTF8 --no-locale >"$folder/initdb.log" 2>&1 ||
      { cat "$folder/initdb.log" >&2; exit 1; }
    # a port found free may be taken by someone else before the server binds it: try another
    for attempt in 1 2 3; do
      if launch "$folder" 2>"$folder/launch.err"; then break; fi
      [ "$attempt" -lt 3 ] && [ -z "$fixed_port" ] || { cat "$folder/launch.err" >&2; exit 1; }
      free_port > "$folder/port"
      [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$folder/port"
    done
    as_owner "$bin/createdb" -h "$folder" -p "$(cat "$folder/port")" -U postgres vandrel
    url_of "$folder"
    ;;
  restart)
    launch "$(cd "$folder" && pwd)"
    ;;
  running)
    pid="$(postmaster_pid "$folder")"
    [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
    ;;
  url)
    url_of "$(cd "$folder" && pwd)"
    ;;
  stop|kill)
    pid="$(postmaster_pid "$folder")"
    [ -n "$pid" ] || exit 0
    if [ "$command" = kill ]; then
      # the whole server: the postmaster and its backends, as when the machine loses it
      for child in $(pgrep -P "$pid" || true); do kill -KILL "$child" 2>/dev/null || true; done
      kill -KILL "$pid" 2>/dev/null || true
    else
      kill -INT "$pid" 2>/dev/null || true  # fast shutdown
    fi
    wait_gone "$pid"
    ;;
  *)
    echo "usage: $0 start|stop|kill|restart|running|url FOLDER, or $0 available" >&2
    exit 2
    ;;
esac
