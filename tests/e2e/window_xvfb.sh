#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The real window under a virtual X server: a real pointer click on the start button
# starts the fights, and the save in the data folder shows that victories were won.
# Usage: window_xvfb.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_xvfb.sh FANGZHI}
. "$(dirname "$0")/xvfb.bash"
start_xvfb

DATA="$WORK/data"
"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 --mute \
    --time-url http://127.0.0.1:9/ >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!

wait_window
sleep 1  # the first frame

# The window draws what the headless screenshot draws: at the screenshot's size the opening
# screen matches it but for anti-aliased edges (the window's surface has its own format).
if command -v import >/dev/null && command -v compare >/dev/null; then
    xdotool windowsize "$WID" 540 960 || fail "cannot resize the window"
    sleep 1.5
    import -window "$WID" "$WORK/window.png" || fail "cannot capture the window"
    "$BIN" --headless --data-dir "$WORK/shot" --no-age-check --mute --time-url http://127.0.0.1:9/ \
        --screenshot "$WORK/headless.png" </dev/null >/dev/null 2>&1 || fail "no headless screenshot"
    SIZE=$(identify -format '%wx%h' "$WORK/window.png")
    [ "$SIZE" = "540x960" ] || fail "the window was captured at $SIZE, not 540x960"
    # compare may write large counts as 1.2e+05: awk reads them as numbers.
    DIFFER=$(compare -metric AE -fuzz 8% "$WORK/window.png" "$WORK/headless.png" null: 2>&1 |
        awk '{ printf "%d", $1 + 0 }')
    echo "window and headless screenshot differ in $DIFFER of 518400 pixels"
    [ "$DIFFER" -le 15552 ] || fail "the window's picture is not the screenshot's (over 3 %)"
    GEOMETRY=$(xdotool getwindowgeometry --shell "$WID") || fail "no window geometry"
fi

# The start button sits at design (0, -330) of the 1080 x 1920 design, letterboxed into the
# window; the window's own size is what counts.
eval "$GEOMETRY"
read -r PX PY < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    ox = (w - 1080 * s) / 2; oy = (h - 1920 * s) / 2
    printf "%d %d\n", ox + 540 * s, oy + (960 + 330) * s }')
echo "window ${WIDTH}x${HEIGHT}, clicking the start button at ${PX},${PY}"
xdotool mousemove --window "$WID" "$PX" "$PY" || fail "cannot move the pointer"
sleep 0.2
xdotool click 1 || fail "cannot click"

# Fights run on the wall clock: wait for a victory to reach the save (gold is item 0).
gold() {
    [ -f "$DATA/cundang.json" ] || { echo 0; return; }
    tr -d ' \n' <"$DATA/cundang.json" | sed -n 's/.*"wp_sz":\["\([0-9]*\)".*/\1/p'
}
GOLD=0
for _ in $(seq 1 600); do
    GOLD=$(gold)
    [ "${GOLD:-0}" -gt 0 ] && break
    kill -0 "$GPID" 2>/dev/null || fail "the game ended during the fight"
    sleep 0.1
done
[ "${GOLD:-0}" -gt 0 ] || fail "no victory was saved within a minute of pressing start"
echo "gold after the first victories: $GOLD"

grep -q "window open" "$DATA/fangzhi.log" || fail "the window wrote no fangzhi.log in its data folder"

# Closing asks the game to quit (SDL turns the signal into a quit event): a clean exit.
kill -TERM "$GPID"
STATUS=0
for _ in $(seq 1 100); do
    kill -0 "$GPID" 2>/dev/null || break
    sleep 0.1
done
if kill -0 "$GPID" 2>/dev/null; then fail "the game did not close"; fi
wait "$GPID" || STATUS=$?
GPID=""
[ "$STATUS" -eq 0 ] || fail "the game exited with status $STATUS"
grep -q "window closed" "$DATA/fangzhi.log" || fail "no clean close in the log"
echo "ok"
