# Sourced by scripts/windows.sh: one throwaway Wine prefix for this run, on a virtual display
# of its own (the Windows programs and tests that make windows need one, and the prefix's
# desktop is bound to the display it boots on), both ended and removed when the script exits.
# Sets WINEPREFIX, DISPLAY and windows_local_app_data (the prefix user's LOCALAPPDATA, as a
# Linux path).
windows_prefix_folder="$(mktemp -d)"
windows_xvfb=""
export WINEPREFIX="$windows_prefix_folder/prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
end_windows_prefix() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$windows_xvfb" ]; then kill -TERM "$windows_xvfb" 2>/dev/null || true; wait "$windows_xvfb" 2>/dev/null || true; fi
  rm -rf "$windows_prefix_folder"
}
trap end_windows_prefix EXIT
: >"$windows_prefix_folder/display"
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp -noreset 3>"$windows_prefix_folder/display" \
  >"$windows_prefix_folder/xvfb.log" 2>&1 &
windows_xvfb=$!
for _ in $(seq 100); do
  [ -s "$windows_prefix_folder/display" ] && break
  kill -0 "$windows_xvfb" 2>/dev/null || { cat "$windows_prefix_folder/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[ -s "$windows_prefix_folder/display" ] || { echo "windows: Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$windows_prefix_folder/display")"
wineboot --init >/dev/null 2>&1
wineserver -w
windows_local_app_data="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local"
