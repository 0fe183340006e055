# The set-up panel as raylib draws it: the probe renders its states, and the pictures show
# the buttons, thumbnails and highlights where the panel's clicks expect them.
source "$(dirname "$0")/../../app/gui/lib.sh" "$1" none
PROBE="$2"
OUT="${3:-$WORK/pictures}"
mkdir -p "$OUT" "$WORK/data"
start_display 640 480
LOCALAPPDATA="$WORK/data" "$PROBE" "$OUT" >"$WORK/stdout" 2>"$WORK/stderr" || fail "the probe could not draw"

problems=""
check() { problems+="$(check_region "$OUT/$1" "${@:2}")"$'\n'; }
accent="95 224 210"; panel="16 30 47"; background="8 16 29"
# Custom Game: the buttons at the bottom, "Turn based" chosen.
check menu.png 270 440 20 6 $accent 2 0 "Start game"
check menu.png 492 440 20 6 $panel 2 0 "Back"
check menu.png 490 220 10 6 $accent 2 0 "Turn based"
check menu.png 268 220 10 6 $panel 2 0 "Real time"
# The open list covers the rows below the box; Very Hard is offered and chosen.
check menu-list.png 268 345 10 6 $accent 2 0 "Very Hard entry"
# A chosen map: the buttons move up, the panel ends above the old rows.
check chosen.png 270 238 20 6 $accent 2 0 "Start game, moved up"
check chosen.png 270 440 20 6 $background 2 0 "nothing below the panel"
# "Play again?": three buttons.
check play-again.png 270 440 20 6 $accent 2 0 "Yes"
check play-again.png 415 440 20 6 $panel 2 0 "Share map"
check play-again.png 562 440 20 6 $panel 2 0 "No"
# My Maps: the "Random Map" card in the hover colour, the chosen map's card outlined.
check my-maps.png 600 104 20 6 47 72 91 2 0 "Random Map card hovered"
check my-maps.png 600 245 20 6 $background 2 0 "second card"
problems="$(echo "$problems" | sed '/^$/d')"
[ -z "$problems" ] || fail "$problems"
for f in chosen my-maps; do
  [ "$(colour_count "$OUT/$f.png" 255 203 0)" -gt 0 ] || fail "no Crown planet drawn in $f.png"
done
[ "$(colour_count "$OUT/my-maps.png" $(echo $accent))" -gt 1000 ] || fail "no highlighted card in My Maps"
echo "set-up pictures: ok"
