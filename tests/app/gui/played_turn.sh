# A turn played as a person would: select the home planet, send to a neutral one, end the
# turn and watch it resolve; a real-time match paused and resumed from the top bar; and a won
# match: the celebration with "Yay!", then the dimmed match.
# The maps come in as launch links, so the planets are where this script expects.
source "$(dirname "$0")/lib.sh" "$@"

start_canvas_display
# --- Turn-based: a capture in one turn.
play_map "$MAP_TURNS"
[ "$(near_colour "$WORK/start.png" 230 371 140 19 "$ACCENT")" -eq 0 ] || fail "a notice before any landing"
# The planned fleet waits at the home planet's rim, between the two planets, in seat 1's colour.
fleet_planned() { [ "$(near_colour "$1" 205 305 40 32 "$ACCENT")" -ge 15 ]; }
shot_until 5 "$WORK/sent.png" fleet_planned || fail "no fleet marker beside the home planet"

tap_caption "End turn"
# The fleet leaves the rim, lands, Wild turns to seat 1's colour and "Captured by you" appears
# under it for a few seconds. The pictures are taken at a steady pace in the background and
# judged in order, so slow pixel checks on a busy machine cannot let the notice fade unseen.
(for i in $(seq 60); do screenshot "$WORK/taking-$i.png" && mv "$WORK/taking-$i.png" "$WORK/turn-$i.png"; sleep 0.1; done) &
SHOOTER_PID=$!
moved=""
noticed=""
captured=""
for i in $(seq 60); do
  for _ in $(seq 100); do [ -f "$WORK/turn-$i.png" ] && break; sleep 0.05; done
  [ -f "$WORK/turn-$i.png" ] || break
  [ -n "$moved" ] || same_region "$WORK/sent.png" "$WORK/turn-$i.png" 205 305 70 32 || moved=yes
  [ -n "$moved" ] || continue
  # The landing effect may still cover the planet while the notice shows, and on a starved
  # machine the notice may be gone by the time the planet is clear: each is judged on its own.
  [ -n "$noticed" ] || [ "$(near_colour "$WORK/turn-$i.png" 230 371 140 19 "$ACCENT")" -lt 40 ] || noticed=yes
  [ -n "$captured" ] || [ "$(near_colour "$WORK/turn-$i.png" 285 306 30 30 "$ACCENT")" -lt 30 ] || captured=yes
  [ -n "$noticed" ] && [ -n "$captured" ] && break
done
kill "$SHOOTER_PID" 2>/dev/null || true
wait "$SHOOTER_PID" 2>/dev/null || true
[ -n "$moved" ] || fail "the fleet did not move after End turn"
[ -n "$noticed" ] || fail "no capture notice in seat 1's colour under the neutral planet"
[ -n "$captured" ] || fail "the neutral planet did not turn to seat 1's colour"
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
tap_caption "Pause"
wait_until 5 caption_shown "Resume" || fail "the button did not change to Resume"
clock_runs paused && fail "the clock runs while paused"
same_region "$WORK/paused-a.png" "$WORK/paused-b.png" 0 102 960 438 || fail "the galaxy moves while paused"
same_region "$WORK/running-b.png" "$WORK/paused-b.png" $(caption_box "Resume") && fail "the button did not change to Resume"
tap_caption "Resume"
wait_until 5 caption_shown "Pause" || fail "the button did not change back to Pause"
clock_runs resumed || fail "the clock does not run again after Resume"
stop_game

# --- A won match: once the capture notice has faded the celebration replaces the play screen.
play_map "$MAP_WIN"
tap_caption "End turn"
wait_screen Celebration 10
# "Yay!" is an active button: a block of the accent colour.
YAY=""
celebrating() { [ "$(near_colour "$1" $YAY "$ACCENT")" -ge 5000 ]; }
wait_caption "Yay!"
YAY="$(caption_box "Yay!")"
shot_until 10 "$WORK/victory.png" celebrating || fail "no celebration with its Yay! button after the won match"
tap_caption "Yay!"
wait_screen MatchEnd
# The celebration gone, and the dimmed match behind the end-of-match screen.
closed_and_dimmed() { ! [ "$(near_colour "$1" $YAY "$ACCENT")" -ge 100 ] && [ "$(near_colour "$1" 160 300 40 40 "$ACCENT")" -lt 20 ]; }
shot_until 5 "$WORK/final.png" closed_and_dimmed || fail "Yay! did not close the celebration over the dimmed match"
echo "played turn: ok"
