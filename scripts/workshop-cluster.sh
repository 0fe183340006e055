#!/usr/bin/env bash
# A workshop cluster on one machine: a throwaway PostgreSQL, N vandrel-workshop processes on
# it and haproxy in front of them on one address, all kept in one folder that outlives stops.
#   scripts/workshop-cluster.sh start [--folder DIR] [--processes N] [--port P] [--threads T]
#                                     [--first-port P] [--db-port P] [--backend-host ADDR]
#                                     [--workshop PROGRAM] [--database URL] [--no-fsync]
#                                     [--tls-cert FILE | --no-tls]
#       starts the cluster of DIR (made when new, a temporary one without --folder) and prints
#       "folder DIR" and "address 127.0.0.1:P" once every piece answers. A folder started before
#       keeps its settings, database and ports; options given again change them. The balancer
#       listens on --port (default the local workshop port 47832); the servers on --first-port
#       and the ports after it, the database on --db-port (without them, free ports below the
#       system's ephemeral range, kept for the next start). The servers listen on loopback
#       unless --backend-host says otherwise (they must not be reachable around the balancer).
#       --database uses an existing PostgreSQL instead of a throwaway one; --no-fsync starts the
#       throwaway one without disk flushes (tests). --tls-cert makes the balancer speak HTTPS
#       with the certificate, its chain and its private key in FILE (PEM, as haproxy's
#       "ssl crt" takes them; read again at every start), --no-tls plain HTTP again; the servers
#       behind it speak plain HTTP either way.
#   scripts/workshop-cluster.sh stop DIR       stops the balancer, the servers and the database
#   scripts/workshop-cluster.sh restart DIR    stop, then start with the same settings
#   scripts/workshop-cluster.sh status DIR     one line a piece (the balancer's says whether TLS is
#                                              on); exit 0 when all run, 3 if not
#   scripts/workshop-cluster.sh destroy DIR    stops everything and removes DIR
# DIR keeps the database (pg/), the settings (cluster.conf), the pieces' logs, PID files and
# ports, the balancer's configuration (haproxy.cfg), its log (haproxy.log: a line per request
# and per change of a server's state) and its stats socket (haproxy.sock, for example
# echo "show stat" | socat stdio DIR/haproxy.sock).
set -eEuo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
throwaway="$here/throwaway-postgres.sh"
source "$here/ports.sh"
# Debian puts haproxy in /usr/sbin, which is not on a normal user's PATH.
haproxy="$(command -v haproxy 2>/dev/null || echo /usr/sbin/haproxy)"

wait_for_file_line() {  # FILE SKIP PATTERN: waits (at most 10 s) for a line after the first SKIP to match
  for _ in $(seq 1 100); do
    if tail -n "+$(($2 + 1))" "$1" 2>/dev/null | grep -qE "$3"; then return 0; fi
    sleep 0.1
  done
  return 1
}

lines_of() { if [ -f "$1" ]; then wc -l < "$1"; else echo 0; fi; }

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

stop_cluster() {  # DIR: the folder and everything in it stay
  local folder="$1"
  stop_pid_files TERM "$folder/haproxy.pid" "$folder"/workshop-*.pid
  if [ -d "$folder/pg" ] && "$throwaway" running "$folder/pg"; then "$throwaway" stop "$folder/pg"; fi
}

pid_runs() { [ -f "$1" ] && kill -0 "$(cat "$1")" 2>/dev/null; }

status_of() {  # DIR: prints the pieces; false when one of them does not run
  local folder="$1" all=0 n
  if [ -d "$folder/pg" ]; then
    if "$throwaway" running "$folder/pg"; then echo "database running port $(cat "$folder/pg/port")"
    else echo "database stopped"; all=1; fi
  fi
  for n in $(seq 1 "$processes"); do
    if pid_runs "$folder/workshop-$n.pid"; then echo "workshop-$n running port $(cat "$folder/workshop-$n.port")"
    else echo "workshop-$n stopped"; all=1; fi
  done
  if pid_runs "$folder/haproxy.pid"; then echo "balancer running address 127.0.0.1:$port $(tls_state)"
  else echo "balancer stopped $(tls_state)"; all=1; fi
  return "$all"
}

save_settings() {  # DIR
  {
    for name in processes port threads workshop database fsync first_port db_port backend_host tls_cert; do
      printf '%s=%q\n' "$name" "${!name}"
    done
  } > "$1/cluster.conf"
}

