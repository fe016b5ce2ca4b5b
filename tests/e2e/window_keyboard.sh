#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The game by keys alone in the real window under a virtual X server: Enter starts, S and
# Enter buy in the shop, F, Tab and Enter try a forge recipe, Up moves to the next map, O,
# the arrows and Enter change two settings; each lands in the save or the choices file.
# With SHOTS=DIR it also writes pictures of the panels (and SIZE=WxH sets the window's size).
# Usage: window_keyboard.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_keyboard.sh FANGZHI}
command -v python3 >/dev/null || { echo "skip: python3 is not installed"; exit 0; }

. "$(dirname "$0")/xvfb.bash"
[ -n "${SIZE:-}" ] && export XVFB_SCREEN="1280x2048x24"
start_xvfb

DATA="$WORK/data"
SAVE="$DATA/cundang.json"
PREFS="$DATA/fangzhi.prefs.json"
ARGS=(--data-dir "$DATA" --plain-save --no-age-check --seed 5 --time-url http://127.0.0.1:9/
    --offline-progress off)

# A record with gold for the shop and a 龙胆 for the forge's upgrade of 遇强则强.
printf 'quit\n' | "$BIN" --headless "${ARGS[@]}" >/dev/null 2>"$WORK/game.err" || fail "no first record"
python3 - "$SAVE" <<'PY' || fail "cannot prepare the record"
import json, sys
d = json.load(open(sys.argv[1]))
d["wp_sz"][0] = "1000"
d["zhuangbei_sz"] += [{"zid": "9", "level": "1", "name": "遇强则强", "jy": "0"},
                      {"zid": "10", "level": "1", "name": "龙胆", "jy": "0"}]
json.dump(d, open(sys.argv[1], "w"), ensure_ascii=False, indent=2)
PY

"$BIN" "${ARGS[@]}" >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
wait_window
if [ -n "${SIZE:-}" ]; then
    xdotool windowmove "$WID" 0 0 && xdotool windowsize "$WID" "${SIZE%x*}" "${SIZE#*x}" ||
        fail "cannot size the window"
fi
sleep 1

keys() {  # keys KEY...: one at a time, as a player types them
    for k in "$@"; do
        xdotool key --window "$WID" "$k" || fail "cannot press $k"
        sleep 0.25
    done
}
shot() {  # shot NAME: a picture of the window when SHOTS is set
    [ -n "${SHOTS:-}" ] || return 0
    sleep 0.4
    import -window "$WID" "$SHOTS/$1${SIZE:+_$SIZE}.png" || fail "no picture $1"
}
# The value of an expression over the stored record (r) and the choices (p), polled.
wait_for() {  # wait_for WHAT PYTHON-EXPRESSION
    for _ in $(seq 1 60); do
        python3 - "$SAVE" "$PREFS" "$2" <<'PY' && return 0
import json, os, sys
r = json.load(open(sys.argv[1]))
p = json.load(open(sys.argv[2])) if os.path.exists(sys.argv[2]) else {}
sys.exit(0 if eval(sys.argv[3]) else 1)
PY
        sleep 0.1
    done
    fail "$1"
}

keys Return
sleep 0.5
shot focus_ring_main
keys Tab Tab Tab
shot focus_ring_tabbed

# The shop: S, Enter on the first offer (铁剑), Enter on 购买.
keys s
shot shop_by_keys
keys Return Return
wait_for "the shop purchase by keys" 'any(z["zid"] == "0" for z in r["zhuangbei_sz"])'
keys Escape Escape

# The forge: F, five Tabs to 升级遇强则强, Enter: the 龙胆 is spent whatever the roll.
keys f Tab Tab Tab Tab Tab
shot forge_by_keys
keys Return
wait_for "the forge attempt by keys" 'not any(z["zid"] == "10" for z in r["zhuangbei_sz"])'
keys Escape

# Up: north, to map 1.
keys Up
wait_for "the map move by keys" 'r["juse"]["ditu_in"] == "1"'

keys a
shot achievements_standard
keys Escape

# The settings: O puts the ring on the sound; Enter turns it off; six Downs to the text
# size (past loudness − and +, the music, the full screen and 飘字), Enter makes it large.
keys o
shot settings
keys Return
wait_for "the sound setting by keys" 'p.get("sound") is False'
keys Down Down Down Down Down Down Return
wait_for "the text size by keys" 'p.get("large_text") is True'
shot settings_large_text
keys Escape
shot large_text_main
keys a
shot achievements_large_text
keys Escape

kill -0 "$GPID" 2>/dev/null || fail "the game ended"
kill -TERM "$GPID"
for _ in $(seq 1 100); do
    kill -0 "$GPID" 2>/dev/null || break
    sleep 0.1
done
wait "$GPID" || fail "the game exited with status $?"
GPID=""
grep -q "window closed" "$DATA/fangzhi.log" || fail "no clean close in the log"
echo "ok"
