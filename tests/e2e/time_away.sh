#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Time away through the real binary: a page server on 127.0.0.1 whose Date header the test
# sets (a file holds the seconds it answers with). Two starts an hour apart pay about an
# hour of fights, capped as set; a start within the same minute pays nothing; a start
# whose page does not answer goes by the machine's clock, which pays nothing while it is
# behind the record's mark; with the page switched off in the choices file no request is
# sent and the machine's clock pays the time away once; `away` answers on the console.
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

# The page's times lie months before the machine's clock, so a start that goes by the
# machine's clock finds the page's last time long past.
T=$(( $(date +%s) - 200 * 86400 ))
echo $T >"$dir/clock"
: >"$dir/asked"
asked() { wc -l <"$dir/asked"; }
python3 -u "$(dirname "$0")/date_page.py" "@$dir/clock" "$dir/asked" >"$dir/server.log" 2>&1 &
server=$!
port=""
for _ in $(seq 100); do
    port=$(sed -n 's/^port \([0-9]*\)/\1/p' "$dir/server.log" | head -1)
    [ -n "$port" ] && break
    sleep 0.05
done
check "page server up" '[ -n "$port" ]'

field() { sed -n "s/.*\"$1\":\(-\?[0-9]*\).*/\1/p"; }
# One start: network time, the start button, half a minute of play, the record. Options
# are passed on; without any the time away is switched on.
start() {
    [ $# -eq 0 ] && set -- --offline-progress on
    printf 'settle\nclick but[24]\ntick 1500\nrecord\n' |
        "$bin" --headless --no-age-check --seed 1 --data-dir "$dir/d" \
            --time-url "http://127.0.0.1:$port/" "$@" 2>"$dir/log" | tail -1
}

rec=$(start)
check "a first start pays nothing" '[ "$(echo "$rec" | field away_seconds)" = 0 ]'
check "and keeps its estimate" '[ "$(echo "$rec" | field saved_at)" -ge $T ]'
kills0=$(echo "$rec" | field kills)

echo $((T + 3600)) >"$dir/clock"
rec=$(start)
paid=$(echo "$rec" | field away_seconds)
check "an hour later about an hour is paid ($paid s)" '[ "$paid" -ge 3580 ] && [ "$paid" -le 3600 ]'
check "in fights" '[ "$(echo "$rec" | field kills)" -gt $((kills0 + 2000)) ]'
check "the log says so" 'grep -q "^\[info\] time away: played $paid s" "$dir/log"'

echo $((T + 3630)) >"$dir/clock"
rec=$(start)
check "a start within the same minute pays nothing" '[ "$(echo "$rec" | field away_seconds)" = "$paid" ]'

echo $((T + 3630 + 7200)) >"$dir/clock"
rec=$(start --offline-progress on --offline-hours 1)
check "capped as set" '[ "$(echo "$rec" | field away_seconds)" = $((paid + 3600)) ]'

echo $((T + 20000)) >"$dir/clock"
rec=$(start --offline-progress off)
check "switched off, nothing is paid" '[ "$(echo "$rec" | field away_seconds)" = $((paid + 3600)) ]'

# The player's choices file: on there turns it on headless too; the command line outranks it.
printf '{"offline_progress": true}\n' >"$dir/d/fangzhi.prefs.json"
echo $((T + 30000)) >"$dir/clock"
before=$(echo "$rec" | field away_seconds)
rec=$(start --offline-hours 1)
check "the choices file turns it on" '[ "$(echo "$rec" | field away_seconds)" = $((before + 3600)) ]'
echo $((T + 50000)) >"$dir/clock"
rec=$(start --offline-progress off)
check "the option outranks the file" '[ "$(echo "$rec" | field away_seconds)" = $((before + 3600)) ]'
rm "$dir/d/fangzhi.prefs.json"

# A time page a century ahead on every other start, the true time between: so far ahead of
# the machine's clock and of the last estimate, the jump is never paid, and no more than the
# real time between starts is.
century=$((100 * 365 * 86400))
before=$(echo "$rec" | field away_seconds)
now=$((T + 91000))
for n in 1 2 3 4 5 6; do
    now=$((now + 120))
    if [ $((n % 2)) -eq 1 ]; then echo $((now + century)) >"$dir/clock"; else echo $now >"$dir/clock"; fi
    rec=$(start --offline-progress on --offline-hours 1)
done
paid_now=$(( $(echo "$rec" | field away_seconds) - before ))
check "a page that jumps back and forth is never paid for the jump ($paid_now s)" \
    '[ $paid_now -le $((6 * 120)) ]'
echo $((now + 120)) >"$dir/clock"

# Headless the default is off, and `away` answers with one JSON line.
echo $((now + 8000)) >"$dir/clock"
out=$(printf 'settle\nclick but[24]\naway 120\naway -1\n' | "$bin" --headless --no-age-check \
          --seed 1 --data-dir "$dir/d" --time-url "http://127.0.0.1:$port/" 2>/dev/null)
reply=$(echo "$out" | sed -n 3p)
check "away replies: $reply" 'echo "$reply" | grep -q "^{\"seconds\":120,.*\"kills\":[0-9]*,\"defeats\":0,\"gold\":[0-9]*,\"exp\":[0-9]*,\"level_from\":[0-9]*,\"level_to\":[0-9]*"'
check "headless plays no time away by itself" '[ "$(echo "$out" | sed -n 1,2p)" = "$(printf "ok\nok")" ]'
check "a bad away is an error" '[ "$(echo "$out" | sed -n 4p | cut -c1-7)" = "error: " ]'

# No page answers now: the machine's clock stands in, from the page's last time on, capped
# and paid once.
rec=$(start --offline-progress off)
before=$(echo "$rec" | field away_seconds)
noclock() {
    printf 'settle\nclick but[24]\ntick 1500\nrecord\n' | "$bin" --headless --no-age-check \
        --seed 1 --data-dir "$dir/d" --time-url "http://127.0.0.1:9/" --offline-progress on \
        --offline-hours 1 2>"$dir/log" | tail -1
}
t0=$(date +%s)
rec=$(noclock)
check "no page: the machine's clock pays the time since the page's last time, capped" \
    '[ "$(echo "$rec" | field away_seconds)" = $((before + 3600)) ]'
check "  the log says which clock" 'grep -q "machine.s clock is used" "$dir/log"'
check "  the saves keep the machine's time" '[ "$(echo "$rec" | field saved_at)" -ge $t0 ]'
rec=$(noclock)
check "  once: the next start pays nothing more" \
    '[ "$(echo "$rec" | field away_seconds)" = $((before + 3600)) ]'

# The time page switched off in the choices file: no request leaves, and the machine's
# clock measures the time away, paid once.
mkdir "$dir/m"
printf '{"time_page": false, "offline_progress": true}\n' >"$dir/m/fangzhi.prefs.json"
mstart() {
    printf 'settle\nclick but[24]\ntick 1500\nrecord\n' |
        "$bin" --headless --no-age-check --seed 1 --plain-save --data-dir "$dir/m" \
            --time-url "http://127.0.0.1:$port/" 2>"$dir/log" | tail -1
}
n=$(asked)
rec=$(mstart)
check "page off: the first start keeps the machine's time" \
    '[ "$(echo "$rec" | field saved_at)" -ge $(( $(date +%s) - 60 )) ]'
python3 - "$dir/m/cundang.json" <<'PY'
import json, sys
path = sys.argv[1]
r = json.load(open(path, encoding="utf-8"))
r["lixian"]["saved_at"] -= 3600
open(path, "w", encoding="utf-8").write(json.dumps(r, ensure_ascii=False, indent=2))
PY
rec=$(mstart)
paid=$(echo "$rec" | field away_seconds)
check "  an hour by the machine's clock is paid ($paid s)" '[ "$paid" -ge 3500 ] && [ "$paid" -le 3700 ]'
rec=$(mstart)
check "  once: the next start pays nothing more" '[ "$(echo "$rec" | field away_seconds)" = "$paid" ]'
check "  and the page was never asked" '[ "$(asked)" = "$n" ]'
check "  the choice is kept as it was" 'grep -q "\"time_page\": false" "$dir/m/fangzhi.prefs.json"'

[ $fail -eq 0 ] && echo "time away: all checks passed"
exit $fail
