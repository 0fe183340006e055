# A replay as a player makes and watches one: a turn-based match won over five turns, "Save
# replay" under the finished match, a typed name with an accented letter (the first key
# replaces the pre-filled name, Backspace takes back one character), then after a restart the
# list from the main menu, the replay played at 4x, "-1 turn" and "+1 turn" at its end and a
# press on the ships timeline.
source "$(dirname "$0")/lib.sh" "$@"
start_canvas_display
KEEP="${VANDREL_KEEP_SHOTS:-}"  # a folder to copy the screenshots into, for a look at them
keep() { [ -z "$KEEP" ] || cp "$WORK"/*.png "$KEEP"/; }
trap 'keep; cleanup' EXIT

# Home (100, 200) sends to Last (700, 200), 86 ticks away: the landing in the fifth turn wins.
TEST_MAP="VA1.0.0.Test~Replay.Home,100,200,1,40,3.Last,700,200,2,1,1.Far,700,300,0,5,1"
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen PlayScreen
tap 180 321  # Home
tap 780 321  # Last
yay_shown() { has_colour "$1" $(caption_box "Yay!") "$ACCENT" 5000; }
# End turn until the celebration: each turn resolves ("Resolving") before the next is planned.
planned_or_won() { screen_is Celebration || caption_shown "End turn"; }
resolving_or_won() { screen_is Celebration || ! caption_shown "End turn"; }
for _ in $(seq 30); do
  wait_until 10 planned_or_won || fail "the turn did not resolve"
  screen_is Celebration && break
  tap_caption "End turn"
  wait_until 10 resolving_or_won || fail "End turn did not end the turn"
done
screen_is Celebration || fail "the match was not won"
wait_caption "Yay!"
shot_until 10 "$WORK/turns.png" yay_shown || fail "the celebration shows no Yay!"
tap_caption "Yay!"

# The button under the finished match, in the panel colour: "Play again?" offers the map, so
# it sits high, right under its row of buttons.
END_BUTTON=""
end_button() {
  local x y w h
  read -r x y w h <<<"$END_BUTTON"
  [ -z "$(check_canvas "$1" $((x + 5)) $((y + 4)) 14 $((h - 8)) 16 30 47 4 3 "the end-of-match button")" ]
}
wait_screen MatchEnd
wait_caption "Save replay"
END_BUTTON="$(caption_box "Save replay")"
read -r _ yes_y _ yes_h <<<"$(caption_box "Yes")"
end_y="$(echo "$END_BUTTON" | cut -d' ' -f2)"
[ "$end_y" -ge $((yes_y + yes_h)) ] && [ "$end_y" -le $((yes_y + yes_h + 20)) ] ||
  fail "Save replay at y $end_y is not right under the Play again? buttons"
shot_until 5 "$WORK/finished.png" end_button || fail "no Save replay button drawn under Play again?"
tap_caption "Save replay"
# The dialog's "Save replay" beside "Cancel", enabled: primary.
dialog_shown() { caption_shown "Cancel" && caption_shown "Save replay" && has_colour "$1" $(caption_box "Save replay") "$ACCENT" 800; }
shot_until 5 "$WORK/dialog.png" dialog_shown || fail "the name dialog did not open"
# A layout with "è" on a key of its own: xdotool then types it like any letter, without
# remapping a spare key for it while the game reads the key. xdotool reads its text in the
# locale's encoding, so the UTF-8 locale every system has is set for it (LANG may be unset).
setxkbmap fr
LC_ALL=C.UTF-8 xdotool type --delay 60 "Comètes"
xdotool key BackSpace
xdotool key Return
wait_caption "View replays" 5
[ "$(caption_box "View replays")" = "$END_BUTTON" ] || fail "View replays is not where Save replay was"
shot_until 5 "$WORK/saved.png" end_button || fail "saving did not return to the finished match"
same_region "$WORK/finished.png" "$WORK/saved.png" $END_BUTTON && fail "the button still reads Save replay"
files=("$WORK"/data/Vandrel/replays/*.vdr)
[ -f "${files[0]}" ] || fail "no replay file was written"
[ "$(sed -n 2p "${files[0]}")" = "Comète" ] || fail "the replay is named '$(sed -n 2p "${files[0]}")', not Comète"
[ "$(sed -n 1p "${files[0]}")" = "VDR1" ] || fail "not a VDR1 file"
[ "$(sed -n 3p "${files[0]}")" = "Custom Game / Easy" ] || fail "subtitle '$(sed -n 3p "${files[0]}")'"
stop_game

# The list from the main menu of a new run, then the player.
TEST_MAP=""
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu
tap_caption "Replays"
wait_screen Replays
wait_caption "Comète" 5
listed() { has_colour "$1" $(caption_box "Comète") "$ACCENT" 40; }  # the entry's "Play"
shot_until 5 "$WORK/list.png" listed || fail "the saved replay is not listed with its Play"
tap_caption "Comète"
# The player: the top bar's primary button and the galaxy with Home in seat 1's colour.
player_shown() { caption_shown "Pause" && has_colour "$1" $(caption_box "Pause") "$ACCENT" 300; }
shot_until 5 "$WORK/opened.png" player_shown || fail "the player did not open"
tap_caption "1x"
tap_caption "2x"  # 4x
wait_caption "4x"
speed_changed() { ! same_region "$WORK/opened.png" "$1" $(caption_box "4x"); }
shot_until 5 "$WORK/fast.png" speed_changed || fail "the speed button did not change"
# The end: the title turns from the subtitle to "Victory" (fewer accent pixels on its line).
title_pixels() { near_colour "$1" 300 75 360 22 "$ACCENT"; }
start_title=$(title_pixels "$WORK/opened.png")
at_end() { [ "$(title_pixels "$1")" -lt $((start_title * 2 / 3)) ]; }
shot_until 10 "$WORK/end.png" at_end || fail "the title did not change to Victory at the end"
wait_until 10 caption_shown "Restart" || fail "the player did not stop at the end"  # "Pause" turns to "Restart"
shot_until 5 "$WORK/end.png" at_end || fail "the title does not read Victory at the end"
tap_caption "-1 turn"
wait_caption "+1 turn"
turn_back() { ! same_region "$WORK/end.png" "$1" 20 77 200 20 && ! at_end "$1"; }
shot_until 5 "$WORK/back.png" turn_back || fail "-1 turn did not change the counter and the Victory title"
tap_caption "+1 turn"
wait_until 5 caption_disabled "+1 turn" || fail "+1 turn did not reach the end"
turn_forward() { same_region "$WORK/end.png" "$1" 20 77 200 20 && at_end "$1"; }
shot_until 5 "$WORK/forward.png" turn_forward || fail "+1 turn did not return to the last turn's counter and Victory"
# A press on the middle of the timeline strip moves its marker there.
marker_at() { has_colour "$1" "$2" 57 8 18 "231,244,248" 12; }
marker_at "$WORK/forward.png" 933 || fail "the timeline marker is not at the end"
tap_caption "Ships timeline"
marker_in_middle() { marker_at "$1" 476; }
shot_until 5 "$WORK/middle.png" marker_in_middle || fail "the timeline marker did not move to the press"
marker_at "$WORK/middle.png" 933 && fail "the marker stayed at the end"
same_region "$WORK/forward.png" "$WORK/middle.png" 20 77 200 20 && fail "the counter did not follow the timeline"
echo "replays: ok"
