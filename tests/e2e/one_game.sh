#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# One game per data folder, with real processes: a second start (headless or window) and
# the writing save tools are refused with exit code 3 while a game runs, the running
# game's progress survives them, and a lock left by a killed game never blocks.
set -u
bin="$1"
dir=$(mktemp -d)
game_pid=""
trap '[ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null; rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
opts=(--headless --no-age-check --seed 5 --time-url http://127.0.0.1:9/ --data-dir "$dir/d")
# Waits until the first game has written n reply lines (every command answers one line).
replies() {
    for _ in $(seq 600); do
        [ "$(wc -l <"$dir/out1" 2>/dev/null || echo 0)" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# The first game reads its commands from a pipe that stays open, so it keeps running.
mkfifo "$dir/in1"
"$bin" "${opts[@]}" <"$dir/in1" >"$dir/out1" 2>"$dir/err1" &
game_pid=$!
exec 3>"$dir/in1"
printf 'click but[24]\ntick 6000\nrecord\n' >&3
check "the first game plays" 'replies 3'
first=$(sed -n 3p "$dir/out1")

# A second headless start on the same folder.
printf 'click but[24]\ntick 100\nrecord\n' | "$bin" "${opts[@]}" >"$dir/out2" 2>"$dir/err2"; rc=$?
check "a second headless start exits 3" '[ $rc -eq 3 ]'
check "with one line on standard error" '[ $(wc -l <"$dir/err2") -eq 1 ] && grep -q "方志已在运行" "$dir/err2" && grep -q "$dir/d" "$dir/err2"'
check "and no console" '[ ! -s "$dir/out2" ]'

# A second window start: no display here, so the message box cannot show; the refusal
# and its exit code are the same.
env -u DISPLAY -u WAYLAND_DISPLAY "$bin" --no-age-check --data-dir "$dir/d" >/dev/null 2>"$dir/err3" </dev/null; rc=$?
check "a second window start exits 3" '[ $rc -eq 3 ] && grep -q "方志已在运行" "$dir/err3"'

# The writing tools are refused; the reading ones run.
"$bin" save export "$dir/export.json" --data-dir "$dir/d" >/dev/null 2>&1; rc=$?
check "export runs beside the game" '[ $rc -eq 0 ] && [ -s "$dir/export.json" ]'
before=$(md5sum <"$dir/d/cundang.json")
"$bin" save import "$dir/export.json" --data-dir "$dir/d" >/dev/null 2>"$dir/err4"; rc=$?
check "import is refused with exit 3" '[ $rc -eq 3 ] && grep -q "nothing was changed" "$dir/err4"'
"$bin" save restore cundang.json.bak --data-dir "$dir/d" >/dev/null 2>"$dir/err5"; rc=$?
check "restore is refused with exit 3" '[ $rc -eq 3 ]'
check "the save is untouched" '[ "$(md5sum <"$dir/d/cundang.json")" = "$before" ]'
"$bin" save show --data-dir "$dir/d" >/dev/null 2>&1; rc=$?
check "show runs beside the game" '[ $rc -eq 0 ]'

# The first game plays on and ends; its progress is what the folder holds.
printf 'tick 3000\nrecord\nquit\n' >&3
exec 3>&-
wait "$game_pid"; rc=$?
game_pid=""
check "the first game ends normally" '[ $rc -eq 0 ]'
last=$(sed -n 5p "$dir/out1")
stored=$("$bin" save show --data-dir "$dir/d" 2>/dev/null | python3 -c 'import json,sys; print(json.dumps(json.load(sys.stdin), separators=(",", ":"), ensure_ascii=False))')
# The clock advances without a save; everything else was saved at the last victory.
strip_tt() { python3 -c 'import json,sys; d=json.loads(sys.stdin.read()); d.pop("tt"); print(json.dumps(d, sort_keys=True))'; }
check "the first game's progress is intact" '[ "$(strip_tt <<<"$last")" = "$(strip_tt <<<"$stored")" ]'
check "and it did progress" '[ "$(strip_tt <<<"$last")" != "$(strip_tt <<<"$first")" ]'
gold=$(python3 -c 'import json,sys; print(json.loads(sys.argv[1])["wp_sz"][0])' "$stored")
check "gold was won" '[ "$gold" -gt 0 ]'

# A game killed outright leaves its lock file; the next start is not blocked.
mkfifo "$dir/in3"
"$bin" "${opts[@]}" <"$dir/in3" >"$dir/out3" 2>/dev/null &
game_pid=$!
exec 4>"$dir/in3"
printf 'tick 1\n' >&4
for _ in $(seq 600); do [ -s "$dir/out3" ] && break; sleep 0.1; done
kill -9 "$game_pid"
wait "$game_pid" 2>/dev/null
game_pid=""
exec 4>&-
check "the lock file stays behind" '[ -e "$dir/d/fangzhi.lock" ]'
out=$(printf 'tick 1\n' | "$bin" "${opts[@]}" 2>/dev/null); rc=$?
check "a start after a killed game runs" '[ $rc -eq 0 ] && [ "$out" = "ok" ]'

[ $fail -eq 0 ] && echo "one game per folder: all checks passed"
exit $fail
