#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A window no one can see draws nothing, and the game goes on in it: the window is unmapped
# during a fight, and its log shows no frame presented while it was out of sight and the
# kills growing meanwhile; mapped again, it shows a frame.
# Usage: window_hidden.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_hidden.sh FANGZHI}
. "$(dirname "$0")/xvfb.bash"
start_xvfb

DATA="$WORK/data"
LOG="$DATA/fangzhi.log"
export FZ_DAMAGE_LOG="$WORK/presented.log"  # a line a presented frame
"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 \
    --time-url http://127.0.0.1:9/ >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
wait_window

start_button

# The record's kills, as the last save has them.
kills() {
    [ -f "$DATA/cundang.json" ] || { echo 0; return; }
    tr -d ' \n' <"$DATA/cundang.json" | sed -n 's/.*"kills":\([0-9]*\).*/\1/p' | grep . || echo 0
}
# Waits (two minutes at most: a busy machine is slow) for the log to have a line matching
# $1, and sets LINE to the last such line.
wait_log() {
    local line=""
    for _ in $(seq 1 1200); do
        kill -0 "$GPID" 2>/dev/null || fail "the game ended while waiting for \"$1\" in its log"
        line=$(grep -a "$1" "$LOG" 2>/dev/null | tail -1)
        [ -n "$line" ] && break
        sleep 0.1
    done
    [ -n "$line" ] || fail "the window's log never said \"$1\""
    LINE=$line
}
# The count of frames presented and the tick a line of the window's log names.
frames_of() { sed -n 's/.* after \([0-9]*\) frames presented.*/\1/p' <<<"$1"; }
tick_of() { sed -n 's/.*at tick \([0-9]*\).*/\1/p' <<<"$1"; }

# On a busy machine the first click may come before the window takes input: press again
# until a kill reaches the save.
for _ in $(seq 1 12); do
    xdotool mousemove --window "$WID" "$PX" "$PY" click 1 || fail "cannot click the start button"
    for _ in $(seq 1 50); do
        [ "$(kills)" -gt 0 ] && break 2
        kill -0 "$GPID" 2>/dev/null || fail "the game ended before the fight"
        sleep 0.1
    done
done
[ "$(kills)" -gt 0 ] || fail "no kill was saved within a minute of pressing start"

xdotool windowunmap "$WID" || fail "cannot unmap the window"
wait_log "out of sight"
HIDDEN=$LINE
K0=$(kills)
# Hidden for as long as a few more kills take.
for _ in $(seq 1 3000); do
    [ "$(kills)" -gt "$K0" ] && break
    kill -0 "$GPID" 2>/dev/null || fail "the game ended while hidden"
    sleep 0.1
done
K1=$(kills)
[ "$K1" -gt "$K0" ] || fail "the kills stayed at $K0 while the window was hidden"
xdotool windowmap "$WID" || fail "cannot map the window"
wait_log "in sight again"
SHOWN=$LINE
F0=$(frames_of "$HIDDEN")
F1=$(frames_of "$SHOWN")
[ -n "$F0" ] && [ -n "$F1" ] || fail "the log does not say how many frames were presented: $HIDDEN / $SHOWN"
[ "$F1" -eq "$F0" ] || fail "$((F1 - F0)) frames were presented while the window was hidden"
T0=$(tick_of "$HIDDEN")
T1=$(tick_of "$SHOWN")
[ "$T1" -gt "$T0" ] || fail "no tick ran while the window was hidden (ticks $T0 and $T1)"
echo "hidden from tick $T0 to $T1, kills $K0 to $K1, no frame presented meanwhile"

# Shown again, it draws: the frames presented grow past the count it was shown at.
presented() { wc -l <"$FZ_DAMAGE_LOG" 2>/dev/null || echo 0; }
while [ "$(presented)" -le "$F1" ]; do
    kill -0 "$GPID" 2>/dev/null || fail "the game ended before it drew again"
    sleep 0.1
done
close_game
CLOSED=$(grep -a "window closed" "$LOG" | tail -1)
F2=$(frames_of "$CLOSED")
[ -n "$F2" ] || fail "no clean close in the log"
[ "$F2" -gt "$F1" ] || fail "no frame was presented once the window showed again"
echo "ok"
