# The friends screen in the real game, with or without a friends server: the corner buttons
# open the friends list and the pilot panel, a friend code is typed on the keyboard and
# continues to the invite, and every panel goes back the way it came.
source "$(dirname "$0")/../../app/gui/lib.sh" "$1" "$2"

start_canvas_display
start_game
wait_for_log "First game frame displayed." 30
focus_game

primary_at() { has_colour "$1" "$2" "$3" "$4" "$5" "$ACCENT" $(($4 * $5 / 2)); }
list_open() { primary_at "$1" 488 36 148 44 && primary_at "$1" 167 96 193 44; }
# An enabled primary button writes its caption in the background colour, a disabled one dimly.
enabled_primary() {
  primary_at "$1" "$2" "$3" "$4" "$5" && [ "$(exact_colour "$1" $(($2 + 4)) $(($3 + 4)) $(($4 - 8)) $(($5 - 8)) 8 16 29)" -ge 40 ]
}
add_friend_open() {
  ! primary_at "$1" 167 96 193 44 && primary_at "$1" 315 162 330 50 && has_colour "$1" 187 270 279 48 "231,244,248" 100
}
code_entry_open() { has_colour "$1" 290 180 71 48 "231,244,248" 20 && ! enabled_primary "$1" 605 413 170 48; }
code_complete() { enabled_primary "$1" 605 413 170 48; }
invite_open() { has_colour "$1" 380 187 200 30 "$ACCENT" 100 && ! primary_at "$1" 605 413 170 48; }
closed() { enabled_primary "$1" 320 158 320 40; }  # the main menu's "Custom Game"
pilot_open() { has_colour "$1" 193 245 200 35 "$ACCENT" 100 && has_colour "$1" 592 119 178 48 "47,72,91" 50; }

click_at 843 36
shot_until 5 "$WORK/list.png" list_open || fail "the Friends button did not open the friends list"
click_at 263 118
shot_until 5 "$WORK/add.png" add_friend_open || fail "Add friend did not open its panel"
click_at 633 294
shot_until 5 "$WORK/code.png" code_entry_open || fail "Enter friend code did not open the keys"
# Letters are not taken on the code panel; digits are, up to eight.
xdotool type --delay 40 "12ab345678"
shot_until 5 "$WORK/code-typed.png" code_complete || fail "typing eight digits did not enable Continue"
click_at 690 437
shot_until 5 "$WORK/invite.png" invite_open || fail "Continue did not open the invite"
click_at 379 333   # Back to Add friend
shot_until 5 "$WORK/back-add.png" add_friend_open || fail "Back on the invite did not return to Add friend"
click_at 702 464   # Back to the list
shot_until 5 "$WORK/back-list.png" list_open || fail "Back did not return to the list"
click_at 702 464   # Done
shot_until 5 "$WORK/closed.png" closed || fail "Done did not close the friends screen"

click_at 912 36
shot_until 5 "$WORK/pilot.png" pilot_open || fail "the Pilot button did not open the pilot panel"

# A map's share link goes through the clipboard: copied on the share panel of a match, pasted
# on the friends list, shown on the shared-map panel, which asks before replacing the match.
stop_game
TEST_MAP="$MAP_TURNS"
start_game
wait_for_log "First game frame displayed." 30
focus_game
share_open() { primary_at "$1" 167 106 120 20 || has_colour "$1" 167 106 120 22 "$ACCENT" 100; }
shared_map() { enabled_primary "$1" 184 324 180 50 && has_colour "$1" 400 150 160 35 "$ACCENT" 100; }
replace_asked() { enabled_primary "$1" 184 324 180 50 && ! same_region "$WORK/pasted.png" "$1" 300 60 360 40; }
map_again() { shared_map "$1" && same_region "$WORK/pasted.png" "$1" 300 60 360 40; }
tap 392 31    # Options
tap 480 411   # Share map
shot_until 5 "$WORK/share.png" share_open || fail "Share map in Options did not open the share panel"
tap 265 464   # Copy link
tap 702 464   # Done
tap 874 31    # the match's "Main menu"
tap 843 36    # Friends
shot_until 5 "$WORK/list2.png" list_open || fail "the friends list did not open over the menu"
tap 276 464   # Paste map link
shot_until 5 "$WORK/pasted.png" shared_map || fail "the pasted link shows no shared map"
tap 274 349   # Play map, with a match going on
shot_until 5 "$WORK/replace.png" replace_asked || fail "Play map did not ask before replacing the match"
tap 686 349   # Back to the map
shot_until 5 "$WORK/map-again.png" map_again || fail "Back did not return to the shared map"
tap 686 349   # Back to the list the link was pasted on
shot_until 5 "$WORK/list3.png" list_open || fail "Back did not return to the friends list"
echo "friends screen ok"
