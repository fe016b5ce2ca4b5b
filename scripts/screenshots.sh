#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The screenshots of docs/screens: the same scenes from the same prepared saves, with the
# same seed, so two builds can be compared picture by picture.
#
#   scripts/screenshots.sh [BINARY] [OUT_DIR] [PREFIX]
#
# BINARY defaults to build/release/fangzhi (else build/asan/fangzhi), OUT_DIR to
# docs/screens, PREFIX to "after"; pictures are OUT_DIR/PREFIX-<scene>.png at 540x960:
# opening, fight (an ordinary early fight), late-fight (a late-game player on the last
# ordinary map), boss-panel, boss-fight (魂·诸葛亮) and defeat (a new character one map
# too far); then busiest-<fight>-<size>.png, the busiest moment of an ordinary, a
# late-game, a boss (赵云) and the last stage boss's fight at 540x960 and 1080x1920, with
# the ticks found in busiest.txt. Needs python3 for preparing the saves.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-}"
if [[ -z "$bin" ]]; then
    for b in "$here/build/release/fangzhi" "$here/build/asan/fangzhi"; do
        [[ -x "$b" ]] && bin="$b" && break
    done
fi
[[ -x "$bin" ]] || { echo "screenshots: no fangzhi binary (build first or pass one)" >&2; exit 2; }
out="${2:-$here/docs/screens}"
prefix="${3:-after}"
mkdir -p "$out"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0}"

# Nothing from outside: no age check, no network time, one seed for every run.
run() {  # run DATA_DIR PICTURE < commands
    "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 3 \
        --data-dir "$1" --screenshot "$2" >/dev/null 2>"$work/log" ||
        { cat "$work/log" >&2; exit 1; }
}

# A fresh record, changed by a python snippet that edits `r` (the record as JSON).
prepare() {  # prepare DATA_DIR PYTHON
    mkdir -p "$1"
    echo "tick 1" | run "$1" "$work/first.png"
    "$bin" save export "$work/record.json" --data-dir "$1" >/dev/null
    python3 - "$work/record.json" "$2" <<'EOF'
import json, sys
path, change = sys.argv[1], sys.argv[2]
r = json.load(open(path, encoding="utf-8"))
exec(change)
json.dump(r, open(path, "w", encoding="utf-8"), ensure_ascii=False, indent=2)
EOF
    "$bin" save import "$work/record.json" --data-dir "$1" >/dev/null
}

late='
r["juse"].update(level="120", ditu_in="29", jy="1399990.0")
r["zhuangbei_sz"] = [dict(zid=z, level=l, name=n, jy=j) for z, l, n, j in [
    ("20", "1", "绝世好剑Ⅵ", "0"), ("3", "7", "泣血", "30"), ("5", "6", "狂骨", "12"),
    ("7", "9", "迅捷", "40"), ("14", "9", "方天戟", "20"), ("13", "25", "极品甲", "0")]]
r["wp_sz"] = ["987654321", "3", "40", "40", "40", "40", "2", "1", "12", "7"]
r["add_sx"] = ["3000", "6000", "2400"]
for d in r["diaoluo"]:
    d["ls_sz"] = ["35", "35", "35", "35"]
r["jieduan"] = "1"
'

# The opening screen of a new game.
mkdir -p "$work/new"
run "$work/new" "$out/$prefix-opening.png" </dev/null

# An ordinary fight on the first map, a few kills in.
prepare "$work/early" 'r["juse"]["level"] = "3"'
printf 'click but[24]\ntick 1000\n' | run "$work/early" "$out/$prefix-fight.png"

# A late-game fight: level-595 monsters, life steal, true damage, growth weapons, every
# fruit of the map at its cap.
prepare "$work/late" "$late"
printf 'click but[24]\ntick 238\n' | run "$work/late" "$out/$prefix-late-fight.png"

# The boss panel of 魂·诸葛亮 (south of the last ordinary map), then his fight.
prepare "$work/boss" "$late"
printf 'click but[24]\ntick 30\nclick but[6]\n' | run "$work/boss" "$out/$prefix-boss-panel.png"
prepare "$work/boss2" "$late"
printf 'click but[24]\ntick 30\nclick but[6]\nclick but[20]\ntick 97\n' |
    run "$work/boss2" "$out/$prefix-boss-fight.png"

# A new character one map north of where it can win: the fight is lost.
prepare "$work/defeat" 'r["juse"].update(level="3", ditu_in="1")'
printf 'click but[24]\ntick 150\n' | run "$work/defeat" "$out/$prefix-defeat.png"

# The busiest moment of four fights, at both screen sizes: the tick, within the first
# BUSY_TICKS, at which the most numbers and rewards show (asked of `boxes` after every
# tick). A build without `boxes` takes the ticks an earlier run wrote to busiest.txt (the
# fights themselves do not depend on the screen design); one without --size draws only
# the small screen.
busy_ticks="${BUSY_TICKS:-1500}"
has_boxes=""
echo boxes | "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --data-dir \
    "$work/probe" 2>/dev/null | grep -q '^\[' && has_boxes=1
has_size=""
"$bin" --help 2>/dev/null | grep -q -- '--size' && has_size=1
busiest() {  # busiest DATA_DIR: prints the tick
    { echo "click but[24]"; for _ in $(seq "$busy_ticks"); do echo "tick 1"; echo boxes; done; } |
        "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 3 \
            --data-dir "$1" 2>/dev/null |
        python3 -c '
import json, sys
best, at, t = -1, 1, 0
for line in sys.stdin:
    if not line.startswith("["):
        continue
    t += 1
    n = sum(1 for b in json.loads(line) if b["kind"] == "number")
    if n > best:
        best, at = n, t
print(at)'
}
for scene in "fight:r[\"juse\"][\"level\"] = \"3\"" "late-fight:$late" \
    "boss-fight:$late
r[\"juse\"][\"ditu_in\"] = \"33\"" "stage-boss:$late
r[\"juse\"][\"ditu_in\"] = \"37\""; do
    name="${scene%%:*}"
    change="${scene#*:}"
    prepare "$work/busy-$name" "$change"
    cp -r "$work/busy-$name" "$work/busy-$name-start"
    if [[ -n "$has_boxes" ]]; then
        tick=$(busiest "$work/busy-$name")
        sed -i "/^$name /d" "$out/busiest.txt" 2>/dev/null || true
        echo "$name $tick" >>"$out/busiest.txt"
    else
        tick=$(sed -n "s/^$name //p" "$out/busiest.txt" 2>/dev/null)
        [[ -n "$tick" ]] || { echo "screenshots: no busiest tick for $name" >&2; exit 1; }
    fi
    for size in 540x960 1080x1920; do
        [[ -z "$has_size" && "$size" != 540x960 ]] && continue
        rm -rf "$work/busy-run" && cp -r "$work/busy-$name-start" "$work/busy-run"
        extra=()
        [[ -n "$has_size" ]] && extra=(--size "$size")
        printf 'click but[24]\ntick %s\n' "$tick" |
            "$bin" --headless --no-age-check --time-url http://127.0.0.1:9/ --seed 3 \
                --data-dir "$work/busy-run" "${extra[@]}" \
                --screenshot "$out/$prefix-busiest-$name-$size.png" >/dev/null 2>"$work/log" ||
            { cat "$work/log" >&2; exit 1; }
    done
done

ls "$out"/"$prefix"-*.png
