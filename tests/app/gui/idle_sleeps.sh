# With nothing moving the game sleeps in its input poll: over a few idle seconds it uses a
# small share of one core (a loop redrawing at 60 frames a second takes several times more).
source "$(dirname "$0")/lib.sh" "$@"

start_display 960 540
start_game
wait_for_log "First game frame displayed." 30
game_window >/dev/null
sleep 1
seconds=5
before="$(cpu_ticks "$GAME_PID")"
sleep "$seconds"
after="$(cpu_ticks "$GAME_PID")"
ticks=$((after - before))
percent=$((ticks * 100 / (seconds * $(getconf CLK_TCK))))
echo "idle CPU over $seconds s: $ticks ticks, about $percent% of one core"
[ "$percent" -lt 12 ] || fail "the game is not sleeping while idle ($percent% of a core)"
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "no clean exit"
echo "idle: ok"
