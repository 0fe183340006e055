# The real game over HTTPS through a cluster's balancer: a certificate authority of the test's
# own signs the balancer's certificate for "localhost", the cluster (one workshop on a
# throwaway PostgreSQL) ends TLS at haproxy, and the game, trusting that authority alone,
# greets the workshop, gets its pilot's friend code from it, and joins by its code a private
# room that a headless second player (online-driver, on the same switches) made; the two
# commit the first turn and both see the second. Plain HTTP to the balancer gets no answer,
# and the balancer logged every request on its TLS front.
# Usage: game_over_tls.sh GAME CLOSE_REQUEST WORKSHOP DRIVER APP_GUI_LIB
WORKSHOP="$3"
SCRIPTS="$(cd "$(dirname "$5")/../../.." && pwd)/scripts"
source "$5" "$1" "$2"
# A step that fails without a word of its own still says where.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND (status $?)" >&2' ERR
"$SCRIPTS/throwaway-postgres.sh" available || { echo "SKIPPED: PostgreSQL (initdb) is not installed"; exit 77; }
CLUSTER="$WORK/cluster"
source "$(dirname "$0")/../../online/gui/driver.sh" "$4" "$CLUSTER/workshop-1.log"
destroy_cluster() {
  if [ -d "$CLUSTER" ]; then "$SCRIPTS/workshop-cluster.sh" destroy "$CLUSTER" >/dev/null 2>&1 || true; fi
}
trap 'stop_driver; destroy_cluster; cleanup' EXIT

# Run as root, the database's own user must reach the cluster's folder inside this one.
chmod 711 "$WORK"
mkdir -p "$WORK/tls"
bash "$(dirname "$0")/../make_test_authority.sh" "$WORK/tls" test || fail "openssl: $(cat "$WORK/tls/openssl.log")"
PORT="$("$SCRIPTS/ports.sh" free)"
"$SCRIPTS/workshop-cluster.sh" start --no-fsync --processes 1 --threads 4 --port "$PORT" --folder "$CLUSTER" \
  --workshop "$WORKSHOP" --tls-cert "$WORK/tls/test.pem" >"$WORK/cluster.out" 2>&1 ||
  fail "the cluster did not start: $(cat "$WORK/cluster.out")"
grep -qxF "tls on $WORK/tls/test.pem" "$WORK/cluster.out" || fail "the cluster does not end TLS: $(cat "$WORK/cluster.out")"
WORKSHOP_CA="$WORK/tls/test-ca.pem"

# A request in plain HTTP gets no HTTP answer from the TLS front. The front may close the
# connection before the request is written: that must fail the write, not kill the probe.
plain="$( (trap '' PIPE
  exec 3<>"/dev/tcp/127.0.0.1/$PORT" &&
  printf 'POST /vandrel/v1 HTTP/1.1\r\nHost: localhost\r\nContent-Length: 0\r\nConnection: close\r\n\r\n' >&3 &&
  timeout 5 head -c 12 <&3 | tr -dc '[:print:]') 2>/dev/null || true)"
[[ "$plain" != HTTP/* ]] || fail "the balancer answered plain HTTP: $plain"
handshake_refused() { grep -q 'workshop/1: SSL handshake failure' "$CLUSTER/haproxy.log"; }
wait_until 5 handshake_refused || fail "the balancer logged no refused handshake for the plain request"

# The driver is seat 1 at Home, the game seat 2 at Last; far apart, so the match goes on.
start_driver host "VA1.0.0.Test~Duel.Home,100,200,1,20,3.Last,700,300,2,20,3.Far,400,420,0,50,1"
driver_room

start_canvas_display
start_game VANDREL_TEST_WORKSHOP_PORT="$PORT" VANDREL_TEST_WORKSHOP_CA="$WORKSHOP_CA"
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
workshop_logged() { grep -cF "\"verb\":\"$1\",\"status\":200,\"outcome\":\"ok\"" "$CLUSTER/workshop-1.log" || true; }
greeted() { [ "$(workshop_logged HELLO)" -ge 1 ]; }  # the game's: the driver does not greet
wait_until 10 greeted || report "the game's greeting did not reach the workshop"

# The pilot panel shows a friend code only once the workshop made the pilot.
tap 912 36
wait_until 10 overlay_shown FriendsPanel || fail "the pilot corner opened no panel"
wait_until 15 caption_shown "Edit name" || report "the pilot got no friend code from the workshop"
screenshot "$WORK/pilot.png"
tap_caption "Done"

tap_caption "Online"
tap_caption "Join with code"
xdotool type --delay 40 "$ROOM"
tap_caption "Join"
wait_driver 20 "match 1 playing"
wait_screen PlayScreen 20
wait_until 20 caption_shown "Commit turn" || report "the game cannot commit its first turn"
screenshot "$WORK/first-turn.png"
tap_caption "Commit turn"
# The referee ends a turn before its deadline only once every seat committed.
wait_driver 20 "turn 2"
next_turn_shown() { caption_shown "Commit turn" && ! same_region "$WORK/first-turn.png" "$1" 470 18 100 30; }
shot_until 20 "$WORK/second-turn.png" next_turn_shown || report "the game does not show the second turn"
[ "$(workshop_logged TURN)" -ge 2 ] || report "the workshop took fewer than two turns"

# Every request the workshop served so far came through the balancer's TLS front ("workshop~",
# logged once the answer went out), none through a plain one.
requests="$(grep -c '"method":"POST"' "$CLUSTER/workshop-1.log")"
all_over_tls() {
  [ "$(grep -c ' workshop~ workshops/workshop-1 .*"POST /vandrel/v1 HTTP/1.1"$' "$CLUSTER/haproxy.log" || true)" -ge "$requests" ]
}
wait_until 5 all_over_tls || { tail -n 5 "$CLUSTER/haproxy.log" >&2; report "the balancer logged fewer than $requests requests over TLS"; }
if grep -q ' workshop workshops/' "$CLUSTER/haproxy.log"; then report "the balancer logged a request in plain HTTP"; fi

"$CLOSE_REQUEST" "$(game_window)"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request"
echo "game over tls: ok ($requests requests)"
