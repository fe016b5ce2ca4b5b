#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Full screen on a display without a window manager: no one resizes the window, so the
# picture must still be drawn for the window as it is (the start button where the player
# sees it, not somewhere off the window), and F11 again gives back the window as it was;
# Esc leaves full screen as well, once no panel is left for it to close.
# Usage: window_fullscreen.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_fullscreen.sh FANGZHI}
for tool in Xvfb xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "skip: $tool is not installed"; exit 0; }
done

. "$(dirname "$0")/xvfb.bash"
start_xvfb

DATA="$WORK/data"
PREFS="$DATA/fangzhi.prefs.json"
"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 \
    --time-url http://127.0.0.1:9/ >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
WID=""
for _ in $(seq 1 300); do
    kill -0 "$GPID" 2>/dev/null || fail "the game ended before its window showed"
    WID=$(xdotool search --onlyvisible --pid "$GPID" 2>/dev/null | tail -1)
    [ -n "$WID" ] && xdotool getwindowgeometry "$WID" >/dev/null 2>&1 && break
    sleep 0.1
done
[ -n "$WID" ] || fail "no window of the game found"
sleep 1.5

geometry() { xwininfo -id "$WID" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF}
    /Width:/ {w=$NF} /Height:/ {h=$NF} END {print x, y, w, h}'; }

# The start button (design point 0, -330) on the window's picture must be its red.
start_is_red() {  # start_is_red WHEN
    read -r _ _ W H < <(geometry)
    read -r PX PY < <(awk -v w="$W" -v h="$H" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        printf "%d %d\n", (w - 1080 * s) / 2 + 540 * s, (h - 1920 * s) / 2 + (960 + 330) * s }')
    for _ in $(seq 1 30); do
        import -window "$WID" "$WORK/shot.png" 2>/dev/null &&
            pixel=$(convert "$WORK/shot.png" -format "%[fx:int(255*p{$PX,$PY}.r)] %[fx:int(255*p{$PX,$PY}.g)]" info:) &&
            read -r R G <<<"$pixel" && [ "$R" -gt 140 ] && [ "$G" -lt 110 ] && return 0
        sleep 0.2
    done
    fail "$1: the start button is not at ($PX, $PY) of the ${W}x${H} window (pixel $pixel)"
}

pref() { [ -f "$PREFS" ] && tr -d ' \n' <"$PREFS" | sed -n "s/.*\"$1\":\([a-z]*\).*/\1/p"; }
wait_pref() {
    for _ in $(seq 1 100); do [ "$(pref "$1")" = "$2" ] && return 0; sleep 0.1; done
    fail "\"$1\" is not $2 in the choices file"
}

before=$(geometry)
start_is_red "in the window"
xdotool key --window "$WID" F11 || fail "cannot press F11"
wait_pref fullscreen true
sleep 1
start_is_red "full screen with no window manager"
xdotool key --window "$WID" F11 || fail "cannot press F11 again"
wait_pref fullscreen false
sleep 1
start_is_red "back from full screen"
after=$(geometry)
[ "$before" = "$after" ] || fail "the window was at $before and is at $after after F11 twice"

# Esc leaves full screen once no panel is left to close. Past the opening, in full screen,
# with the shop open: the first Esc closes the shop only (M, pressed after it, shows it was
# handled), the second leaves full screen.
xdotool key --window "$WID" Return F11 || fail "cannot start and press F11"
wait_pref fullscreen true
xdotool key --window "$WID" s Escape m || fail "cannot press S, Esc and M"
wait_pref sound false
[ "$(pref fullscreen)" = true ] || fail "Esc left full screen while it had a panel to close"
xdotool key --window "$WID" Escape || fail "cannot press Esc"
wait_pref fullscreen false
kill -TERM "$GPID"
wait "$GPID" || fail "the game exited with status $?"
GPID=""
echo "ok"
