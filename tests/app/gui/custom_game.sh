# A custom game as a player plays it: the planets raised by holding "+", real time, the match
# started, paused, left with "Main menu" and resumed unchanged with "Back to game"; its map
# saved from Options and started again from My Maps; preset buttons and the bottom bar
# chosen, and still chosen after the program is started again.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

TEXT="231,244,248"
primary_at() { has_colour "$3" "$1" "$2" 30 8 "$ACCENT" 200; }
main_menu_shown() { primary_at 320 158 "$1"; }
back_to_game_shown() { [ -z "$(check_canvas "$1" 381 418 28 36 16 30 47 3 2 "Back to game")" ]; }
# A button's label in the text colour: an enabled, not primary button.
label_lit() { has_colour "$5" "$1" "$2" "$3" "$4" "$TEXT" 10; }
plus_disabled() { ! label_lit 645 262 48 40 "$1"; }
setup_shown() { primary_at 270 440 "$1"; }
real_time_chosen() { primary_at 270 220 "$1"; }
clock_text_changes() {
  screenshot "$WORK/clock-a.png"
  shot_until 3 "$WORK/clock-b.png" differs_from_clock_a
}
differs_from_clock_a() { ! same_region "$WORK/clock-a.png" "$1" 474 20 180 26; }
save_row_shown() { primary_at 567 392 "$1"; }  # "Done" beside "Save map"
saved_shown() { save_row_shown "$1" && ! label_lit 266 392 128 38 "$1"; }
# The bottom bar is filled with the panel colour along the whole width.
bottom_bar_shown() { [ "$(exact_colour "$1" 0 470 960 8 16 30 47)" -ge 9000 ]; }

start_game
wait_for_log "First game frame displayed." 30
focus_game
shot_until 5 "$WORK/menu.png" main_menu_shown || fail "no main menu"
click_at 480 177  # Custom Game
shot_until 5 "$WORK/setup.png" setup_shown || fail "Custom Game did not open the set-up"
label_lit 645 262 48 40 "$WORK/setup.png" || fail "the planets' + is not enabled at 7 planets"

# Held, "+" steps faster and faster up to 60 planets, where it is disabled.
# shellcheck disable=SC2046
xdotool mousemove $(to_window 669 282) mousedown 1
shot_until 8 "$WORK/held.png" plus_disabled || { xdotool mouseup 1; fail "holding + did not reach 60 planets"; }
xdotool mouseup 1
click_at 369 236  # Real time
shot_until 5 "$WORK/real-time.png" real_time_chosen || fail "Real time was not chosen"
click_at 369 459  # Start game
clock_text_changes || fail "the real-time clock does not run in the started match"

screenshot "$WORK/running.png"
click_at 735 32  # Pause
# The button now reads "Resume"; then the picture stops changing.
resume_shown() { ! same_region "$WORK/running.png" "$1" 674 10 123 44; }
shot_until 10 "$WORK/pausing.png" resume_shown || fail "Pause did not turn into Resume"
# still SHOT: the picture has stopped changing (two screenshots in a row agree).
still() { [ -f "$WORK/still-last.png" ] && same_region "$WORK/still-last.png" "$1" 0 0 960 540; local ok=$?; cp "$1" "$WORK/still-last.png"; return $ok; }
shot_until 5 "$WORK/paused.png" still || fail "the paused match still changes"
click_at 874 32  # Main menu
shot_until 5 "$WORK/left.png" main_menu_shown || fail "\"Main menu\" did not open the main menu"
back_to_game_shown "$WORK/left.png" || fail "no \"Back to game\" after leaving the match"
click_at 480 436  # Back to game
same_as_paused() { same_region "$WORK/paused.png" "$1" 0 0 960 540; }
shot_until 5 "$WORK/resumed.png" same_as_paused || fail "\"Back to game\" did not show the same match as it was left"

# Options during the match: save its map; choose preset buttons and the bottom bar.
click_at 392 32
shot_until 5 "$WORK/options.png" save_row_shown || fail "no Save map row in Options during a custom match"
label_lit 266 392 128 38 "$WORK/options.png" || fail "Save map is not enabled"
click_at 330 411  # Save map
shot_until 5 "$WORK/saved.png" saved_shown || fail "Save map did not turn into a disabled Saved"
ls "$WORK/data/Vandrel/maps/"*.vndmap >/dev/null 2>&1 || fail "no saved map in the data folder"
click_at 583 197  # Preset buttons
click_at 376 282  # Bottom bar
chosen() { primary_at 491 180 "$1" && primary_at 284 265 "$1"; }
shot_until 5 "$WORK/chosen.png" chosen || fail "Preset buttons and Bottom bar are not shown as chosen"
click_at 630 411  # Done
shot_until 5 "$WORK/bottom-bar.png" bottom_bar_shown || fail "the play screen shows no bottom bar"

# The saved map in My Maps, with its thumbnail, started again.
click_at 874 32   # Main menu
shot_until 5 "$WORK/menu-again.png" main_menu_shown || fail "no main menu"
click_at 480 177  # Custom Game
shot_until 5 "$WORK/setup-again.png" setup_shown || fail "no set-up"
click_at 480 106  # the map card
# The card's thumbnail: the player's planet in accent, the rival's in its orange.
thumbnail() { has_colour "$1" 215 152 110 70 "$ACCENT" 8 && has_colour "$1" 215 152 110 70 "255,155,115" 8; }
shot_until 5 "$WORK/my-maps.png" thumbnail || fail "no saved map with its thumbnail in My Maps"
click_at 480 187  # the card
chosen_map_setup() { primary_at 270 240 "$1"; }  # "Start game" moves up with a chosen map
shot_until 5 "$WORK/chosen-map.png" chosen_map_setup || fail "choosing the saved map did not show it in the set-up"
click_at 369 258  # Start game
click_at 392 32   # Options: the map of this match is the saved one
shot_until 5 "$WORK/replayed-options.png" saved_shown || fail "the match started from My Maps is not on the saved map"
click_at 630 411
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS"

# Started again: the two choices are kept.
start_game
wait_for_log "First game frame displayed." 30
focus_game
shot_until 5 "$WORK/menu-restart.png" main_menu_shown || fail "no main menu after the restart"
click_at 316 436  # Options
shot_until 5 "$WORK/kept.png" chosen || fail "Preset buttons and Bottom bar were not kept"
click_at 480 411  # Done
shot_until 5 "$WORK/menu-done.png" main_menu_shown || fail "Done did not close Options"
click_at 644 436  # Exit
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "Exit ended the program with status $EXIT_STATUS"
echo "custom game: ok"
