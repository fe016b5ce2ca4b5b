#!/usr/bin/env bash
# The age check through the real binary: the local service's answer from --age-result, the
# identifier file, the switch, and the login options' values.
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
printf '' | "$bin" --headless --no-age-check --data-dir "$dir/d" --login-token fail \
    --login-interactive fail:3:down --login-profile ok --login-fetch ok 2>/dev/null; rc=$?
check "good login values are taken" '[ $rc -eq 0 ]'

[ $fail -eq 0 ] && echo "age check: all checks passed"
exit $fail
