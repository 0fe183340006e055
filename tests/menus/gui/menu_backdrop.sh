# The main menu's backdrop as the real game draws it at 1920 x 1080 and 1600 x 900: left of
# the picture the starfield fades evenly into the background, every colour channel falling
# steadily from the left edge to x 400 along each row, with no stripes where a channel steps
# back up.
source "$(dirname "$0")/../../app/gui/lib.sh" "$@"

# Canvas rows at least 3 units from every star left of x 310 (the stars of the starfield
# (0, 540)), between the top and the Options button.
star_free_rows() {
  awk 'BEGIN {
    for (i = 0; i < 180; ++i) { x = (i * (i * 37 + 2791) + 19) % 960; y = 1 + (i * (i * 13 + 3571) + 31) % 537
                                if (x < 310) near[y] = 1 }
    for (r = 6; r < 400; r += 7) { ok = 1; for (d = -3; d <= 3; ++d) if (near[r + d]) ok = 0; if (ok) print r }
  }'
}

# rises SHOT SCALE ROW: along the canvas row from x 0 to 300, how many times a channel of a
# pixel is above the same channel of the pixel left of it.
rises() {
  local y width
  y=$(awk -v s="$2" -v r="$3" 'BEGIN { printf "%d", (r + 0.5) * s }')
  width=$(awk -v s="$2" 'BEGIN { printf "%d", 300 * s }')
  convert "$1" -crop "${width}x1+0+${y}" +repage -depth 8 txt:- |
    awk 'NR > 1 { gsub(/[(),]/, " ", $2); split($2, c, " ")
                  if (NR > 2) for (k = 1; k <= 3; ++k) if (c[k] > last[k]) ++n
                  for (k = 1; k <= 3; ++k) last[k] = c[k] }
         END { print n + 0 }'
}

# colour_at SHOT SCALE X Y: the canvas point's colour as "r g b".
colour_at() {
  local x y
  x=$(awk -v s="$2" -v v="$3" 'BEGIN { printf "%d", v * s }')
  y=$(awk -v s="$2" -v v="$4" 'BEGIN { printf "%d", v * s }')
  convert "$1" -crop "1x1+${x}+${y}" +repage -depth 8 txt:- | awk 'NR == 2 { gsub(/[(),]/, " ", $2); print $2 }' |
    awk '{ print $1, $2, $3 }'
}

for size in "1920 1080 2" "1600 900 1.6666667"; do
  read -r width height scale <<<"$size"
  start_display "$width" "$height"
  start_game
  wait_for_log "First game frame displayed." 30
  focus_game
  shot="$WORK/menu-$width.png"
  # The menu with its picture: the primary "Custom Game" in the accent colour.
  for _ in $(seq 40); do
    screenshot "$shot"
    [ "$(colour_at "$shot" "$scale" 330 160)" = "95 224 210" ] && break
    sleep 0.25
  done
  [ "$(colour_at "$shot" "$scale" 330 160)" = "95 224 210" ] || fail "no main menu at $width x $height"
  rows=0
  for row in $(star_free_rows); do
    n="$(rises "$shot" "$scale" "$row")"
    [ "$n" -eq 0 ] || fail "at $width x $height the backdrop's row $row steps back up $n times (stripes)"
    rows=$((rows + 1))
  done
  [ "$rows" -ge 20 ] || fail "only $rows star-free rows to look at"
  # The fade's ends: the starfield's band at the left edge, the background at x 400.
  read -r r g b <<<"$(colour_at "$shot" "$scale" 1 6)"
  [ "$r" -eq 13 ] && [ "$g" -ge 26 ] && [ "$b" -ge 44 ] || fail "the left edge at the top is ($r, $g, $b), not the band's top"
  read -r r g b <<<"$(colour_at "$shot" "$scale" 396 6)"
  [ "$r" -le 9 ] && [ "$g" -le 17 ] && [ "$b" -le 30 ] || fail "x 396 at the top is ($r, $g, $b), not the background"
  stop_game
  kill -TERM "$XVFB_PID"
  wait "$XVFB_PID" 2>/dev/null || true
  XVFB_PID=""
done
echo "menu backdrop: ok"
