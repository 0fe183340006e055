# Steps the campaign scenarios share: the main menu's Campaign entry, a difficulty, a
# universe, and what the campaign screens show. Sourced after tests/app/gui/lib.sh.
GOLD="240 192 93"
# gold_in_band SHOT Y H: a Crown planet's gold ring somewhere in that band of the galaxy.
gold_in_band() { [ "$(exact_colour "$1" 0 "$2" 960 "$3" $GOLD)" -ge 40 ]; }
crown_shown() { gold_in_band "$1" 102 438; }
LINE="47,72,91"

# title_in SHOT "R G B" MIN: the result panel's title has at least MIN pixels of exactly that
# colour (the text colour and the accent lie too close for lib.sh's near_colour).
title_in() { [ "$(exact_colour "$1" 330 208 300 38 $2)" -ge "$3" ]; }
TEXT="231 244 248"
ACCENT_EXACT="95 224 210"

# Buttons by their fill or border, on parts of them that carry no text.
primary_at() { has_colour "$1" "$2" "$3" 30 8 "$ACCENT" 200; }
border_at() { has_colour "$1" "$2" "$3" 3 30 "$LINE" 20; }
main_menu_shown() { primary_at "$1" 320 158; }
difficulty_step_shown() { primary_at "$1" 320 237; }  # "Medium", the default
universe_two_shown() { primary_at "$1" 364 151 && primary_at "$1" 315 307; }  # its tab, "Play level"

# open_universe_two: from a fresh start, Campaign, Hard and the "Universe 2" tab.
open_universe_two() {
  wait_for_log "First game frame displayed." 30
  focus_game
  shot_until 5 "$WORK/menu.png" main_menu_shown || fail "the game does not open on the main menu"
  tap 480 235  # Campaign
  shot_until 5 "$WORK/difficulty.png" difficulty_step_shown || fail "Campaign did not open the difficulty step"
  tap 480 325  # Hard
  tap 418 169  # Universe 2
  shot_until 5 "$WORK/universe.png" universe_two_shown || fail "no universe 2 home with its play button"
}
