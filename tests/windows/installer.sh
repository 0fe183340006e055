# The Windows release as a player meets it, under Wine on a virtual display, in one Wine prefix
# of this test's own: the installer installs silently, the installed game starts from its
# shortcut and takes vandrel:// links (handed to a running game, or starting one), a second
# install replaces an older one, the uninstaller takes everything back but the player's data
# folder, the portable zip's game starts, and an install folder that cannot be written stops
# the installer before it changes anything.
# Usage: installer.sh SETUP.exe PORTABLE.zip VERSION
source "$(dirname "$0")/../app/gui/lib.sh" "" ""
SETUP="$1"
ZIP="$2"
VERSION="$3"

# Nothing of Wine's reaches the user's home: the prefix and HOME are the test's, and the menu
# builder, which would copy shortcuts into the desktop's menus, is off.
export HOME="$WORK/home" WINEPREFIX="$WORK/prefix" WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# Accented path names on the command line reach Windows programs as UTF-8 only in a UTF-8 locale.
export LC_ALL=C.UTF-8
# The games talk to the local workshop port on loopback only, never to the public server.
export VANDREL_LOCAL_WORKSHOP=1
mkdir -p "$HOME"
IMMUTABLE=""
end_prefix() {
  [ -n "$IMMUTABLE" ] && chattr -i "$IMMUTABLE" 2>/dev/null
  wineserver -k >/dev/null 2>&1 || true
  cleanup
}
trap end_prefix EXIT

wine() { /usr/lib/wine/wine64 "$@"; }
USER_FOLDER="$WINEPREFIX/drive_c/users/$(id -un)"
WIN_USER_FOLDER="C:\\users\\$(id -un)"
LOCAL="$USER_FOLDER/AppData/Local"
INSTALLED="$LOCAL/Programs/Vandrel"
WIN_INSTALLED="$WIN_USER_FOLDER\\AppData\\Local\\Programs\\Vandrel"
SHORTCUT="$USER_FOLDER/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Vandrel.lnk"
LOG="$LOCAL/Vandrel/startup.log"
SCHEME='HKCU\Software\Classes\vandrel'
UNINSTALL='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Vandrel'
FILES=(vandrel-game.exe vandrel-mapcode.exe galaxy-icon.png victory-homecoming.png)
MAP_LINK="vandrel://map/VD1-12345-12-1-50-2-1-2"

# reg_value KEY NAME: the value's data as "wine reg query" prints it ("" for the default value).
reg_value() {
  local args=(/v "$2")
  [ -z "$2" ] && args=(/ve)
  wine reg query "$1" "${args[@]}" 2>/dev/null | tr -d '\r' |
    awk -v name="${2:-(Default)}" -F'    ' '$2 == name { print $4; found = 1 } END { exit !found }'
}
has_key() { wine reg query "$1" >/dev/null 2>&1; }

# Wine's HKEY_CLASSES_ROOT shows only HKLM\Software\Classes, where Windows merges in the user's
# HKCU\Software\Classes. Before a link is opened, the scheme the installer wrote is copied to
# where Wine's shell looks, as it is; it is taken away again before the uninstaller runs.
mirror_scheme() { wine reg copy "$SCHEME" 'HKLM\Software\Classes\vandrel' /s /f >/dev/null; }
unmirror_scheme() { wine reg delete 'HKLM\Software\Classes\vandrel' /f >/dev/null 2>&1 || true; }

# wait_log LINE SECONDS: the game's start-up log has the line.
wait_log() {
  for _ in $(seq $(($2 * 10))); do
    [ -f "$LOG" ] && grep -qxF "$1" <(tr -d '\r' <"$LOG") && return 0
    sleep 0.1
  done
  fail "no '$1' in the start-up log within $2 s"
}
# stop_games: ends every game of this prefix and waits until none runs.
stop_games() {
  wine taskkill /f /im vandrel-game.exe >/dev/null 2>&1 || true
  for _ in $(seq 100); do
    game_running || return 0
    sleep 0.1
  done
  fail "the game did not end"
}
# A game window on this test's own display (Wine's tasklist lists nothing).
game_running() { [ -n "$(xdotool search --name '^Vandrel$' 2>/dev/null)" ]; }
# fresh_start: no game runs and the next start writes a new log.
fresh_start() { stop_games; rm -f "$LOG"; }

