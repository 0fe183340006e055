# Measures the game's CPU use while idle: measure_idle.sh GAME CLOSE_REQUEST [WxH] [SECONDS]
# Not a test (tests do not time things); a figure to look at.
source "$(dirname "$0")/lib.sh" "$1" "$2"
size="${3:-1920x1200}"
seconds="${4:-10}"
start_display "${size%x*}" "${size#*x}"
start_game
wait_for_log "First game frame displayed." 30
game_window >/dev/null
sleep 2
before="$(cpu_ticks "$GAME_PID")"
sleep "$seconds"
after="$(cpu_ticks "$GAME_PID")"
ticks=$((after - before))
echo "screen $size, idle $seconds s: $ticks ticks = $(awk -v t="$ticks" -v s="$seconds" -v h="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", 100 * t / (s * h) }')% of one core"
