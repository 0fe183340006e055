#!/usr/bin/env bash
# A workshop cluster on one machine: a throwaway PostgreSQL, N vandrel-workshop processes on
# it (each on a free loopback port) and haproxy in front of them on one address.
#   scripts/workshop-cluster.sh start [--processes N] [--port P] [--folder DIR] [--threads T]
#                                     [--workshop PROGRAM] [--database URL] [--no-fsync]
#       prints "folder DIR" and "address 127.0.0.1:P" once every piece answers. The default
#       port is the local workshop port 47832; --database uses an existing PostgreSQL instead
#       of a throwaway one; --no-fsync starts the throwaway one without disk flushes (tests).
#   scripts/workshop-cluster.sh stop DIR
#       stops the balancer, the servers and the database (each by its own PID) and removes DIR.
# DIR keeps the pieces' logs, PID files and the balancer's configuration (haproxy.cfg).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
throwaway="$here/throwaway-postgres.sh"
# Debian puts haproxy in /usr/sbin, which is not on a normal user's PATH.
haproxy="$(command -v haproxy 2>/dev/null || echo /usr/sbin/haproxy)"

wait_for_file_line() {  # FILE PATTERN: waits (at most 10 s) for a line of FILE to match
  for _ in $(seq 1 100); do
    if grep -qE "$2" "$1" 2>/dev/null; then return 0; fi
    sleep 0.1
  done
  return 1
}

stop_pid_files() {  # SIGNAL FILE...: signals the processes named by the files, then waits (10 s) for them
  local signal="$1" pids=() pid
  shift
  for file in "$@"; do
    [ -f "$file" ] || continue
    pid="$(cat "$file")"
    kill "-$signal" "$pid" 2>/dev/null && pids+=("$pid")
    rm -f "$file"
  done
  for pid in "${pids[@]}"; do
    for _ in $(seq 1 100); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.05
    done
    if kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid"; fi
  done
}

stop_cluster() {  # DIR [keep]: with "keep" the folder and its logs stay
  local folder="$1"
  stop_pid_files TERM "$folder/haproxy.pid" "$folder"/workshop-*.pid
  if [ -d "$folder/pg" ]; then "$throwaway" stop "$folder/pg"; fi
  if [ "${2:-}" != keep ]; then rm -rf "$folder"; fi
}

command="${1:-}"
shift || true
case "$command" in
  stop)
    [ -n "${1:-}" ] && [ -d "$1" ] || { echo "usage: $0 stop DIR" >&2; exit 2; }
    stop_cluster "$1"
    ;;
  start)
    processes=2 port=47832 folder="" threads=8 database="" fsync=""
    workshop="$here/../build/bin/vandrel-workshop"
    while [ $# -gt 0 ]; do
      case "$1" in
        --processes) processes="$2" ;;
        --port) port="$2" ;;
        --folder) folder="$2" ;;
        --threads) threads="$2" ;;
        --workshop) workshop="$2" ;;
        --database) database="$2" ;;
        --no-fsync) fsync=--no-fsync; shift; continue ;;
        *) echo "workshop-cluster: unknown option $1 (see the top of $0)" >&2; exit 2 ;;
      esac
      shift 2
    done
    [ -x "$workshop" ] || { echo "workshop-cluster: no server program at $workshop (build it first)" >&2; exit 1; }
    if [ -z "$folder" ]; then folder="$(mktemp -d "${TMPDIR:-/tmp}/vandrel-cluster.XXXXXX")"; fi
    mkdir -p "$folder"
    folder="$(cd "$folder" && pwd)"
    chmod 711 "$folder"  # the database server's user must reach its folder inside
    trap 'echo "workshop-cluster: start failed; see the logs in $folder" >&2; stop_cluster "$folder" keep' ERR
    if [ -z "$database" ]; then database="$("$throwaway" start "$folder/pg" $fsync)"; fi
    backends=""
    for n in $(seq 1 "$processes"); do
      "$workshop" --listen 127.0.0.1:0 --database "$database" --threads "$threads" --trusted-proxy 127.0.0.1 \
        >"$folder/workshop-$n.log" 2>&1 &
      echo $! > "$folder/workshop-$n.pid"
      wait_for_file_line "$folder/workshop-$n.log" 'listening on' ||
        { cat "$folder/workshop-$n.log" >&2; false; }
      wport="$(sed -nE 's|.*listening on http://127\.0\.0\.1:([0-9]+)/.*|\1|p' "$folder/workshop-$n.log")"
      echo "$wport" > "$folder/workshop-$n.port"
      backends+="    server workshop-$n 127.0.0.1:$wport check inter 500 fall 1 rise 2"$'\n'
    done
    # two descriptors for each connection (client and server side), within this shell's limit
    maxconn=$(( ($(ulimit -n) - 200) / 2 ))
    [ "$maxconn" -gt 20000 ] && maxconn=20000
    cat > "$folder/haproxy.cfg" <<CFG
global
    maxconn $maxconn
defaults
    mode http
    timeout connect 2s
    # a client has 10 s for its request's headers before anything reaches a server, 10 s
    # between kept-alive requests, and 30 s of silence at most otherwise (a body that trickles
    # runs into the servers' own deadline; waiting for whole bodies here would hold every
    # client that sends its body apart from its headers for a delayed acknowledgement)
    timeout http-request 10s
    timeout http-keep-alive 10s
    timeout client 30s
    timeout server 30s
    # requests beyond a server's maxconn wait here for at most this long
    timeout queue 5s
    # a request that could not reach a server goes to another one
    retries 2
    option redispatch
    # a fresh server connection for each request, so that a server being stopped or restarted
    # never holds a client's next request
    option http-server-close
    # the servers count room requests by the caller's address, not the balancer's
    option forwardfor
frontend workshop
    bind 127.0.0.1:$port
    default_backend workshops
backend workshops
    balance roundrobin
    # at most this many requests at once on each server; the rest queue in the balancer
    default-server maxconn 256
$backends
CFG
    "$haproxy" -f "$folder/haproxy.cfg" -D -p "$folder/haproxy.pid" >"$folder/haproxy.log" 2>&1
    for _ in $(seq 1 100); do
      if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
      sleep 0.1
    done
    trap - ERR
    echo "folder $folder"
    echo "address 127.0.0.1:$port"
    ;;
  *)
    sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
