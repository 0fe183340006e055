# The end of a custom match: once won and celebrated, the dimmed match with "Play again?"
# over it; "Yes" plays the same map again, and "No" ends the program with status 0.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

# "Yay!" is an active button: a block of the accent colour.
celebrating() { has_colour "$1" $(caption_box "Yay!") "$ACCENT" 5000; }
# "Play again?" over the finished match on its map: "Yes" primary.
play_again_shown() { screen_is MatchEnd && has_colour "$1" $(caption_box "Yes") "$ACCENT" 200; }
# Home selected, a send to Last, and "End turn": the rival's only planet falls.
win() {
  tap 180 321  # Home
  tap 300 321  # Last
  tap_caption "End turn"
  wait_screen Celebration
  shot_until 10 "$WORK/celebration.png" celebrating || fail "no celebration after the won match"
  tap_caption "Yay!"
  wait_screen MatchEnd
  shot_until 5 "$WORK/play-again.png" play_again_shown || fail "no \"Play again?\" after the celebration"
}

TEST_MAP="$MAP_WIN"
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen PlayScreen
home_shown() { has_colour "$1" 160 300 40 40 "$ACCENT" 100; }
shot_until 5 "$WORK/start.png" home_shown || fail "the home planet is not drawn at (180, 321)"
win
# The match behind is dimmed: its home planet is no longer drawn in the full accent colour.
home_shown "$WORK/play-again.png" && fail "the finished match is not dimmed under \"Play again?\""

tap_caption "Yes"  # the same map from its start, Last the rival's again
wait_screen PlayScreen
fresh() { home_shown "$1" && has_colour "$1" 285 306 30 30 "255,155,115" 100; }
shot_until 5 "$WORK/again.png" fresh || fail "\"Yes\" did not start the map again"
win
tap_caption "No"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "\"No\" ended the program with status $EXIT_STATUS"
echo "play again: ok"
