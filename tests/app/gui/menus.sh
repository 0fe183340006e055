# The main menu as a player meets it: the game opens on it without "Back to game"; a match
# left with "Main menu" is kept, and "Back to game" resumes it where it was. With the data
# folder unavailable, settings still change and say they could not be kept, a map save
# offers a retry, and the game goes on.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

# Buttons by their fill: accent for the primary one, the panel colour for the others, on
# parts of them that carry no text.
primary_at() { has_colour "$1" "$2" "$3" 30 8 "$ACCENT" 200; }
back_to_game_shown() { [ -z "$(check_canvas "$1" 381 418 28 36 16 30 47 3 2 "Back to game")" ]; }
main_menu_shown() { primary_at "$1" 320 158; }

start_game
wait_for_log "First game frame displayed." 30
focus_game
shot_until 5 "$WORK/menu.png" main_menu_shown || fail "the game does not open on the main menu"
back_to_game_shown "$WORK/menu.png" && fail "\"Back to game\" is offered before any match was started"
# Options opens over the menu and Done closes it.
click_at 316 436
options_shown() { primary_at "$1" 285 180; }  # "Slider", the fleet control of a fresh data folder
shot_until 10 "$WORK/options.png" options_shown || fail "Options did not open over the main menu"
click_at 480 411  # Done
shot_until 5 "$WORK/closed.png" main_menu_shown || fail "Done did not close Options"
stop_game

# A turn played on a map from a launch link, then "Main menu" and "Back to game".
play_map "$MAP_TURNS"
click_at 735 32  # End turn
captured() { has_colour "$1" 285 306 30 30 "$ACCENT" 100; }
shot_until 10 "$WORK/captured.png" captured || fail "Wild was not captured"
click_at 874 32  # Main menu
shot_until 5 "$WORK/left.png" main_menu_shown || fail "\"Main menu\" did not open the main menu"
back_to_game_shown "$WORK/left.png" || fail "no \"Back to game\" after leaving a match"
click_at 480 436  # Back to game
resumed() { captured "$1" && ! main_menu_shown "$1"; }
shot_until 5 "$WORK/resumed.png" resumed || fail "\"Back to game\" did not resume the same match"
stop_game

# A file where the data folder belongs: nothing can be stored (nor the start-up log).
rm -rf "$WORK/data" && mkdir -p "$WORK/data"
TEST_MAP=""
echo x >"$WORK/data/Vandrel"
start_game
focus_game
shot_until 10 "$WORK/no-folder.png" main_menu_shown || fail "no main menu without a data folder"
click_at 316 436  # Options
shot_until 10 "$WORK/no-folder-options.png" options_shown || fail "Options did not open without a data folder"
click_at 583 197  # Preset buttons
warned() { has_colour "$1" 300 364 360 16 "255,155,115" 40 && primary_at "$1" 491 180; }
shot_until 5 "$WORK/warned.png" warned || fail "no \"Could not save this setting\" with Preset buttons chosen"
click_at 480 411  # Done
shot_until 5 "$WORK/no-folder-menu.png" main_menu_shown || fail "Done did not close Options"
stop_game

TEST_MAP="$MAP_TURNS"
start_game
focus_game
home_shown() { has_colour "$1" 160 300 40 40 "$ACCENT" 100; }
shot_until 10 "$WORK/no-folder-match.png" home_shown || fail "no match without a data folder"
click_at 392 32  # Options
save_row_shown() { primary_at "$1" 567 392; }
shot_until 5 "$WORK/save-row.png" save_row_shown || fail "no Save map row"
click_at 330 411  # Save map
# "Retry save" replaces "Save map" and stays enabled (its label in the text colour); the
# button is not under the pointer (its fill is the panel colour), so only its label differs.
retry_shown() {
  [ "$(exact_colour "$1" 268 394 20 10 16 30 47)" -ge 250 ] && ! same_region "$WORK/save-row.png" "$1" 266 392 128 38 &&
    has_colour "$1" 266 392 128 38 "231,244,248" 10
}
shot_until 5 "$WORK/retry.png" retry_shown || fail "a failed save does not offer \"Retry save\""
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS without a data folder"
echo "menus: ok"
