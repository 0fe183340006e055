# Two players through the real workshop server, all on loopback: the real game under Xvfb and
# a headless second player (online-driver).
#   private-room: the driver creates a room; the game joins it by typing the code on the
#     keypad; the host starts; the server is killed mid-match and the game shows "Connection
#     interrupted. Retrying..." while it stays responsive, and goes on when the server is back;
#     both commit turns until the game is defeated; the finished view offers "Rematch", both
#     vote and the rematch begins.
#   quick-live: a real-time Quick Match between the two runs to its end.
# Usage: online_match.sh GAME CLOSE_REQUEST WORKSHOP DRIVER APP_GUI_LIB SCENARIO
WORKSHOP="$3"
DRIVER="$4"
SCENARIO="$6"
PORTS="$(cd "$(dirname "$5")/../../.." && pwd)/scripts/ports.sh"
source "$5" "$1" "$2"
source "$(dirname "$0")/driver.sh" "$DRIVER" "$WORK/workshop.log"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ]; then kill -TERM "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  SERVER_PID=""
}
trap 'stop_driver; stop_server; cleanup' EXIT

# start_server PORT: the workshop server with its database under $WORK (port 0: a free one,
# whose number is put in PORT).
start_server() {
  : >"$WORK/workshop.log"
  "$WORKSHOP" --listen "127.0.0.1:$1" --data "$WORK/workshop" >"$WORK/workshop.log" 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 100); do
    PORT="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/vandrel/v1.*|\1|p' "$WORK/workshop.log")"
    [ -n "$PORT" ] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || fail "the workshop server did not start: $(cat "$WORK/workshop.log")"
    sleep 0.1
  done
  fail "the workshop server did not start"
}
DIM="162,184,199"
# What the screenshots must show.
# primary SHOT CAPTION MIN: the button filled with the accent colour.
primary() { has_colour "$1" $(caption_box "$2") "$ACCENT" "$3"; }
online_menu() { screen_is Online && primary "$1" "Quick Match" 4000; }
join_enabled() { caption_shown "Join" && primary "$1" "Join" 2500; }   # with six digits
lobby_shown() { has_colour "$1" 330 96 300 34 "$ACCENT" 150; }            # "Room NNNNNN"
own_planet() { has_colour "$1" 280 301 40 40 "$ACCENT" 100; }              # the game's planet, Last
interrupted() { has_colour "$1" 282 102 300 14 "$DIM" 120; }               # the room message line
not_interrupted() { ! interrupted "$1"; }
fleet_panel() { [ "$(near_colour "$1" 0 102 960 362 "$ACCENT")" -ge "$((PLANET_ACCENT + 400))" ]; }
rematch_offered() { caption_shown "Rematch" && primary "$1" "Rematch" 3000; }
galaxy_with_own_planet() { has_colour "$1" 0 102 960 362 "$ACCENT" 100; }
main_menu() { screen_is MainMenu && primary "$1" "Custom Game" 4000; }
play_screen_back() { ! caption_listed "Rematch" && own_planet "$1"; }
# The finished view: "Rematch", or the line under it while the other player is gone.
finished_view() { rematch_offered "$1" || has_colour "$1" 275 378 190 36 "$DIM" 30; }

# planet_centre SHOT R,G,B: the canvas point at the middle of the largest patch of that colour
# in the galaxy: the ring of the only planet of that seat at the start of a match.
planet_centre() {
  convert "$1" -crop 1280x482+0+176 +repage -fuzz 12% -fill white -opaque "rgb($2)" -fill black +opaque white \
    -define connected-components:verbose=true -connected-components 8 null: |
    awk '/srgb\(255,255,255\)/ && $4 > best { best = $4; box = $2 }
         END { split(box, p, /[x+]/); printf "%d %d", (p[3] + p[1] / 2) * 3 / 4, (176 + p[4] + p[2] / 2 - 40) * 3 / 4 }'
}

# A port below the ephemeral range: the server comes back on it in the middle of the match, and
# no outgoing connection can have taken it in between.
start_server "$("$PORTS" free)"
start_canvas_display

