# Two instances: a second one started with a map link, or with "--map-file", hands it to the
# first and ends at once; the first shows the shared map. With the first one hung the second
# gives up and starts on its own.
source "$(dirname "$0")/../../app/gui/lib.sh" "$1" "$2"

RUN="$WORK/run"  # the runtime folder start_game gives the first instance
SECOND_PID=""
stop_second() {
  if [ -n "$SECOND_PID" ] && kill -0 "$SECOND_PID" 2>/dev/null; then kill -KILL "$SECOND_PID" 2>/dev/null || true; fi
  SECOND_PID=""
}
trap 'stop_second; [ -n "$GAME_PID" ] && kill -CONT "$GAME_PID" 2>/dev/null; cleanup' EXIT

# second_game ARGS...: a second instance with its own data folder, in the background.
second_game() {
  mkdir -p "$WORK/data2"
  env VANDREL_LOCAL_WORKSHOP=1 LOCALAPPDATA="$WORK/data2" HOME="$WORK/home" XDG_RUNTIME_DIR="$RUN" \
    XDG_CACHE_HOME="$WORK/home/.cache" "$GAME" "$@" >"$WORK/stdout2" 2>"$WORK/stderr2" &
  SECOND_PID=$!
}

# second_ends_within MS: the second instance ended with status 0 that soon.
second_ends_within() {
  local start now
  start=$(date +%s%N)
  while kill -0 "$SECOND_PID" 2>/dev/null; do
    now=$(date +%s%N)
    [ $(((now - start) / 1000000)) -le "$1" ] || fail "the second instance still runs after $1 ms"
    sleep 0.02
  done
  local status=0
  wait "$SECOND_PID" || status=$?
  SECOND_PID=""
  [ "$status" = 0 ] || fail "the second instance ended with status $status"
  [ ! -e "$WORK/data2/Vandrel/startup.log" ] || fail "the second instance wrote a start-up log"
}

# The shared-map panel: its primary "Play map" and the map's name in the accent colour.
shared_map_shown() { caption_shown "Play map" && has_colour "$1" $(caption_box "Play map") "$ACCENT" 4000 && has_colour "$1" 300 150 360 35 "$ACCENT" 60; }

start_canvas_display
start_game
wait_for_log "First game frame displayed." 30
focus_game
screenshot "$WORK/menu.png"

second_game "vandrel://map/$MAP_TURNS"
second_ends_within 2000
shot_until 5 "$WORK/shared.png" shared_map_shown || fail "the first instance shows no shared map"

# A saved map file goes the same way and replaces the map on the panel.
printf '%s\n' "$MAP_WIN" >"$WORK/win.vndmap"
second_game --map-file "$WORK/win.vndmap"
second_ends_within 2000
map_changed() { shared_map_shown "$1" && ! same_region "$WORK/shared.png" "$1" 300 150 360 35; }
shot_until 5 "$WORK/shared-file.png" map_changed || fail "the map from the file is not shown"

# "Play map" starts it: the home planet of the map is drawn where the map puts it.
tap_caption "Play map"
wait_screen PlayScreen
home_drawn() { ! overlay_shown FriendsPanel && has_colour "$1" 160 300 40 40 "$ACCENT" 100; }
shot_until 5 "$WORK/playing.png" home_drawn || fail "Play map did not start the map"

# A hung first instance: the second waits 1.5 s for its answer and then starts by itself.
kill -STOP "$GAME_PID"
start=$(date +%s%N)
second_game "vandrel://map/$MAP_TURNS"
for _ in $(seq 150); do
  [ -f "$WORK/data2/Vandrel/startup.log" ] && break
  kill -0 "$SECOND_PID" 2>/dev/null || fail "the second instance ended instead of starting"
  sleep 0.02
done
waited=$((($(date +%s%N) - start) / 1000000))
[ -f "$WORK/data2/Vandrel/startup.log" ] || fail "the second instance did not start"
[ "$waited" -ge 1500 ] || fail "the second instance started after $waited ms, without waiting for the first"
for _ in $(seq 300); do
  grep -qxF "First game frame displayed." "$WORK/data2/Vandrel/startup.log" && break
  sleep 0.1
done
grep -qxF "First game frame displayed." "$WORK/data2/Vandrel/startup.log" || fail "the second instance showed no frame"
stop_second
kill -CONT "$GAME_PID"

# With no instance running, a map link on the command line opens on the shared-map panel too.
stop_game
GAME_ARGS=("vandrel://map/$MAP_TURNS")
start_game
wait_for_log "First game frame displayed." 30
focus_game
shot_until 5 "$WORK/start-link.png" shared_map_shown || fail "a map link at start-up shows no shared-map panel"
echo "hand-off ok (a hung first instance held the second for $waited ms)"
