#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The player's switches in the real window under a virtual X server: M and F11 change the
# sound and the full-screen mode, a click on the sound switch changes it back, the choices
# land in the data folder's choices file, and the next start comes up as they were left.
# Usage: window_keys.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_keys.sh FANGZHI}
. "$(dirname "$0")/xvfb.bash"
start_xvfb

DATA="$WORK/data"
PREFS="$DATA/fangzhi.prefs.json"

start_game() {
    "$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 \
        --time-url http://127.0.0.1:9/ >"$WORK/game.out" 2>"$WORK/game.err" &
    GPID=$!
    wait_window
    sleep 1  # the first frame
}

stop_game() {
    kill -TERM "$GPID"
    for _ in $(seq 1 100); do
        kill -0 "$GPID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GPID" 2>/dev/null && fail "the game did not close"
    wait "$GPID" || fail "the game exited with status $?"
    GPID=""
}

# The value of one key of the choices file ("" while there is none).
pref() {
    [ -f "$PREFS" ] || return 0
    tr -d ' \n' <"$PREFS" | sed -n "s/.*\"$1\":\([a-z]*\).*/\1/p"
}

wait_pref() {  # wait_pref KEY VALUE
    for _ in $(seq 1 100); do
        [ "$(pref "$1")" = "$2" ] && return 0
        sleep 0.1
    done
    fail "\"$1\" is \"$(pref "$1")\" in the choices file, not $2"
}

start_game
eval "$GEOMETRY"
[ -z "$(pref sound)" ] || fail "a choices file before any choice"
xdotool key --window "$WID" m || fail "cannot press M"
wait_pref sound false
grep -q "sound off" "$DATA/fangzhi.log" || fail "M did not turn the sound off"

# Esc on the opening screen closes nothing and starts nothing.
xdotool key --window "$WID" Escape || fail "cannot press Esc"
sleep 0.3
kill -0 "$GPID" 2>/dev/null || fail "Esc ended the game"

# Start, then press the sound switch (top right, design (262, 872)): the sound is back on.
at() {  # at X Y: the window point of a design point
    awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        ox = (w - 1080 * s) / 2; oy = (h - 1920 * s) / 2
        printf "%d %d\n", ox + (540 + x) * s, oy + (960 - y) * s }'
}
click_at() {
    read -r PX PY < <(at "$1" "$2")
    xdotool mousemove --window "$WID" "$PX" "$PY" || fail "cannot move the pointer"
    sleep 0.2
    xdotool click 1 || fail "cannot click"
    sleep 0.3
}
# A busy machine may take its time with a press: wait for each one's effect before trying
# again, so no press is ever counted twice.
switched=""
for _ in 1 2 3; do
    click_at 0 -330
    click_at 262 872
    for _ in $(seq 1 40); do
        [ "$(pref sound)" = "true" ] && switched=1 && break
        sleep 0.1
    done
    [ -n "$switched" ] && break
done
[ -n "$switched" ] || fail "the sound switch did not turn the sound back on"
grep -q "sound on" "$DATA/fangzhi.log" || fail "the switch did not turn the sound on"

# F11 asks for full screen. A bare X server has no window manager to make a window fill the
# screen; the game's own account of it is what can be checked here.
xdotool key --window "$WID" F11 || fail "cannot press F11"
wait_pref fullscreen true
grep -q "full screen on" "$DATA/fangzhi.log" || fail "F11 did not ask for full screen"
# Esc closes the panel on top first: full screen stays while there was one to close.
xdotool key --window "$WID" s Escape || fail "cannot press S and Esc"
sleep 0.3
[ "$(pref fullscreen)" = "true" ] || fail "Esc left full screen while it had a panel to close"
# With none left, Esc leaves full screen; F11 goes back to it for the next start.
xdotool key --window "$WID" Escape || fail "cannot press Esc"
wait_pref fullscreen false
xdotool key --window "$WID" F11 || fail "cannot press F11"
wait_pref fullscreen true
stop_game

# The next start comes up in full screen and with sound, as it was left.
: >"$DATA/fangzhi.log"
start_game
grep -q "full screen on" "$DATA/fangzhi.log" || fail "the kept full-screen choice was not applied"
xdotool key --window "$WID" F11 || fail "cannot press F11"
wait_pref fullscreen false
stop_game
[ "$(pref sound)" = "true" ] || fail "the sound choice changed on its own"
grep -q "window closed" "$DATA/fangzhi.log" || fail "no clean close in the log"
echo "ok"
