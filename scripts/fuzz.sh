#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the libFuzzer targets (clang, ASan + UBSan) in build/fuzz and runs each one for a
# bounded time (FUZZ_SECONDS, default 60) on its seed corpus in fuzz/corpus/. Prints the
# executions of each run; exits non-zero when a target crashes (the input is kept in
# build/fuzz/artifacts/ and belongs in a unit test).
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH=${FUZZ_SECONDS:-60}
CXX_FUZZ=${FUZZ_CXX:-clang++-14}
OUT=build/fuzz

cmake -S . -B "$OUT" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$CXX_FUZZ" \
    -DFANGZHI_FUZZ=ON -DFANGZHI_TESTS=OFF -DFANGZHI_BENCH=OFF >/dev/null
cmake --build "$OUT" --target save_fuzz http_date_fuzz -j "$(nproc)" >"$OUT/build.log" 2>&1 ||
    { tail -40 "$OUT/build.log" >&2; exit 1; }

mkdir -p "$OUT/artifacts"
failed=0
for pair in save_fuzz:save http_date_fuzz:http_date; do
    target=${pair%%:*}
    corpus=${pair##*:}
    # New inputs go to a scratch corpus; the seeds in the repository stay as they are.
    mkdir -p "$OUT/corpus/$corpus"
    dict=()
    if [[ -f fuzz/$corpus.dict ]]; then dict=(-dict="fuzz/$corpus.dict"); fi
    log=$OUT/$target.log
    status=0
    # Inputs up to 64 KiB: well past a played save (about 10 kB), so that the size, depth
    # and length bounds of the save reader are reached, not only what fits under them.
    "$OUT/fuzz/$target" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 \
        -max_len=65536 \
        -print_final_stats=1 -artifact_prefix="$OUT/artifacts/$target-" "${dict[@]}" \
        "$OUT/corpus/$corpus" "fuzz/corpus/$corpus" >"$log" 2>&1 || status=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    echo "fuzz $target: ${runs:-?} executions in ${SECONDS_EACH} s, exit $status"
    if ((status != 0)); then
        failed=1
        grep -E "ERROR|SUMMARY|Test unit written" "$log" | head -20 >&2 || tail -30 "$log" >&2
    fi
done
exit "$failed"
