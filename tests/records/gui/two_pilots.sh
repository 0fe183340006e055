# Two pilots on two devices clear universe 1 level 1 at Medium against the real workshop
# server; the AI plays their turns (Hard for the first, Very Hard for the second, which needs
# fewer turns). The first clears it while the server is down: the result line shows and the
# score waits on disk; once the server is up the queued score is sent and "First level
# record!" appears. With the server down again the first clears level 2 and the game is
# killed before any answer. The second takes the record of level 1 ("Level record! Previously"
# and the first pilot's name). The first's next start sends the level 2 score; its level
# detail shows the record held by another pilot, and the leaderboard ranks the first (two
# levels) above the second (one) in "Top 100" and "Near you".
# Usage: two_pilots.sh GAME CLOSE_REQUEST WORKSHOP APP_GUI_LIB
WORKSHOP="$3"
source "$4" "$1" "$2"
source "$(dirname "$0")/../../campaign/gui/common.sh"
SERVER_PID=""
stop_server() {
  if [ -n "$SERVER_PID" ]; then kill -TERM "$SERVER_PID" 2>/dev/null || true; wait "$SERVER_PID" 2>/dev/null || true; fi
  SERVER_PID=""
}
trap 'stop_server; cleanup' EXIT

# start_server ADDRESS: the workshop server with its data under $WORK; sets PORT.
start_server() {
  : >"$WORK/workshop.log"
  "$WORKSHOP" --listen "$1" --data "$WORK/workshop" >"$WORK/workshop.log" 2>&1 &
  SERVER_PID=$!
  for _ in $(seq 100); do
    grep -q 'listening on' "$WORK/workshop.log" && break
    if ! kill -0 "$SERVER_PID" 2>/dev/null; then
      SERVER_PID=""
      grep -q 'cannot listen' "$WORK/workshop.log" && { echo "port of $1 is taken; skipped"; exit 77; }
      fail "the workshop server did not start: $(cat "$WORK/workshop.log")"
    fi
    sleep 0.1
  done
  PORT="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$WORK/workshop.log")"
  [ -n "$PORT" ] || fail "the workshop server did not say its port"
}

# A game that can be moved to another port gets a free one; otherwise the fixed local port.
if grep -qa VANDREL_TEST_WORKSHOP_PORT "$GAME"; then
  start_server 127.0.0.1:0
  stop_server
else
  PORT=47832
fi

# ink_width SHOT X Y W H R,G,B: width in window pixels of what is drawn near that colour.
ink_width() {
  crop "$1" "$2" "$3" "$4" "$5" "$WORK/ink.png"
  convert "$WORK/ink.png" -alpha set -fuzz 12% -transparent "rgb($6)" -alpha extract -negate -trim \
    -format '%w' info: 2>/dev/null
}
# inked SHOT X Y W H R,G,B MIN: that colour drawn at least MIN pixels wide.
inked() { [ "$(near_colour "$1" "$2" "$3" "$4" "$5" "$6")" -ge 20 ] && [ "$(ink_width "$@")" -ge "$7" ]; }
TEXT_RGB="231,244,248"
DIM_RGB="162,184,199"

# pilot NAME AUTOPLAY: the game on that pilot's device, as far as the universe 1 home at Medium.
pilot() {
  WORK_DATA="$WORK/$1"
  mkdir -p "$WORK_DATA"
  LOG="$WORK_DATA/Vandrel/startup.log"
  mkdir -p "$WORK/home"
  rm -f "$LOG" "$CAPTIONS"
  env VANDREL_TEST_AUTOPLAY="$2" VANDREL_TEST_WORKSHOP_PORT="$PORT" VANDREL_LOCAL_WORKSHOP=1 VANDREL_TEST_CAPTIONS="$CAPTIONS" \
    LOCALAPPDATA="$WORK_DATA" HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_DATA_HOME="$WORK/home/.local/share" "$GAME" >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
  wait_for_log "First game frame displayed." 30
  focus_game
  wait_screen MainMenu
  tap_caption "Campaign"
  tap_caption "Medium"
  wait_caption "Leaderboard"
  home_shown() { primary "$1" "Universe 1" && primary "$1" "$(play_caption)"; }
  shot_until 5 "$WORK/$1-home.png" home_shown || fail "no universe 1 home"
}
# play_caption: the universe home's play button, "Play level N".
play_caption() { sed -n 's/^button [^ ]* [^ ]* [^ ]* [^ ]* 1 \(Play level [0-9]*\)$/\1/p' "$CAPTIONS" | head -n 1; }

# clear_level NAME CAPTION: plays the level of that play button to its result panel.
clear_level() {
  tap_caption "$2"
  wait_screen Celebration 60
  celebrating() { has_colour "$1" $(caption_box "Yay!") "$ACCENT" 5000; }
  shot_until 10 "$WORK/$1-victory.png" celebrating || fail "$1 did not win the level"
  tap_caption "Yay!"
  wait_screen Campaign
  wait_caption "Levels"
  cleared() { title_in "$1" "$ACCENT_EXACT" 400 && primary "$1" "$(play_caption)"; }
  shot_until 5 "$WORK/$1-cleared.png" cleared || fail "no \"Level cleared!\" for $1"
}
result_line() { inked "$1" 0 251 960 20 "$TEXT_RGB" "$2"; }
record_line_width() { ink_width "$1" 0 276 960 20 "$ACCENT"; }
no_record_line() { [ "$(near_colour "$1" 0 276 960 20 "$ACCENT")" -lt 20 ]; }

