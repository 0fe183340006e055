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

# pilot NAME SCREEN [MAP]: a game on that screen, playing MAP when given, with data, home and runtime
# folders and a captions file of its own.
PILOTS=(alda brin)  # by screen
pilot() {
  local name="$1" map="${3:-}"
  export DISPLAY="$SERVER_DISPLAY.$2"
  mkdir -p "$WORK/$name/data" "$WORK/$name/home" && mkdir -p -m 700 "$WORK/$name/run"
  env ${map:+VANDREL_TEST_MAP="$map"} VANDREL_TEST_CAPTIONS="$WORK/$name/captions.txt" VANDREL_LOCAL_WORKSHOP=1 \
    VANDREL_TEST_WORKSHOP_PORT="$PORT" LOCALAPPDATA="$WORK/$name/data" \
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
# show SCREEN: drive the game on that screen, its window with the keyboard focus, through its
# captions file.
SCREEN=0
show() {
  SCREEN="$1"
  export DISPLAY="$SERVER_DISPLAY.$1"
  CAPTIONS="$WORK/${PILOTS[$1]}/captions.txt"
  local id=""
  for _ in $(seq 100); do
    id="$(xdotool search --screen "$1" --name '^Vandrel$' 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && xdotool windowfocus --sync "$id" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the game on screen $1 could not be focused"
}

# open_corner CAPTION: a tap on a corner button ("Friends" or "Pilot"), until its panel opens.
open_corner() {
  tap_caption "$1"
  wait_until 10 overlay_shown FriendsPanel || fail "${PILOTS[$SCREEN]}: the corner button $1 opened no friends panel"
}
panel_closed() { ! overlay_shown FriendsPanel; }
close_panel() {
  tap_caption "Done"
  wait_until 10 panel_closed || fail "${PILOTS[$SCREEN]}: Done did not close the friends panel"
}

panel_open() { [ -z "$(check_canvas "$1" 145 300 20 60 16 30 47 3 2 panel)" ]; }
friend_row() { has_colour "$1" 174 189 12 12 "95,222,144" 20; }  # the online disc of row 0
# A pilot shows online once its game greeted the server with its key (every 20 s, the key made
# when its pilot panel first opened) and the other's open panel refreshed its list (every 8 s).
ONLINE_SECONDS=40
home_drawn() { ! overlay_shown FriendsPanel && has_colour "$1" 160 300 40 40 "$ACCENT" 100; }

# name_pilot NAME: on the pilot panel, once the server knows the pilot, type and save a name.
name_pilot() {
  open_corner "Pilot"
  wait_caption "Edit name"  # once the pilot has a friend code
  tap_caption "Edit name"
  wait_until 5 caption_listed "Save name" || fail "$1: no name panel"
  if caption_shown "Clear"; then tap_caption "Clear"; fi
  xdotool type --delay 40 "$1"
  wait_caption "Save name" 5  # enabled by the typed name
  tap_caption "Save name"
  wait_caption "Edit name"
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
tap_caption "Copy code"
show 1
wait_screen PlayScreen
tap_caption "Main menu"  # the match's: the corner buttons are there
wait_screen MainMenu
name_pilot Brin
close_panel
open_corner "Friends"
tap_caption "Add friend"
tap_caption "Paste code or invite"  # Alda's code
wait_caption "Send request" 15 # once the invite panel found Alda
tap_caption "Send request"
show 0
close_panel  # the pilot panel
open_corner "Friends"
tap_caption "Accept" 15
shot_until "$ONLINE_SECONDS" "$WORK/a-friend.png" friend_row || fail "Brin is not Alda's online friend"

show 1
tap_caption "Back"  # the invite panel: Add friend
wait_caption "Paste code or invite"
tap_caption "Back"  # Add friend: the list
wait_caption "Add friend"
close_panel
tap_caption "Back to game"
wait_screen PlayScreen
tap_caption "Options"
tap_caption "Share map"
wait_caption "Send map" 15
shot_until "$ONLINE_SECONDS" "$WORK/b-share-online.png" friend_row || fail "Alda is not Brin's online friend"
tap_caption "Send map"
# The panel closes once the map is sent and "Map sent to Alda." shows for a while over the match.
wait_until 10 panel_closed || fail "Brin's share panel did not close"
toast_shown() { ! panel_open "$1" && has_colour "$1" 306 70 348 32 "$ACCENT" 60; }
shot_until 10 "$WORK/b-sent.png" toast_shown || fail "Brin's share panel did not close with the sent notice"

show 0
tap_caption "Inbox 1" 20  # once the map reached Alda's inbox
tap_caption "Open map"
# Pressed the moment it is drawn, the pointer gone at once: the match must still be shown.
tap_caption "Play map"
wait_screen PlayScreen
shot_until 5 "$WORK/a-playing.png" home_drawn || fail "Alda is not playing the map"
echo "two pilots ok"
