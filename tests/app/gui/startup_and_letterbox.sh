# The start-up log, the letterboxed canvas at two window sizes, and closing the window.
source "$(dirname "$0")/lib.sh" "$@"

start_display 1920 1200
# Straight into a match: the play screen shows the canvas edges and a planet of the player.
TEST_MAP="$MAP_TURNS"
start_game
wait_for_log "First game frame displayed." 30
[ "$(sed -n 1p "$LOG")" = "Vandrel 0.30.0" ] || fail "log line 1: $(sed -n 1p "$LOG")"
[ "$(sed -n 2p "$LOG")" = "Linux x64" ] || fail "log line 2: $(sed -n 2p "$LOG")"
grep -q "^Initializing raylib" "$LOG" || fail "the graphics library's messages are not in the log"

window="$(game_window)"
# Borderless windowed: the window covers the whole screen.
geometry="$(xdotool getwindowgeometry "$window" | awk '/Geometry/ { print $2 }')"
[ "$geometry" = "1920x1200" ] || fail "window geometry $geometry, expected 1920x1200"

# check_until SECONDS SHOT CHECKS...: screenshots until every check passes.
check_until() {
  local seconds="$1" shot="$2" problems=""
  shift 2
  for _ in $(seq $((seconds * 2))); do
    screenshot "$shot"
    problems="$("$@")"
    [ -z "$problems" ] && return 0
    sleep 0.5
  done
  fail "$problems"
}

# Canvas 960 x 540 at scale 2 fills the width; bars of 60 above and below.
wide_checks() {
  local shot="$WORK/wide.png"
  check_region "$shot" 0 0 1920 60 8 16 29 0 0 "top bar"
  check_region "$shot" 0 1140 1920 60 8 16 29 0 0 "bottom bar"
  # The canvas starts with the top of the starfield gradient, lighter than the bars.
  check_region "$shot" 0 60 1920 2 13 27 45 4 40 "canvas top edge"
  check_region "$shot" 0 58 1920 2 8 16 29 0 0 "just above the canvas"
  local drawn
  drawn="$(colour_count "$shot" 95 224 210)"
  [ "$drawn" -ge 100 ] || echo "no planet of the player's colour on the canvas ($drawn pixels)"
}
check_until 10 "$WORK/wide.png" wide_checks

# 1600 x 600: scale 600/540, canvas 1066.7 wide, bars of 266.7 left and right.
xdotool windowsize "$window" 1600 600
narrow_checks() {
  local shot="$WORK/narrow.png"
  check_region "$shot" 0 0 266 600 8 16 29 0 0 "left bar"
  check_region "$shot" 1334 0 266 600 8 16 29 0 0 "right bar"
  check_region "$shot" 268 0 1064 2 13 27 45 4 40 "canvas top edge"
}
check_until 10 "$WORK/narrow.png" narrow_checks

"$CLOSE_REQUEST" "$window" || fail "could not ask the window to close"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after closing the window"
echo "startup, letterbox and close: ok"
