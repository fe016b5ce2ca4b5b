# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the window tests (a test without Xvfb and xdotool ends here, skipped): their
# own temporary folder WORK, the clean-up of what they started (the game GPID, a page server
# SPID, the X server XPID), `fail`, and start_xvfb, an Xvfb of their own. Xvfb picks a free display number itself (-displayfd), so tests that
# start at the same moment never share one.
if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null; then
    echo "skip: Xvfb or xdotool is not installed"
    exit 0
fi
WORK=$(mktemp -d)
XPID=""
GPID=""
SPID=""
cleanup() {
    for pid in "$GPID" "$SPID" "$XPID"; do [ -n "$pid" ] && kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT
fail() {
    echo "FAIL: $*"
    [ -f "$WORK/game.err" ] && sed 's/^/  game: /' "$WORK/game.err" | tail -20
    exit 1
}

# Starts Xvfb and exports DISPLAY, with no sound device and the sanitizer's view of leaks.
# Xvfb writes its display number once it takes connections; the read waits for that (or for
# its end, should it fail), however long a busy machine makes it. -noreset keeps the server
# as it is when its last client leaves: by default it resets then, and a game that connects
# during the reset (after one of xdotool's probes, say) is refused and finds no display.
start_xvfb() {
    mkfifo "$WORK/display"
    Xvfb -displayfd 3 -noreset -screen 0 "${XVFB_SCREEN:-1280x1024x24}" -nolisten tcp \
        3>"$WORK/display" >"$WORK/xvfb.log" 2>&1 &
    XPID=$!
    local disp=""
    read -r disp <"$WORK/display" || true
    [[ $disp =~ ^[0-9]+$ ]] || fail "Xvfb did not start: $(tail -3 "$WORK/xvfb.log")"
    export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy
    xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb on $DISPLAY does not answer: $(tail -3 "$WORK/xvfb.log")"
    # Under the address sanitizer, leaks of the system libraries are not ours (see the file).
    export LSAN_OPTIONS="suppressions=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
}

# Waits for the window of the game GPID and sets WID and GEOMETRY (xdotool's shell form):
# for as long as the game runs, since a busy machine may take its time over the start-up.
# SDL may replace its first window while it sets up the renderer: it waits for one that stays.
wait_window() {
    WID=""
    GEOMETRY=""
    while [ -z "$GEOMETRY" ]; do
        kill -0 "$GPID" 2>/dev/null || fail "the game ended before its window showed"
        WID=$(xdotool search --onlyvisible --pid "$GPID" 2>/dev/null | tail -1)
        if [ -n "$WID" ]; then
            sleep 0.5
            GEOMETRY=$(xdotool getwindowgeometry --shell "$WID" 2>/dev/null) || GEOMETRY=""
        fi
        [ -n "$GEOMETRY" ] || sleep 0.1
    done
}

# Sets PX and PY to the start button's place in the window wait_window found: design
# (0, -330) of the 1080 x 1920 design, letterboxed into the window's own size.
start_button() {
    eval "$GEOMETRY"
    read -r PX PY < <(awk -v w="$WIDTH" -v h="$HEIGHT" 'BEGIN {
        s = w / 1080; if (h / 1920 < s) s = h / 1920
        ox = (w - 1080 * s) / 2; oy = (h - 1920 * s) / 2
        printf "%d %d\n", ox + 540 * s, oy + (960 + 330) * s }')
}

# Makes the plain record FILE's last save T (Unix time, by the time page), with nothing
# earned away yet.
saved_at() {
    python3 - "$1" "$2" <<'PY'
import json, sys
path, t = sys.argv[1], int(sys.argv[2])
with open(path) as f:
    d = json.load(f)
d["lixian"] = {"saved_at": t, "kills": 0, "defeats": 0, "gold": 0, "exp": 0, "away_seconds": 0}
with open(path, "w") as f:
    json.dump(d, f, ensure_ascii=False, indent=2)
PY
}

# Asks the game GPID to quit as the window's close button does (SDL turns the signal into a
# quit event) and fails unless it ends within 30 s with status 0.
close_game() {
    kill -TERM "$GPID"
    local status=0
    for _ in $(seq 1 300); do
        kill -0 "$GPID" 2>/dev/null || break
        sleep 0.1
    done
    kill -0 "$GPID" 2>/dev/null && fail "the game did not close"
    wait "$GPID" || status=$?
    GPID=""
    [ "$status" -eq 0 ] || fail "the game exited with status $status"
}