# The settings of a cluster: the defaults, then what its folder saved.
processes=2 port=47832 threads=8 database="" fsync="" first_port="" db_port="" backend_host=127.0.0.1 tls_cert=""
workshop="$here/../build/bin/vandrel-workshop"
load_settings() {  # DIR
  if [ -f "$1/cluster.conf" ]; then source "$1/cluster.conf"; fi
}

tls_state() { if [ -n "$tls_cert" ]; then echo "tls on $tls_cert"; else echo "tls off"; fi; }

need_folder() {  # DIR
  [ -n "${1:-}" ] && [ -d "$1" ] || { echo "usage: $0 $command DIR (a cluster's folder)" >&2; exit 2; }
}

start_cluster() {  # DIR, with the settings loaded
  local folder="$1" n wport skip backends="" connect_to="$backend_host"
  [ -x "$workshop" ] || { echo "workshop-cluster: no server program at $workshop (build it first)" >&2; exit 1; }
  if [ -n "$tls_cert" ] && [ ! -r "$tls_cert" ]; then
    echo "workshop-cluster: cannot read the certificate file $tls_cert" >&2
    exit 1
  fi
  trap 'echo "workshop-cluster: start failed; see the logs in $folder" >&2; stop_cluster "$folder"' ERR
  if [ -z "$database" ] || [ -d "$folder/pg" ]; then
    if [ ! -d "$folder/pg/data" ]; then
      rm -rf "$folder/pg"
      "$throwaway" start "$folder/pg" $fsync ${db_port:+--port "$db_port"} >/dev/null
    elif ! "$throwaway" running "$folder/pg"; then
      if [ -n "$db_port" ]; then echo "$db_port" > "$folder/pg/port"; fi
      "$throwaway" restart "$folder/pg"
    fi
    db_port="$(cat "$folder/pg/port")"
    database="$("$throwaway" url "$folder/pg")"
  fi
  [ "$connect_to" = 0.0.0.0 ] && connect_to=127.0.0.1
  [ "$connect_to" = "::" ] && connect_to=::1
  for n in $(seq 1 "$processes"); do
    if [ -n "$first_port" ]; then wport=$((first_port + n - 1))
    elif [ -f "$folder/workshop-$n.port" ]; then wport="$(cat "$folder/workshop-$n.port")"
    else wport="$(free_port)"; fi
    echo "$wport" > "$folder/workshop-$n.port"
    skip="$(lines_of "$folder/workshop-$n.log")"
    "$workshop" --listen "$backend_host:$wport" --database "$database" --threads "$threads" --trusted-proxy "$connect_to" \
      >>"$folder/workshop-$n.log" 2>&1 &
    echo $! > "$folder/workshop-$n.pid"
    wait_for_file_line "$folder/workshop-$n.log" "$skip" "listening on http://.*:$wport/" ||
      { tail -5 "$folder/workshop-$n.log" >&2; false; }
    backends+="    server workshop-$n $connect_to:$wport check inter 500 fall 1 rise 2"$'\n'
  done
  # servers of an earlier start beyond --processes
  for file in "$folder"/workshop-*.port; do
    n="$(basename "$file" .port)"; n="${n#workshop-}"
    if [ "$n" -gt "$processes" ]; then rm -f "$file"; fi
  done
  save_settings "$folder"
  # two descriptors for each connection (client and server side), within this shell's limit
  tls_bind=""
  # TLS ends here: the servers behind see plain HTTP
  if [ -n "$tls_cert" ]; then tls_bind=" ssl crt \"$tls_cert\" alpn http/1.1"; fi
  maxconn=$(( ($(ulimit -n) - 200) / 2 ))
  [ "$maxconn" -gt 20000 ] && maxconn=20000
  cat > "$folder/haproxy.cfg" <<CFG
global
    maxconn $maxconn
    # a few threads carry tens of thousands of requests a second; one per core (the default)
    # spends more on handing work between them, on a machine the servers and the database share
    nbthread 4
    # the log goes to haproxy.log (the balancer runs in the foreground of its own process)
    log stdout format raw local0
    stats socket $folder/haproxy.sock mode 600 level admin
    stats timeout 30s
    # TLS 1.2 at least, with the library's default ciphers
    ssl-default-bind-options ssl-min-ver TLSv1.2
defaults
    mode http
    log global
    option httplog
    option log-health-checks
    timeout connect 2s
    # a client has 10 s for its request's headers before anything reaches a server, 10 s
    # between kept-alive requests, and 30 s of silence at most otherwise (a body that trickles
    # runs into the servers' own deadline; waiting for whole bodies here would hold every
    # client that sends its body apart from its headers for a delayed acknowledgement)
    timeout http-request 10s
    timeout http-keep-alive 10s
    timeout client 30s
    # a server that has not answered in 4 s is answered for with a 504, before the game's own
    # 5 s wait ends; the servers' requests take milliseconds
    timeout server 4s
    # requests beyond a server's maxconn wait here for at most this long
    timeout queue 5s
    # a request that could not reach a server goes to another one
    retries 2
    option redispatch
    # server connections are kept and shared between clients' requests (a new one for each
    # request cost the balancer and the servers more than the request itself); a client's
    # first request never goes over a kept one, so that a server closing a kept connection
    # at that moment can only fail a request of a kept-alive client, which tries again
    http-reuse safe
    # the servers count room requests by the caller's address, not the balancer's
    option forwardfor
frontend workshop
    bind 127.0.0.1:$port$tls_bind
    # the servers' counters are for the operator, who asks each server itself
    http-request deny if { path /metrics }
    default_backend workshops
backend workshops
    balance roundrobin
    # a server is in the rotation while GET /health answers 200 within a second: it answers
    # only while its database does with the schema it speaks, and a hung process (which the
    # kernel still accepts connections for) does not answer at all; one failed check every
    # half second takes a server out, so within 1.5 s. One that answers anything else (its
    # database is away, or its schema outdated) is drained: it gets no new requests and
    # finishes the ones it has; one that does not answer, or refuses the connection, is marked
    # down and the requests it holds are cut off at once.
    option httpchk
    http-check send meth GET uri /health
    http-check expect error-status L7OKC status 200
    timeout check 1s
    # at most this many requests at once on each server; the rest queue in the balancer
    default-server maxconn 256 on-marked-down shutdown-sessions
$backends
CFG
  "$haproxy" -c -q -f "$folder/haproxy.cfg" >>"$folder/haproxy.log" 2>&1 ||
    { tail -5 "$folder/haproxy.log" >&2; false; }
  "$haproxy" -db -f "$folder/haproxy.cfg" >>"$folder/haproxy.log" 2>&1 &
  echo $! > "$folder/haproxy.pid"
  for _ in $(seq 1 100); do
    if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
    pid_runs "$folder/haproxy.pid" || { tail -5 "$folder/haproxy.log" >&2; false; }
    sleep 0.1
  done
  trap - ERR
  echo "folder $folder"
  echo "address 127.0.0.1:$port"
  tls_state
}

