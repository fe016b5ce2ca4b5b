#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Quitting never waits on the network: with the time request held by a page server that
# accepts and never answers, or by a name lookup that never ends, `quit`, the end of the
# input and (under Xvfb) the window's close all end the game at once.
# Usage: quit_network.sh FANGZHI [STUCK_RESOLVER_LIBRARY]
set -u
bin="$1"
shim="${2:-}"
dir=$(mktemp -d)
pids=()
cleanup() {
    exec 3>&- 2>/dev/null
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
    wait 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
# A game that died early must fail the checks, not end the script on a broken pipe.
trap "" PIPE
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
# The game asks for 200 ms. A quit that waited on the request would take at least its
# connect timeout, 3 s; the check allows 2.5 s, which a machine loaded past its cores has
# been seen to need (1.05 s at a load of 12 and three CTest entries a core). The times
# measured are printed.
bound_ms=2500
now_ms() { date +%s%3N; }
# wait_bounded PID: waits for the game, but at most 10 s (then kills it); sets rc.
wait_bounded() {
    local deadline=$(($(now_ms) + 10000))
    while kill -0 "$1" 2>/dev/null && [ "$(now_ms)" -lt $deadline ]; do sleep 0.005; done
    if kill -0 "$1" 2>/dev/null; then
        kill -9 "$1" 2>/dev/null
        echo "  (still running after 10 s: killed)"
    fi
    wait "$1"
    rc=$?
}

# A page server on 127.0.0.1 that accepts every connection, reads nothing, answers nothing.
python3 -u -c '
import socket
s = socket.socket()
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("127.0.0.1", 0))
s.listen(64)
print("port", s.getsockname()[1])
held = []
while True:
    c, _ = s.accept()
    held.append(c)
    print("accepted")
' >"$dir/server.log" 2>&1 &
pids+=($!)
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^port \([0-9]*\)$/\1/p' "$dir/server.log")
    [ -n "$port" ] && break
    sleep 0.05
done
check "silent server up" '[ -n "$port" ]'
silent="http://127.0.0.1:$port/"
accepted() { grep -c '^accepted$' "$dir/server.log"; }

preload=()
if [ -n "$shim" ] && [ -f "$shim" ]; then
    # Under the address sanitizer the preloaded library comes before its runtime; that is
    # what we want here.
    preload=(env LD_PRELOAD="$shim" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0")
fi

# end_headless NAME URL HOW: starts a headless game whose time request goes to URL, waits
# until start-up is over and the request is under way, ends the game by HOW (quit or eof)
# and checks that it exits, cleanly, within the bound.
end_headless() {
    local name=$1 url=$2 how=$3
    shift 3
    local before
    before=$(accepted)
    rm -f "$dir/in" "$dir/out"
    mkfifo "$dir/in"
    "$@" "$bin" --headless --no-age-check --seed 1 --data-dir "$dir/d" --time-url "$url" \
        <"$dir/in" >"$dir/out" 2>"$dir/err" &
    local game=$!
    pids+=($game)
    exec 3>"$dir/in"
    echo "tick 1" >&3
    for _ in $(seq 400); do
        grep -q '^ok$' "$dir/out" 2>/dev/null && break
        sleep 0.025
    done
    if [ "$url" = "$silent" ]; then
        for _ in $(seq 400); do
            [ "$(accepted)" -gt "$before" ] && break
            sleep 0.025
        done
        check "$name: the request reached the silent server" '[ "$(accepted)" -gt "$before" ]'
    else
        sleep 0.3  # the lookup is under way on libcurl's resolver thread
    fi
    local t0 t1 rc
    t0=$(now_ms)
    if [ "$how" = quit ]; then
        echo quit >&3
        wait_bounded "$game"
        t1=$(now_ms)
        exec 3>&-
    else
        exec 3>&-
        wait_bounded "$game"
        t1=$(now_ms)
    fi
    local ms=$((t1 - t0))
    echo "$name: ended after $ms ms"
    check "$name: exit code 0" '[ $rc -eq 0 ]'
    check "$name: within $bound_ms ms" '[ $ms -lt $bound_ms ]'
    check "$name: no sanitizer report" '! grep -q "Sanitizer" "$dir/err"'
    check "$name: the network time was not waited for" '! grep -q "network time" "$dir/err"'
}

end_headless "quit, silent server" "$silent" quit
end_headless "end of input, silent server" "$silent" eof
if [ ${#preload[@]} -gt 0 ]; then
    end_headless "quit, stuck resolver" "http://time.stuck/" quit "${preload[@]}"
    end_headless "end of input, stuck resolver" "http://time.stuck/" eof "${preload[@]}"
else
    echo "skip: no stuck resolver library given"
fi

# The window: SDL turns SIGTERM into the same quit event as the window's close button.
if command -v Xvfb >/dev/null && command -v xdotool >/dev/null; then
    # Xvfb picks a free display itself, so tests started together never share one, and writes
    # its number once it takes connections: the read waits for that, or for its end. Without
    # -noreset it would reset when the first game leaves, and refuse the second game's
    # connection if that came during the reset.
    mkfifo "$dir/display"
    Xvfb -displayfd 3 -noreset -screen 0 800x1000x24 -nolisten tcp 3>"$dir/display" \
        >"$dir/xvfb.log" 2>&1 &
    pids+=($!)
    disp=""
    read -r disp <"$dir/display" || true
    check "Xvfb up" '[[ $disp =~ ^[0-9]+$ ]]'
    export DISPLAY=":$disp" SDL_AUDIODRIVER=dummy
    export LSAN_OPTIONS="suppressions=$(cd "$(dirname "$0")" && pwd)/window_lsan.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
    close_window() {
        local name=$1 url=$2
        shift 2
        local before
        before=$(accepted)
        "$@" "$bin" --data-dir "$dir/w" --no-age-check --mute --seed 1 --time-url "$url" \
            >/dev/null 2>"$dir/werr" &
        local game=$!
        pids+=($game)
        # For as long as the game runs: a busy machine may take its time over the start-up.
        local wid=""
        while kill -0 "$game" 2>/dev/null; do
            wid=$(xdotool search --onlyvisible --pid "$game" 2>/dev/null | tail -1)
            [ -n "$wid" ] && break
            sleep 0.05
        done
        check "$name: the window showed" '[ -n "$wid" ]'
        if [ "$url" = "$silent" ]; then
            for _ in $(seq 400); do
                [ "$(accepted)" -gt "$before" ] && break
                sleep 0.025
            done
        fi
        sleep 0.3
        local t0 t1 rc
        t0=$(now_ms)
        kill -TERM "$game"
        wait_bounded "$game"
        t1=$(now_ms)
        local ms=$((t1 - t0))
        echo "$name: ended after $ms ms"
        check "$name: exit code 0" '[ $rc -eq 0 ]'
        check "$name: within $bound_ms ms" '[ $ms -lt $bound_ms ]'
        check "$name: closed as by the close button" 'grep -q "window closed" "$dir/werr"'
    }
    close_window "window, silent server" "$silent"
    [ ${#preload[@]} -gt 0 ] && close_window "window, stuck resolver" "http://time.stuck/" "${preload[@]}"
else
    echo "skip: Xvfb or xdotool is not installed"
fi

[ $fail -eq 0 ] && echo "quit with the network: all checks passed"
exit $fail
