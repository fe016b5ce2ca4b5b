#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Kills the headless game with SIGKILL at random moments while it fights and saves, many
# times over. After every kill the save must load, be exactly a record the game wrote (never
# torn), and hold either the state before the run or a later one; so must the backup.
# Usage: crash_durability.sh FANGZHI
#   CRASH_KILLS=N  kills (default 24; the full run, which CTest labels long, 200)
# The moment of each kill is counted in the game's replies (a random number of the
# hundred-tick steps it has answered, then a few milliseconds), not in seconds, so that a
# busy machine changes how long the run takes and not what it checks.
set -euo pipefail
BIN=${1:?usage: crash_durability.sh FANGZHI}
KILLS=${CRASH_KILLS:-24}

D=$(mktemp -d)   # the game's data folder
W=$(mktemp -d)   # scratch
trap 'rm -rf "$D" "$W"' EXIT
OPTS=(--plain-save --no-age-check --time-url http://127.0.0.1:9/)

{
    echo "click but[24]"
    for _ in $(seq 3000); do echo "tick 100"; done
} >"$W/commands"

fail() {
    echo "crash_durability: kill $kill: $*" >&2
    ls -la "$D" >&2
    exit 1
}

# Prints tt and the level of a shown record, as "tt level".
progress() {
    python3 -c 'import json, sys; d = json.load(open(sys.argv[1])); print(d["tt"], d["juse"]["level"])' "$1"
}

# The file must be what `save show` prints for it: a complete record, checked, byte for byte.
check_file() {
    local file=$1 where=$W/check
    rm -rf "$where"
    mkdir -p "$where"
    cp "$file" "$where/cundang.json"
    "$BIN" save show --data-dir "$where" "${OPTS[0]}" >"$W/shown.json" 2>"$W/show.err" ||
        fail "$(basename "$file") does not load: $(cat "$W/show.err")"
    { cat "$file"; echo; } | cmp -s - "$W/shown.json" ||
        fail "$(basename "$file") is not exactly a record the game writes"
}

start=$SECONDS
kill=0
changed=0
new_games=0
had_save=0
mid_save=0
mkfifo "$W/out"
while ((kill < KILLS)); do
    kill=$((kill + 1))
    # Now and then a new game, whose start-up writes the record once per map.
    if ((kill % 8 == 1)); then
        rm -rf "${D:?}"/*
        new_games=$((new_games + 1))
        had_save=0
    fi
    if [[ -f $D/cundang.json ]]; then
        cp "$D/cundang.json" "$W/before.json"
        read -r tt_before level_before < <(progress "$W/before.json")
    else
        rm -f "$W/before.json"
    fi

    touch "$W/launch"
    "$BIN" --headless --seed "$kill" --data-dir "$D" "${OPTS[@]}" <"$W/commands" >"$W/out" \
        2>"$W/game.err" &
    pid=$!
    # None of its replies: somewhere in its start-up. Else after the first reply (the fight
    # has begun) up to 30 steps of a hundred ticks in, where it saves at each victory.
    replies=$((RANDOM % 8 == 0 ? 0 : 1 + RANDOM % 30))
    exec 4<"$W/out"
    for ((r = 0; r < replies; r++)); do
        read -r -u 4 _ || fail "the game ended by itself after $r replies: $(tail -3 "$W/game.err")"
    done
    if ((replies == 0)); then sleep "0.$(printf %03d $((RANDOM % 300)))"; else sleep "0.00$((RANDOM % 10))"; fi
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    exec 4<&-

    if [[ -n $(find "$D" -name '*.tmp.*' -newer "$W/launch") ]]; then mid_save=$((mid_save + 1)); fi
    if grep -q "save failed" "$W/game.err"; then fail "a save failed: $(grep "save failed" "$W/game.err")"; fi
    if [[ ! -f $D/cundang.json ]]; then
        ((had_save == 0)) || fail "the save is gone"
        continue
    fi
    had_save=1
    check_file "$D/cundang.json"
    if [[ -f $D/cundang.json.bak ]]; then check_file "$D/cundang.json.bak"; fi
    if [[ -f $W/before.json ]]; then
        if cmp -s "$W/before.json" "$D/cundang.json"; then continue; fi
        changed=$((changed + 1))
        read -r tt_after level_after < <(progress "$D/cundang.json")
        ((tt_after >= tt_before && level_after >= level_before)) ||
            fail "the save went back: tt $tt_before -> $tt_after, level $level_before -> $level_after"
    fi
    # Temporaries a kill leaves behind are cleared at the next start, so they never pile up.
    temps=$(find "$D" -name '*.tmp.*' | wc -l)
    ((temps <= 2)) || fail "$temps temporaries are lying around"
done

echo "crash_durability: $kill kills in $((SECONDS - start)) s, $new_games new games," \
    "$changed runs that saved before the kill, $mid_save kills in the middle of a save"
((changed >= kill / 4)) || { echo "crash_durability: too few runs saved anything" >&2; exit 1; }
