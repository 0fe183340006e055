# A won campaign level: Campaign, Hard, universe 2, level 1 with its Crown (and Options
# without Save map), played to the end by the Hard AI in seat 1; "Level cleared!" and its
# marker, which outlives a restart; "Save replay" over the result panel saves the level's
# replay under its own name.
source "$(dirname "$0")/../../app/gui/lib.sh" "$@"
source "$(dirname "$0")/common.sh"
start_canvas_display

start_game VANDREL_TEST_AUTOPLAY=Hard
open_universe_two
caption_listed "Replay cleared levels" && fail "\"Replay cleared levels\" with nothing cleared"
bordered "$WORK/universe.png" "Leaderboard" || fail "no Leaderboard button on the universe home"
LEADERBOARD_X="$(caption_box "Leaderboard" | cut -d' ' -f1)"
tap_caption "Play level 1"
wait_screen PlayScreen
# The level's Crown: its gold ring in the galaxy.
shot_until 5 "$WORK/level.png" crown_shown || fail "no Crown planet with its gold ring in universe 2 level 1"
# Options during a campaign level: no "Save map" or "Share map", only "Done" in the middle.
tap_caption "Options"
wait_caption "Done"
caption_listed "Save map" && fail "Options offers Save map during a campaign level"
caption_listed "Share map" && fail "Options offers Share map during a campaign level"
done_alone() { primary "$1" "Done"; }
shot_until 5 "$WORK/options.png" done_alone || fail "Options shows no primary Done during a campaign level"
tap_caption "Done"
wait_no_overlay Options

wait_screen Celebration 60
celebrating() { has_colour "$1" $(caption_box "Yay!") "$ACCENT" 5000; }
shot_until 10 "$WORK/victory.png" celebrating || fail "the level was not won"
tap_caption "Yay!"
wait_screen Campaign
# "Level cleared!" in the accent colour, and "Play level 2" as the primary button.
wait_caption "Play level 2"
cleared() { title_in "$1" "$ACCENT_EXACT" 400 && ! title_in "$1" "$TEXT" 20 && primary "$1" "Play level 2"; }
shot_until 5 "$WORK/cleared.png" cleared || fail "no \"Level cleared!\" with \"Play level 2\""
MARKER="$WORK/data/Vandrel/campaign-v1-u2-l1-hard"
[ -f "$MARKER" ] || fail "no progress marker for the cleared level"
# "Save replay" between the result lines and the panel's buttons, then its name dialog.
overlay_shown EndOfMatchButton || fail "no \"Save replay\" over the result panel"
bordered "$WORK/cleared.png" "Save replay" || fail "\"Save replay\" is not drawn over the result panel"
tap_caption "Save replay"
wait_caption "Cancel"
name_dialog() { primary "$1" "Save replay" && ! caption_listed "Play level 2"; }
shot_until 5 "$WORK/name-dialog.png" name_dialog || fail "\"Save replay\" did not open the name dialog"
tap_caption "Save replay"  # under the pre-filled name
wait_caption "Play level 2"
shot_until 5 "$WORK/saved.png" cleared || fail "saving did not return to the result panel"
REPLAY="$(ls "$WORK/data/Vandrel/replays/"*.vdr 2>/dev/null | head -n 1)"
[ -n "$REPLAY" ] || fail "no replay file after saving"
sed -n 2,3p "$REPLAY" | tr '\n' '|' | grep -qxF "Universe 2 / Level 1|Universe 2 / Level 1 / Hard|" ||
  fail "the replay is not named \"Universe 2 / Level 1\" with the subtitle \"Universe 2 / Level 1 / Hard\""
stop_game

# After a restart the universe remembers the level: "Replay cleared levels" and the moved
# Leaderboard.
start_game
open_universe_two "Play level 2"
[ -f "$MARKER" ] || fail "the progress marker went away"
bordered "$WORK/universe.png" "Replay cleared levels" || fail "no \"Replay cleared levels\" after a restart"
bordered "$WORK/universe.png" "Leaderboard" || fail "no Leaderboard after a restart"
[ "$(caption_box "Leaderboard" | cut -d' ' -f1)" -gt "$LEADERBOARD_X" ] || fail "Leaderboard did not move right of \"Replay cleared levels\""
tap_caption "Replay cleared levels"
wait_caption "Level 1"
list_shown() { primary "$1" "Level order" && bordered "$1" "Level 1"; }  # the row of level 1
shot_until 5 "$WORK/list.png" list_shown || fail "no level list with the cleared level"
echo "campaign win: ok"
