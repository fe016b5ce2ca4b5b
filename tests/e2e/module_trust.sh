#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Only the window module that was meant is loaded. The module's name is a link in a folder
# anyone may write, and another process flips it between the real module and a foreign one
# whose folder is not safe while the game starts again and again: the foreign constructor
# never runs. A module cut short gives one line and exit 1, never a signal.
set -u
bin="$1"
dir=$(mktemp -d)
flipper=""
cleanup() {
    [ -n "$flipper" ] && kill "$flipper" 2>/dev/null && wait "$flipper" 2>/dev/null
    rm -rf "$dir"
}
trap cleanup EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
module="$(dirname "$bin")/fangzhi_front.so"
# A window start without a display: the module is loaded before the display is looked for.
start() { DISPLAY= WAYLAND_DISPLAY= "$1" --no-age-check --time-url http://127.0.0.1:9/ \
    --data-dir "$dir/d" --mute </dev/null >/dev/null 2>"$dir/err"; }

# The foreign module: its constructor leaves a mark.
cat >"$dir/foreign.c" <<C
#include <stdio.h>
__attribute__((constructor)) static void mark(void) {
    FILE* f = fopen("$dir/foreign-ran", "a");
    if (f) { fputs("ran\n", f); fclose(f); }
}
C
mkdir -p "$dir/real" "$dir/foreign" "$dir/bin"
cc -shared -fPIC -o "$dir/foreign/fangzhi_front.so" "$dir/foreign.c"
check "the foreign module is built" '[ -f "$dir/foreign/fangzhi_front.so" ]'
chmod 777 "$dir/foreign"  # another user could have put anything there
cp "$module" "$dir/real/"
cp "$bin" "$dir/bin/fangzhi"
chmod 777 "$dir/bin"      # the folder that holds the link: anyone may flip it
ln -s ../real/fangzhi_front.so "$dir/bin/fangzhi_front.so"

# The foreign module alone is refused, and nothing of it runs.
ln -sfn ../foreign/fangzhi_front.so "$dir/bin/fangzhi_front.so"
start "$dir/bin/fangzhi"; rc=$?
check "a module in a folder others can write is refused ($rc)" '[ $rc -eq 1 ] &&
    grep -q "can be written by other users" "$dir/err"'
check "and its constructor never ran" '[ ! -e "$dir/foreign-ran" ]'

# Another process flips the link as fast as it can while the game starts.
python3 -c '
import os, sys
os.chdir(sys.argv[1])
while True:
    for to in ("../real/fangzhi_front.so", "../foreign/fangzhi_front.so"):
        os.symlink(to, "flip")
        os.replace("flip", "fangzhi_front.so")
' "$dir/bin" &
flipper=$!
starts=${MODULE_STARTS:-100}
signals=0
for _ in $(seq "$starts"); do
    start "$dir/bin/fangzhi"; rc=$?
    [ $rc -gt 128 ] && signals=$((signals + 1))
done
kill "$flipper"
wait "$flipper" 2>/dev/null
flipper=""
check "the foreign constructor never ran in $starts starts" '[ ! -e "$dir/foreign-ran" ]'
check "no start ended by a signal" '[ $signals -eq 0 ]'

# A module cut short: 600 bytes, 30,000 bytes, half of it.
mkdir "$dir/cut"
cp "$bin" "$dir/cut/fangzhi"
size=$(stat -c %s "$module")
for n in 600 30000 $((size / 2)); do
    cp "$module" "$dir/cut/fangzhi_front.so"
    truncate -s "$n" "$dir/cut/fangzhi_front.so"
    start "$dir/cut/fangzhi"; rc=$?
    check "a module of $n bytes: exit 1, not a signal ($rc)" '[ $rc -eq 1 ]'
    check "in one line that names it" '[ $(wc -l <"$dir/err") -eq 1 ] &&
        grep -q "^fangzhi: 窗口模块已损坏: $dir/cut/fangzhi_front.so" "$dir/err"'
    printf 'quit\n' | "$dir/cut/fangzhi" --headless --no-age-check --time-url http://127.0.0.1:9/ \
        --data-dir "$dir/d" --screenshot "$dir/shot.png" >/dev/null 2>"$dir/log"; rc=$?
    check "the screenshot too ($rc)" '[ $rc -eq 1 ] && grep -q "窗口模块已损坏" "$dir/log"'
done
# A shared object of another kind: no ELF at all.
head -c 100000 /dev/urandom >"$dir/cut/fangzhi_front.so"
start "$dir/cut/fangzhi"; rc=$?
check "random bytes: exit 1 ($rc)" '[ $rc -eq 1 ] && grep -q "窗口模块已损坏" "$dir/err"'

[ $fail -eq 0 ] && echo "module trust: all checks passed"
exit $fail
