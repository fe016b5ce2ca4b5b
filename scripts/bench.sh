#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the release preset, runs every benchmark under bench/ (repeated, in random
# interleaving so that compared pairs share the machine's moods) and the window load, and
# prints the figures against their goals as a markdown table.
#   REPS=5            repetitions of each benchmark (medians are reported)
#   FZ_BUILD_DIR=DIR  use an already configured build folder instead of the release preset
#   FZ_BENCH_DIR=DIR  the disk folder saves go to (default: the system's temp folder)
#   FZ_SKIP_WINDOW=1  skip the window loads under Xvfb (an ordinary and a late-game fight,
#                     60 seconds each, at 25 and at 50 frames a second)
#   FZ_BENCH_FILTER=RE  only the benchmarks whose names match RE (Google Benchmark's filter)
#   JOBS=N            parallel compile jobs (default 6: the machine may be shared)
#
#   scripts/bench.sh --readme       also writes the table into README.md, between its
#                                   bench:begin and bench:end markers
#   scripts/bench.sh --compare REF  builds the commit REF apart (release preset, in a folder of
#                                   its own) and runs its benchmarks and this tree's in turns,
#                                   REPS rounds, then the window loads in turns (WINDOW_ROUNDS,
#                                   default 2, of SECONDS_TO_RUN, default 30, each, both at
#                                   FPS, default 25, frames a second), and prints
#                                   both medians and their ratio for every measure
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${REPS:-5}
jobs=${JOBS:-6}
mode=table ref=""
case "${1:-}" in
  --readme) mode=readme ;;
  --compare)
    mode=compare ref=${2:?"--compare takes a commit"}
    git rev-parse --verify -q "$ref^{commit}" >/dev/null || { echo "bench: no commit $ref" >&2; exit 2; }
    ;;
  "") ;;
  *) echo "bench: unknown option $1 (--readme or --compare REF)" >&2; exit 2 ;;
esac
filter=(--benchmark_filter="${FZ_BENCH_FILTER:-.}")
if [ -n "${FZ_BUILD_DIR:-}" ]; then
  build=$FZ_BUILD_DIR
  cmake --build "$build" -j "$jobs"
else
  build=build/release
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$jobs"
fi
out=$build/bench-results
rm -rf "$out"
mkdir -p "$out"

if [ "$mode" = compare ]; then
  # The reference is built from its own files, in its own folder, with the same compiler.
  refsrc="$build/bench-ref/src"
  rm -rf "$build/bench-ref"
  mkdir -p "$refsrc"
  git archive "$ref" | tar -x -C "$refsrc"
  cmake -S "$refsrc" -B "$refsrc/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DFANGZHI_TESTS=OFF -DFANGZHI_BENCH=ON >/dev/null
  cmake --build "$refsrc/build" -j "$jobs" >&2
fi

# The start-to-first-frame benchmark needs a display: a virtual one unless there is one.
xpid=""
trap '[ -n "$xpid" ] && kill "$xpid" 2>/dev/null; true' EXIT
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  for n in $(seq 141 170); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
      xpid=$!
      for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
      export DISPLAY=":$n"
      break
    fi
  done
fi

if [ "$mode" = compare ]; then
  # Round by round, each benchmark program of the reference and then of this tree, so both
  # meet the machine in the same state.
  mkdir -p "$out/ref" "$out/head"
  for round in $(seq 1 "$reps"); do
    for exe in "$build"/bench/*_bench; do
      name=$(basename "$exe")
      [ -x "$refsrc/build/bench/$name" ] || continue
      echo "== round $round: $name" >&2
      for side in ref head; do
        bin=$exe
        [ "$side" = ref ] && bin="$refsrc/build/bench/$name"
        "$bin" "${filter[@]}" --benchmark_out="$out/$side/$name.$round.json" \
          --benchmark_out_format=json >&2 || echo "$side $name failed" >&2
      done
    done
  done
  if [ -z "${FZ_SKIP_WINDOW:-}" ]; then
    for round in $(seq 1 "${WINDOW_ROUNDS:-2}"); do
      for kind in ordinary late; do
        for side in ref head; do
          bin="$build/fangzhi"
          [ "$side" = ref ] && bin="$refsrc/build/fangzhi"
          echo "== round $round: window load, $kind fight, $side" >&2
          # Both at the same frame rate, whatever either's default.
          FPS="${FPS:-25}" LATE_GAME=$([ "$kind" = late ] && echo 1 || true) FZ_GAME_BINARY="$bin" \
            SECONDS_TO_RUN="${SECONDS_TO_RUN:-30}" bash scripts/window_load.sh \
            >"$out/$side/window_${kind}_$round.txt" || true
        done
      done
    done
  fi
  python3 scripts/bench_compare.py "$(git rev-parse --short "$ref")" "$out/ref" "$out/head"
  exit 0
fi

for exe in "$build"/bench/*_bench; do
  name=$(basename "$exe")
  echo "== $name" >&2
  "$exe" "${filter[@]}" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >&2
done

if [ -z "${FZ_SKIP_WINDOW:-}" ]; then
  # An ordinary fight of a new game, then the busy late-game fight, one after the other, at
  # a frame every second tick and at a frame every tick.
  for fps in 25 50; do
    for kind in ordinary late; do
      echo "== window load, $kind fight, $fps frames a second (60 s under Xvfb)" >&2
      file="$out/window_load"
      [ "$kind" = late ] && file="${file}_late"
      file="${file}_$fps.txt"
      FPS=$fps LATE_GAME=$([ "$kind" = late ] && echo 1 || true) FZ_GAME_BINARY="$build/fangzhi" \
        bash scripts/window_load.sh >"$file" || echo "window load failed" >"$file"
      cat "$file" >&2
    done
  done
fi

python3 scripts/bench_summary.py "$out" >"$out/table.md"
cat "$out/table.md"
if [ "$mode" = readme ]; then
  python3 - "$out/table.md" README.md <<'PY'
import sys
table, readme = sys.argv[1], sys.argv[2]
text = open(readme, encoding="utf-8").read()
begin, end = "<!-- bench:begin -->", "<!-- bench:end -->"
if begin not in text or end not in text:
    sys.exit("bench: README.md has no bench:begin / bench:end markers")
head, rest = text.split(begin, 1)
_, tail = rest.split(end, 1)
new = head + begin + "\n" + open(table, encoding="utf-8").read().rstrip() + "\n" + end + tail
open(readme, "w", encoding="utf-8").write(new)
print("bench: README.md table written", file=sys.stderr)
PY
fi
