#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The saves kept aside, kept tidy: `save list` prints every name on one line of its own
# (a newline in a name cannot forge a line) and marks a link as a link; `save restore`
# refuses a link; of each kind at most the 20 newest stay.
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
d="$dir/d"
play() { printf 'click but[24]\ntick 2000\nquit\n' | "$bin" --headless --no-age-check --seed 3 \
    --time-url http://127.0.0.1:9/ --data-dir "$d" >/dev/null 2>&1; }
start() { printf 'quit\n' | "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ \
    --data-dir "$d" >/dev/null 2>&1; }

play
play
check "a save and its backup" '[ -s "$d/cundang.json" ] && [ -s "$d/cundang.json.bak" ]'
save_sum=$(md5sum <"$d/cundang.json")

# A name with a newline that would print a line of its own.
cp "$d/cundang.json.bak" "$d/cundang.json.x"$'\n''level 999, gold 999999999'
cp "$d/cundang.json.bak" "$dir/outside"
ln -s "$dir/outside" "$d/cundang.json.linked"
"$bin" save list --data-dir "$d" >"$dir/list" 2>/dev/null; rc=$?
check "save list runs ($rc)" '[ $rc -eq 0 ]'
check "one line for each of the three kept saves" '[ $(wc -l <"$dir/list") -eq 3 ]'
check "no forged line" '! grep -q "^level 999" "$dir/list"'
check "the newline is shown escaped" 'grep -q "^cundang.json.x\\\\x0alevel 999, gold 999999999  " "$dir/list"'
check "the link is marked as one" 'grep -q "^cundang.json.linked -> $dir/outside  " "$dir/list"'
"$bin" save restore cundang.json.linked --data-dir "$d" >/dev/null 2>"$dir/err"; rc=$?
check "restoring a link is refused ($rc)" '[ $rc -eq 1 ] && grep -q "is a link" "$dir/err"'
check "and the save is untouched" '[ "$(md5sum <"$d/cundang.json")" = "$save_sum" ]'
rm "$d/cundang.json.x"* "$d/cundang.json.linked"

# 25 damaged starts: the 20 newest damaged files stay, the oldest go.
for n in $(seq 25); do
    echo "damaged $n" >"$d/cundang.json"
    start
done
count() { find "$d" -maxdepth 1 -name "$1" | wc -l; }
check "20 damaged files stay ($(count 'cundang.json.damaged-*'))" '[ $(count "cundang.json.damaged-*") -eq 20 ]'
check "the newest among them" 'grep -lx "damaged 25" "$d"/cundang.json.damaged-* >/dev/null'
check "the oldest gone" '! grep -lx "damaged 5" "$d"/cundang.json.damaged-* >/dev/null &&
    grep -lx "damaged 6" "$d"/cundang.json.damaged-* >/dev/null'
# 22 deleted saves: the backup is kept aside each time, 20 of them stay.
for n in $(seq 22); do
    play
    rm "$d/cundang.json"
    start
done
check "20 kept backups stay ($(count 'cundang.json.bak.kept-*'))" '[ $(count "cundang.json.bak.kept-*") -eq 20 ]'
check "the damaged ones are another kind" '[ $(count "cundang.json.damaged-*") -eq 20 ]'

[ $fail -eq 0 ] && echo "kept saves: all checks passed"
exit $fail
