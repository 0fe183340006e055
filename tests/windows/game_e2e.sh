# The real vandrel-game.exe under Wine, on the display and in the prefix of this test run
# (scripts/windows.sh): it starts and logs "Windows x64" in the prefix's LOCALAPPDATA, shows
# the main menu, opens Custom Game on a click the input hook queues, starts a match, and
# "Exit" ends it with status 0. A second instance with a map link hands it over and ends at
# once, and the first shows the shared map. Against the Linux workshop server, when the Linux
# build is at hand, the greeting goes through WinHTTP and its newer version is offered.
# Usage: game_e2e.sh GAME_EXE APP_GUI_LIB [LINUX_WORKSHOP]
GAME_EXE="$1"
WORKSHOP="${3:-}"
source "$2" "$GAME_EXE" none  # a game ending in .exe: lib.sh runs it under Wine
SERVER_PID=""
SECOND_PID=""
stop_all() {
  for pid in "$SECOND_PID" "$SERVER_PID"; do
    if [ -n "$pid" ]; then kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  done
  SECOND_PID=""
  SERVER_PID=""
}
trap 'stop_all; cleanup' EXIT

[ -n "${WINEPREFIX:-}" ] && [ -n "${DISPLAY:-}" ] || fail "run through scripts/windows.sh --test (a Wine prefix and a display)"

# primary SHOT CAPTION: the button filled with the accent colour.
primary() { has_colour "$1" $(caption_box "$2") "$ACCENT" 200; }
main_menu_shown() { screen_is MainMenu && primary "$1" "Custom Game"; }
setup_shown() { screen_is CustomSetup && primary "$1" "Start game"; }
shared_map_shown() { caption_shown "Play map" && has_colour "$1" $(caption_box "Play map") "$ACCENT" 4000 && has_colour "$1" 300 150 360 35 "$ACCENT" 60; }
dialog_shown() { overlay_shown UpdateDialog && primary "$1" "Download"; }

start_game
wait_for_log "First game frame displayed." 60
grep -qxF "Windows x64" "$LOG" || fail "no 'Windows x64' in the start-up log: $(cat "$LOG")"
grep -qF "Windows input hook unavailable" "$LOG" && fail "the input hook was not installed"
focus_game
wait_screen MainMenu 20
shot_until 10 "$WORK/menu.png" main_menu_shown || fail "no main menu"
tap_caption "Custom Game"  # through the input hook
shot_until 10 "$WORK/setup.png" setup_shown || fail "Custom Game did not open the set-up"
tap_caption "Start game"
wait_screen PlayScreen
tap_caption "Main menu"
shot_until 10 "$WORK/back.png" main_menu_shown || fail "\"Main menu\" did not open the main menu"
tap_caption "Exit"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "\"Exit\" ended the game with status $EXIT_STATUS"

# The hand-off: the second instance finds the first's window and ends with 0; the first
# instance's log stays as it was.
start_game
wait_for_log "First game frame displayed." 60
focus_game
shot_until 10 "$WORK/menu2.png" main_menu_shown || fail "no main menu in the first instance"
cp "$LOG" "$WORK/first.log"
start=$(date +%s%N)
VANDREL_LOCAL_WORKSHOP=1 /usr/lib/wine/wine64 "$GAME_EXE" "vandrel://map/$MAP_TURNS" >"$WORK/stdout2" 2>&1 &
SECOND_PID=$!
wait_process_exit "$SECOND_PID" 10 || fail "the second instance still runs after 10 s"
second_status=$EXIT_STATUS
SECOND_PID=""
elapsed=$((($(date +%s%N) - start) / 1000000))
echo "the second instance ended after $elapsed ms"
[ "$second_status" = 0 ] || fail "the second instance ended with status $second_status"
[ "$elapsed" -le "${VANDREL_HAND_OFF_BOUND_MS:-2000}" ] || fail "the second instance took $elapsed ms"
cmp -s "$LOG" "$WORK/first.log" || fail "the second instance touched the start-up log"
shot_until 10 "$WORK/shared.png" shared_map_shown || fail "the first instance shows no shared map"
stop_game

# The greeting through WinHTTP to the Linux workshop server, which offers a newer version.
if [ -n "$WORKSHOP" ]; then
  start_workshop "$WORKSHOP" --client-version 0.31.0
  start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
  wait_for_log "First game frame displayed." 60
  focus_game
  tap 480 520  # on no button: Wine activates the window on a click, not on the X focus alone
  shot_until 30 "$WORK/update.png" dialog_shown || fail "no update dialog for the server's newer version"
  stop_game
fi
echo "windows game: ok"