main_menu_shown() { has_colour "$1" 320 158 30 8 "$ACCENT" 200; }  # "Custom Game"
shared_map_shown() { has_colour "$1" 184 324 180 50 "$ACCENT" 4000 && has_colour "$1" 300 150 360 35 "$ACCENT" 60; }
# shown_after_start WHAT CHECK: the game's first frame, then the screen the check expects.
shown_after_start() {
  wait_log "First game frame displayed." 60
  shot_until 10 "$WORK/$1.png" "$2" || fail "$1: not shown"
}

# check_install FOLDER WINDOWS_FOLDER: the files, the shortcut and both keys of an install there.
check_install() {
  local f
  for f in "${FILES[@]}" uninstall.exe; do
    [ -f "$1/$f" ] || fail "$f is not installed in $1"
  done
  [ -f "$SHORTCUT" ] || fail "no Start-menu shortcut"
  [ "$(reg_value "$SCHEME\\shell\\open\\command" "")" = "\"$2\\vandrel-game.exe\" \"%1\"" ] ||
    fail "the link scheme runs $(reg_value "$SCHEME\\shell\\open\\command" "")"
  reg_value "$SCHEME" "URL Protocol" >/dev/null || fail "the scheme is not marked as a URL protocol"
  [ "$(reg_value "$SCHEME\\DefaultIcon" "")" = "\"$2\\vandrel-game.exe\",0" ] || fail "the scheme has no icon"
  [ "$(reg_value "$UNINSTALL" DisplayName)" = Vandrel ] || fail "no Apps entry named Vandrel"
  [ "$(reg_value "$UNINSTALL" DisplayVersion)" = "$VERSION" ] || fail "the Apps entry has version $(reg_value "$UNINSTALL" DisplayVersion)"
  [ "$(reg_value "$UNINSTALL" Publisher)" = Vandrel ] || fail "the Apps entry names no publisher Vandrel"
  [ "$(reg_value "$UNINSTALL" DisplayIcon)" = "\"$2\\vandrel-game.exe\",0" ] || fail "the Apps entry has no icon"
  [ "$(reg_value "$UNINSTALL" UninstallString)" = "\"$2\\uninstall.exe\"" ] || fail "the Apps entry names no uninstaller"
  local size
  size="$(reg_value "$UNINSTALL" EstimatedSize)"
  [ $((size)) -ge 1000 ] || fail "the Apps entry gives a size of $size KiB"
}

# uninstall FOLDER: runs its uninstaller silently; it copies itself away to delete the folder
# and returns at once, so the folder's disappearance is what is waited for.
uninstall() {
  wine "$1/uninstall.exe" /S || fail "the uninstaller of $1 failed"
  for _ in $(seq 300); do
    [ -e "$1" ] || return 0
    sleep 0.1
  done
  fail "$1 is still there after uninstalling"
}
# The data folder's files with their digests.
data_digest() { (cd "$LOCAL/Vandrel" && find . -type f ! -name startup.log -print0 | sort -z | xargs -0 sha256sum); }

# --- The programs carry the icon (16 to 256 pixels) and the version information.
unzip_folder="$WORK/zip"
mkdir -p "$unzip_folder"
(cd "$unzip_folder" && cmake -E tar xf "$ZIP") || fail "the zip does not unpack"
PORTABLE="$unzip_folder/Vandrel-$VERSION"
for f in "${FILES[@]}" README.txt; do
  [ -f "$PORTABLE/$f" ] || fail "the zip has no $f"
done
tr -d '\r' <"$PORTABLE/README.txt" | tr '\n' ' ' | grep -q 'links (.*) need the installer' ||
  fail "the zip's README does not say that links need the installer"
