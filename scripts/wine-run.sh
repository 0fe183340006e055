#!/usr/bin/env bash
# Runs a Windows program of the build under Wine (64-bit loader, quiet, no Mono or Gecko
# installers). The build and CTest call it through CMAKE_CROSSCOMPILING_EMULATOR. It runs in
# the Wine prefix that WINEPREFIX names (scripts/windows.sh makes one per run); without one it
# makes a throwaway prefix for this one program and removes it afterwards, so the user's own
# ~/.wine is never touched.
set -uo pipefail
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if [ -n "${WINEPREFIX:-}" ]; then
  # Wine programs started together in one prefix (CTest starts a dozen at once) race to start
  # its server, and now and then one ends within a moment having run nothing: a program that
  # fails that fast is run once more. One that really fails fails again.
  started=${EPOCHREALTIME/./}
  /usr/lib/wine/wine64 "$@"
  status=$?
  if [ "$status" -ne 0 ] && [ $((${EPOCHREALTIME/./} - started)) -lt 500000 ]; then
    /usr/lib/wine/wine64 "$@"
    status=$?
  fi
  exit "$status"
fi
folder="$(mktemp -d)"
export WINEPREFIX="$folder/prefix"
/usr/lib/wine/wine64 "$@"
status=$?
wineserver -k >/dev/null 2>&1 || true
rm -rf "$folder"
exit "$status"
