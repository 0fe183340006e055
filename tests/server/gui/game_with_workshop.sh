# The real game beside the real workshop server, as the run command starts them: the server on
# a loopback port of its own offers a newer client version, and the game's greeting brings up
# "Update available" over the main menu. The server stops cleanly afterwards.
# Usage: game_with_workshop.sh GAME CLOSE_REQUEST WORKSHOP APP_GUI_LIB
WORKSHOP="$3"
source "$4" "$1" "$2"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ]; then kill -TERM "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  SERVER_PID=""
}
trap 'stop_server; cleanup' EXIT

start_workshop "$WORKSHOP" --client-version 0.31.0

start_canvas_display
dialog_shown() { overlay_shown UpdateDialog && has_colour "$1" $(caption_box "Download") "$ACCENT" 200; }
start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
wait_for_log "First game frame displayed." 30
focus_game
shot_until 10 "$WORK/dialog.png" dialog_shown || fail "no update dialog from the workshop server"
"$CLOSE_REQUEST" "$(game_window)"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request"

kill -TERM "$SERVER_PID"
status=0
wait "$SERVER_PID" || status=$?
SERVER_PID=""
[ "$status" -eq 0 ] || fail "the workshop server ended with $status on SIGTERM"
grep -q 'stopped' "$WORK/workshop.log" || fail "the workshop server did not report its stop"
[ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/dialog.png" "$KEEP_SHOTS/workshop-dialog.png"
echo "game with workshop: ok"