if [ "$SCENARIO" = private-room ]; then
  # The driver is seat 1 with 60 ships beside the game's planet of 10; Far is too strong to
  # be its first target.
  start_driver host "VA1.0.0.Test~Duel.Home,100,200,1,60,3.Last,220,200,2,10,1.Far,700,300,0,50,1"
  driver_room

  start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
  wait_for_log "First game frame displayed." 30
  focus_game
  wait_screen MainMenu
  tap_caption "Online"
  shot_until 10 "$WORK/online-menu.png" online_menu || fail "no online menu"
  tap_caption "Join with code"
  # Four digits on the keypad, the rest from the keyboard, where letters are ignored and
  # Backspace takes back the last digit.
  tap_caption "${ROOM:0:1}"
  wait_caption "Delete"  # enabled by the first digit
  for (( d = 1; d < 4; d++ )); do tap_caption "${ROOM:d:1}"; done
  code_changed() { ! same_region "$WORK/code-before.png" "$1" 330 160 300 44; }
  # The four digits are in once the code line stops changing.
  screenshot "$WORK/code-before.png"
  code_settled() { local ok=1; same_region "$WORK/code-before.png" "$1" 330 160 300 44 && ok=0; cp "$1" "$WORK/code-before.png"; return $ok; }
  shot_until 5 "$WORK/code-settled.png" code_settled || fail "the code line does not settle after four digits"
  xdotool type --delay 60 "7x"
  shot_until 10 "$WORK/code-typed.png" code_changed || fail "typed digits do not reach the code line"
  cp "$WORK/code-typed.png" "$WORK/code-before.png"
  xdotool key BackSpace
  shot_until 10 "$WORK/code-erased.png" code_changed || fail "Backspace does not reach the code line"
  xdotool type --delay 60 "${ROOM:4:2}"
  wait_caption "Join"  # once the six digits are in
  tap_caption "9"  # a seventh digit is ignored
  shot_until 10 "$WORK/room-code.png" join_enabled || fail "Join is not enabled after six digits"
  tap_caption "Join"
  wait_driver 20 "match 1 playing"
  wait_screen PlayScreen 20
  shot_until 20 "$WORK/playing.png" own_planet || report "the online match is not shown"
  PLANET_ACCENT="$(near_colour "$WORK/playing.png" 0 102 960 362 "$ACCENT")"

  # The server goes away in the middle of the match and comes back on the same port.
  kill -KILL "$SERVER_PID"
  wait "$SERVER_PID" 2>/dev/null || true
  SERVER_PID=""
  shot_until 20 "$WORK/interrupted.png" interrupted || fail "no 'Connection interrupted' message"
  tap 300 321  # the game answers while the server is down: Last is selected
  shot_until 10 "$WORK/selected-while-down.png" fleet_panel ||
    fail "the game does not answer while the server is down"
  tap 180 321  # and sends ships to Home
  start_server "$PORT"
  shot_until 20 "$WORK/reconnected.png" not_interrupted || report "the message stays after the server is back"

  # Both commit their turns until the match is over.
  over() { grep -qxF "match 1 finished" "$WORK/driver.log"; }
  committable() { over || caption_shown "Commit turn"; }
  committed() { over || ! caption_shown "Commit turn"; }
  for _ in $(seq 60); do
    wait_until 30 committable || report "no \"Commit turn\" to press"
    over && break
    tap_caption "Commit turn"
    wait_until 10 committed || report "\"Commit turn\" did not commit the turn"
  done
  wait_driver 20 "match 1 finished"
  shot_until 20 "$WORK/finished.png" finished_view || report "no finished view"
  shot_until 20 "$WORK/finished.png" rematch_offered || report "no Rematch offered"
  tap_caption "Rematch"
  wait_driver 30 "match 2 playing"
  shot_until 20 "$WORK/rematch.png" play_screen_back || report "the rematch is not shown"
  tap_caption "Leave room"
  shot_until 10 "$WORK/left.png" main_menu || fail "no main menu after leaving"
else
  start_driver quick-live
  start_game VANDREL_TEST_WORKSHOP_PORT="$PORT"
  wait_for_log "First game frame displayed." 30
  focus_game
  wait_screen MainMenu
  tap_caption "Online"
  shot_until 10 "$WORK/online-menu.png" online_menu || fail "no online menu"
  tap_caption "Quick Match"
  tap_caption "Real time"
  wait_driver 20 "match 1 playing"
  wait_screen PlayScreen 20
  shot_until 20 "$WORK/quick-playing.png" galaxy_with_own_planet || report "the match is not shown"
  # The game sends ships from its home to the rival's: the driver sees them on its board.
  # shellcheck disable=SC2046
  tap $(planet_centre "$WORK/quick-playing.png" "$ACCENT")
  # shellcheck disable=SC2046
  tap $(planet_centre "$WORK/quick-playing.png" 255,155,115)
  wait_driver 20 "rival fleet"
  wait_driver 100 "match 1 finished"
  shot_until 20 "$WORK/quick-finished.png" finished_view || report "no finished view"
fi

"$CLOSE_REQUEST" "$(game_window)"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request"
echo "online $SCENARIO: ok"
