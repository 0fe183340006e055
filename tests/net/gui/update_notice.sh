# The update dialog from a real greeting: a local workshop server on loopback offers a newer
# version, the main menu shows "Update available" once, and "Later" puts it away for the run.
# Usage: update_notice.sh GAME CLOSE_REQUEST PRESENCE_SERVER APP_GUI_LIB
SERVER="$3"
source "$4" "$1" "$2"
SERVER_PID=""
trap '[ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2>/dev/null; cleanup' EXIT

# Local workshop mode always talks to this port; when something else holds it, skip.
"$SERVER" 47832 "VERSION 0.31.0" >"$WORK/server.log" 2>&1 &
SERVER_PID=$!
for _ in $(seq 50); do
  grep -q '^listening$' "$WORK/server.log" 2>/dev/null && break
  if ! kill -0 "$SERVER_PID" 2>/dev/null; then
    wait "$SERVER_PID" || status=$?
    [ "${status:-0}" -eq 3 ] && { echo "port 47832 is taken; skipped"; exit 77; }
    fail "the stand-in server did not start"
  fi
  sleep 0.1
done
grep -q '^listening$' "$WORK/server.log" || fail "the stand-in server did not start"

start_canvas_display
start_game  # local workshop mode, as every game under test
wait_for_log "First game frame displayed." 30
focus_game
# "Download" is the dialog's primary button, filled with the accent colour.
dialog_shown() { has_colour "$1" 285 310 30 8 "$ACCENT" 200; }
shot_until 10 "$WORK/dialog.png" dialog_shown || fail "no update dialog over the main menu"
grep -qE '^/vandrel/v1 HELLO [0-9a-f]{32} 0\.30\.0$' "$WORK/server.log" || fail "no HELLO: $(cat "$WORK/server.log")"
tap 584 329  # Later
dialog_gone() { ! dialog_shown "$1"; }
shot_until 5 "$WORK/later.png" dialog_gone || fail "\"Later\" did not close the update dialog"
[ -n "${KEEP_SHOTS:-}" ] && cp "$WORK/dialog.png" "$WORK/later.png" "$KEEP_SHOTS/"
echo "update notice: ok"
