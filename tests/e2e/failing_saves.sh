#!/bin/bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# A game whose saves keep failing (its files may not grow past a few hundred bytes, which no
# save fits in, whoever runs it): every victory's save fails alike, and the log says so once,
# with the count when the game ends, instead of a line a victory.
# Usage: failing_saves.sh path/to/fangzhi
set -u
bin=${1:?usage: failing_saves.sh FANGZHI}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "FAIL: $*"; sed 's/^/  log: /' "$dir/log" | head -20; exit 1; }
args=(--headless --no-age-check --plain-save --seed 3 --time-url http://127.0.0.1:9/
    --data-dir "$dir/d")

printf 'quit\n' | "$bin" "${args[@]}" >/dev/null 2>&1 || fail "no first record"
saved=$(cat "$dir/d/cundang.json")
# The opening's start, then a minute of fights: a save after each victory.
(
    trap '' XFSZ
    ulimit -f 1
    printf 'click but[24]\ntick 3000\nquit\n' | "$bin" "${args[@]}" >"$dir/out" 2>"$dir/log"
) || fail "the game exited with status $?"
[ "$(cat "$dir/out")" = "$(printf 'ok\nok\nok')" ] || fail "replies: $(cat "$dir/out")"
[ "$(cat "$dir/d/cundang.json")" = "$saved" ] || fail "the save on disk changed"
failed=$(grep -c '^\[error\] save failed' "$dir/log")
[ "$failed" = 2 ] || fail "$failed lines of failed saves, not one and its count"
first=$(grep -m1 '^\[error\] save failed' "$dir/log")
[[ $first == *"$dir/d/cundang.json: "* && $first != *.tmp.* ]] || fail "the line names no save: $first"
grep -q "^$(printf '%s' "$first" | sed 's/[][\.*^$/]/\\&/g') (repeated [0-9]* more times)$" "$dir/log" ||
    fail "no count after the line"
echo "ok"
