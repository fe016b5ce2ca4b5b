#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The folder lock cannot be fooled or turned into a weapon, with real processes: a link,
# folder or FIFO in the lock file's place is refused (exit 3) and left as it is, the file a
# link points to untouched; a lock file deleted (or the folder made anew) under a running
# game is taken again before its next save, and where a second game got it first, the
# first stops saving instead of writing over the second's progress, even once the second
# has ended; the busy message names a game in another PID namespace as this one sees it.
set -u
bin="$1"
dir=$(mktemp -d)
pids=()
cleanup() {
    for p in "${pids[@]}"; do kill -9 "$p" 2>/dev/null; done
    rm -rf "$dir"
}
trap cleanup EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
opts=(--headless --no-age-check --seed 5 --time-url http://127.0.0.1:9/)
d="$dir/d"
lock="$d/fangzhi.lock"
# Waits until a game's output file has n reply lines.
replies() {
    for _ in $(seq 600); do
        [ "$(wc -l <"$1" 2>/dev/null || echo 0)" -ge "$2" ] && return 0
        sleep 0.1
    done
    return 1
}
# A game kept running on a FIFO: game NAME starts it with its input on descriptor FD.
game() {
    mkfifo "$dir/in.$1"
    "$bin" "${opts[@]}" --data-dir "$d" <"$dir/in.$1" >"$dir/out.$1" 2>"$dir/err.$1" &
    pids+=($!)
    eval "exec $2>\"$dir/in.$1\""
}
strip_tt() { python3 -c 'import json,sys; d=json.loads(sys.stdin.read()); d.pop("tt"); print(json.dumps(d, sort_keys=True))'; }
stored() { "$bin" save show --data-dir "$d" 2>/dev/null | strip_tt; }

# A played save to lose.
printf 'click but[24]\ntick 3000\nquit\n' | "$bin" "${opts[@]}" --data-dir "$d" >/dev/null 2>&1
check "a save to protect" '[ -s "$d/cundang.json" ]'
save_sum=$(md5sum <"$d/cundang.json")
echo "the player's own file" >"$dir/outside.txt"

# Links, a folder and a FIFO in the lock file's place: refused, exit 3, left as they are.
for what in save outside dangling folder fifo; do
    rm -rf "$lock"
    case $what in
        save) ln -s cundang.json "$lock" ;;
        outside) ln -s "$dir/outside.txt" "$lock" ;;
        dangling) ln -s "$dir/nothing-here" "$lock" ;;
        folder) mkdir "$lock" ;;
        fifo) mkfifo "$lock" ;;
    esac
    timeout 60 "$bin" "${opts[@]}" --data-dir "$d" </dev/null >/dev/null 2>"$dir/err"; rc=$?
    check "a lock file that is a $what link/file: exit 3 ($rc)" '[ $rc -eq 3 ]'
    check "  with one line that says why" '[ $(wc -l <"$dir/err") -eq 1 ] &&
        grep -q "^fangzhi: 方志无法锁定数据文件夹: $lock is " "$dir/err"'
    "$bin" save import "$dir/outside.txt" --data-dir "$d" >/dev/null 2>&1; rc=$?
    check "  the writing tools are refused too ($rc)" '[ $rc -eq 3 ]'
done
check "the save is untouched" '[ "$(md5sum <"$d/cundang.json")" = "$save_sum" ] &&
    [ -z "$(ls "$d" | grep damaged)" ]'
check "the outside file is untouched" '[ "$(cat "$dir/outside.txt")" = "the player'"'"'s own file" ]'
check "the dangling link made no file" '[ ! -e "$dir/nothing-here" ]'
rm -rf "$lock"

# The lock file deleted under a running game, and a second game starts: the first stops
# saving, and what the folder holds is the second game's progress.
game one 3
printf 'click but[24]\ntick 3000\nrecord\n' >&3
check "the first game plays" 'replies "$dir/out.one" 3'
rm "$lock"
game two 4
printf 'click but[24]\ntick 3000\nrecord\n' >&4
check "a second game starts once the lock file is gone" 'replies "$dir/out.two" 3'
second=$(sed -n 3p "$dir/out.two" | strip_tt)
check "the folder holds the second game's progress" '[ "$(stored)" = "$second" ]'
printf 'tick 6000\nrecord\n' >&3
check "the first game plays on" 'replies "$dir/out.one" 5'
check "it says that it saves no more" 'grep -q "another game holds the data folder .* this one saves no more" "$dir/err.one"'
check "and did not write over the second game's progress" '[ "$(stored)" = "$second" ]'
printf 'quit\n' >&4
exec 4>&-
printf 'quit\n' >&3
exec 3>&-
wait
pids=()

