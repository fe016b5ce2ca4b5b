#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The window lives in fangzhi_front.so next to the executable: a headless start maps none
# of SDL, the screenshot and the window load the module, and without it they say so.
# Usage: window_module.sh path/to/fangzhi
set -u
bin="$1"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { if ! eval "$2"; then echo "FAIL: $1"; fail=1; fi; }
run() { "$@" --no-age-check --time-url http://127.0.0.1:9/; }

check "the module is built next to the executable" '[ -f "$(dirname "$bin")/fangzhi_front.so" ]'
ldd "$bin" >"$dir/ldd"
check "the executable links no SDL and no fontconfig" '! grep -qiE "libSDL2|fontconfig" "$dir/ldd"'

# The real build: the screenshot goes through the module.
printf 'tick 1\nquit\n' | run "$bin" --headless --data-dir "$dir/d" --screenshot "$dir/shot.png" \
    >/dev/null 2>"$dir/log"; rc=$?
check "the screenshot exits 0" '[ $rc -eq 0 ]'
check "the screenshot is a PNG" '[ "$(head -c 4 "$dir/shot.png" | tail -c 3)" = PNG ]'

# The executable alone, its module missing.
mkdir "$dir/alone"
cp "$bin" "$dir/alone/fangzhi"
out=$(printf 'tick 50\ntext text[4]\nquit\n' | run "$dir/alone/fangzhi" --headless --data-dir "$dir/d2" \
    2>/dev/null); rc=$?
expected=$'ok\n"游戏时间:1"\nok'
check "headless plays without the module" '[ $rc -eq 0 ] && [ "$out" = "$expected" ]'
printf 'quit\n' | run "$dir/alone/fangzhi" --headless --data-dir "$dir/d" \
    --screenshot "$dir/none.png" >/dev/null 2>"$dir/log"; rc=$?
check "the screenshot without the module fails with 1" '[ $rc -eq 1 ] && [ ! -e "$dir/none.png" ]'
check "and names the module" \
    'grep -q "^\[error\] screenshot: the window module fangzhi_front.so cannot be loaded: " "$dir/log"'
DISPLAY= run "$dir/alone/fangzhi" --data-dir "$dir/d" --mute </dev/null >/dev/null 2>"$dir/err"; rc=$?
check "the window without the module fails with 1" '[ $rc -eq 1 ]'
check "in one line that points to --headless as the program was started" '[ $(wc -l <"$dir/err") -eq 1 ] &&
    grep -q "^fangzhi: the window module fangzhi_front.so cannot be loaded: .*; run $dir/alone/fangzhi --headless$" "$dir/err"'

# No display, and none of the variables of a desktop session: one line of the game's own,
# no complaint of the libraries behind SDL, and the command to play instead is the one the
# player used (scripts/play.sh starts the game under its own name).
(unset XDG_RUNTIME_DIR WAYLAND_DISPLAY SDL_VIDEODRIVER
 DISPLAY= exec -a scripts/play.sh "$bin" --no-age-check --time-url http://127.0.0.1:9/ \
     --data-dir "$dir/d3" --mute </dev/null >/dev/null 2>"$dir/err"); rc=$?
check "no display: the window start fails with 1" '[ $rc -eq 1 ]'
check "in one line that names the command the player has" '[ $(wc -l <"$dir/err") -eq 1 ] &&
    grep -qx "fangzhi: cannot open a window (no display found); run \`scripts/play.sh --headless\` to play on the console instead" "$dir/err"'

[ $fail -eq 0 ] && echo "ok"
exit $fail
