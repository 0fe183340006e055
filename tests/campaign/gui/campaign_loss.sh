# A lost campaign level: Easy plays seat 1 of universe 2 level 1 against Hard and loses; the
# result panel offers "Retry", "Levels" and "Continue to next level", which skips the level.
source "$(dirname "$0")/../../app/gui/lib.sh" "$@"
source "$(dirname "$0")/common.sh"
start_canvas_display

start_game VANDREL_TEST_AUTOPLAY=Easy
open_universe_two
tap_caption "Play level 1"
wait_screen PlayScreen
# Level 1's Crown lies in the lower part of the galaxy, level 2's in the upper part.
level_one() { gold_in_band "$1" 370 88 && ! gold_in_band "$1" 102 178; }
shot_until 5 "$WORK/first.png" level_one || fail "level 1 did not start with its Crown"
# "Defeat" in the text colour, "Retry" primary, "Levels" and "Continue to next level".
wait_caption "Continue to next level" 60
defeat() { primary "$1" "Retry" && bordered "$1" "Levels" && bordered "$1" "Continue to next level"; }
shot_until 10 "$WORK/defeat.png" defeat || fail "no result panel with Retry, Levels and Continue after the loss"
title_in "$WORK/defeat.png" "$ACCENT_EXACT" 20 && fail "the lost level's title is in the accent colour"
title_in "$WORK/defeat.png" "$TEXT" 400 || fail "no \"Defeat\" title in the text colour"
[ -e "$WORK/data/Vandrel/campaign-v1-u2-l1-hard" ] && fail "a lost level was marked cleared"
tap_caption "Continue to next level"
wait_screen PlayScreen
[ -f "$WORK/data/Vandrel/campaign-v1-u2-l1-hard.skip" ] || fail "Continue did not mark the level skipped"
next_level() { gold_in_band "$1" 102 178 && ! gold_in_band "$1" 370 88; }
shot_until 5 "$WORK/next.png" next_level || fail "Continue did not start the next level"
echo "campaign loss: ok"
