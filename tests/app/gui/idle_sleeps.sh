# With nothing moving the game sleeps in its input poll, waking about twice a second: on the
# main menu, on the custom game set-up, and in a real-time match whose window has lost the
# focus (its clock stops, so nothing changes). The main thread's voluntary context switches
# count its wake-ups (each frame blocks a handful of times on the display and the renderer):
# idle it makes a few dozen a second, a loop drawing 60 frames a second several hundred. CPU
# time is printed too, for the record.
source "$(dirname "$0")/lib.sh" "$@"

seconds=3
switches() { awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$GAME_PID/task/$GAME_PID/status"; }
# expect_idle WHAT: the wake-ups over the next few seconds.
expect_idle() {
  local ticks_before switches_before ticks per_second
  ticks_before="$(cpu_ticks "$GAME_PID")"
  switches_before="$(switches)"
  sleep "$seconds"
  ticks=$(($(cpu_ticks "$GAME_PID") - ticks_before))
  per_second=$((($(switches) - switches_before) / seconds))
  echo "$1, idle over $seconds s: $per_second main-thread wake-ups a second; CPU $ticks ticks, about $((ticks * 100 / (seconds * $(getconf CLK_TCK))))% of one core"
  [ "$per_second" -lt 150 ] || fail "the game is not sleeping on $1 ($per_second wake-ups a second)"
}

start_canvas_display
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
# Away from the buttons: no hover changes while measuring.
xdotool mousemove $(to_window 900 530)
expect_idle "the main menu"
tap_caption "Custom Game"
wait_screen CustomSetup
expect_idle "the custom game set-up"
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "no clean exit"

# A real-time match runs while focused; with the focus on the root window it stands still.
TEST_MAP="$MAP_REAL_TIME"
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen PlayScreen
clock_runs() {
  screenshot "$WORK/clock-a.png"
  shot_until 3 "$WORK/clock-b.png" differs_from_a
}
differs_from_a() { ! same_region "$WORK/clock-a.png" "$1" 474 20 180 26; }
clock_runs || fail "the real-time clock does not run while focused"
xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')"
# The clock stops with the focus: once the focus change has arrived, two pictures 1.2 s apart
# show the same clock (a standstill is only seen over time, so each try waits that long).
stopped() { screenshot "$WORK/stop-a.png"; sleep 1.2; screenshot "$WORK/stop-b.png"; same_region "$WORK/stop-a.png" "$WORK/stop-b.png" 474 20 180 26; }
clock_stops() {
  for _ in 1 2 3 4 5; do stopped && return 0; done
  return 1
}
clock_stops || fail "the clock runs on without the focus"
expect_idle "a real-time match without the focus"
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "no clean exit"
echo "idle: ok"
