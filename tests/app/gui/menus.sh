# The main menu as a player meets it: the game opens on it without "Back to game"; a match
# left with "Main menu" is kept, and "Back to game" resumes it where it was.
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
tap 316 436
options_shown() { primary_at "$1" 285 180; }  # "Slider", the fleet control of a fresh data folder
shot_until 5 "$WORK/options.png" options_shown || fail "Options did not open"
tap 480 411  # Done
shot_until 5 "$WORK/closed.png" main_menu_shown || fail "Done did not close Options"
stop_game

# A turn played on a map from a launch link, then "Main menu" and "Back to game".
play_map "$MAP_TURNS"
tap 735 32  # End turn
captured() { has_colour "$1" 285 306 30 30 "$ACCENT" 100; }
shot_until 10 "$WORK/captured.png" captured || fail "Wild was not captured"
tap 874 32  # Main menu
shot_until 5 "$WORK/left.png" main_menu_shown || fail "\"Main menu\" did not open the main menu"
back_to_game_shown "$WORK/left.png" || fail "no \"Back to game\" after leaving a match"
tap 480 436  # Back to game
resumed() { captured "$1" && ! main_menu_shown "$1"; }
shot_until 5 "$WORK/resumed.png" resumed || fail "\"Back to game\" did not resume the same match"
echo "menus: ok"
