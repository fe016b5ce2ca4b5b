#!/usr/bin/env bash
# Time away through the real binary: a page server on 127.0.0.1 whose Date header the test
# sets (a file holds the seconds it answers with). Two starts an hour apart pay about an
# hour of fights, capped as set; a start within the same minute pays nothing; a start
# without network time claims nothing; `away` answers on the console.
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

cat >"$dir/server.py" <<'PY'
import email.utils, http.server, sys
clock = sys.argv[1]
class Page(http.server.BaseHTTPRequestHandler):
    def date_time_string(self, timestamp=None):
        with open(clock) as f:
            return email.utils.formatdate(int(f.read()), usegmt=True)
    def do_GET(self):
        self.send_response(200)
        self.send_header("Content-Length", "2")
        self.end_headers()
        self.wfile.write(b"ok")
    def log_message(self, *args):
        pass
s = http.server.HTTPServer(("127.0.0.1", 0), Page)
print("port", s.server_address[1], flush=True)
s.serve_forever()
PY
T=1800000000
echo $T >"$dir/clock"
python3 -u "$dir/server.py" "$dir/clock" >"$dir/server.log" 2>&1 &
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

# No network time now: the saves claim nothing, and the next start pays nothing either.
printf 'click but[24]\ntick 2000\nrecord\n' | "$bin" --headless --no-age-check --seed 1 \
    --data-dir "$dir/d" --time-url "http://127.0.0.1:9/" --offline-progress on 2>/dev/null |
    tail -1 >"$dir/rec"
check "a start without network time claims nothing" '[ "$(field saved_at <"$dir/rec")" = 0 ]'
before=$(field away_seconds <"$dir/rec")
echo $((T + 90000)) >"$dir/clock"
rec=$(start)
check "and the next start pays nothing" '[ "$(echo "$rec" | field away_seconds)" = "$before" ]'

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

[ $fail -eq 0 ] && echo "time away: all checks passed"
exit $fail
