# Sourced by scripts/windows.sh: one throwaway Wine prefix for this run, booted once, ended and
# removed when the script exits. Sets WINEPREFIX and windows_local_app_data (LOCALAPPDATA of
# the prefix's user, as a Linux path).
windows_prefix_folder="$(mktemp -d)"
export WINEPREFIX="$windows_prefix_folder/prefix"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
end_windows_prefix() {
  wineserver -k >/dev/null 2>&1 || true
  rm -rf "$windows_prefix_folder"
}
trap end_windows_prefix EXIT
wineboot --init >/dev/null 2>&1
wineserver -w
windows_local_app_data="$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local"
