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
LOG="$WORK/data/Vandrel/startup.log"

cleanup() {
  if [ -n "$GAME_PID" ] && kill -0 "$GAME_PID" 2>/dev/null; then kill -KILL "$GAME_PID" 2>/dev/null || true; fi
  if [ -n "$XVFB_PID" ] && kill -0 "$XVFB_PID" 2>/dev/null; then kill -TERM "$XVFB_PID" 2>/dev/null || true; fi
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
  echo "FAIL: $*" >&2
  for f in stdout stderr; do
    [ -f "$WORK/$f" ] && { echo "--- game $f (last lines)" >&2; tail -n 15 "$WORK/$f" >&2; }
  done
  exit 1
}

# start_display WIDTH HEIGHT: a virtual screen on a display number the server picks itself.
start_display() {
  : >"$WORK/display"
  Xvfb -displayfd 3 -screen 0 "$1x$2x24" -nolisten tcp -noreset 3>"$WORK/display" \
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

# start_game [env options...]: the game with its data, home and caches under $WORK.
start_game() {
  mkdir -p "$WORK/data" "$WORK/home"
  rm -f "$LOG"
  env "$@" LOCALAPPDATA="$WORK/data" HOME="$WORK/home" XDG_CACHE_HOME="$WORK/home/.cache" \
    XDG_DATA_HOME="$WORK/home/.local/share" "$GAME" "${GAME_ARGS[@]}" >"$WORK/stdout" 2>"$WORK/stderr" &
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

# wait_exit SECONDS: waits for the game to end and puts its exit status in EXIT_STATUS.
wait_exit() {
  for _ in $(seq $(($1 * 10))); do
    kill -0 "$GAME_PID" 2>/dev/null || break
    sleep 0.1
  done
  kill -0 "$GAME_PID" 2>/dev/null && fail "the game did not end within $1 s"
  EXIT_STATUS=0
  wait "$GAME_PID" || EXIT_STATUS=$?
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

# colour_count FILE R G B: how many pixels have exactly that colour.
colour_count() {
  convert "$1" -fill white -opaque "rgb($2,$3,$4)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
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
