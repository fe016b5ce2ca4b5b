#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Time away in the real window: the last save was an hour ago by a page server's Date header;
# pressing start plays that hour in slices between frames, saves once and shows the summary,
# and the window goes on answering and fighting afterwards.
# Usage: window_time_away.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_time_away.sh FANGZHI}
. "$(dirname "$0")/xvfb.bash"
start_xvfb

T=1800000000
python3 -u "$(dirname "$0")/date_page.py" $((T + 3600)) >"$WORK/server.log" 2>&1 &
SPID=$!
PORT=""
for _ in $(seq 100); do
    PORT=$(sed -n 's/^port \([0-9]*\)/\1/p' "$WORK/server.log" | head -1)
    [ -n "$PORT" ] && break
    sleep 0.05
done
[ -n "$PORT" ] || fail "page server did not start"

# A record whose last save was at T by network time.
DATA="$WORK/data"
printf 'quit\n' | "$BIN" --headless --plain-save --no-age-check --seed 5 --data-dir "$DATA" \
    --time-url http://127.0.0.1:9/ >/dev/null 2>&1 || fail "no record made"
saved_at "$DATA/cundang.json" $T || fail "cannot set the record's estimate"

"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 --mute \
    --time-url "http://127.0.0.1:$PORT/" >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
wait_window
sleep 1  # the first frame

start_button
echo "window ${WIDTH}x${HEIGHT}, clicking the start button at ${PX},${PY}"
xdotool mousemove --window "$WID" "$PX" "$PY" || fail "cannot move the pointer"
sleep 0.2
xdotool click 1 || fail "cannot click"

# The hour is played: the log says so, and the one save holds it.
away() { python3 -c 'import json,sys; print(json.load(open(sys.argv[1])).get("lixian",{}).get("away_seconds",0))' "$DATA/cundang.json" 2>/dev/null || echo 0; }
# However long a busy machine takes over the hour: the wait ends with the save or the game.
PAID=0
while :; do
    PAID=$(away)
    [ "${PAID:-0}" -gt 0 ] && break
    kill -0 "$GPID" 2>/dev/null || fail "the game ended during the time away"
    sleep 0.1
done
[ "${PAID:-0}" -ge 3500 ] && [ "${PAID:-0}" -le 3600 ] || fail "the hour away was not paid ($PAID s)"
grep -q "time away: played $PAID s" "$DATA/fangzhi.log" || fail "no time away in the log"
echo "time away paid: $PAID s"
# The window still answers: it can be found and asked its geometry, and the fights go on.
xdotool getwindowgeometry "$WID" >/dev/null || fail "the window stopped answering"

# Closing asks the game to quit: a clean exit.
close_game
grep -q "window closed" "$DATA/fangzhi.log" || fail "no clean close in the log"
echo "ok"