icons="$(wrestool -l -t 14 "$PORTABLE/vandrel-game.exe")"
[ -n "$icons" ] || fail "vandrel-game.exe has no icon"
wrestool -x -t 14 "$PORTABLE/vandrel-game.exe" >"$WORK/game.ico"
sizes="$(icotool -l "$WORK/game.ico" | sed -n 's/.*--width=\([0-9]*\).*/\1/p' | sort -n | tr '\n' ' ')"
[ "$sizes" = "16 24 32 48 64 128 256 " ] || fail "the icon has the sizes $sizes"
version_text="$(wrestool -x --raw -t 16 "$PORTABLE/vandrel-game.exe" | strings -el | tr '\n' '|')"
for want in "ProductName|Vandrel" "ProductVersion|$VERSION" "FileDescription|Vandrel" "FileVersion|$VERSION"; do
  [[ "$version_text" == *"|$want|"* ]] || fail "the version resource lacks $want: $version_text"
done

start_canvas_display
mkdir -p "$WINEPREFIX"
wineserver -p  # one server for the whole test, until end_prefix
wineboot --init >/dev/null 2>&1 || fail "the Wine prefix did not boot"

# --- An install folder that cannot be written: the installer ends with a status and leaves no
# file, shortcut or key. The folder is made immutable, which holds for root too, where the file
# system allows it.
mkdir -p "$WORK/read-only"
if chattr +i "$WORK/read-only" 2>/dev/null || { [ "$(id -u)" != 0 ] && chmod a-w "$WORK/read-only"; }; then
  IMMUTABLE="$WORK/read-only"
  status=0
  wine "$SETUP" /S "/D=Z:${WORK//\//\\}\\read-only" || status=$?
  [ "$status" = 2 ] || fail "installing in a read-only folder ended with status $status"
  [ -z "$(ls -A "$WORK/read-only")" ] || fail "the failed install left files behind"
  chattr -i "$WORK/read-only" 2>/dev/null || chmod u+w "$WORK/read-only"
  IMMUTABLE=""
  read_only_checked="refused"
else
  read_only_checked="not checked (no read-only folder can be made here)"
fi
[ ! -e "$SHORTCUT" ] || fail "a failed install made the shortcut"
has_key "$SCHEME" && fail "a failed install registered the link scheme"
has_key "$UNINSTALL" && fail "a failed install made the Apps entry"

# --- setup.exe /S installs the files, the shortcut, the link scheme and the Apps entry.
wine "$SETUP" /S || fail "the silent install failed"
check_install "$INSTALLED" "$WIN_INSTALLED"

# --- The installed game starts from its shortcut and shows the main menu.
wine start /unix "$SHORTCUT" || fail "the shortcut does not start"
shown_after_start menu main_menu_shown

# --- The installer stops while the game runs, changing nothing.
status=0
wine "$SETUP" /S || status=$?
[ "$status" = 2 ] || fail "the installer ended with status $status while the game ran"
game_running || fail "the installer ended the running game"
[ -f "$INSTALLED/vandrel-game.exe" ] || fail "the installer took the game away while it ran"

# --- A map link with the game running: handed over, the second process ends with status 0 and
# the running game shows the shared-map panel.
mirror_scheme
status=0
wine start /wait "$MAP_LINK" || status=$?
[ "$status" = 0 ] || fail "the second game ended with status $status after the hand-off"
shot_until 10 "$WORK/handed-over.png" shared_map_shown || fail "the running game shows no shared map"
[ "$(xdotool search --name '^Vandrel$' | wc -l)" = 1 ] || fail "a second game window is open after the hand-off"

# --- With no game running the link starts one on that map's panel; a bad map code starts it
# on the main menu.
fresh_start
wine start "$MAP_LINK" || fail "the link did not start the game"
shown_after_start link-start shared_map_shown
fresh_start
wine start "vandrel://map/VD1-12345-12-1-50-2-1-9" || fail "the bad link did not start the game"
shown_after_start bad-link main_menu_shown
shared_map_shown "$WORK/bad-link.png" && fail "a bad map code opened a shared map"
# A friend's invite link starts the game on the invite panel, with the friend code in the accent.
fresh_start
wine start "vandrel://friend/12345678" || fail "the friend link did not start the game"
invite_shown() { has_colour "$1" 380 187 200 30 "$ACCENT" 100 && ! main_menu_shown "$1"; }
shown_after_start friend-link invite_shown
stop_games

