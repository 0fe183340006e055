# The install target into a staging folder: the programs, the pictures beside the game, a
# desktop entry that starts the game with a clicked "vandrel" link, and the workshop's unit.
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
# The workshop server's systemd unit: the installed program, its own user, its data under
# /var/lib, started again on failure and stopped with SIGTERM.
if [ -f "$STAGE/usr/bin/vandrel-workshop" ]; then
  unit="$STAGE/usr/share/vandrel-workshop/vandrel-workshop.service"
  [ -f "$unit" ] || fail "the workshop's systemd unit is not installed"
  for line in 'ExecStart=/usr/bin/vandrel-workshop --listen 127.0.0.1:47832 --data /var/lib/vandrel-workshop' \
              'DynamicUser=yes' 'StateDirectory=vandrel-workshop' 'Restart=on-failure' 'KillSignal=SIGTERM' \
              'WantedBy=multi-user.target'; do
    grep -qxF "$line" "$unit" || fail "the workshop's unit lacks $line"
  done
  if command -v systemd-analyze >/dev/null; then
    # checked as systemd reads it, with the program where the staging folder has it
    sed "s|^ExecStart=/usr/bin/|ExecStart=$STAGE/usr/bin/|" "$unit" >"$STAGE/vandrel-workshop.service"
    systemd-analyze verify "$STAGE/vandrel-workshop.service" || fail "systemd-analyze finds fault with the unit"
  fi
fi
echo "install ok"
