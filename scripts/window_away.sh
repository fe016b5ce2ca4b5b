#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Time away end to end in the window: the late-game save (level 595, written by the
# late_game_save tool beside the benchmarks) last saved HOURS ago by a page server's clock,
# the game started under a virtual X server with that many hours allowed, the start button
# pressed; prints the game's processor time and the wall time from the press to the save that
# holds the time away, against the goal (24 h within 1 s, the 168 h cap within 5 s).
#   FZ_GAME_BINARY=PATH  the game (default build/release/fangzhi)
#   HOURS=N              hours away (default 168, the most the game plays)
#   ROUNDS=N             repetitions (default 1)
set -uo pipefail  # not -e: the window helpers probe with commands that fail
cd "$(dirname "$0")/.."
bin=$(realpath "${FZ_GAME_BINARY:-build/release/fangzhi}")
tool=$(dirname "$bin")/bench/late_game_save
hours=${HOURS:-168}
rounds=${ROUNDS:-1}
goal=5
((hours <= 24)) && goal=1
for cmd in Xvfb xdotool python3; do
  command -v "$cmd" >/dev/null || { echo "window_away: $cmd is not installed" >&2; exit 2; }
done
[ -x "$tool" ] || { echo "window_away: no $tool (build the release preset)" >&2; exit 2; }
# Its own folder WORK, `fail`, the clean-up of GPID, SPID and the X server, start_xvfb,
# wait_window, start_button and saved_at.
. tests/e2e/xvfb.bash
start_xvfb

# The page's clock is the machine's (a page a day past both is not believed), and the record
# was last saved HOURS before it.
NOW=$(date +%s)
T=$((NOW - hours * 3600))
python3 -u tests/e2e/date_page.py "$NOW" >"$WORK/server.log" 2>&1 &
SPID=$!
PORT=""
for _ in $(seq 200); do
  PORT=$(sed -n 's/^port \([0-9]*\)/\1/p' "$WORK/server.log" | head -1)
  [ -n "$PORT" ] && break
  sleep 0.05
done
[ -n "$PORT" ] || fail "the page server did not start"
ticks=$(getconf CLK_TCK)
cpu_of() { awk -v t="$ticks" '{ printf "%.3f", ($14 + $15) / t }' "/proc/$1/stat"; }

for round in $(seq "$rounds"); do
  DATA="$WORK/data$round"
  "$tool" "$DATA" >/dev/null || fail "late_game_save failed"
  "$bin" --data-dir "$DATA" save export "$WORK/plain.json" >/dev/null || fail "cannot export the save"
  saved_at "$WORK/plain.json" $T || fail "cannot set the record's last save"
  "$bin" --data-dir "$DATA" save import "$WORK/plain.json" >/dev/null || fail "cannot import the save"
  "$bin" --data-dir "$DATA" --no-age-check --mute --offline-hours "$hours" \
    --time-url "http://127.0.0.1:$PORT/" >"$WORK/game.out" 2>"$WORK/game.err" &
  GPID=$!
  wait_window
  sleep 1  # the first frame
  start_button
  xdotool mousemove --window "$WID" "$PX" "$PY"
  sleep 0.2
  c0=$(cpu_of "$GPID")
  t0=$(date +%s.%N)
  # A busy machine may take the first press before the window takes input: press again
  # until the time away starts (a press once it plays would cut it short).
  for _ in $(seq 20); do
    xdotool click 1
    for _ in $(seq 100); do
      grep -aq "time away: playing" "$DATA/fangzhi.log" 2>/dev/null && break 2
      kill -0 "$GPID" 2>/dev/null || break 2
      sleep 0.02
    done
  done
  paid=""
  while kill -0 "$GPID" 2>/dev/null; do
    paid=$(grep -ao "time away: played [0-9]* s" "$DATA/fangzhi.log" 2>/dev/null | tail -1 | tr -dc 0-9)
    [ -n "$paid" ] && break
    sleep 0.02
  done
  [ -n "$paid" ] || fail "the game ended before the time away was saved"
  c1=$(cpu_of "$GPID")
  t1=$(date +%s.%N)
  kill -TERM "$GPID"
  wait "$GPID" || true
  GPID=""
  awk -v c0="$c0" -v c1="$c1" -v t0="$t0" -v t1="$t1" -v h="$hours" -v p="$paid" -v g="$goal" \
    -v l="$(cut -d' ' -f1 /proc/loadavg)" 'BEGIN {
      c = c1 - c0
      printf "%d h away in the window (%d s played): %.2f s of processor time, %.2f s on the clock, load %s; goal <= %d s: %s\n",
        h, p, c, t1 - t0, l, g, (c <= g ? "met" : "not met") }'
done
