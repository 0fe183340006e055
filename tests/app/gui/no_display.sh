# Without a display the game cannot open its window: exit status 1, the message on standard
# error, and the graphics library's messages in the start-up log.
source "$(dirname "$0")/lib.sh" "$@"

start_game -u DISPLAY -u WAYLAND_DISPLAY
wait_exit 30
[ "$EXIT_STATUS" -eq 1 ] || fail "exit status $EXIT_STATUS without a display"
grep -qxF "The game could not open its window." "$WORK/stderr" || fail "no window message on standard error"
grep -qxF "Startup details were saved to" "$WORK/stderr" || fail "the box does not say where the log is"
grep -qxF "$LOG" "$WORK/stderr" || fail "the box does not name the log"
grep -q "^GLFW" "$WORK/stderr" || fail "the box does not show the graphics library's first problem"
grep -q "^Initializing raylib" "$LOG" || fail "the graphics library's messages are not in the log"
grep -q "Failed to initialize" "$LOG" || fail "the graphics library's failure is not in the log"
[ "$(tail -n 1 "$LOG")" = "The game could not open its window." ] || fail "the log does not end with the message"
echo "no display: ok"
