# The headless second player of the online scenarios (online-driver), sourced after
# tests/app/gui/lib.sh: started against the local workshop of PORT (over HTTPS trusting only
# WORKSHOP_CA when that is set), its report lines waited for, and stopped through its stop file.
# Usage: source driver.sh DRIVER SERVER_LOG (the server's log, shown when a step fails)
DRIVER="$1"
DRIVER_SERVER_LOG="$2"
DRIVER_PID=""
WORKSHOP_CA=""  # set by a scenario behind TLS
stop_driver() {
  if [ -n "$DRIVER_PID" ]; then
    touch "$WORK/driver.stop"
    for _ in $(seq 100); do kill -0 "$DRIVER_PID" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$DRIVER_PID" 2>/dev/null || true
    wait "$DRIVER_PID" 2>/dev/null || true
  fi
  DRIVER_PID=""
}
report() {
  echo "--- driver" >&2; cat "$WORK/driver.log" >&2 || true
  echo "--- workshop" >&2; tail -n 5 "$DRIVER_SERVER_LOG" >&2 || true
  fail "$@"
}
# start_driver ARGS...: online-driver ARGS STOP_FILE in the background, its lines in driver.log.
start_driver() {
  rm -f "$WORK/driver.stop"
  env VANDREL_LOCAL_WORKSHOP=1 VANDREL_TEST_WORKSHOP_PORT="$PORT" ${WORKSHOP_CA:+VANDREL_TEST_WORKSHOP_CA="$WORKSHOP_CA"} \
    "$DRIVER" "$@" "$WORK/driver.stop" >"$WORK/driver.log" 2>&1 &
  DRIVER_PID=$!
}
# wait_driver SECONDS LINE: the driver has reported the line.
wait_driver() {
  for _ in $(seq $(($1 * 10))); do
    grep -qxF "$2" "$WORK/driver.log" && return 0
    sleep 0.1
  done
  report "the driver did not report '$2' within $1 s"
}
# driver_room: once the hosting driver reports its room (within 10 s), ROOM is its code.
driver_room() {
  ROOM=""
  for _ in $(seq 100); do
    ROOM="$(sed -n 's/^room \([0-9]\{6\}\)$/\1/p' "$WORK/driver.log")"
    [ -n "$ROOM" ] && return 0
    sleep 0.1
  done
  report "the driver made no room"
}