# The same, but the second game saves and ends before the first saves again: the first
# still saves no more, and the folder keeps the ended game's progress.
game four 3
printf 'click but[24]\ntick 1000\nrecord\n' >&3
check "a game plays" 'replies "$dir/out.four" 3'
rm "$lock"
printf 'click but[24]\ntick 3000\nrecord\nquit\n' | "$bin" "${opts[@]}" --data-dir "$d" \
    >"$dir/out.five" 2>/dev/null
check "a second game starts, plays and ends" '[ "$(wc -l <"$dir/out.five")" -ge 3 ]'
fifth=$(sed -n 3p "$dir/out.five" | strip_tt)
check "its progress is in the folder" '[ "$(stored)" = "$fifth" ]'
printf 'tick 6000\nrecord\n' >&3
check "the first game plays on" 'replies "$dir/out.four" 5'
check "it says that it saves no more" 'grep -q "another game holds the data folder .* this one saves no more" "$dir/err.four"'
check "and did not write over the ended game's progress" '[ "$(stored)" = "$fifth" ]'
printf 'quit\n' >&3
exec 3>&-
wait
pids=()

# Deleted with no second game: the next save takes the lock again, and it holds.
game three 3
printf 'click but[24]\ntick 1000\nrecord\n' >&3
check "a game plays" 'replies "$dir/out.three" 3'
rm "$lock"
printf 'tick 6000\nrecord\n' >&3
check "and saves" 'replies "$dir/out.three" 5'
check "the lock file is back" '[ -f "$lock" ]'
"$bin" "${opts[@]}" --data-dir "$d" </dev/null >/dev/null 2>"$dir/err"; rc=$?
check "a second start is refused again ($rc)" '[ $rc -eq 3 ] && grep -q "方志已在运行" "$dir/err"'
check "the game's saves go on" '[ "$(stored)" = "$(sed -n 5p "$dir/out.three" | strip_tt)" ]'
# The folder deleted and made anew: the same.
rm -rf "$d"
printf 'tick 3000\nrecord\n' >&3
check "after the folder is made anew" 'replies "$dir/out.three" 7'
check "the lock is there again" '[ -f "$lock" ]'
"$bin" "${opts[@]}" --data-dir "$d" </dev/null >/dev/null 2>"$dir/err"; rc=$?
check "and a second start is refused ($rc)" '[ $rc -eq 3 ]'
printf 'quit\n' >&3
exec 3>&-
wait
pids=()

# A game in a PID namespace of its own: the busy message names it as this side sees it.
mkfifo "$dir/in.ns"
unshare --pid --fork --mount-proc "$bin" "${opts[@]}" --data-dir "$d" <"$dir/in.ns" \
    >"$dir/out.ns" 2>/dev/null &
ns=$!
pids+=($ns)
exec 5>"$dir/in.ns"
printf 'tick 1\n' >&5
check "a game in its own namespace runs" 'replies "$dir/out.ns" 1'
inner=$(cat /proc/$ns/task/*/children | tr -d ' ')
"$bin" "${opts[@]}" --data-dir "$d" </dev/null >/dev/null 2>"$dir/err"; rc=$?
check "a second start is refused ($rc)" '[ $rc -eq 3 ]'
check "and names process $inner" 'grep -q "(process $inner)" "$dir/err"'
printf 'quit\n' >&5
exec 5>&-
wait
pids=()

# A folder this user cannot write: the warning says so.
mkdir "$dir/shut"
chmod 755 "$dir/shut"
chmod 711 "$dir"
printf 'quit\n' | setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$bin" "${opts[@]}" --data-dir "$dir/shut" >/dev/null 2>"$dir/err.shut"; rc=$?
chmod 700 "$dir"
check "an unwritable folder says why ($rc)" 'grep -q "cannot open $dir/shut/fangzhi.lock: Permission denied; running without the folder lock" "$dir/err.shut"'

[ $fail -eq 0 ] && echo "lock guard: all checks passed"
exit $fail
