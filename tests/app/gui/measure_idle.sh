# Measures the game's CPU use while idle:
#   measure_idle.sh GAME CLOSE_REQUEST [WxH] [SECONDS] [menu|setup|unfocused]
# on the main menu (the default), on the custom game set-up, or in a real-time match whose
# window has lost the focus. Not a test (tests do not time things); a figure to look at.
source "$(dirname "$0")/lib.sh" "$1" "$2"
size="${3:-1920x1200}"
seconds="${4:-10}"
scenario="${5:-menu}"
width="${size%x*}"
height="${size#*x}"
start_display "$width" "$height"
[ "$scenario" = unfocused ] && TEST_MAP="$MAP_REAL_TIME"
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
case "$scenario" in
  # The canvas is letterboxed into the screen.
  setup)
    read -r x y <<<"$(caption_centre "Custom Game")"
    # shellcheck disable=SC2046
    xdotool mousemove $(awk -v w="$width" -v h="$height" -v x="$x" -v y="$y" 'BEGIN {
             s = w / 960 < h / 540 ? w / 960 : h / 540
             printf "%d %d", (w - 960 * s) / 2 + x * s, (h - 540 * s) / 2 + y * s }') click 1 mousemove 0 0
    wait_screen CustomSetup ;;
  unfocused) xdotool windowfocus "$(xwininfo -root | awk '/Window id:/ { print $4 }')" ;;
esac
# What the start or the change of screen set moving settles before the measurement.
sleep 1
before="$(cpu_ticks "$GAME_PID")"
sleep "$seconds"
after="$(cpu_ticks "$GAME_PID")"
ticks=$((after - before))
echo "screen $size, $scenario, idle $seconds s: $ticks ticks = $(awk -v t="$ticks" -v s="$seconds" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", 100 * t / (s * h) }')% of one core"
