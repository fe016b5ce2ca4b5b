#!/usr/bin/env bash
# Kills the headless game with SIGKILL at random moments while it fights and saves, many
# times over. After every kill the save must load, be exactly a record the game wrote (never
# torn), and hold either the state before the run or a later one; so must the backup.
# Usage: crash_durability.sh FANGZHI
#   CRASH_KILLS=N      at most N kills (default 200)
#   CRASH_SECONDS=S    stop starting new runs after S seconds (default 30, the quick run)
#   CRASH_ALL_KILLS=1  fail unless all N kills happen within the time (the full run, which
#                      CTest labels long)
set -euo pipefail
BIN=${1:?usage: crash_durability.sh FANGZHI}
KILLS=${CRASH_KILLS:-200}
BUDGET=${CRASH_SECONDS:-30}
ALL=${CRASH_ALL_KILLS:-0}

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
while ((kill < KILLS && SECONDS - start < BUDGET)); do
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
    "$BIN" --headless --seed "$kill" --data-dir "$D" "${OPTS[@]}" <"$W/commands" >/dev/null \
        2>"$W/game.err" &
    pid=$!
    sleep "0.$(printf %03d $((RANDOM % 400)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true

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
# Enough kills for the time given (the full run: every one), so a stalled game cannot pass.
if ((ALL)); then least=$KILLS; else least=$((BUDGET * 50 / 120 > 10 ? BUDGET * 50 / 120 : 10)); fi
((least <= KILLS)) || least=$KILLS
((kill >= least)) || { echo "crash_durability: $kill kills, fewer than $least" >&2; exit 1; }
((changed >= kill / 4)) || { echo "crash_durability: too few runs saved anything" >&2; exit 1; }
