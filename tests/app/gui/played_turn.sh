# A turn played as a person would: select the home planet, send to a neutral one, end the
# turn and watch it resolve; a real-time match paused and resumed from the top bar; and a won
# match: the celebration with "Yay!", then the dimmed match with its final words.
# The maps come in as launch links, so the planets are where this script expects.
source "$(dirname "$0")/lib.sh" "$@"

# Home (100, 200) of seat 1, Wild (220, 200) neutral with 5 ships, Rival (700, 300). In the
# floating placement these lie at canvas (180, 321), (300, 321) and (780, 425) at zoom 1.
MAP_TURNS="VA1.0.1.Test~Run.Home,100,200,1,30,3.Wild,220,200,0,5,2.Rival,700,300,2,30,3"
MAP_REAL_TIME="VA1.1.1.Test~Run.Home,100,200,1,30,3.Wild,220,200,0,5,2.Rival,700,300,2,30,3"
# The rival's only planet, with one ship, where Wild was: taking it wins the match.
MAP_WIN="VA1.0.0.Test~Win.Home,100,200,1,40,3.Last,220,200,2,1,1.Far,700,300,0,5,1"
ACCENT="95,224,210"

# A 1280 x 800 screen: canvas scale 4/3, bars of 40 above and below.
start_display 1280 800
to_window() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * 4 / 3 + 0.5, 40 + y * 4 / 3 + 0.5 }'; }
# tap X Y: a click at canvas coordinates.
tap() {
  local at
  at="$(to_window "$1" "$2")"
  # shellcheck disable=SC2086
  xdotool mousemove $at
  sleep 0.15
  xdotool click 1
  sleep 0.3
  # Away from every button, so that no hover colour tells one screenshot from another.
  # shellcheck disable=SC2046
  xdotool mousemove $(to_window 900 530)
  sleep 0.2
}
# crop SHOT X Y W H OUT: a canvas rectangle of a screenshot.
crop() {
  local x y w h
  x=$(awk -v v="$2" 'BEGIN { printf "%d", v * 4 / 3 }')
  y=$(awk -v v="$3" 'BEGIN { printf "%d", 40 + v * 4 / 3 }')
  w=$(awk -v v="$4" 'BEGIN { printf "%d", v * 4 / 3 }')
  h=$(awk -v v="$5" 'BEGIN { printf "%d", v * 4 / 3 }')
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage "$6"
}
# near_colour SHOT X Y W H R,G,B: pixels of a canvas rectangle within 12% of a colour.
near_colour() {
  crop "$1" "$2" "$3" "$4" "$5" "$WORK/crop.png"
  convert "$WORK/crop.png" -fuzz 12% -fill white -opaque "rgb($6)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# same_region A B X Y W H: whether two screenshots agree inside a canvas rectangle.
same_region() {
  crop "$1" "$3" "$4" "$5" "$6" "$WORK/a.png"
  crop "$2" "$3" "$4" "$5" "$6" "$WORK/b.png"
  [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" = "0" ]
}
# check_canvas SHOT X Y W H R G B TOLERANCE SPREAD WHAT: check_region on a canvas rectangle.
check_canvas() {
  local x y w h
  read -r x y <<<"$(to_window "$2" "$3")"
  w=$(awk -v v="$4" 'BEGIN { printf "%d", v * 4 / 3 }')
  h=$(awk -v v="$5" 'BEGIN { printf "%d", v * 4 / 3 }')
  check_region "$1" "$x" "$y" "$w" "$h" "$6" "$7" "$8" "$9" "${10}" "${11}"
}
# play_map CODE: the game on that map, focused, with Home selected and a send to Wild.
play_map() {
  GAME_ARGS=("vandrel://map/$1")
  start_game
  wait_for_log "First game frame displayed." 30
  xdotool windowfocus --sync "$(game_window)"
  sleep 0.5
  screenshot "$WORK/start.png"
  [ "$(near_colour "$WORK/start.png" 160 300 40 40 "$ACCENT")" -ge 100 ] || fail "the home planet is not drawn at (180, 321)"
  tap 180 321
  tap 300 321
}
stop_game() {
  kill -KILL "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

# --- Turn-based: a capture in one turn.
play_map "$MAP_TURNS"
[ "$(near_colour "$WORK/start.png" 230 371 140 19 "$ACCENT")" -eq 0 ] || fail "a notice before any landing"
screenshot "$WORK/sent.png"
# The planned fleet waits at the home planet's rim, between the two planets, in seat 1's colour.
[ "$(near_colour "$WORK/sent.png" 205 305 40 32 "$ACCENT")" -ge 15 ] || fail "no fleet marker beside the home planet"

tap 735 32  # End turn
sleep 0.4
screenshot "$WORK/flying.png"
same_region "$WORK/sent.png" "$WORK/flying.png" 205 305 70 32 && fail "the fleet did not move after End turn"
# The capture: Wild turns to seat 1's colour and "Captured by you" appears under it.
captured=""
for _ in $(seq 20); do
  screenshot "$WORK/captured.png"
  if [ "$(near_colour "$WORK/captured.png" 230 371 140 19 "$ACCENT")" -ge 40 ] &&
     [ "$(near_colour "$WORK/captured.png" 285 306 30 30 "$ACCENT")" -ge 100 ]; then
    captured=yes
    break
  fi
  sleep 0.2
done
[ -n "$captured" ] || fail "no capture notice in seat 1's colour under the neutral planet"
stop_game

# --- Real time: the top bar's button pauses and resumes the clock.
play_map "$MAP_REAL_TIME"  # the send launches at once in real time
# The clock "Real time  00:0s" sits at (474, 23); fleets move with it.
clock_runs() {
  screenshot "$WORK/$1-a.png"
  sleep 1.3
  screenshot "$WORK/$1-b.png"
  ! same_region "$WORK/$1-a.png" "$WORK/$1-b.png" 474 20 180 26
}
clock_runs running || fail "the real-time clock does not run"
tap 735 32  # Pause
sleep 0.3
clock_runs paused && fail "the clock runs while paused"
same_region "$WORK/paused-a.png" "$WORK/paused-b.png" 0 102 960 438 || fail "the galaxy moves while paused"
same_region "$WORK/running-b.png" "$WORK/paused-b.png" 674 10 123 44 && fail "the button did not change to Resume"
tap 735 32  # Resume
sleep 0.3
clock_runs resumed || fail "the clock does not run again after Resume"
stop_game

# --- A won match: once the capture notice has faded the celebration replaces the play screen.
play_map "$MAP_WIN"
tap 735 32
celebrating=""
for _ in $(seq 40); do
  screenshot "$WORK/victory.png"
  # "Yay!" is an active button: a block of the accent colour at (389, 433, 182, 50).
  if [ "$(near_colour "$WORK/victory.png" 395 438 170 40 "$ACCENT")" -ge 5000 ]; then
    celebrating=yes
    break
  fi
  sleep 0.25
done
[ -n "$celebrating" ] || fail "no celebration with its Yay! button after the won match"
tap 480 458
screenshot "$WORK/final.png"
[ "$(near_colour "$WORK/final.png" 395 438 170 40 "$ACCENT")" -lt 100 ] || fail "Yay! did not close the celebration"
# The dimmed match with the final words in a panel at the middle.
problems="$(check_canvas "$WORK/final.png" 262 226 100 10 16 30 47 3 2 "final words panel")"
[ -z "$problems" ] || fail "$problems"
[ "$(near_colour "$WORK/final.png" 160 300 40 40 "$ACCENT")" -lt 20 ] || fail "the match behind the final words is not dimmed"
echo "played turn: ok"
