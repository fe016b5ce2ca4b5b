#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window's load during a fight: starts the game under a virtual X server, presses the
# start button, lets it fight for SECONDS (default 60) and prints its processor time as a
# share of one core and its peak resident memory, against their goals.
#   FZ_GAME_BINARY=PATH  the game (default build/release/fangzhi)
#   SECONDS_TO_RUN=N     how long to measure (default 60)
#   LATE_GAME=1          play the late-game save (written by the late_game_save tool next to
#                        the benchmarks: level 595, the last 绝世好剑, a busy fight) instead
#                        of a new game's first fight
#   FZ_SAVE_TOOL=PATH    that tool (default: bench/late_game_save beside the game binary)
#   FPS=N                the game's --fps (default: the game's own, a frame every second
#                        tick); from 50 up the goals are those of a frame every tick
#   PERF_DATA=PATH       record a profile (perf record -g) of the game while it is measured
#   DURING=COMMAND       run COMMAND (with GAME_PID and RUN_FOR set) instead of waiting, to
#                        look at the game as it plays: it should last RUN_FOR seconds
#   THREADS=1            also print each thread's share (main, audio, ...) and its wake-ups
#                        a second (context switches), by its name, and the window thread's
#                        by part (events, ticks, look, layout, damage, paint, present)
#   MUTE=1               start the game muted (--mute): no sound device
#   HIDDEN=1             unmap the window once the fight runs and measure it hidden: no
#                        frame may be presented meanwhile, and the fight must go on
#   FLOOR=0              skip the floor: by default the same presented rectangles are then
#                        replayed for as long with nothing drawn (bench/present_floor beside
#                        the game binary, presenting as the window does), and its load, the
#                        game's ratio to it and its thread's wake-ups a second printed
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${FZ_GAME_BINARY:-build/release/fangzhi}
run_for=${SECONDS_TO_RUN:-60}
late=${LATE_GAME:-}
save_tool=${FZ_SAVE_TOOL:-$(dirname "$bin")/bench/late_game_save}
# Goals in % of a core, an ordinary fight and the busy late-game one: at a frame every second
# tick (the game's default) 0.8 % and 1.5 %, at a frame every tick (a tick is 0.02 s) 1.5 %
# and 3 %.
fps=${FPS:-}
cpu_goal=0.8
[ -n "$late" ] && cpu_goal=1.5
if [ -n "$fps" ] && [ "$fps" -ge 50 ]; then
  cpu_goal=1.5
  [ -n "$late" ] && cpu_goal=3
fi
fps_args=()
[ -n "$fps" ] && fps_args=(--fps "$fps")
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "window load: $tool is not installed"; exit 1; }
done
[ -x "$bin" ] || { echo "window load: no game binary at $bin"; exit 1; }

work=$(mktemp -d)
xpid=""
gpid=""
cleanup() {
  [ -n "$gpid" ] && kill "$gpid" 2>/dev/null || true
  [ -n "$xpid" ] && kill "$xpid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "window load: $*"
  exit 1
}

disp=""
for n in $(seq 171 240); do
  if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then disp=$n; break; fi
done
[ -n "$disp" ] || fail "no free display number"
Xvfb ":$disp" -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xpid=$!
for _ in $(seq 1 100); do
  [ -e "/tmp/.X11-unix/X$disp" ] && break
  sleep 0.1
done
[ -e "/tmp/.X11-unix/X$disp" ] || fail "Xvfb did not start"
export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy

data="$work/data"
if [ -n "$late" ]; then
  [ -x "$save_tool" ] || fail "no late-game save tool at $save_tool"
  "$save_tool" "$data" || fail "the late-game save could not be written"
fi
floor_tool=$(dirname "$bin")/bench/present_floor
export FZ_DAMAGE_LOG="$work/presented.log"
[ "${THREADS:-}" = 1 ] && export FZ_FRAME_TIMES="$work/parts"
mute_args=()
[ "${MUTE:-}" = 1 ] && mute_args=(--mute)
"$bin" --data-dir "$data" --no-age-check --seed 7 --time-url http://127.0.0.1:9/ "${fps_args[@]}" \
  "${mute_args[@]}" \
  >"$work/game.out" 2>"$work/game.err" &
