#!/usr/bin/env bash
# vandrel-mapcode.exe under Wine: the Linux tool's own end-to-end cases (exact output and
# exit status), and, when the Linux build's tool is at hand, byte-for-byte the same output and
# status as it for a table of codes, CR LF and Ctrl-Z included (standard input is bytes).
# Usage: mapcode_e2e.sh MAPCODE_EXE LINUX_CASES_SCRIPT [LINUX_MAPCODE]
set -uo pipefail
exe="$1"
cases="$2"
linux="${3:-}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
printf '#!/bin/sh\nexec /usr/lib/wine/wine64 "%s"\n' "$exe" >"$work/windows-mapcode"
chmod +x "$work/windows-mapcode"
sh "$cases" "$work/windows-mapcode" || exit 1
[ -n "$linux" ] || { echo "no Linux tool given: the comparison is left out"; exit 0; }

failures=0
run_windows() {
  printf "$1" | "$work/windows-mapcode" >"$work/windows.out"
}
same() {
  [ "$1" = "$2" ] && cmp -s "$work/windows.out" "$work/linux.out"
}
# A Wine process start can fail now and then on a loaded machine (status 1, no output), so a
# difference is checked once more before it counts: a real one stays.
compare() {
  printf "$1" | "$linux" >"$work/linux.out"
  local linux_status=$?
  run_windows "$1"
  local windows_status=$?
  if ! same "$windows_status" "$linux_status"; then
    run_windows "$1"
    windows_status=$?
  fi
  if ! same "$windows_status" "$linux_status"; then
    echo "FAIL '$1': Windows status $windows_status, Linux $linux_status"
    failures=$((failures + 1))
  fi
}
for seed in 1 12345 987654321 4294967295; do
  for planets in 3 7 24 60; do
    for density in 0 50 100; do
      compare "VD1-$seed-$planets-1-$density-2-1-2\n"
      compare "VD1-$seed-$planets-0-$density-1-0-0"
    done
  done
done
compare 'VA1.0.1.My~Map.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3\n'
compare 'VA2.1.2.Belt.Sol,32,197,1,32,3.Lyra,400,84,0,7,2.Antares,768,310,2,32,3.H,belt,Outer~Belt,asteroids,400,200,80,0,0,25\n'
compare 'VD1-12345-7-0-50-1-0-1\r\n'
compare 'VD1-12345-7-0-50-1-0-1\032\n'
compare '\032VD1-12345-7-0-50-1-0-1\n'
compare 'VD1-12345-7-0-50-1-0-3\n'
compare 'hello\n'
[ "$failures" -eq 0 ] || { echo "$failures code(s) differ"; exit 1; }
echo "the Windows tool prints what the Linux tool prints"
