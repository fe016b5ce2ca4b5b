#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The executable's contract: exit codes, one-line errors, the console over stdin.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

"$bin" --bogus 2>"$dir/err"; rc=$?
check "unknown option exits 2" '[ $rc -eq 2 ]'
check "one line names the option" '[ $(wc -l <"$dir/err") -eq 1 ] && grep -q -- --bogus "$dir/err"'
"$bin" --headless --seed nine 2>"$dir/err" </dev/null; rc=$?
check "bad value exits 2" '[ $rc -eq 2 ] && grep -q -- --seed "$dir/err"'
"$bin" --headless --save-key short 2>"$dir/err" </dev/null; rc=$?
check "short key exits 2" '[ $rc -eq 2 ]'
# Wrong values: exit code 2 and one line naming the option. The default data folder is
# moved into the test's own, so a build that took an empty --data-dir for the default
# would show here and leave the real one alone.
wrong() {
    HOME="$dir/home" XDG_DATA_HOME="$dir/home/data" "$bin" "$@" </dev/null 2>"$dir/err" >/dev/null
}
while IFS='|' read -r option value; do
    if [ "$option" = --data-dir ]; then
        wrong --headless --no-age-check --data-dir "$value"; rc=$?
    else
        wrong --headless --no-age-check --data-dir "$dir/never" "$option" "$value"; rc=$?
    fi
    check "$option '$value' exits 2 naming it" '[ $rc -eq 2 ] && [ $(wc -l <"$dir/err") -eq 1 ] && grep -q -- "$option" "$dir/err"'
done <<'EOF2'
--seed|-1
--seed|18446744073709551616
--seed|99999999999999999999999999
--seed|0x10
--seed|+5
--seed|
--data-dir|
--size|540
--size|540x
--size|x960
--size|0x960
--size|63x960
--size|540x4097
--size|540x960x2
--size|-540x960
--size|540X960
--size|540 x 960
EOF2
# A screen size is taken, and a screenshot drawn at it.
printf 'quit\n' | "$bin" --headless --no-age-check --size 1080x1920 --data-dir "$dir/sz" \
    --screenshot "$dir/big.png" >/dev/null 2>&1; rc=$?
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
check "--size 1080x1920 draws a 1080x1920 picture" \
    '[ $rc -eq 0 ] && [ "$(png_size "$dir/big.png")" = 1080x1920 ]'
# The window refuses a size below its least, 270x480, before it starts anything: it would
# open at that size instead. Headless, a picture may be smaller.
for size in 269x480 270x479 300x400 64x64; do
    wrong --no-age-check --data-dir "$dir/never" --size "$size"; rc=$?
    check "a ${size} window exits 2 naming --size and its least" \
        '[ $rc -eq 2 ] && [ $(wc -l <"$dir/err") -eq 1 ] && grep -q -- "--size $size.*270x480" "$dir/err"'
done
printf 'quit\n' | "$bin" --headless --no-age-check --size 100x100 --data-dir "$dir/small" \
    --screenshot "$dir/small.png" >/dev/null 2>&1; rc=$?
check "headless, --size 100x100 draws a 100x100 picture" \
    '[ $rc -eq 0 ] && [ "$(png_size "$dir/small.png")" = 100x100 ]'
wrong save show --data-dir ""; rc=$?
check "save tools refuse an empty folder too" '[ $rc -eq 2 ] && grep -q -- --data-dir "$dir/err"'
check "nothing was started on the way" '[ ! -e "$dir/never" ] && [ ! -e "$dir/home" ]'
for seed in 0 18446744073709551615; do
    out=$(printf 'quit\n' | "$bin" --headless --no-age-check --seed "$seed" --data-dir "$dir/s" 2>/dev/null); rc=$?
    check "seed $seed is taken" '[ $rc -eq 0 ] && [ "$out" = ok ]'
done

"$bin" --help >"$dir/help"; rc=$?
check "help exits 0 and lists options" '[ $rc -eq 0 ] && grep -q -- --data-dir "$dir/help" && grep -q -- --age-result "$dir/help"'
check "help names the window's least size" 'grep -q "at least 270x480" "$dir/help"'

out=$(printf 'tick 50\ntext text[4]\nnonsense\nclick but[24]\n# comment\n\nquit\ntick 1\n' |
      "$bin" --headless --no-age-check --seed 3 --data-dir "$dir/d" 2>"$dir/log"); rc=$?
check "console exits 0" '[ $rc -eq 0 ]'
expected=$'ok\n"游戏时间:1"\nerror: unknown command: nonsense\nok\nok'
check "replies one line each, stops at quit" '[ "$out" = "$expected" ]'
check "save created" '[ -s "$dir/d/cundang.json" ]'
check "missing save warned" 'grep -q "^\[warning\] File not found: $dir/d/cundang.json" "$dir/log"'
check "no secret in the log" '! grep -q -e fz7Q2mYp -e Qe4Tz8Wm "$dir/log"'

# Words after a command's arguments are refused, and the console goes on.
out=$(printf 'record extra\nquit now\ntick 1 2\ntick 1000000001\ntick 1\nquit\n' |
      "$bin" --headless --no-age-check --seed 3 --data-dir "$dir/d" 2>/dev/null); rc=$?
check "extra words and huge counts are errors" \
    '[ $rc -eq 0 ] && [ "$(grep -c "^error: " <<<"$out")" = 4 ] && [ "$(tail -2 <<<"$out")" = "$(printf "ok\nok")" ]'

# A first start in a folder that cannot be made: each of its saves (one per map, as many as
# a new record has drop counters) fails alike; one line and a count say so.
printf 'quit\n' | "$bin" --headless --no-age-check --plain-save --data-dir "$dir/new" >/dev/null 2>&1
maps=$(jq '.diaoluo | length' "$dir/new/cundang.json")
: >"$dir/file"
printf 'quit\n' | "$bin" --headless --no-age-check --seed 3 --data-dir "$dir/file/data" >/dev/null 2>"$dir/log"
check "the same failure once, with its count" \
    '[ "$(grep -c "^\[error\] save failed" "$dir/log")" = 2 ] && grep -q "^\[error\] save failed.*(repeated $((maps - 1)) more times)$" "$dir/log"'

printf 'tick 1\n' > "$dir/script"
out=$("$bin" --headless --no-age-check --data-dir "$dir/d" --script "$dir/script" 2>/dev/null </dev/null)
check "script file drives the console" '[ "$out" = "ok" ]'
[ $fail -eq 0 ] && echo "command line: all checks passed"
exit $fail
