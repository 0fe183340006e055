# scripts/raylib.sh takes only the raylib versions the game is written for, from the system
# (through pkg-config) or from its own cache, and names a version it turns down. Run with a
# stand-in pkg-config and a cache folder of its own, so nothing is built or fetched.
set -euo pipefail
script="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/bin" "$work/cache/vandrel"
cat >"$work/bin/pkg-config" <<'STUB'
#!/bin/sh
[ -n "$FAKE_RAYLIB" ] || exit 1
case "$1" in --modversion) echo "$FAKE_RAYLIB" ;; esac
exit 0
STUB
chmod +x "$work/bin/pkg-config"
for v in 5.4 6.0 7.0; do
  mkdir -p "$work/cache/vandrel/raylib-$v"
  echo "raylib $v" >"$work/cache/vandrel/raylib-$v/.complete"
done

fail() { echo "FAIL: $*" >&2; exit 1; }
# run SYSTEM_VERSION: the script's last line of output, its messages in $work/said.
run() { FAKE_RAYLIB="$1" PATH="$work/bin:$PATH" XDG_CACHE_HOME="$work/cache" bash "$script" 2>"$work/said" | tail -n 1; }

for v in 5.5 5.5.1 6.0 6.9; do
  [ "$(run "$v")" = system ] || fail "the system raylib $v was not used"
done
for v in 5.4 7.0 7.0.1 10.0; do
  [ "$(run "$v")" = "$work/cache/vandrel/raylib-6.0" ] || fail "with the system raylib $v the cached 6.0 was not chosen"
  grep -q "system raylib $v is not one of 5.5 to 6.x" "$work/said" || fail "no word that the system raylib $v is turned down"
done
# Without a system raylib, the newest accepted build in the cache: 6.0, not 7.0.
[ "$(run "")" = "$work/cache/vandrel/raylib-6.0" ] || fail "the cached 7.0 or 5.4 was chosen"
echo "raylib versions: ok"
