#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Network time through the real binary: Python's http.server on 127.0.0.1 answers with its
# own Date header; a start records it, and nothing waits for it.
set -u
bin="$1"
dir=$(mktemp -d)
server=""
cleanup() {
    [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }

mkdir "$dir/www"
python3 -u -m http.server 0 --bind 127.0.0.1 --directory "$dir/www" >"$dir/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/.* port \([0-9]*\).*/\1/p' "$dir/server.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.05
done
check "page server up" '[ -n "$port" ]'

field() { sed -n "s/.*\"$1\":\(-\?[0-9]*\).*/\1/p"; }
run() { printf 'settle\nrecord\n' | "$bin" --headless --no-age-check --seed 1 --data-dir "$dir/d" \
            --time-url "http://127.0.0.1:$port/" 2>"$dir/log" | tail -1; }

before=$(date -u +%s)
rec=$(run)
after=$(date -u +%s)
ntime=$(echo "$rec" | field ntime)
regtime=$(echo "$rec" | field regtime)
gtime=$(echo "$rec" | field gtime)
check "ntime is the server's clock" '[ -n "$ntime" ] && [ "$ntime" -ge $((before - 1)) ] && [ "$ntime" -le $((after + 1)) ]'
check "first start registers" '[ "$regtime" = "$ntime" ] && [ "$gtime" = 0 ]'
check "no error logged" '! grep -q "^\[error\]" "$dir/log"'

# Nothing saves the times by itself: a start whose record is then saved by play keeps them.
printf 'settle\nclick but[24]\ntick 2000\n' | "$bin" --headless --no-age-check --seed 1 \
    --data-dir "$dir/d" --time-url "http://127.0.0.1:$port/" >/dev/null 2>&1
first=$(printf 'record\n' | "$bin" --headless --no-age-check --seed 1 --data-dir "$dir/d" \
            --time-url "http://127.0.0.1:9/" 2>/dev/null | field regtime)
sleep 1.1
rec=$(run)
check "a later start keeps the registration" '[ "$(echo "$rec" | field regtime)" = "$first" ] && [ "$first" != 0 ]'
check "and moves the latest time on" '[ "$(echo "$rec" | field ntime)" -gt "$first" ]'

# No server at all: one error line, the times stay, the console carries on.
out=$(printf 'settle\ntick 50\ntext text[4]\n' | "$bin" --headless --no-age-check --seed 1 \
          --data-dir "$dir/e" --time-url "http://127.0.0.1:9/" 2>"$dir/log")
check "play goes on without the page" '[ "$out" = "$(printf "ok\nok\n\"游戏时间:1\"")" ]'
check "one error line" '[ "$(grep -c "^\[error\]" "$dir/log")" = 1 ]'

[ $fail -eq 0 ] && echo "network time: all checks passed"
exit $fail
