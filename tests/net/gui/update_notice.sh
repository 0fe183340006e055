# The game against a stand-in server on a loopback port of its own: a newer version offered in
# reply to the greeting shows "Update available" over the main menu and "Later" puts it away;
# a server that never answers leaves the game as responsive as ever.
# Usage: update_notice.sh GAME CLOSE_REQUEST PRESENCE_SERVER APP_GUI_LIB
SERVER="$3"
source "$4" "$1" "$2"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ]; then kill "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  SERVER_PID=""
}
trap 'stop_server; cleanup' EXIT

# start_server REPLY: the stand-in on a free loopback port, whose number goes in PORT.
start_server() {
  : >"$WORK/server.log"
  "$SERVER" 0 "$1" >"$WORK/server.log" 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 50); do
    PORT="$(sed -n 's/^listening on \([0-9]*\)$/\1/p' "$WORK/server.log")"
    [ -n "$PORT" ] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || fail "the stand-in server did not start"
    sleep 0.1
  done
  fail "the stand-in server did not start"
}
# wait_for_hello SECONDS [KEY]: the game's greeting reached the server, with the key if given.
wait_for_hello() {
  local tail=""
  [ -n "${2:-}" ] && tail=" $2"
  for _ in $(seq $(($1 * 10))); do
    grep -qE "^/vandrel/v1 HELLO [0-9a-f]{32} 0\.30\.0$tail\$" "$WORK/server.log" && return 0
    sleep 0.1
  done
  fail "no HELLO from the game: $(cat "$WORK/server.log")"
}

start_canvas_display
# "Download" is the dialog's primary button, filled with the accent colour.
dialog_shown() { overlay_shown UpdateDialog && has_colour "$1" $(caption_box "Download") "$ACCENT" 200; }

# The device has a pilot key: the greeting carries it, and nothing the game writes shows it.
KEY=0123456789abcdef0123456789abcdef
mkdir -p "$WORK/data/Vandrel"
printf '%s' "$KEY" >"$WORK/data/Vandrel/pilot.key"
start_server "VERSION 0.31.0"
start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"  # local workshop mode, as every game under test
wait_for_log "First game frame displayed." 30
focus_game
shot_until 10 "$WORK/dialog.png" dialog_shown || fail "no update dialog over the main menu"
wait_for_hello 1 "$KEY"
grep -qF "$KEY" "$LOG" "$WORK/stdout" "$WORK/stderr" && fail "the pilot key appears in the game's output"
tap_caption "Later"
wait_no_overlay UpdateDialog 5
main_menu_shown() { screen_is MainMenu && has_colour "$1" $(caption_box "Custom Game") "$ACCENT" 200; }
shot_until 5 "$WORK/later.png" main_menu_shown || fail "\"Later\" did not bring back the main menu"
stop_game
stop_server
rm -f "$WORK/data/Vandrel/pilot.key"

# The greeting waits on a server that never answers; the menus go on answering the player.
start_server --sleep
start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
wait_for_log "First game frame displayed." 30
focus_game
wait_for_hello 5
options_shown() { overlay_shown Options && has_colour "$1" $(caption_box "Slider") "$ACCENT" 200; }
wait_screen MainMenu
tap_caption "Options"
shot_until 5 "$WORK/options.png" options_shown || fail "Options did not open while the server sleeps"
tap_caption "Done"
wait_no_overlay Options 5
shot_until 5 "$WORK/menu.png" main_menu_shown || fail "Done did not close Options while the server sleeps"
# The close is not held up by the greeting in flight either.
"$CLOSE_REQUEST" "$(game_window)"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request"

# Nor by a campaign score left from an earlier session, sent at start: closed at once, the
# game ends well before the request would give up (5 s without an answer).
mkdir -p "$WORK/data/Vandrel/pending-scores"
: >"$WORK/data/Vandrel/pending-scores/1 1 1 12 30.score"
: >"$WORK/server.log"
start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
wait_for_log "First game frame displayed." 30
for _ in $(seq 50); do grep -q " SCORE2 " "$WORK/server.log" && break; sleep 0.1; done
grep -q " SCORE2 " "$WORK/server.log" || fail "the pending score was not sent: $(cat "$WORK/server.log")"
"$CLOSE_REQUEST" "$(game_window)"
wait_exit 3
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request with a score in flight"
[ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/dialog.png" "$WORK/later.png" "$WORK/options.png" "$KEEP_SHOTS/"
echo "update notice: ok"