command="${1:-}"
shift || true
case "$command" in
  stop|restart|status|destroy)
    need_folder "${1:-}"
    folder="$(cd "$1" && pwd)"
    load_settings "$folder"
    case "$command" in
      stop) stop_cluster "$folder" ;;
      restart) stop_cluster "$folder"; start_cluster "$folder" ;;
      status) status_of "$folder" || exit 3 ;;
      destroy) stop_cluster "$folder"; rm -rf "$folder" ;;
    esac
    ;;
  start)
    args=("$@") folder=""
    for ((i = 0; i < ${#args[@]}; i++)); do
      if [ "${args[$i]}" = --folder ]; then folder="${args[$((i + 1))]:-}"; fi
    done
    if [ -z "$folder" ]; then folder="$(mktemp -d "${TMPDIR:-/tmp}/vandrel-cluster.XXXXXX")"; fi
    mkdir -p "$folder"
    folder="$(cd "$folder" && pwd)"
    chmod 711 "$folder"  # the database server's user must reach its folder inside
    load_settings "$folder"
    for file in "$folder/haproxy.pid" "$folder"/workshop-*.pid; do
      if pid_runs "$file"; then
        echo "workshop-cluster: the cluster of $folder runs already (stop or restart it)" >&2
        exit 1
      fi
    done
    while [ $# -gt 0 ]; do
      case "$1" in
        --processes) processes="$2" ;;
        --port) port="$2" ;;
        --folder) ;;
        --threads) threads="$2" ;;
        --workshop) workshop="$2" ;;
        --database) database="$2" ;;
        --first-port) first_port="$2" ;;
        --db-port) db_port="$2" ;;
        --backend-host) backend_host="$2" ;;
        --no-fsync) fsync=--no-fsync; shift; continue ;;
        --tls-cert)
          [ -n "${2:-}" ] || { echo "workshop-cluster: --tls-cert needs a file" >&2; exit 2; }
          tls_cert="$(realpath -- "$2")" ;;
        --no-tls) tls_cert=""; shift; continue ;;
        *) echo "workshop-cluster: unknown option $1 (see the top of $0)" >&2; exit 2 ;;
      esac
      shift 2
    done
    start_cluster "$folder"
    ;;
  *)
    sed -n '2,28p' "$0" | sed 's/^# \{0,1\}//' >&2
    exit 2
    ;;
esac