# --- A second install over an older one replaces its files and its version.
echo stale >"$INSTALLED/galaxy-icon.png"
wine reg add "$UNINSTALL" /v DisplayVersion /d 0.1.0 /f >/dev/null
wine "$SETUP" /S || fail "installing over the first install failed"
check_install "$INSTALLED" "$WIN_INSTALLED"
cmp -s "$INSTALLED/galaxy-icon.png" "$PORTABLE/galaxy-icon.png" || fail "installing again kept an old file"

# --- A second copy in a folder with spaces and accents takes over the link scheme. NSIS wants
# /D= unquoted, so the path's words go as separate arguments, which Wine joins with spaces.
ACCENTED="$USER_FOLDER/Jeux vidéo/Vandrel"
wine "$SETUP" /S "/D=$WIN_USER_FOLDER\\Jeux" "vidéo\\Vandrel" || fail "the install in a folder with spaces and accents failed"
[ -f "$ACCENTED/vandrel-game.exe" ] || fail "nothing was installed in $ACCENTED"
command="$(reg_value "$SCHEME\\shell\\open\\command" "")"
[[ "$command" == "\"$WIN_USER_FOLDER\\Jeux v"*"\\Vandrel\\vandrel-game.exe\" \"%1\"" ]] ||
  fail "the link scheme runs $command"
mirror_scheme
fresh_start
wine start "$MAP_LINK" || fail "the link did not start the game in the accented folder"
shown_after_start accented-link-start shared_map_shown
stop_games

# --- Uninstalling: first the older copy, which leaves the scheme and the Apps entry that name
# the newer one, then that one, which leaves nothing; the data folder with a replay and a
# pilot key stays as it was.
unmirror_scheme
mkdir -p "$LOCAL/Vandrel/replays"
[ -f "$LOCAL/Vandrel/pilot.key" ] || printf '0123456789abcdef0123456789abcdef' >"$LOCAL/Vandrel/pilot.key"
printf 'VRP1 replay bytes' >"$LOCAL/Vandrel/replays/first-match.vndrep"
before="$(data_digest)"
uninstall "$INSTALLED"
[ -f "$ACCENTED/vandrel-game.exe" ] || fail "uninstalling one copy removed the other"
has_key "$SCHEME\\shell\\open\\command" || fail "uninstalling the older copy removed the scheme of the newer one"
has_key "$UNINSTALL" || fail "uninstalling the older copy removed the Apps entry of the newer one"
uninstall "$ACCENTED"
[ ! -e "$SHORTCUT" ] || fail "the shortcut is left after uninstalling"
has_key "$SCHEME" && fail "the link scheme is left after uninstalling"
has_key "$UNINSTALL" && fail "the Apps entry is left after uninstalling"
[ "$(data_digest)" = "$before" ] || fail "uninstalling changed the data folder"
[ -s "$LOCAL/Vandrel/pilot.key" ] || fail "uninstalling removed the pilot key"

# --- The portable copy starts without any install, shows the main menu, and "Exit" ends it
# with status 0.
rm -f "$LOG"
rm -f "$CAPTIONS"
env VANDREL_TEST_CAPTIONS="$CAPTIONS" /usr/lib/wine/wine64 "$PORTABLE/vandrel-game.exe" >"$WORK/stdout" 2>"$WORK/stderr" &
GAME_PID=$!
shown_after_start portable main_menu_shown
focus_game
tap_caption "Exit"
wait_exit 20
[ "$EXIT_STATUS" = 0 ] || fail "Exit ended the portable game with status $EXIT_STATUS"
has_key "$SCHEME" && fail "the portable game registered the link scheme"

echo "installer ok: silent installs, shortcut start, links handed over and at start-up, reinstall," \
  "two copies uninstalled, portable start; install in a read-only folder $read_only_checked"
