# The play screen measures text without a window; its widths must be raylib's own.
source "$(dirname "$0")/lib.sh" "$@"
PROBE="$3"
start_display 640 480
"$PROBE" >"$WORK/stdout" 2>"$WORK/stderr" || fail "widths differ: $(cat "$WORK/stdout")"
echo "text metrics: ok"
