#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The age check through the real binary: the local service's answer from --age-result, the
# identifier file, the switch, and the login flow that --login starts.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
game() { "$bin" --headless --time-url http://127.0.0.1:9/ "$@" 2>"$dir/log"; }

out=$(printf 'text text[8]\nsettle\ntext text[8]\nalpha but[30]\n' | game --data-dir "$dir/a" --seed 1)
check "default answer 500 with 18" '[ "$out" = "$(printf "\"\"\nok\n\"玩家年龄:18\"\n0")" ]'
id=$(cat "$dir/a/vethra.json")
check "identifier between one and ten billion" \
    'python3 -c "import sys; v=float(sys.argv[1]); sys.exit(not 1e9 <= v < 1e10)" "$id"'
check "client identifiers stay out of the log" '! grep -q -e fzage0000000000001 -e fzlogin00000000001 "$dir/log"'

out=$(printf 'settle\ntext text[8]\nalpha but[30]\n' | game --data-dir "$dir/a" --seed 2 --age-result 1030)
check "minor: message and cover" '[ "$out" = "$(printf "ok\n\"未成年玩家无法进入游戏\"\n1")" ]'
check "identifier reused" '[ "$(cat "$dir/a/vethra.json")" = "$id" ]'

out=$(printf 'settle\ntext text[8]\nalpha but[30]\n' | game --data-dir "$dir/b" --age-result 4242:3)
check "unknown code changes nothing" '[ "$out" = "$(printf "ok\n\"\"\n0")" ]'

out=$(printf 'settle\ntext text[8]\n' | game --data-dir "$dir/c" --no-age-check)
check "switched off: no check" '[ "$out" = "$(printf "ok\n\"\"")" ]'
check "switched off: no identifier file" '[ ! -e "$dir/c/vethra.json" ]'

for bad in "--login-token maybe" "--login-interactive fail:x:y" "--login-profile fail:" "--login-fetch OK"; do
    "$bin" --headless $bad </dev/null 2>"$dir/err"; rc=$?
    check "bad value '$bad' exits 2 naming it" '[ $rc -eq 2 ] && grep -q -- "${bad%% *}" "$dir/err"'
done
# The login flow runs only when asked for; its four answers need --login.
for opt in --login-token --login-interactive --login-profile --login-fetch; do
    printf 'quit\n' | "$bin" --headless --data-dir "$dir/d" $opt ok >/dev/null 2>"$dir/err"; rc=$?
    check "$opt without --login exits 2 naming it" \
        '[ $rc -eq 2 ] && [ $(wc -l <"$dir/err") -eq 1 ] && grep -q -- "$opt" "$dir/err" && grep -q -- "--login" "$dir/err"'
done
check "nothing started on the way" '[ ! -e "$dir/d" ]'

out=$(printf 'settle\ntext text[8]\n' | game --data-dir "$dir/e" --seed 1)
check "without --login no login flow" '[ "$out" = "$(printf "ok\n\"玩家年龄:18\"")" ] && ! grep -q "已登录" "$dir/log"'
out=$(printf 'settle\ntext text[8]\n' | game --data-dir "$dir/e" --seed 1 --login)
check "--login signs in from the stored token" \
    '[ "$out" = "$(printf "ok\n\"玩家年龄:18\"")" ] && grep -q "^\[info\] 已登录$" "$dir/log"'
check "the login identifier stays out of the log" '! grep -q fzlogin00000000001 "$dir/log"'
# A failed interactive login asks the game to quit: the console stops reading.
out=$(printf 'settle\ntick 1\ntext text[4]\n' | game --data-dir "$dir/e" --seed 1 --login \
          --login-token fail --login-interactive fail:3:down --login-profile ok --login-fetch ok); rc=$?
check "a failed login ends the game" '[ $rc -eq 0 ] && [ "$out" = ok ]'
check "and says why" 'grep -q "^\[info\] 当前未登录$" "$dir/log" && grep -q "^\[info\] encounter exception:3 message:down$" "$dir/log"'
out=$(printf 'settle\ntext text[8]\n' | game --data-dir "$dir/e" --seed 1 --login --login-fetch fail:9:no)
check "a failed profile fetch ends the flow, not the game" \
    '[ "$out" = "$(printf "ok\n\"玩家年龄:18\"")" ] && grep -q "^\[error\] outside result: login: profile fetch failed" "$dir/log"'

[ $fail -eq 0 ] && echo "age check: all checks passed"
exit $fail
