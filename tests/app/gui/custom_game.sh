# A custom game as a player plays it: the planets raised by holding "+", real time, the match
# started, paused, left with "Main menu" and resumed unchanged with "Back to game"; its map
# saved from Options and started again from My Maps; preset buttons and the bottom bar
# chosen, and still chosen after the program is started again.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

TEXT="231,244,248"
# primary SHOT CAPTION [N]: the button is filled with the accent colour (chosen, or primary).
primary() { has_colour "$1" $(caption_box "$2" "${3:-}") "$ACCENT" 200; }
# label_lit SHOT CAPTION [N]: its label in the text colour: an enabled, not primary button.
label_lit() { has_colour "$1" $(caption_box "$2" "${3:-}") "$TEXT" 10; }
# The second stepper's "+" is the planets'.
plus_lit() { label_lit "$1" "+" 2; }
plus_disabled() { caption_disabled "+" 2 && ! label_lit "$1" "+" 2; }
real_time_chosen() { primary "$1" "Real time"; }
clock_text_changes() {
  screenshot "$WORK/clock-a.png"
  shot_until 3 "$WORK/clock-b.png" differs_from_clock_a
}
differs_from_clock_a() { ! same_region "$WORK/clock-a.png" "$1" 474 20 180 26; }
# "Save map" turned into a disabled "Saved" beside the primary "Done".
saved_shown() { caption_disabled "Saved" && primary "$1" "Done" && ! label_lit "$1" "Saved"; }
# The bottom bar is filled with the panel colour along the whole width.
bottom_bar_shown() { [ "$(exact_colour "$1" 0 470 960 8 16 30 47)" -ge 9000 ]; }

start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
tap_caption "Custom Game"
wait_screen CustomSetup
START_Y="$(caption_box "Start game" | cut -d' ' -f2)"
shot_until 5 "$WORK/setup.png" plus_lit || fail "the planets' + is not enabled at 7 planets"

# Held, "+" steps faster and faster up to 60 planets, where it is disabled.
# shellcheck disable=SC2046
xdotool mousemove $(to_window $(caption_centre "+" 2)) mousedown 1
shot_until 8 "$WORK/held.png" plus_disabled || { xdotool mouseup 1; fail "holding + did not reach 60 planets"; }
xdotool mouseup 1
tap_caption "Real time"
shot_until 5 "$WORK/real-time.png" real_time_chosen || fail "Real time was not chosen"
tap_caption "Start game"
wait_screen PlayScreen
clock_text_changes || fail "the real-time clock does not run in the started match"

screenshot "$WORK/running.png"
tap_caption "Pause"
# The button now reads "Resume"; then the picture stops changing.
wait_caption "Resume"
resume_shown() { ! same_region "$WORK/running.png" "$1" $(caption_box "Resume"); }
shot_until 10 "$WORK/pausing.png" resume_shown || fail "Pause did not turn into Resume"
# still SHOT: the picture has stopped changing (two screenshots in a row agree).
still() { [ -f "$WORK/still-last.png" ] && same_region "$WORK/still-last.png" "$1" 0 0 960 540; local ok=$?; cp "$1" "$WORK/still-last.png"; return $ok; }
shot_until 5 "$WORK/paused.png" still || fail "the paused match still changes"
tap_caption "Main menu"
wait_screen MainMenu
caption_shown "Back to game" || fail "no \"Back to game\" after leaving the match"
tap_caption "Back to game"
same_as_paused() { same_region "$WORK/paused.png" "$1" 0 0 960 540; }
shot_until 5 "$WORK/resumed.png" same_as_paused || fail "\"Back to game\" did not show the same match as it was left"

# Options during the match: save its map; choose preset buttons and the bottom bar.
tap_caption "Options"
wait_overlay Options
saving_offered() { label_lit "$1" "Save map"; }
shot_until 5 "$WORK/options.png" saving_offered || fail "Save map is not enabled in Options during a custom match"
tap_caption "Save map"
wait_caption "Done"
wait_until 5 caption_listed "Saved" || fail "Save map did not turn into Saved"
shot_until 5 "$WORK/saved.png" saved_shown || fail "Save map did not turn into a disabled Saved"
ls "$WORK/data/Vandrel/maps/"*.vndmap >/dev/null 2>&1 || fail "no saved map in the data folder"
tap_caption "Preset buttons"
tap_caption "Bottom bar"
chosen() { primary "$1" "Preset buttons" && primary "$1" "Bottom bar"; }
shot_until 5 "$WORK/chosen.png" chosen || fail "Preset buttons and Bottom bar are not shown as chosen"
tap_caption "Done"
wait_no_overlay Options
shot_until 5 "$WORK/bottom-bar.png" bottom_bar_shown || fail "the play screen shows no bottom bar"

# The saved map in My Maps, with its thumbnail, started again.
tap_caption "Main menu"
wait_screen MainMenu
tap_caption "Custom Game"
wait_screen CustomSetup
tap_caption "Random Map"  # the map box
# The card's thumbnail: the player's planet in accent, the rival's in its orange.
thumbnail() { has_colour "$1" 215 152 110 70 "$ACCENT" 8 && has_colour "$1" 215 152 110 70 "255,155,115" 8; }
shot_until 5 "$WORK/my-maps.png" thumbnail || fail "no saved map with its thumbnail in My Maps"
# The saved map's card: a saved map is named "Sector" and a code.
saved_card() { sed -n 's/^button [^ ]* [^ ]* [^ ]* [^ ]* 1 \(Sector .*\)$/\1/p' "$CAPTIONS" | head -n 1; }
tap_caption "$(saved_card)"
# "Start game" moves up with a chosen map.
chosen_map_setup() { screen_is CustomSetup && [ "$(caption_box "Start game" | cut -d' ' -f2)" -lt "$START_Y" ] && primary "$1" "Start game"; }
shot_until 5 "$WORK/chosen-map.png" chosen_map_setup || fail "choosing the saved map did not show it in the set-up"
tap_caption "Start game"
wait_screen PlayScreen
tap_caption "Options"  # the map of this match is the saved one
wait_overlay Options
shot_until 5 "$WORK/replayed-options.png" saved_shown || fail "the match started from My Maps is not on the saved map"
tap_caption "Done"
wait_no_overlay Options
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"

# Started again: the two choices are kept.
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
tap_caption "Options"
wait_overlay Options
shot_until 5 "$WORK/kept.png" chosen || fail "Preset buttons and Bottom bar were not kept"
tap_caption "Done"
wait_no_overlay Options
tap_caption "Exit"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "Exit ended the program with status $EXIT_STATUS"
echo "custom game: ok"
