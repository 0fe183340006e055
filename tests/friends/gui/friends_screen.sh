# The friends screen in the real game, with or without a friends server: the corner buttons
# open the friends list and the pilot panel, a friend code is typed on the keyboard and
# continues to the invite, and every panel goes back the way it came.
source "$(dirname "$0")/../../app/gui/lib.sh" "$1" "$2"

start_canvas_display
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen MainMenu

# primary SHOT CAPTION: the button filled with the accent colour, on half of it at least.
primary() {
  local x y w h
  read -r x y w h <<<"$(caption_box "$2")"
  [ -n "$h" ] && has_colour "$1" "$x" "$y" "$w" "$h" "$ACCENT" $((w * h / 2))
}
# An enabled primary button writes its caption in the background colour, a disabled one dimly.
enabled_primary() {
  local x y w h
  read -r x y w h <<<"$(caption_box "$2")"
  primary "$1" "$2" && [ "$(exact_colour "$1" $((x + 4)) $((y + 4)) $((w - 8)) $((h - 8)) 8 16 29)" -ge 40 ]
}
text_lit() { has_colour "$1" $(caption_box "$2") "231,244,248" "${3:-100}"; }
list_open() { overlay_shown FriendsPanel && caption_shown "Add friend" && primary "$1" "Friends" && primary "$1" "Add friend"; }
add_friend_open() {
  caption_shown "Enter friend code" && primary "$1" "Share my invite" && text_lit "$1" "Paste code or invite"
}
code_entry_open() { caption_listed "Continue" && text_lit "$1" "1" 20 && ! enabled_primary "$1" "Continue"; }
code_complete() { caption_shown "Continue" && enabled_primary "$1" "Continue"; }
invite_open() { caption_listed "Send request" && ! caption_listed "Continue" && has_colour "$1" 380 187 200 30 "$ACCENT" 100; }
closed() { ! overlay_shown FriendsPanel && enabled_primary "$1" "Custom Game"; }
pilot_open() { caption_listed "Edit name" && has_colour "$1" 193 245 200 35 "$ACCENT" 100 && has_colour "$1" $(caption_box "Edit name") "47,72,91" 50; }

tap_caption "Friends"
shot_until 5 "$WORK/list.png" list_open || fail "the Friends button did not open the friends list"
tap_caption "Add friend"
shot_until 5 "$WORK/add.png" add_friend_open || fail "Add friend did not open its panel"
tap_caption "Enter friend code"
shot_until 5 "$WORK/code.png" code_entry_open || fail "Enter friend code did not open the keys"
# Letters are not taken on the code panel; digits are, up to eight.
xdotool type --delay 40 "12ab345678"
shot_until 5 "$WORK/code-typed.png" code_complete || fail "typing eight digits did not enable Continue"
tap_caption "Continue"
shot_until 5 "$WORK/invite.png" invite_open || fail "Continue did not open the invite"
tap_caption "Back"  # to Add friend
shot_until 5 "$WORK/back-add.png" add_friend_open || fail "Back on the invite did not return to Add friend"
tap_caption "Back"  # to the list
shot_until 5 "$WORK/back-list.png" list_open || fail "Back did not return to the list"
tap_caption "Done"
shot_until 5 "$WORK/closed.png" closed || fail "Done did not close the friends screen"

tap_caption "Pilot"
shot_until 5 "$WORK/pilot.png" pilot_open || fail "the Pilot button did not open the pilot panel"

# A map's share link goes through the clipboard: copied on the share panel of a match, pasted
# on the friends list, shown on the shared-map panel, which asks before replacing the match.
stop_game
TEST_MAP="$MAP_TURNS"
start_game
wait_for_log "First game frame displayed." 30
focus_game
wait_screen PlayScreen
share_open() { caption_shown "Copy link" && { has_colour "$1" 167 106 120 20 "$ACCENT" 1200 || has_colour "$1" 167 106 120 22 "$ACCENT" 100; }; }
shared_map() { caption_shown "Play map" && enabled_primary "$1" "Play map" && has_colour "$1" 400 150 160 35 "$ACCENT" 100; }
replace_asked() {
  caption_shown "Replace & play" && enabled_primary "$1" "Replace & play" && has_colour "$1" 400 150 160 35 "$ACCENT" 100 &&
    ! same_region "$WORK/pasted.png" "$1" 300 60 360 40
}
map_again() { shared_map "$1" && same_region "$WORK/pasted.png" "$1" 300 60 360 40; }
tap_caption "Options"
tap_caption "Share map"
shot_until 5 "$WORK/share.png" share_open || fail "Share map in Options did not open the share panel"
tap_caption "Copy link"
tap_caption "Done"
wait_no_overlay FriendsPanel
tap_caption "Main menu"  # the match's
wait_screen MainMenu
tap_caption "Friends"
shot_until 5 "$WORK/list2.png" list_open || fail "the friends list did not open over the menu"
tap_caption "Paste map link"
shot_until 5 "$WORK/pasted.png" shared_map || fail "the pasted link shows no shared map"
tap_caption "Play map"  # with a match going on
shot_until 5 "$WORK/replace.png" replace_asked || fail "Play map did not ask before replacing the match"
tap_caption "Back"  # to the map
shot_until 5 "$WORK/map-again.png" map_again || fail "Back did not return to the shared map"
tap_caption "Back"  # to the list the link was pasted on
shot_until 5 "$WORK/list3.png" list_open || fail "Back did not return to the friends list"
echo "friends screen ok"
