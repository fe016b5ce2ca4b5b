#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Every file the game reads, and what arrives on standard input, is bounded: memory stays
# flat (the process's peak resident size within 16 MB of a plain start's) with a sparse
# gigabyte for the choices file or the player identifier, and with a gigabyte on standard
# input that never ends its line. Files over the bounds are ignored with one line and kept
# as they are (an identifier that cannot be read costs the start its age check, as it
# always did).
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
# Runs the game headless; its peak resident size in kB lands in $dir/peak.
peak() { /usr/bin/time -o "$dir/peak" -f %M "$bin" --headless --time-url http://127.0.0.1:9/ \
    --data-dir "$dir/d" "$@"; }

# A plain start's own peak: the executable and its libraries (several times larger in a
# sanitizer build) are no input the game reads.
mkdir "$dir/d"
printf 'quit\n' | peak --no-age-check >/dev/null 2>&1
plain_kb=$(cat "$dir/peak")
rm -rf "$dir/d"
limit_kb=$((plain_kb + 16 * 1024))

mkdir "$dir/d"
prefs="$dir/d/fangzhi.prefs.json"
printf '{"offline_progress": true}\n' >"$prefs"
truncate -s 1G "$prefs"
printf 'quit\n' | peak --no-age-check >/dev/null 2>"$dir/log"; rc=$?
check "a sparse gigabyte of choices: the game runs ($rc)" '[ $rc -eq 0 ]'
check "  in $(cat "$dir/peak") kB" '[ "$(cat "$dir/peak")" -lt $limit_kb ]'
check "  one warning" '[ $(grep -c "fangzhi.prefs.json ignored" "$dir/log") -eq 1 ]'
check "  the file kept as it is" '[ "$(stat -c %s "$prefs")" -eq 1073741824 ]'
rm "$prefs"

id="$dir/d/vethra.json"
printf '1234567890' >"$id"
truncate -s 1G "$id"
printf 'settle\nquit\n' | peak --age-result 0 >/dev/null 2>"$dir/log"; rc=$?
check "a sparse gigabyte of identifier: the game runs ($rc)" '[ $rc -eq 0 ]'
check "  in $(cat "$dir/peak") kB" '[ "$(cat "$dir/peak")" -lt $limit_kb ]'
check "  one line: the age check is not made" '[ $(grep -c "^\[error\] age check: .*vethra.json: it holds 1073741824 bytes" "$dir/log") -eq 1 ]'
check "  the file kept as it is" '[ "$(stat -c %s "$id")" -eq 1073741824 ]'
rm "$id"

# A gigabyte without a newline, then two commands.
{ head -c 1073741824 /dev/zero | tr '\0' a; printf '\ntick 1\nquit\n'; } |
    peak --no-age-check >"$dir/out" 2>/dev/null; rc=$?
check "a gigabyte on one line: the console goes on ($rc)" '[ $rc -eq 0 ] &&
    [ "$(cat "$dir/out")" = "$(printf "error: line longer than 1 MiB, skipped\nok\nok")" ]'
check "  in $(cat "$dir/peak") kB" '[ "$(cat "$dir/peak")" -lt $limit_kb ]'

[ $fail -eq 0 ] && echo "bounded reads: all checks passed"
exit $fail
