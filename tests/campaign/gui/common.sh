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

# Buttons by their fill or border, found by their captions: primary SHOT CAPTION, the button
# filled with the accent colour; bordered SHOT CAPTION, an ordinary button's border.
primary() { has_colour "$1" $(caption_box "$2") "$ACCENT" 200; }
bordered() {
  local x y w h
  read -r x y w h <<<"$(caption_box "$2")"
  [ -n "$h" ] && has_colour "$1" "$x" "$y" 3 "$h" "$LINE" 20
}

# open_universe_two: from a fresh start, Campaign, Hard and the "Universe 2" tab, with its
# primary play button (PLAY, "Play level 1" unless told).
open_universe_two() {
  wait_for_log "First game frame displayed." 30
  focus_game
  wait_screen MainMenu
  tap_caption "Campaign"
  tap_caption "Hard"
  tap_caption "Universe 2"
  PLAY="${1:-Play level 1}"
  wait_caption "$PLAY"
  universe_two_shown() { primary "$1" "Universe 2" && primary "$1" "$PLAY"; }
  shot_until 5 "$WORK/universe.png" universe_two_shown || fail "no universe 2 home with its primary \"$PLAY\""
}
