# A won campaign level: Campaign, Hard, universe 2, level 1 with its Crown (and Options
# without Save map), played to the end by the Hard AI in seat 1; "Level cleared!" and its
# marker, which outlives a restart; "Save replay" over the result panel saves the level's
# replay under its own name.
source "$(dirname "$0")/../../app/gui/lib.sh" "$@"
source "$(dirname "$0")/common.sh"
start_canvas_display

start_game VANDREL_TEST_AUTOPLAY=Hard
open_universe_two
border_at "$WORK/universe.png" 380 364 || fail "with nothing cleared, Leaderboard is not at x 380"
tap 480 327  # Play level 1
# The level's Crown: its gold ring in the galaxy.
shot_until 5 "$WORK/level.png" crown_shown || fail "no Crown planet with its gold ring in universe 2 level 1"
# Options during a campaign level: no "Save map" or "Share map", only "Done" in the middle.
tap 392 32
done_alone() { primary_at "$1" 395 392 && ! border_at "$1" 262 392; }
shot_until 5 "$WORK/options.png" done_alone || fail "Options offers more than Done during a campaign level"
tap 480 411  # Done

celebrating() { has_colour "$1" 395 438 170 40 "$ACCENT" 5000; }
shot_until 60 "$WORK/victory.png" celebrating || fail "the level was not won"
tap 480 458  # Yay!
# "Level cleared!" in the accent colour, and "Play level 2" as the primary button.
cleared() { title_in "$1" "$ACCENT_EXACT" 400 && ! title_in "$1" "$TEXT" 20 && primary_at "$1" 270 390; }
shot_until 5 "$WORK/cleared.png" cleared || fail "no \"Level cleared!\" with \"Play level 2\""
MARKER="$WORK/data/Vandrel/campaign-v1-u2-l1-hard"
[ -f "$MARKER" ] || fail "no progress marker for the cleared level"
# "Save replay" between the result lines and the panel's buttons, then its name dialog.
border_at "$WORK/cleared.png" 387 317 || fail "no \"Save replay\" at (387, 315) over the result panel"
tap 480 337
name_dialog() { primary_at "$1" 495 378 && ! primary_at "$1" 270 390; }
shot_until 5 "$WORK/name-dialog.png" name_dialog || fail "\"Save replay\" did not open the name dialog"
tap 590 396  # Save replay, under the pre-filled name
shot_until 5 "$WORK/saved.png" cleared || fail "saving did not return to the result panel"
REPLAY="$(ls "$WORK/data/Vandrel/replays/"*.vdr 2>/dev/null | head -n 1)"
[ -n "$REPLAY" ] || fail "no replay file after saving"
sed -n 2,3p "$REPLAY" | tr '\n' '|' | grep -qxF "Universe 2 / Level 1|Universe 2 / Level 1 / Hard|" ||
  fail "the replay is not named \"Universe 2 / Level 1\" with the subtitle \"Universe 2 / Level 1 / Hard\""
stop_game

# After a restart the universe remembers the level: "Replay cleared levels" and the moved
# Leaderboard.
start_game
open_universe_two
[ -f "$MARKER" ] || fail "the progress marker went away"
border_at "$WORK/universe.png" 248 364 || fail "no \"Replay cleared levels\" after a restart"
border_at "$WORK/universe.png" 514 364 || fail "Leaderboard did not move to x 514"
tap 375 384  # Replay cleared levels
list_shown() { primary_at "$1" 200 116 && border_at "$1" 195 196; }  # "Level order", the row of level 1
shot_until 5 "$WORK/list.png" list_shown || fail "no level list with the cleared level"
echo "campaign win: ok"
