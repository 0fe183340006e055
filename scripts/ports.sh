#!/usr/bin/env bash
# Free TCP ports for the scripts and tests on this machine, drawn from below the system's
# ephemeral range (the kernel hands ports from there to outgoing connections, so one found free
# there may be taken before it is used) and checked by binding, which also finds a port still
# held in TIME_WAIT.
#   scripts/ports.sh free        prints a free loopback port
#   scripts/ports.sh check PORT  exit 0 when PORT can be bound on loopback now
# Sourced, it gives the functions free_port and port_is_free.

port_is_free() {  # PORT
  perl -MSocket -e 'socket(my $s, PF_INET, SOCK_STREAM, 0) or exit 2;
    exit(bind($s, pack_sockaddr_in($ARGV[0], inet_aton("127.0.0.1"))) ? 0 : 1)' "$1"
}

free_port() {
  local low=32768 high=60999 floor=10000 top port
  if [ -r /proc/sys/net/ipv4/ip_local_port_range ]; then read -r low high < /proc/sys/net/ipv4/ip_local_port_range; fi
  top=$((low - 1))
  if [ "$top" -lt $((floor + 1000)) ]; then floor=1024; fi
  if [ "$top" -lt "$floor" ]; then
    echo "ports: no ports below the ephemeral range ($low-$high) to choose from" >&2
    return 1
  fi
  for _ in $(seq 1 200); do
    port=$((floor + (RANDOM * 32768 + RANDOM) % (top - floor + 1)))
    if port_is_free "$port"; then echo "$port"; return 0; fi
  done
  echo "ports: no free port found below $low" >&2
  return 1
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  case "${1:-}" in
    free) free_port ;;
    check) [ -n "${2:-}" ] && port_is_free "$2" ;;
    *) sed -n '2,8p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 2 ;;
  esac
fi
