#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the asan preset (AddressSanitizer and UBSan), checks the
# layers, fuzzes briefly and runs the tests; the last line is CTest's summary.
#   CI=true         also what only CI runs: the release preset and the benchmarks built (not
#                   run), the tests labelled long, and a minute of fuzzing per target
#   FUZZ_SECONDS=N  seconds of fuzzing per target (default 15, 60 under CI)
#   FORMAT_CHECK=0  skip the check that every C++ file is as .clang-format has it
#
# scripts/test.sh --quick is the loop between two edits: it builds the asan preset (PRESET=
# another), checks the format of the files changed since git's HEAD only, checks the layers,
# fuzzes nothing, and runs CTest without the long tests, three at once for each core (at most
# 24; QUICK_JOBS=N): the window's end-to-end tests spend most of their time waiting on the
# game, so a core takes more than one; and with the crash test cut to 12 kills (CRASH_KILLS=N).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ "${1:-}" = --quick ]; then
    preset=${PRESET:-asan}
    start=$SECONDS
    # The files as this run builds them: an edit made while it runs counts for the next.
    tree=$(bash scripts/tree_id.sh 2>/dev/null) || tree=""
    bash scripts/check_format.sh --changed
    [ -d "build/$preset" ] || cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "${BUILD_JOBS:-$(nproc)}"
    bash scripts/check_layers.sh "build/$preset"
    export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
    export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
    export CRASH_KILLS=${CRASH_KILLS:-12}
    export MODULE_STARTS=${MODULE_STARTS:-25}
    # Only what the change can reach: the files that differ from the tree of the last quick
    # run that passed in this build folder, followed through the objects (scripts/reach.py).
    passed="build/$preset/quick-passed"
    select=()
    if [ -n "$tree" ] && [ -s "$passed" ] && [ -z "${QUICK_ALL:-}" ]; then
        mapfile -t changed < <(git diff --name-only "$(cat "$passed")" "$tree" 2>/dev/null ||
            echo "(unknown)")
        if ((${#changed[@]} == 0)); then
            echo "quick run: nothing changed since the last run that passed (QUICK_ALL=1 runs all)"
            echo "quick run: $((SECONDS - start)) s"
            exit 0
        fi
        mapfile -t reached < <(python3 scripts/reach.py "build/$preset" "${changed[@]}" ||
            echo all)
        if ((${#reached[@]} == 0)); then
            echo "quick run: no test reaches the change (${changed[*]})"
            echo "$tree" >"$passed"
            echo "quick run: $((SECONDS - start)) s"
            exit 0
        fi
        if [ "${reached[0]}" != all ]; then
            echo "quick run: ${#changed[@]} files changed since the last run that passed;" \
                "${#reached[@]} CTest entries reach them"
            select=(-R "^($(printf '%s\n' "${reached[@]}" | sed 's/[].*+?^$(){}|[\\]/\\&/g' |
                paste -sd '|'))\$")
        fi
    fi
    rc=0
    jobs=$(($(nproc) * 3))
    ((jobs > 24)) && jobs=24
    ctest --test-dir "build/$preset" -LE long "${select[@]}" -j "${QUICK_JOBS:-$jobs}" \
        --output-on-failure 2>&1 |
        awk '/tests passed, [0-9]+ tests failed out of/ { summary = $0; next }
             { print; fflush() }
             END { if (summary != "") print summary }' || rc=$?
    if ((rc == 0)) && [ -n "$tree" ]; then echo "$tree" >"$passed"; fi
    echo "quick run: $((SECONDS - start)) s"
    exit $rc
fi
ci=0
if [ "${CI:-}" = true ]; then ci=1; fi
FORMAT_CHECK=${FORMAT_CHECK:-1}
bash scripts/deps.sh
if [ "$FORMAT_CHECK" = 1 ]; then bash scripts/check_format.sh; fi
cmake --preset asan >/dev/null
cmake --build --preset asan -j "$(nproc)"
bash scripts/check_layers.sh build/asan
if ((ci)); then
    # Optimiser-only warnings and broken benchmarks show in this build alone. Kept out of the
    # everyday loop, where it would double the compile time of every change.
    cmake --preset release >/dev/null
    cmake --build --preset release -j "$(nproc)"
fi
if [ -x scripts/fuzz.sh ]; then
    FUZZ_SECONDS=${FUZZ_SECONDS:-$((ci ? 60 : 15))} bash scripts/fuzz.sh
fi
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
skip_long=(-LE long)
if ((ci)); then skip_long=(); fi
# CTest ends with its total time; the summary line is moved after it, so that it is last.
ctest --preset asan "${skip_long[@]}" 2>&1 |
    awk '/tests passed, [0-9]+ tests failed out of/ { summary = $0; next }
         { print; fflush() }
         END { if (summary != "") print summary }'
