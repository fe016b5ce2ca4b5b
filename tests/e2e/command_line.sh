#!/usr/bin/env bash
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
"$bin" --help >"$dir/help"; rc=$?
check "help exits 0 and lists options" '[ $rc -eq 0 ] && grep -q -- --data-dir "$dir/help" && grep -q -- --age-result "$dir/help"'

out=$(printf 'tick 50\ntext text[4]\nnonsense\nclick but[24]\n# comment\n\nquit\ntick 1\n' |
      "$bin" --headless --no-age-check --seed 3 --data-dir "$dir/d" 2>"$dir/log"); rc=$?
check "console exits 0" '[ $rc -eq 0 ]'
expected=$'ok\n"游戏时间:1"\nerror: unknown command: nonsense\nok\nok'
check "replies one line each, stops at quit" '[ "$out" = "$expected" ]'
check "save created" '[ -s "$dir/d/cundang.json" ]'
check "missing save warned" 'grep -q "^\[warning\] File not found: $dir/d/cundang.json" "$dir/log"'
check "no secret in the log" '! grep -q -e fz7Q2mYp -e Qe4Tz8Wm "$dir/log"'

printf 'tick 1\n' > "$dir/script"
out=$("$bin" --headless --no-age-check --data-dir "$dir/d" --script "$dir/script" 2>/dev/null </dev/null)
check "script file drives the console" '[ "$out" = "ok" ]'
[ $fail -eq 0 ] && echo "command line: all checks passed"
exit $fail