# --- The first pilot clears the level with no server to answer.
start_canvas_display
pilot first Hard
clear_level first "Play level 1"
result_line "$WORK/first-cleared.png" 200 || fail "no result line on the first pilot's panel"
no_record_line "$WORK/first-cleared.png" || fail "a record line with no server"
compgen -G "$WORK/first/Vandrel/pending-scores/1 1 1 *.score" >/dev/null || fail "no pending score for the first pilot"
FIRST_BEST="$(cd "$WORK/first/Vandrel/campaign-records-1-1" && ls -- *.best)"
FIRST_TURNS="$(echo "$FIRST_BEST" | cut -d' ' -f2)"

# --- The server comes up on that port: the queue is retried and the record line appears.
start_server "127.0.0.1:$PORT"
first_record() { ! no_record_line "$1"; }
shot_until 40 "$WORK/first-record.png" first_record || fail "no level-record line once the server is up"
FIRST_WIDTH="$(record_line_width "$WORK/first-record.png")"
for _ in $(seq 50); do compgen -G "$WORK/first/Vandrel/pending-scores/*.score" >/dev/null || break; sleep 0.1; done
compgen -G "$WORK/first/Vandrel/pending-scores/*.score" >/dev/null && fail "the accepted score is still queued"

# --- The server goes away again; level 2 is cleared and the game is killed before any answer.
stop_server
clear_level first-2 "Play level 2"
compgen -G "$WORK/first/Vandrel/pending-scores/1 1 2 *.score" >/dev/null || fail "no pending score for level 2"
stop_game
start_server "127.0.0.1:$PORT"

# --- The second pilot clears it in fewer turns and takes the record.
pilot second VeryHard
clear_level second "Play level 1"
second_record() { ! no_record_line "$1"; }
shot_until 20 "$WORK/second-record.png" second_record || fail "no level-record line for the second pilot"
SECOND_WIDTH="$(record_line_width "$WORK/second-record.png")"
SECOND_BEST="$(cd "$WORK/second/Vandrel/campaign-records-1-1" && ls -- *.best)"
SECOND_TURNS="$(echo "$SECOND_BEST" | cut -d' ' -f2)"
[ "$SECOND_TURNS" -lt "$FIRST_TURNS" ] || fail "the second pilot needed $SECOND_TURNS turns, the first $FIRST_TURNS"
# "Level record! Previously Pilot12345678" is far wider than "First level record!".
[ "$SECOND_WIDTH" -gt $((FIRST_WIDTH * 3 / 2)) ] || fail "record lines $FIRST_WIDTH and $SECOND_WIDTH px wide"
stop_game

# --- The first pilot's next start sends the score the killed game left; the level detail
# shows the record now held by the other pilot.
pilot first Hard
for _ in $(seq 100); do compgen -G "$WORK/first/Vandrel/pending-scores/*.score" >/dev/null || break; sleep 0.1; done
compgen -G "$WORK/first/Vandrel/pending-scores/*.score" >/dev/null && fail "the score of level 2 was not sent at the next start"
tap_caption "Replay cleared levels"
wait_caption "Level 1"
list_shown() { primary "$1" "Level order" && bordered "$1" "Level 1"; }
shot_until 5 "$WORK/first-list.png" list_shown || fail "no level list for the first pilot"
tap_caption "Level 1"  # its row
wait_caption "Play level 1"
detail_shown() { inked "$1" 0 207 960 20 "$TEXT_RGB" 150 && inked "$1" 0 235 960 18 "$DIM_RGB" 100; }
shot_until 10 "$WORK/first-detail.png" detail_shown || fail "no level record on the first pilot's level detail"
HOLDER_WIDTH="$(ink_width "$WORK/first-detail.png" 0 207 960 20 "$TEXT_RGB")"
tap_caption "Back"  # to the list
wait_caption "Level order"
tap_caption "Back"  # to the universe home
tap_caption "Leaderboard"
wait_until 10 caption_listed "Your rank / Nearby" || fail "the leaderboard shows no bar with the first pilot's rank"
# Top 100: the first pilot, with two levels' points, first and in accent (its own row); the
# second pilot next in the text colour; the first's own rank on the bar.
ranked() { inked "$1" 160 170 640 17 "$ACCENT" 300 && inked "$1" 160 200 640 17 "$TEXT_RGB" 300 && inked "$1" 160 389 640 17 "$ACCENT" 300; }
shot_until 10 "$WORK/top.png" ranked || fail "the leaderboard does not rank the first pilot's two levels above the second's one"
caption_disabled "Top 100" || fail "\"Top 100\" is enabled on the top of the board"
top_disabled() { [ "$(near_colour "$1" $(caption_box "Top 100") "$TEXT_RGB")" -lt 10 ]; }
top_disabled "$WORK/top.png" || fail "\"Top 100\" is drawn enabled on the top of the board"
tap_caption "Your rank / Nearby"  # the player's bar: Near you
wait_caption "Top 100"
near_shown() { ranked "$1" && ! top_disabled "$1"; }
shot_until 10 "$WORK/near.png" near_shown || fail "\"Near you\" does not show both pilots with Top 100 enabled"
stop_game

echo "first ${FIRST_BEST}, second ${SECOND_BEST}; record lines ${FIRST_WIDTH} / ${SECOND_WIDTH} px; holder line ${HOLDER_WIDTH} px"
for shot in first-cleared first-record first-2-cleared second-record first-detail top near; do
  [ -n "${VANDREL_GUI_KEEP:-}" ] && mkdir -p "$VANDREL_GUI_KEEP" && cp "$WORK/$shot.png" "$VANDREL_GUI_KEEP/"
done
echo "records with two pilots: ok"
