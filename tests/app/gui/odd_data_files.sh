# The game meets a data folder of odd entries: a link named startup.log, FIFOs where the pilot
# key, a saved map and a replay belong, then a FIFO named startup.log and a pilot key others
# can read. It starts every time, writes through no link, opens the Replays screen and still
# answers a close request; the temporary files earlier saves left a while ago are gone.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display
DATA="$WORK/data/Vandrel"
LOG="$WORK/no-log"  # start_game would remove the entry named startup.log
mkdir -p "$DATA/maps" "$DATA/replays"

# The output of the game started last: emptied here, as the start's own redirection happens
# in the background.
start_fresh() {
  : >"$WORK/stdout"
  start_game
}
# wait_for_output LINE SECONDS: the line on the game's standard output (the log may be no file).
wait_for_output() {
  for _ in $(seq $(($2 * 10))); do
    grep -qxF "$1" "$WORK/stdout" && return 0
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before printing '$1'"
    sleep 0.1
  done
  fail "no '$1' on standard output within $2 s"
}
close_game() {
  "$CLOSE_REQUEST" "$(game_window)"
  wait_exit 10
  [ "$EXIT_STATUS" -eq 0 ] || fail "exit status $EXIT_STATUS after the close request"
}

echo "the player's own file" >"$WORK/precious"
ln -s "$WORK/precious" "$DATA/startup.log"
mkfifo "$DATA/pilot.key" "$DATA/maps/VD1-12345-7-0-50-1-0-1.vndmap" "$DATA/replays/1800000000000-7.vdr"
echo stale >"$DATA/maps/VD1-12345-7-0-50-1-0-1.3141592653.tmp"
echo stale >"$DATA/replays/1700000000000-5.tmp"
touch -d '2 minutes ago' "$DATA/maps/VD1-12345-7-0-50-1-0-1.3141592653.tmp" "$DATA/replays/1700000000000-5.tmp"
echo "being written" >"$DATA/maps/VD1-12345-7-0-50-1-0-1.271828.tmp"
start_fresh
wait_for_output "First game frame displayed." 30
[ "$(cat "$WORK/precious")" = "the player's own file" ] || fail "the log was written through the link"
[ -L "$DATA/startup.log" ] || fail "the link named startup.log was replaced"
[ -p "$DATA/pilot.key" ] || fail "the FIFO named pilot.key was replaced"
[ ! -e "$DATA/maps/VD1-12345-7-0-50-1-0-1.3141592653.tmp" ] || fail "a stale map temporary is left"
[ ! -e "$DATA/replays/1700000000000-5.tmp" ] || fail "a stale replay temporary is left"
[ -f "$DATA/maps/VD1-12345-7-0-50-1-0-1.271828.tmp" ] || fail "a young temporary was removed"
focus_game
wait_screen MainMenu
screenshot "$WORK/menu.png"
tap_caption "Replays"  # the list opens every ".vdr", the FIFO among them
wait_screen Replays
replays_shown() { ! same_region "$WORK/menu.png" "$1" 300 50 360 50; }  # the title changed
shot_until 5 "$WORK/replays.png" replays_shown || fail "the Replays screen shows no title of its own"
close_game

rm "$DATA/startup.log" "$DATA/pilot.key"
mkfifo "$DATA/startup.log"
printf '0123456789abcdef0123456789abcdef' >"$DATA/pilot.key"
chmod 644 "$DATA/pilot.key"
start_fresh
wait_for_output "First game frame displayed." 30
grep -qxF "pilot.key could be read by other users: it is now readable by its owner only." "$WORK/stdout" ||
  fail "no line about the pilot key's permissions"
[ "$(stat -c %a "$DATA/pilot.key")" = 600 ] || fail "pilot.key has mode $(stat -c %a "$DATA/pilot.key")"
[ -p "$DATA/startup.log" ] || fail "the FIFO named startup.log was replaced"
close_game
echo "odd data files: ok"
