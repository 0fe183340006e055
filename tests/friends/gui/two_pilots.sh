# Two games with their own data folders beside the real workshop server on a free loopback
# port: each names its pilot, one copies its friend code, the other pastes it and sends a
# friend request, the first accepts, the second sends the map it plays, and the first opens it
# from its inbox and plays it. Both show the other as online.
# Usage: two_pilots.sh GAME CLOSE_REQUEST WORKSHOP
WORKSHOP="$3"
source "$(dirname "$0")/../../app/gui/lib.sh" "$1" "$2"
SERVER_PID=""
A_PID=""
B_PID=""
stop_all() {
  for pid in "$A_PID" "$B_PID"; do
    if [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null; then kill -KILL "$pid" 2>/dev/null || true; fi
  done
  if [ -n "$SERVER_PID" ]; then kill -TERM "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  SERVER_PID=""
}
trap 'stop_all; cleanup' EXIT

start_workshop "$WORKSHOP"

# pilot NAME SCREEN [MAP]: a game on that screen, playing MAP when given, with data, home and runtime folders of its own.
pilot() {
  local name="$1" map="${3:-}"
  export DISPLAY="$SERVER_DISPLAY.$2"
  mkdir -p "$WORK/$name/data" "$WORK/$name/home" && mkdir -p -m 700 "$WORK/$name/run"
  env ${map:+VANDREL_TEST_MAP="$map"} VANDREL_LOCAL_WORKSHOP=1 VANDREL_TEST_WORKSHOP_PORT="$PORT" LOCALAPPDATA="$WORK/$name/data" \
    HOME="$WORK/$name/home" XDG_RUNTIME_DIR="$WORK/$name/run" XDG_CACHE_HOME="$WORK/$name/home/.cache" \
    "$GAME" >"$WORK/$name.stdout" 2>"$WORK/$name.stderr" &
}
first_frame() {
  for _ in $(seq 300); do
    grep -qxF "First game frame displayed." "$WORK/$1/data/Vandrel/startup.log" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "$1 showed no frame"
}
# show SCREEN: drive the game on that screen, its window with the keyboard focus.
SCREEN=0
show() {
  SCREEN="$1"
  export DISPLAY="$SERVER_DISPLAY.$1"
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --screen "$1" --name '^Vandrel$' 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the game on screen $1 could not be focused"
}

# The pointer moves on the screen being driven.
tap() {
  # shellcheck disable=SC2046
  xdotool mousemove --screen "$SCREEN" $(to_window "$1" "$2")
  sleep 0.15
  xdotool click 1
  sleep 0.3
  # shellcheck disable=SC2046
  xdotool mousemove --screen "$SCREEN" $(to_window 900 530)
  sleep 0.2
}
click_at() { tap "$@"; }

enabled_text() { has_colour "$1" "$2" "$3" "$4" "$5" "231,244,248" 60; }
enabled_primary() {
  has_colour "$1" "$2" "$3" "$4" "$5" "$ACCENT" $(($4 * $5 / 2)) &&
    [ "$(exact_colour "$1" $(($2 + 4)) $(($3 + 4)) $(($4 - 8)) $(($5 - 8)) 8 16 29)" -ge 40 ]
}
panel_open() { [ -z "$(check_canvas "$1" 145 300 20 60 16 30 47 3 2 panel)" ]; }
code_known() { panel_open "$1" && enabled_text "$1" 592 119 178 48; }  # "Edit name" is enabled
name_panel() { enabled_text "$1" 185 413 145 48 && has_colour "$1" 195 180 52 48 "231,244,248" 10; }
name_typed() { enabled_primary "$1" 605 413 170 48; }        # "Save name" enabled
invite_ready() { enabled_primary "$1" 495 309 195 48; }      # "Send request" once the inviter is known
request_row() { enabled_primary "$1" 616 161 178 44; }       # "Accept"
friend_row() { has_colour "$1" 174 189 12 12 "95,222,144" 20; }  # the online disc of row 0
share_row() { enabled_primary "$1" 580 161 214 44; }         # "Send map"
inbox_row() { enabled_primary "$1" 596 161 198 44; }         # "Open map"
shared_map() { enabled_primary "$1" 184 324 180 50; }
home_drawn() { has_colour "$1" 160 300 40 40 "$ACCENT" 100 && ! has_colour "$1" 184 324 180 50 "$ACCENT" 4000; }

# name_pilot NAME: on the pilot panel, once the server knows the pilot, type and save a name.
name_pilot() {
  tap 912 36
  shot_until 10 "$WORK/$1-pilot.png" code_known || fail "$1 got no friend code"
  tap 681 143
  shot_until 5 "$WORK/$1-name.png" name_panel || fail "$1: no name panel"
  tap 535 437
  xdotool type --delay 40 "$1"
  shot_until 5 "$WORK/$1-typed.png" name_typed || fail "$1: the typed name does not enable Save name"
  click_at 690 437
  shot_until 10 "$WORK/$1-saved.png" code_known || fail "$1: the name was not saved"
}

# One X server with a screen for each game: full-screen windows do not cover each other, and
# the clipboard is the server's, so a code copied on one screen pastes on the other.
start_display 1280 800 2
SERVER_DISPLAY="$DISPLAY"
pilot alda 0
A_PID=$!
pilot brin 1 "$MAP_TURNS"
B_PID=$!
first_frame alda
first_frame brin

show 0
name_pilot Alda
tap 681 259        # Copy code
show 1
tap 874 31         # the match's "Main menu": the corner buttons are there
name_pilot Brin
tap 702 464        # Done
tap 843 36         # Friends
tap 263 118        # Add friend
tap 326 294        # Paste code or invite: Alda's code
shot_until 15 "$WORK/b-invite.png" invite_ready || fail "Brin's invite panel did not find Alda"
click_at 592 333   # Send request
show 0
tap 702 464        # Done on the pilot panel
tap 843 36
shot_until 15 "$WORK/a-request.png" request_row || fail "Alda got no friend request"
click_at 705 183   # Accept
shot_until 15 "$WORK/a-friend.png" friend_row || fail "Brin is not Alda's online friend"

show 1
tap 379 333        # Back: Add friend
tap 702 464        # Back: the list
tap 702 464        # Done
tap 480 436        # "Back to game" on the main menu
tap 392 31         # Options
tap 480 411        # Share map
shot_until 15 "$WORK/b-share.png" share_row || fail "Brin cannot send the map to Alda"
shot_until 5 "$WORK/b-share-online.png" friend_row || fail "Alda is not Brin's online friend"
click_at 687 183   # Send map
# The panel closes once the map is sent and "Map sent to Alda." shows for a while over the match.
toast_shown() { ! panel_open "$1" && has_colour "$1" 306 70 348 32 "$ACCENT" 60; }
shot_until 10 "$WORK/b-sent.png" toast_shown || fail "Brin's share panel did not close with the sent notice"

show 0
tap 720 58         # the Inbox tab
shot_until 20 "$WORK/a-inbox.png" inbox_row || fail "the map did not reach Alda's inbox"
click_at 695 183   # Open map
shot_until 5 "$WORK/a-map.png" shared_map || fail "Alda's shared-map panel did not open"
click_at 274 349   # Play map
shot_until 5 "$WORK/a-playing.png" home_drawn || fail "Alda is not playing the map"
echo "two pilots ok"
