# With nothing moving the game sleeps in its input poll, waking about twice a second. The
# main thread's voluntary context switches count its wake-ups (each frame blocks a handful of
# times on the display and the renderer): idle it makes a few dozen a second, a loop drawing
# 60 frames a second several hundred. CPU time is printed too, for the record.
source "$(dirname "$0")/lib.sh" "$@"

start_display 960 540
start_game
wait_for_log "First game frame displayed." 30
game_window >/dev/null
sleep 1
seconds=5
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$GAME_PID/task/$GAME_PID/status"; }
ticks_before="$(cpu_ticks "$GAME_PID")"
switches_before="$(switches)"
sleep "$seconds"
ticks=$(($(cpu_ticks "$GAME_PID") - ticks_before))
per_second=$((($(switches) - switches_before) / seconds))
echo "idle over $seconds s: $per_second main-thread wake-ups a second; CPU $ticks ticks, about $((ticks * 100 / (seconds * $(getconf CLK_TCK))))% of one core"
[ "$per_second" -lt 150 ] || fail "the game is not sleeping while idle ($per_second wake-ups a second)"
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "no clean exit"
echo "idle: ok"
