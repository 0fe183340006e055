# A termination request from the system ends the game like closing its window; each launch
# rewrites the start-up log.
source "$(dirname "$0")/lib.sh" "$@"

start_display 1280 720
for signal in TERM INT HUP; do
  start_game
  wait_for_log "First game frame displayed." 30
  game_window >/dev/null
  kill -"$signal" "$GAME_PID"
  wait_exit 10
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after SIG$signal"
  [ "$(grep -c '^Vandrel 0.30.0$' "$LOG")" -eq 1 ] || fail "the log was not rewritten"
done
echo "termination requests: ok"