gpid=$!

# SDL may replace its first window while it sets up the renderer: wait for one that stays.
wid=""
geometry=""
for _ in $(seq 1 300); do
  kill -0 "$gpid" 2>/dev/null || fail "the game ended before its window showed"
  wid=$(xdotool search --onlyvisible --pid "$gpid" 2>/dev/null | tail -1 || true)
  if [ -n "$wid" ]; then
    sleep 0.5
    geometry=$(xdotool getwindowgeometry --shell "$wid" 2>/dev/null) && break
  fi
  sleep 0.1
done
[ -n "$geometry" ] || fail "no window of the game found"
sleep 1

# The start button sits at design (0, -330) of the 1080 x 1920 design, letterboxed.
eval "$geometry"
read -r px py < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
    s = w / 1080; if (h / 1920 < s) s = h / 1920
    ox = (w - 1080 * s) / 2; oy = (h - 1920 * s) / 2
    printf "%d %d\n", ox + 540 * s, oy + (960 + 330) * s }')
hz=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$gpid/stat"; }
save_stamp() { stat -c '%y %i' "$data/cundang.json" 2>/dev/null || echo none; }
# On a busy machine the first click may come before the window takes input: press again
# until a victory reaches the save, which shows the fights are on.
before=$(save_stamp)
fighting=""
for _ in $(seq 1 6); do
  xdotool mousemove --window "$wid" "$px" "$py" click 1 || fail "cannot click the start button"
  for _ in $(seq 1 50); do
    [ "$(save_stamp)" != "$before" ] && { fighting=1; break; }
    kill -0 "$gpid" 2>/dev/null || fail "the game ended before the fight"
    sleep 0.1
  done
  [ -n "$fighting" ] && break
done
[ -n "$fighting" ] || fail "no victory within 30 s of pressing start"
sleep 1  # from here on it is an ordinary fight
if [ "${HIDDEN:-}" = 1 ]; then
  xdotool windowunmap "$wid" || fail "cannot unmap the window"
  sleep 1  # the last frames before the unmap reached the server
fi

