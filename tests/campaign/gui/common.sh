# Steps the campaign scenarios share: the main menu's Campaign entry, a difficulty, a
# universe, and what the campaign screens show. Sourced after tests/app/gui/lib.sh.
GOLD="240,192,93"
# crown_shown SHOT: a Crown planet's gold ring somewhere in the galaxy.
crown_shown() { [ "$(tight_colour "$1" 0 102 960 438 "$GOLD")" -ge 40 ]; }
LINE="47,72,91"

# tight_colour SHOT X Y W H R,G,B: pixels of a canvas rectangle within 5% of a colour; the
# text colour and the accent lie closer than lib.sh's 12%.
tight_colour() {
  crop "$1" "$2" "$3" "$4" "$5" "$WORK/crop.png"
  convert "$WORK/crop.png" -fuzz 5% -fill white -opaque "rgb($6)" -fill black +opaque white \
    -format '%[fx:int(mean*w*h+0.5)]' info:
}
# title_in SHOT R,G,B MIN: the result panel's title has at least MIN pixels of the colour.
title_in() { [ "$(tight_colour "$1" 330 208 300 38 "$2")" -ge "$3" ]; }
TEXT="231,244,248"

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
