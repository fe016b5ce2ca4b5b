#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# What the window repaints in part reaches the X server, and exactly: on the still opening
# screen a press on the start button shrinks the button (a frame that repaints only it), and
# a release away from it (no click) grows it back; the X server's picture of the window must
# show the press, and after the release be the picture from before, pixel for pixel. Both
# frames went through the window's own shared memory, not SDL's present.
# Usage: window_partial_frames.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_partial_frames.sh FANGZHI}
if ! command -v import >/dev/null || ! command -v compare >/dev/null; then
    echo "skip: ImageMagick's import and compare are not installed"
    exit 0
fi

. "$(dirname "$0")/xvfb.bash"
start_xvfb

DATA="$WORK/data"
LOG="$DATA/fangzhi.log"
"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 --mute \
    --time-url http://127.0.0.1:9/ >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
wait_window
eval "$GEOMETRY"

shot() { import -window "$WID" "$WORK/$1.png" || fail "cannot capture the window"; }
# The pixels in which two captures differ.
differ() {
    compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1 | awk '{ printf "%d", $1 + 0 }'
}
alive() { kill -0 "$GPID" 2>/dev/null || fail "the game ended"; }

# The opening screen once it holds still: two captures in a row alike.
shot before
STILL=""
for _ in $(seq 1 300); do
    alive
    sleep 0.1
    shot again
    [ "$(differ before again)" -eq 0 ] && { STILL=1; break; }
    cp "$WORK/again.png" "$WORK/before.png"
done
[ -n "$STILL" ] || fail "the opening screen never held still"
grep -aq "go to the X server through shared memory" "$LOG" ||
    fail "the window does not present through shared memory: $(grep -a "SDL's present" "$LOG")"

# The start button sits at design (0, -330) of the 1080 x 1920 design, letterboxed.
read -r PX PY < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    ox = (w - 1080 * s) / 2; oy = (h - 1920 * s) / 2
    printf "%d %d\n", ox + 540 * s, oy + (960 + 330) * s }')
xdotool mousemove --window "$WID" "$PX" "$PY" mousedown 1 || fail "cannot press the button"
PRESSED=0
for _ in $(seq 1 300); do
    alive
    shot pressed
    PRESSED=$(differ before pressed)
    [ "$PRESSED" -gt 0 ] && break
    sleep 0.1
done
[ "$PRESSED" -gt 0 ] || fail "the pressed button never showed"
echo "the press changed $PRESSED pixels"

# Released away from the button: no click, and the button as it was.
xdotool mousemove --window "$WID" 2 2 mouseup 1 || fail "cannot release the button"
LEFT=""
for _ in $(seq 1 300); do
    alive
    shot released
    LEFT=$(differ before released)
    [ "$LEFT" -eq 0 ] && break
    sleep 0.1
done
[ "$LEFT" -eq 0 ] || fail "after the release $LEFT pixels differ from the picture before the press"

close_game
RING=$(grep -a "frames put from the ring" "$LOG" | tail -1 | sed -n 's/.*from the ring \([0-9]*\).*/\1/p')
[ -n "$RING" ] || fail "no count of the frames presented in the log"
[ "$RING" -ge 2 ] || fail "only $RING frames went through the window's shared memory, not the press and the release"
echo "frames through the window's shared memory: $RING"
echo "ok"