lines() { wc -l <"$FZ_DAMAGE_LOG" 2>/dev/null || echo 0; }
l0=$(lines)
c0=$(cpu_ticks)
thread_ticks() {
  for t in /proc/"$gpid"/task/*; do
    printf '%s %s %s\n' "$(basename "$t")" "$(awk '{ sub(/^.*\) /, ""); print $12 + $13 }' "$t/stat")" \
      "$(awk '/ctxt_switches/ { n += $2 } END { print n }' "$t/status")"
  done
}
if [ "${THREADS:-}" = 1 ]; then
  thread_ticks >"$work/threads0"
  cp "$work/parts" "$work/parts0" 2>/dev/null || true
fi
s0=$(save_stamp)
t0=$(date +%s.%N)
if [ -n "${DURING:-}" ]; then
  GAME_PID=$gpid RUN_FOR=$run_for bash -c "$DURING" || fail "the command run during the fight failed"
elif [ -n "${PERF_DATA:-}" ]; then
  perf record -q -F 10000 -g -p "$gpid" -o "$PERF_DATA" -- sleep "$run_for" >/dev/null 2>&1 ||
    fail "perf could not record the game"
else
  sleep "$run_for"
fi
kill -0 "$gpid" 2>/dev/null || fail "the game ended during the fight"
c1=$(cpu_ticks)
t1=$(date +%s.%N)
if [ "${THREADS:-}" = 1 ]; then
  thread_ticks >"$work/threads1"
  for t in /proc/"$gpid"/task/*; do echo "$(basename "$t") $(cat "$t/comm")"; done >"$work/names"
  awk -v hz="$hz" -v secs="$(awk -v a="$t0" -v b="$t1" 'BEGIN { print b - a }')" '
    FILENAME ~ /threads0$/ { before[$1] = $2; woke[$1] = $3; next }
    FILENAME ~ /names$/ { name[$1] = $2; next }
    { d = $2 - before[$1]; w = $3 - woke[$1]
      if (d > 0 || w > 0)
        printf "window_thread %s %.2f wakeups %.1f a second\n", name[$1], 100 * d / hz / secs, w / secs }
  ' "$work/threads0" "$work/names" "$work/threads1"
  if [ -f "$work/parts0" ] && cp "$work/parts" "$work/parts1" 2>/dev/null; then
    awk 'NR == FNR { for (i = 1; i <= NF; ++i) a[i] = $i; next }
      { wall = $1 - a[1]; if (wall <= 0) exit
        printf "window_frames_presented %.1f a second\n", ($2 - a[2]) * 1e9 / wall
        split("events ticks look layout damage paint present other", name, " ")
        for (i = 3; i <= NF; ++i) printf "window_part %s %.3f\n", name[i - 2], 100 * ($i - a[i]) / wall }
    ' "$work/parts0" "$work/parts1"
  fi
fi
s1=$(save_stamp)
hwm_kb=$(awk '/^VmHWM/ { print $2 }' "/proc/$gpid/status")
l1=$(lines)
[ "$s0" != "$s1" ] || fail "no victory was saved while it ran: the fight did not go on"
if [ "${HIDDEN:-}" = 1 ]; then
  [ "$l1" -eq "$l0" ] || fail "$((l1 - l0)) frames were presented while the window was unmapped"
  echo "window_hidden frames presented 0"
fi

awk -v c0="$c0" -v c1="$c1" -v hz="$hz" -v t0="$t0" -v t1="$t1" -v hwm="$hwm_kb" \
  -v goal="$cpu_goal" 'BEGIN {
    share = 100 * (c1 - c0) / hz / (t1 - t0)
    mb = hwm / 1024
    printf "window_cpu_percent %.2f goal %s %s\n", share, goal, share <= goal ? "met" : "not met"
    printf "window_peak_rss_mb %.1f goal 60 %s\n", mb, mb <= 60 ? "met" : "not met"
    printf "window_seconds %.1f\n", t1 - t0 }'
share=$(awk -v c0="$c0" -v c1="$c1" -v hz="$hz" -v t0="$t0" -v t1="$t1" \
  'BEGIN { printf "%.4f", 100 * (c1 - c0) / hz / (t1 - t0) }')
kill "$gpid" 2>/dev/null || true
wait "$gpid" 2>/dev/null || true
gpid=""

# The floor: the frames presented while it was measured, presented again with nothing drawn.
if [ "${FLOOR:-1}" = 1 ] && [ "${HIDDEN:-}" != 1 ] && [ -x "$floor_tool" ]; then
  sed -n "$((l0 + 1)),${l1}p" "$FZ_DAMAGE_LOG" >"$work/floor.log"
  read -r W H < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN { print w, h }')
  # It runs a little longer than it is measured, so it is still there at the end.
  "$floor_tool" "$work/floor.log" "$((run_for + 3))" "$W" "$H" >"$work/floor.out" 2>&1 &
  gpid=$!
  for _ in $(seq 1 100); do grep -q ready "$work/floor.out" 2>/dev/null && break; sleep 0.1; done
  grep -q ready "$work/floor.out" || fail "the floor did not start: $(cat "$work/floor.out")"
  kill -0 "$gpid" 2>/dev/null || fail "the floor ended at once: $(cat "$work/floor.out")"
  woken() { awk '/ctxt_switches/ { n += $2 } END { print n }' "/proc/$gpid/status"; }
  f0=$(cpu_ticks)
  w0=$(woken)
  ft0=$(date +%s.%N)
  sleep "$run_for"
  f1=$(cpu_ticks)
  w1=$(woken)
  ft1=$(date +%s.%N)
  awk -v c0="$f0" -v c1="$f1" -v hz="$hz" -v t0="$ft0" -v t1="$ft1" -v game="$share" \
    -v frames="$((l1 - l0))" -v w0="$w0" -v w1="$w1" 'BEGIN {
      floor = 100 * (c1 - c0) / hz / (t1 - t0)
      printf "window_floor_percent %.2f frames %d\n", floor, frames
      if (floor > 0) printf "window_floor_ratio %.2f\n", game / floor
      printf "window_floor_wakeups %.1f a second\n", (w1 - w0) / (t1 - t0) }'
fi
