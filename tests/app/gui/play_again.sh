# The end of a custom match: once won and celebrated, the dimmed match with "Play again?"
# over it; "Yes" plays the same map again, and "No" ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

# "Yay!" is an active button: a block of the accent colour at (389, 433, 182, 50).
celebrating() { has_colour "$1" 395 438 170 40 "$ACCENT" 5000; }
# "Play again?" over the finished match on its map: "Yes" primary at (265, 234, 138, 48).
play_again_shown() { has_colour "$1" 270 238 30 8 "$ACCENT" 200; }
# Home selected, a send to Last, and "End turn": the rival's only planet falls.
win() {
  click_at 180 321
  click_at 300 321
  click_at 735 32
  shot_until 10 "$WORK/celebration.png" celebrating || fail "no celebration after the won match"
  click_at 480 458  # Yay!
  shot_until 5 "$WORK/play-again.png" play_again_shown || fail "no \"Play again?\" after the celebration"
}

TEST_MAP="$MAP_WIN"
start_game
wait_for_log "First game frame displayed." 30
focus_game
home_shown() { has_colour "$1" 160 300 40 40 "$ACCENT" 100; }
shot_until 5 "$WORK/start.png" home_shown || fail "the home planet is not drawn at (180, 321)"
win
# The match behind is dimmed: its home planet is no longer drawn in the full accent colour.
home_shown "$WORK/play-again.png" && fail "the finished match is not dimmed under \"Play again?\""

click_at 334 258  # Yes: the same map from its start, Last the rival's again
fresh() { home_shown "$1" && has_colour "$1" 285 306 30 30 "255,155,115" 100; }
shot_until 5 "$WORK/again.png" fresh || fail "\"Yes\" did not start the map again"
win
click_at 626 258  # No
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "\"No\" ended the program with status $EXIT_STATUS"
echo "play again: ok"
