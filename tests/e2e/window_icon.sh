#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window carries the game's icon: under a virtual X server, the window's _NET_WM_ICON is
# the 128 px picture that is installed into the icon theme, pixel for pixel.
# Usage: window_icon.sh path/to/fangzhi
set -u
BIN=${1:?usage: window_icon.sh FANGZHI}
for tool in Xvfb xdotool xprop convert python3; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (scripts/deps.sh installs it)"; exit 1; }
done
PNG="$(dirname "$BIN")/generated/icons/128x128/io.github.fangzhi.Fangzhi.png"
[ -f "$PNG" ] || { echo "FAIL: no rendered icon at $PNG"; exit 1; }

. "$(dirname "$0")/xvfb.bash"
start_xvfb

"$BIN" --data-dir "$WORK/data" --no-age-check --mute --time-url http://127.0.0.1:9/ \
    >"$WORK/game.out" 2>"$WORK/game.err" &
GPID=$!
WID=""
for _ in $(seq 1 300); do
    kill -0 "$GPID" 2>/dev/null || fail "the game ended before its window showed"
    WID=$(xdotool search --onlyvisible --pid "$GPID" 2>/dev/null | tail -1)
    if [ -n "$WID" ] && xprop -id "$WID" -notype -f _NET_WM_ICON 32c _NET_WM_ICON \
        >"$WORK/icon.prop" 2>/dev/null && grep -q "= 128, 128," "$WORK/icon.prop"; then
        break
    fi
    sleep 0.1
done
[ -n "$WID" ] || fail "no window of the game found"
grep -q "= 128, 128," "$WORK/icon.prop" || fail "the window has no 128 x 128 icon: $(head -c 200 "$WORK/icon.prop")"

convert "$PNG" -depth 8 "rgba:$WORK/icon.rgba" || fail "cannot decode $PNG"
python3 - "$WORK/icon.prop" "$WORK/icon.rgba" <<'PY' || fail "the window's icon is not the installed picture"
import sys
values = [int(v) for v in open(sys.argv[1]).read().split("=", 1)[1].split(",")]
shown = values[2:]
raw = open(sys.argv[2], "rb").read()
# _NET_WM_ICON holds width, height, then one ARGB number a pixel.
want = [raw[i + 3] << 24 | raw[i] << 16 | raw[i + 1] << 8 | raw[i + 2] for i in range(0, len(raw), 4)]
differ = sum(a != b for a, b in zip(shown, want))
if len(shown) != len(want) or differ:
    print(f"  {len(shown)} pixels shown, {len(want)} in the picture, {differ} differ")
    sys.exit(1)
opaque = sum(p >> 24 == 255 for p in want)
if opaque < len(want) // 2:
    print(f"  only {opaque} opaque pixels: the picture is mostly empty")
    sys.exit(1)
PY
echo "window icon: the window shows the 128 px icon"
