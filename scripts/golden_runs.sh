#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Records what a build shows and stores for a fixed set of plays, so that a change meant to
# keep behaviour (a refactoring) can be checked against the build before it:
#
#   scripts/golden_runs.sh BINARY OUT_DIR      record one build
#   scripts/golden_runs.sh --compare A B       compare two records: replies and saves byte
#                                              for byte, pictures within the renderer's
#                                              tolerance; exit 1 on any difference
#
# Each play is a prepared save, one seed and a console script that presses every control
# of the screen in turn; its replies, the save it leaves (as plain JSON) and a screenshot
# are kept. Nothing from outside: no age check, no network time.
set -euo pipefail

if [[ "${1:-}" == --compare ]]; then
    a="$2" b="$3" bad=0
    for f in "$a"/*.txt "$a"/*.json; do
        n=$(basename "$f")
        if ! cmp -s "$f" "$b/$n"; then
            echo "differs: $n"
            # diff's own status says "they differ", which is known by now.
            { diff <(tr ',' '\n' <"$f") <(tr ',' '\n' <"$b/$n") || true; } | head -20 || true
            bad=1
        fi
    done
    for f in "$a"/*.png; do
        n=$(basename "$f")
        # Anti-aliased text edges may differ; more than 0.5 % of the pixels may not.
        px=$(compare -metric AE -fuzz 12% "$f" "$b/$n" null: 2>&1 || true)
        total=$(identify -format '%[fx:w*h]' "$f")
        if ! awk -v p="${px%% *}" -v t="$total" 'BEGIN { exit !(p + 0 <= t * 0.005) }'; then
            echo "picture differs: $n ($px of $total pixels)"; bad=1
        fi
    done
    ((bad)) && exit 1
    echo "same: $(ls "$a" | wc -l) files"
    exit 0
fi

bin="$1" out="$2"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

run() {  # run NAME DATA_DIR < commands
    "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 11 --plain-save \
        --data-dir "$2" --screenshot "$out/$1.png" >"$out/$1.txt" 2>"$work/log" ||
        { cat "$work/log" >&2; exit 1; }
    cp "$2/cundang.json" "$out/$1.json"
}

prepare() {  # prepare DATA_DIR PYTHON: a new record changed by a snippet that edits `r`
    mkdir -p "$1"
    echo "tick 1" | "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 11 \
        --plain-save --data-dir "$1" >/dev/null 2>&1
    python3 - "$1/cundang.json" "$2" <<'PY'
import json, sys
path, change = sys.argv[1], sys.argv[2]
r = json.load(open(path, encoding="utf-8"))
exec(change)
open(path, "w", encoding="utf-8").write(json.dumps(r, ensure_ascii=False, indent=2))
PY
}

# Every control of the screen pressed in turn, with time between, and what it left.
walk() {
    echo "record"
    for i in $(seq 0 31); do echo "click but[$i]"; echo "tick 30"; echo "messages"; done
    for k in $(seq 0 12); do echo "click but[22]/button[$k]"; echo "tick 5"; echo "messages"; done
    for k in $(seq 0 6); do
        echo "click image[3]/button[$k]"; echo "tick 5"; echo "messages"
        echo "click box[1]/button[$k]"; echo "tick 5"; echo "messages"
        echo "click box[3]/button[$k]"; echo "tick 5"; echo "messages"
    done
    for i in 0 1 2 3; do echo "dump image[$i]"; done
    for i in $(seq 0 6); do echo "text text[$i]"; done
    for i in 0 1 3; do echo "dump box[$i]"; done
    echo "record"
}

late='
r["juse"].update(level="120", ditu_in="29", jy="1399990.0")
r["zhuangbei_sz"] = [dict(zid=z, level=l, name=n, jy=j) for z, l, n, j in [
    ("20", "1", "绝世好剑Ⅵ", "0"), ("3", "7", "泣血", "30"), ("5", "6", "狂骨", "12"),
    ("7", "9", "迅捷", "40"), ("14", "9", "方天戟", "20"), ("13", "25", "极品甲", "0")]]
r["wp_sz"] = ["987654321", "3", "40", "40", "40", "40", "2", "1", "12", "7"]
r["add_sx"] = ["3000", "6000", "2400"]
'
rich='r["wp_sz"] = ["500000", "5", "9", "9", "9", "9", "9", "9", "9", "9"]'

mkdir -p "$work/new"
{ echo "click but[24]"; echo "tick 6000"; echo "messages"; walk; } | run new-game "$work/new"
prepare "$work/rich" "$rich"
{ echo "click but[24]"; echo "tick 500"; walk; } | run rich "$work/rich"
prepare "$work/late" "$late"
{ echo "click but[24]"; echo "tick 3000"; echo "messages"; walk; } | run late "$work/late"
# The boss south of the last ordinary map, and the stage boss beaten by a strong character.
prepare "$work/boss" "$late"
printf 'click but[24]\ntick 30\nclick but[6]\ntext but[21]/text[0]\nclick but[20]\ntick 3000\nrecord\nmessages\ntext text[3]\n' |
    run boss "$work/boss"
prepare "$work/stage" "$late"'
r["juse"]["level"] = "400"
r["jieduan"] = "0"
'
printf 'click but[24]\ntick 30\nclick but[6]\nclick but[20]\ntick 6000\nrecord\nmessages\nclick but[31]\ntick 100\nrecord\n' |
    run stage-boss "$work/stage"
ls "$out" | wc -l
