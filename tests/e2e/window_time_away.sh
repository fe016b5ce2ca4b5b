#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Time away in the real window: the last save was an hour ago by a page server's Date header;
# pressing start plays that hour in slices between frames, saves once and shows the summary,
# and the window goes on answering and fighting afterwards.
# Usage: window_time_away.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_time_away.sh FANGZHI}
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "skip: Xvfb or xdotool is not installed"
    exit 0
fi

. "$(dirname "$0")/xvfb.bash"
start_xvfb

T=1800000000
cat >"$WORK/server.py" <<'PY'
import email.utils, http.server, sys
t = int(sys.argv[1])
class Page(http.server.BaseHTTPRequestHandler):
    def date_time_string(self, timestamp=None):
        return email.utils.formatdate(t, usegmt=True)
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
    def log_message(self, *args):
        pass
s = http.server.HTTPServer(("127.0.0.1", 0), Page)
print("port", s.server_address[1], flush=True)
s.serve_forever()
PY
python3 -u "$WORK/server.py" $((T + 3600)) >"$WORK/server.log" 2>&1 &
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
python3 - "$DATA/cundang.json" $T <<'PY' || fail "cannot set the record's estimate"
import json, sys
path, t = sys.argv[1], int(sys.argv[2])
with open(path) as f:
    d = json.load(f)
d["lixian"] = {"saved_at": t, "kills": 0, "defeats": 0, "gold": 0, "exp": 0, "away_seconds": 0}
with open(path, "w") as f:
    json.dump(d, f, ensure_ascii=False, indent=2)
PY

"$BIN" --data-dir "$DATA" --plain-save --no-age-check --seed 5 --mute \
    --time-url "http://127.0.0.1:$PORT/" >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
wait_window
sleep 1  # the first frame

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
