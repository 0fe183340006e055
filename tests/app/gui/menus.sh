# The main menu as a player meets it: the game opens on it without "Back to game"; a match
# left with "Main menu" is kept, and "Back to game" resumes it where it was. With the data
# folder unavailable, settings still change and say they could not be kept, a map save
# offers a retry, and the game goes on.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display

# primary SHOT CAPTION: the button is filled with the accent colour (chosen, or primary).
primary() { has_colour "$1" $(caption_box "$2") "$ACCENT" 200; }
main_menu_shown() { screen_is MainMenu && primary "$1" "Custom Game"; }
options_shown() { overlay_shown Options && primary "$1" "Slider"; }  # the fleet control of a fresh data folder

start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
shot_until 5 "$WORK/menu.png" main_menu_shown || fail "the main menu does not show its primary Custom Game"
caption_listed "Back to game" && fail "\"Back to game\" is offered before any match was started"
# Options opens over the menu and Done closes it.
tap_caption "Options"
shot_until 10 "$WORK/options.png" options_shown || fail "Options did not open over the main menu"
tap_caption "Done"
wait_no_overlay Options
stop_game

# A turn played on a map from a launch link, then "Main menu" and "Back to game".
play_map "$MAP_TURNS"
tap_caption "End turn"
captured() { has_colour "$1" 285 306 30 30 "$ACCENT" 30; }  # the ring of Wild in seat 1's colour
shot_until 10 "$WORK/captured.png" captured || fail "Wild was not captured"
tap_caption "Main menu"
wait_screen MainMenu
caption_shown "Back to game" || fail "no \"Back to game\" after leaving a match"
tap_caption "Back to game"
wait_screen PlayScreen
resumed() { captured "$1" && ! main_menu_shown "$1"; }
shot_until 5 "$WORK/resumed.png" resumed || fail "\"Back to game\" did not resume the same match"
stop_game

# A file where the data folder belongs: nothing can be stored (nor the start-up log).
rm -rf "$WORK/data" && mkdir -p "$WORK/data"
TEST_MAP=""
echo x >"$WORK/data/Vandrel"
start_game
focus_game
wait_screen MainMenu
tap_caption "Options"
shot_until 10 "$WORK/no-folder-options.png" options_shown || fail "Options did not open without a data folder"
tap_caption "Preset buttons"
warned() { has_colour "$1" 300 364 360 16 "255,155,115" 40 && primary "$1" "Preset buttons"; }
shot_until 5 "$WORK/warned.png" warned || fail "no \"Could not save this setting\" with Preset buttons chosen"
tap_caption "Done"
wait_no_overlay Options
stop_game

TEST_MAP="$MAP_TURNS"
start_game
focus_game
wait_screen PlayScreen
home_shown() { has_colour "$1" 160 300 40 40 "$ACCENT" 100; }
shot_until 10 "$WORK/no-folder-match.png" home_shown || fail "no match without a data folder"
tap_caption "Options"
wait_overlay Options
tap_caption "Save map"
# "Retry save" replaces "Save map" and stays enabled, its label in the text colour.
wait_caption "Retry save" 5
retry_shown() { has_colour "$1" $(caption_box "Retry save") "231,244,248" 10; }
shot_until 5 "$WORK/retry.png" retry_shown || fail "a failed save does not offer \"Retry save\""
kill -TERM "$GAME_PID"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS without a data folder"
echo "menus: ok"
