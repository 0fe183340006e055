# Shared steps of the game's end-to-end tests: a private virtual X display, the real game
# with its data folder in a temporary place, screenshots and pixel checks. Every wait is
# bounded. Usage from a scenario: source lib.sh GAME CLOSE_REQUEST
set -euo pipefail

GAME="$1"
CLOSE_REQUEST="$2"
WORK="$(mktemp -d)"
XVFB_PID=""
GAME_PID=""
GAME_ARGS=()  # the game's command line, e.g. a map link
TEST_MAP=""   # a map code the game starts playing at once (VANDREL_TEST_MAP)
LOG="$WORK/data/Vandrel/startup.log"
# A Windows game (a GAME ending in .exe) runs under Wine in the prefix of scripts/windows.sh,
# where Wine sets LOCALAPPDATA itself: its data folder is the prefix's, emptied for each
# scenario (the Windows scenarios run one at a time).
GAME_RUNNER=()
if [[ "$GAME" == *.exe ]]; then
  GAME_RUNNER=(/usr/lib/wine/wine64)
  LOG="${VANDREL_WINDOWS_LOCAL_APP_DATA:?run the Windows game through scripts/windows.sh --test}/Vandrel/startup.log"
  rm -rf "${LOG%/startup.log}"
fi
CAPTIONS="$WORK/captions.txt"  # the screen and the buttons the game drew (VANDREL_TEST_CAPTIONS)

cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill -TERM "$XVFB_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  # VANDREL_GUI_KEEP=FOLDER keeps the screenshots to look at.
  if [ -n "${VANDREL_GUI_KEEP:-}" ]; then mkdir -p "$VANDREL_GUI_KEEP" && cp "$WORK"/*.png "$VANDREL_GUI_KEEP"/ 2>/dev/null || true; fi
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in stdout stderr; do
    [ -f "$WORK/$f" ] && { echo "--- game $f (last lines)" >&2; tail -n 15 "$WORK/$f" >&2; }
  done
  [ -f "$CAPTIONS" ] && { echo "--- what the game showed last" >&2; cat "$CAPTIONS" >&2; }
  exit 1
}

# start_display WIDTH HEIGHT [SCREENS]: a virtual display (of one screen unless told) on a
# display number the server picks itself.
start_display() {
  local screens=()
  for i in $(seq 0 $((${3:-1} - 1))); do screens+=(-screen "$i" "$1x$2x24"); done
  : >"$WORK/display"
  Xvfb -displayfd 3 "${screens[@]}" -nolisten tcp -noreset 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do
    [ -s "$WORK/display" ] && break
    kill -0 "$XVFB_PID" 2>/dev/null || fail "Xvfb did not start: $(cat "$WORK/xvfb.log")"
    sleep 0.1
  done
  [ -s "$WORK/display" ] || fail "Xvfb gave no display number"
  export DISPLAY=":$(head -n 1 "$WORK/display")"
}

# start_game [env options...]: the game with its data, home and caches under $WORK. It talks
# to the local workshop port on loopback, never to the public game server.
# Its single-instance receiver lives in a runtime folder of the test's own, so games of other
# tests never take its links.
start_game() {
  mkdir -p "$WORK/data" "$WORK/home"
  mkdir -p -m 700 "$WORK/run"
  rm -f "$LOG" "$CAPTIONS"
  env "$@" ${TEST_MAP:+VANDREL_TEST_MAP="$TEST_MAP"} VANDREL_TEST_CAPTIONS="$CAPTIONS" VANDREL_LOCAL_WORKSHOP=1 LOCALAPPDATA="$WORK/data" HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_RUNTIME_DIR="$WORK/run" \
    XDG_DATA_HOME="$WORK/home/.local/share" "${GAME_RUNNER[@]}" "$GAME" "${GAME_ARGS[@]}" >"$WORK/stdout" 2>"$WORK/stderr" &
  GAME_PID=$!
}

# wait_for_log LINE SECONDS
wait_for_log() {
  for _ in $(seq $(($2 * 10))); do
    [ -f "$LOG" ] && grep -qxF "$1" "$LOG" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before logging '$1'"
    sleep 0.1
  done
  fail "no '$1' in the start-up log within $2 s"
}

# wait_process_exit PID SECONDS: waits up to SECONDS for the process to end and puts its exit
# status in EXIT_STATUS; returns 1 while it still runs.
wait_process_exit() {
  for _ in $(seq $(($2 * 20))); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.05
  done
  if kill -0 "$1" 2>/dev/null; then return 1; fi
  EXIT_STATUS=0
  wait "$1" || EXIT_STATUS=$?
}

# wait_exit SECONDS: waits for the game to end and puts its exit status in EXIT_STATUS.
wait_exit() {
  wait_process_exit "$GAME_PID" "$1" || fail "the game did not end within $1 s"
  GAME_PID=""
}

# game_window: the id of the game's window.
game_window() {
  local id
  for _ in $(seq 100); do
    id="$(xdotool search --name '^Vandrel$' 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    sleep 0.1
  done
  fail "no window named Vandrel"
}

screenshot() { import -window root "$1"; }

# region FILE X Y W H: "r g b spread" of the region, mean channels 0-255 and the largest
# standard deviation of a channel (0 for a uniform region).
region() {
  convert "$1" -crop "$4x$5+$2+$3" +repage -format \
    '%[fx:int(mean.r*255+0.5)] %[fx:int(mean.g*255+0.5)] %[fx:int(mean.b*255+0.5)] %[fx:int(max(standard_deviation.r,max(standard_deviation.g,standard_deviation.b))*255+0.5)]' info:
}

# colour_count FILE R G B: how many pixels have exactly that colour (made transparent and
# counted, so no other colour, white included, is counted with it).
colour_count() {
  convert "$1" -alpha set -transparent "rgb($2,$3,$4)" -alpha extract -negate -format '%[fx:int(mean*w*h+0.5)]' info:
}

# check_region FILE X Y W H R G B TOLERANCE MAX_SPREAD WHAT: empty output when it holds.
check_region() {
  local stats r g b spread
  stats="$(region "$1" "$2" "$3" "$4" "$5")"
  read -r r g b spread <<<"$stats"
  local d
  for d in $((r - $6)) $((g - $7)) $((b - $8)); do
    if [ "${d#-}" -gt "$9" ]; then echo "${11}: mean ($r, $g, $b) is not ($6, $7, $8)"; return 0; fi
  done
  [ "$spread" -le "${10}" ] || echo "${11}: not uniform (spread $spread)"
}

# cpu_ticks PID: user plus system time of the whole process, in clock ticks.
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

ACCENT="95,224,210"

# --- Scenarios on a 1280 x 800 screen, where the canvas has scale 4/3 and bars of 40 above
# and below, address the canvas in its own units.
start_canvas_display() { start_display 1280 800; }
to_window() { awk -v x="$1" -v y="$2" 'BEGIN { printf "%d %d", x * 4 / 3 + 0.5, 40 + y * 4 / 3 + 0.5 }'; }
# tap X Y: a click at canvas coordinates, on the screen being driven (SCREEN, when a scenario
# drives several), then the pointer away from every button at once, so that no hover colour
# tells one screenshot from another. The game takes the click where it was pressed; the
# scenario then waits for what the click shows.
tap() {
  local on=()
  [ -n "${SCREEN:-}" ] && on=(--screen "$SCREEN")
  # shellcheck disable=SC2046
  xdotool mousemove "${on[@]}" $(to_window "$1" "$2") click 1 mousemove "${on[@]}" $(to_window 900 530)
}
# The game's own word on what it shows: screen_is NAME; caption_line TEXT [N], "X Y W H ENABLED"
# of the button with that caption drawn last (on top), or of the Nth with it in drawing order
# when a screen has several ("+" of each stepper), nothing when there is none; caption_box
# TEXT [N], its canvas rectangle "X Y W H"; caption_centre TEXT [N], the centre "X Y" of that
# button when it is enabled.
screen_is() { [ "$(head -n 1 "$CAPTIONS" 2>/dev/null)" = "screen $1" ]; }
caption_line() {
  awk -v t="$1" -v n="${2:-0}" '$1 == "button" {
      text = $0; sub(/^button [^ ]+ [^ ]+ [^ ]+ [^ ]+ [01] /, "", text)
      if (text == t && (n == 0 || ++seen == n)) line = $2 " " $3 " " $4 " " $5 " " $6 }
    END { if (line != "") print line }' "$CAPTIONS" 2>/dev/null || true
}
caption_box() { caption_line "$@" | cut -d' ' -f1-4; }
caption_centre() { caption_line "$@" | awk '$5 == 1 { printf "%d %d", $1 + $3 / 2, $2 + $4 / 2 }'; }
# wait_until SECONDS COMMAND...: polls the command until it succeeds; false when time ran out.
wait_until() {
  local seconds="$1"
  shift
  for _ in $(seq $((seconds * 20))); do
    "$@" && return 0
    sleep 0.05
  done
  return 1
}
# caption_shown TEXT [N]: that button is drawn enabled; caption_listed TEXT [N]: drawn at all.
caption_shown() { [ -n "$(caption_centre "$@")" ]; }
caption_listed() { [ -n "$(caption_line "$@")" ]; }
caption_disabled() { [ "$(caption_line "$@" | cut -d' ' -f5)" = 0 ]; }
# overlay_shown NAME: the game shows that overlay over its screen.
overlay_shown() { awk -v n="$1" 'NR == 2 { for (i = 2; i <= NF; ++i) if ($i == n) f = 1 } END { exit !f }' "$CAPTIONS" 2>/dev/null; }
# wait_screen NAME [SECONDS]: until the game shows that screen.
wait_screen() {
  wait_until "${2:-10}" screen_is "$1" || fail "no screen $1 within ${2:-10} s ($(head -n 1 "$CAPTIONS" 2>/dev/null))"
}
# tap_caption TEXT [SECONDS [N]]: a tap on the button with that caption (the Nth with it, when
# given), once it is drawn enabled.
tap_caption() {
  wait_until "${2:-10}" caption_shown "$1" ${3:+"$3"} || fail "no enabled button \"$1\"${3:+ (number $3)} within ${2:-10} s"
  # shellcheck disable=SC2046
  tap $(caption_centre "$1" ${3:+"$3"})
}
# wait_caption TEXT [SECONDS]: until a button with that caption is drawn enabled.
wait_caption() { wait_until "${2:-10}" caption_shown "$1" || fail "no enabled button \"$1\" within ${2:-10} s"; }
# wait_overlay NAME [SECONDS] and wait_no_overlay NAME [SECONDS]: until the game shows that
# overlay over its screen, or no longer shows it.
overlay_gone() { ! overlay_shown "$1"; }
wait_overlay() { wait_until "${2:-10}" overlay_shown "$1" || fail "no overlay $1 within ${2:-10} s"; }
wait_no_overlay() { wait_until "${2:-10}" overlay_gone "$1" || fail "the overlay $1 is still shown after ${2:-10} s"; }
# crop SHOT X Y W H OUT: a canvas rectangle of a screenshot.
crop() {
  local x y w h
  x=$(awk -v v="$2" 'BEGIN { printf "%d", v * 4 / 3 }')
  y=$(awk -v v="$3" 'BEGIN { printf "%d", 40 + v * 4 / 3 }')
  w=$(awk -v v="$4" 'BEGIN { printf "%d", v * 4 / 3 }')
  h=$(awk -v v="$5" 'BEGIN { printf "%d", v * 4 / 3 }')
  convert "$1" -crop "${w}x${h}+${x}+${y}" +repage "$6"
}
# near_colour SHOT X Y W H R,G,B: pixels of a canvas rectangle within 12% of a colour.
near_colour() {
  crop "$1" "$2" "$3" "$4" "$5" "$WORK/crop.png"
  convert "$WORK/crop.png" -alpha set -fuzz 12% -transparent "rgb($6)" -alpha extract -negate \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# same_region A B X Y W H: whether two screenshots agree inside a canvas rectangle.
same_region() {
  crop "$1" "$3" "$4" "$5" "$6" "$WORK/a.png"
  crop "$2" "$3" "$4" "$5" "$6" "$WORK/b.png"
  [ "$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1)" = "0" ]
}
# check_canvas SHOT X Y W H R G B TOLERANCE SPREAD WHAT: check_region on a canvas rectangle.
check_canvas() {
  local x y w h
  read -r x y <<<"$(to_window "$2" "$3")"
  w=$(awk -v v="$4" 'BEGIN { printf "%d", v * 4 / 3 }')
  h=$(awk -v v="$5" 'BEGIN { printf "%d", v * 4 / 3 }')
  check_region "$1" "$x" "$y" "$w" "$h" "$6" "$7" "$8" "$9" "${10}" "${11}"
}
# shot_until SECONDS SHOT CHECK...: screenshots until the check command, given the
# screenshot as its last argument, succeeds.
shot_until() {
  local seconds="$1" shot="$2"
  shift 2
  for _ in $(seq $((seconds * 4))); do
    screenshot "$shot"
    "$@" "$shot" && return 0
    sleep 0.25
  done
  return 1
}
# exact_colour SHOT X Y W H R G B: pixels of a canvas rectangle of exactly that colour.
exact_colour() {
  crop "$1" "$2" "$3" "$4" "$5" "$WORK/crop.png"
  colour_count "$WORK/crop.png" "$6" "$7" "$8"
}
# has_colour SHOT X Y W H R,G,B MIN: at least MIN pixels of a canvas rectangle near the colour.
has_colour() { [ "$(near_colour "$1" "$2" "$3" "$4" "$5" "$6")" -ge "$7" ]; }
# focus_game: the game's window focused, waiting until it is shown and has the focus.
focus_game() {
  local window
  window="$(game_window)"
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$window" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "the game's window could not be focused"
}
stop_game() {
  kill -KILL "$GAME_PID"
  wait "$GAME_PID" 2>/dev/null || true
  GAME_PID=""
}

# Small maps handed over as launch links, so the planets are where the scenarios expect.
# Home (100, 200) of seat 1, Wild (220, 200) neutral with 5 ships, Rival (700, 300). In the
# floating placement these lie at canvas (180, 321), (300, 321) and (780, 425) at zoom 1.
MAP_TURNS="VA1.0.1.Test~Run.Home,100,200,1,30,3.Wild,220,200,0,5,2.Rival,700,300,2,30,3"
MAP_REAL_TIME="VA1.1.1.Test~Run.Home,100,200,1,30,3.Wild,220,200,0,5,2.Rival,700,300,2,30,3"
# The rival's only planet, with one ship, where Wild was: taking it wins the match.
MAP_WIN="VA1.0.0.Test~Win.Home,100,200,1,40,3.Last,220,200,2,1,1.Far,700,300,0,5,1"

# play_map CODE: the game on that map, focused, with Home selected and a send to Wild.
play_map() {
  TEST_MAP="$1"
  start_game
  wait_for_log "First game frame displayed." 30
  xdotool windowfocus --sync "$(game_window)"
  wait_screen PlayScreen
  screenshot "$WORK/start.png"
  [ "$(near_colour "$WORK/start.png" 160 300 40 40 "$ACCENT")" -ge 100 ] || fail "the home planet is not drawn at (180, 321)"
  tap 180 321
  tap 300 321
}

# start_workshop WORKSHOP ARGS...: the workshop server on a free loopback port with its database
# under $WORK, until it says where it listens; PORT is then that port, for the games'
# VANDREL_TEST_WORKSHOP_PORT.
start_workshop() {
  local workshop="$1"
  shift
  # The background start makes the log itself, maybe only after the first read below.
  : >"$WORK/workshop.log"
  "$workshop" --listen 127.0.0.1:0 --data "$WORK/workshop" "$@" >"$WORK/workshop.log" 2>&1 &
  SERVER_PID=$!
  PORT=""
  for _ in $(seq 100); do
    PORT="$(sed -n 's|.*listening on http://127.0.0.1:\([0-9]*\)/vandrel/v1.*|\1|p' "$WORK/workshop.log")"
    [ -n "$PORT" ] && return 0
    kill -0 "$SERVER_PID" 2>/dev/null || { SERVER_PID=""; fail "the workshop server did not start: $(cat "$WORK/workshop.log")"; }
    sleep 0.1
  done
  fail "the workshop server did not start"
}
