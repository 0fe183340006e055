# The window input hook on a real window: a tap shorter than a frame, the wheel (also still
# seen by raylib through the chained callbacks), a press cancelled by losing focus.
source "$(dirname "$0")/lib.sh" "$@"
PROBE="$3"
OUT="$WORK/probe.out"

start_display 1280 800
"$PROBE" >"$OUT" 2>"$WORK/stderr" &
GAME_PID=$!
for _ in $(seq 100); do
  grep -qx ready "$OUT" 2>/dev/null && break
  kill -0 "$GAME_PID" 2>/dev/null || fail "the probe ended: $(cat "$OUT")"
  sleep 0.1
done
grep -qx ready "$OUT" || fail "the probe did not start"
window=""
for _ in $(seq 50); do
  window="$(xdotool search --name '^hook-probe$' 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
[ -n "$window" ] || fail "no probe window"
xdotool windowmove --sync "$window" 0 0
xdotool windowfocus --sync "$window"
# The pointer's move reaches the window before the tap's press in the same event queue.
xdotool mousemove --window "$window" 100 75

# wait_line PATTERN [COUNT]: waits up to 5 s for COUNT (one unless told) output lines matching
# the extended regex.
wait_line() {
  for _ in $(seq 50); do
    [ "$(grep -Ec "$1" "$OUT")" -ge "${2:-1}" ] && return 0
    sleep 0.1
  done
  fail "no ${2:-1} lines like '$1' in: $(cat "$OUT")"
}

# A tap: both halves arrive within one batch, the press first, at a quarter of the window.
xdotool mousedown 1 mouseup 1
wait_line ' event 2 '
press="$(grep -n ' event 0 0.250 0.250 ' "$OUT" | head -n 1)"
release="$(grep -n ' event 2 0.250 0.250 ' "$OUT" | head -n 1)"
[ -n "$press" ] && [ -n "$release" ] || fail "press or release missing: $(cat "$OUT")"
[ "${press%%:*}" -lt "${release%%:*}" ] || fail "release before press: $(cat "$OUT")"
press_batch="$(echo "$press" | awk '{ print $2 }')"
release_batch="$(echo "$release" | awk '{ print $2 }')"
[ "$press_batch" = "$release_batch" ] || fail "the tap was split over batches $press_batch and $release_batch"

# One wheel notch up.
xdotool click 4
wait_line ' event 7 0.250 0.250 1.00$'
wait_line ' raylib-wheel 1.00$'

# A click and a move away at once: press and release are where the click was, not where the
# pointer is by the time the window reads its events.
xdotool mousemove --window "$window" 300 150 click 1 mousemove --window "$window" 40 30
wait_line ' event 2 0\.(750 0\.500|100 0\.100) '
grep -q ' event 0 0.750 0.500 ' "$OUT" || fail "the press is not where the click was: $(cat "$OUT")"
grep -q ' event 2 0.750 0.500 ' "$OUT" || fail "the release is not where the click was: $(cat "$OUT")"

# A press held while another window takes the focus is cancelled; its release is dropped.
# The press is the third one the hook saw; the focus moves only once it is queued.
xdotool mousedown 1
wait_line ' event 0 ' 3
root="$(xwininfo -root | awk '/Window id:/ { print $4 }')"
xdotool windowfocus "$root"
wait_line ' event 3 '
xdotool mouseup 1
# Over a batch (one a second) passes with nothing more queued.
sleep 1.5
last="$(grep ' event ' "$OUT" | tail -n 1)"
case "$last" in *" event 3 "*) ;; *) fail "events after the cancel: $(cat "$OUT")" ;; esac

"$CLOSE_REQUEST" "$window" || fail "could not ask the probe window to close"
wait_exit 10
[ "$EXIT_STATUS" -eq 0 ] || fail "probe exit status $EXIT_STATUS"
echo "input hook: ok"
