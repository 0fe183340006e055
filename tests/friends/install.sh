# The install target into a staging folder: the programs, the pictures beside the game, and a
# desktop entry that starts the game with a clicked "vandrel" link.
set -euo pipefail
BUILD="$1"
STAGE="$(mktemp -d)"
trap 'rm -rf "$STAGE"' EXIT
DESTDIR="$STAGE" cmake --install "$BUILD" --prefix /usr >"$STAGE/install.log"
fail() { echo "FAIL: $*" >&2; exit 1; }
for f in bin/vandrel-game bin/vandrel-mapcode bin/galaxy-icon.png bin/victory-homecoming.png \
         share/applications/vandrel.desktop share/icons/hicolor/256x256/apps/vandrel.png; do
  [ -f "$STAGE/usr/$f" ] || fail "$f is not installed"
done
[ -x "$STAGE/usr/bin/vandrel-game" ] || fail "the game is not executable"
desktop="$STAGE/usr/share/applications/vandrel.desktop"
grep -qxF 'Exec=vandrel-game %u' "$desktop" || fail "the desktop entry does not pass the link"
grep -qxF 'MimeType=x-scheme-handler/vandrel;' "$desktop" || fail "the desktop entry does not take vandrel links"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$desktop"; fi
! grep -q "xdg-mime" "$STAGE/install.log" || fail "a staged install touched the desktop's link handlers"
echo "install ok"
