#!/usr/bin/env bash
# Builds the release preset, runs every benchmark under bench/ (repeated, in random
# interleaving so that compared pairs share the machine's moods) and the window load, and
# prints the figures against their goals as a markdown table.
#   REPS=5            repetitions of each benchmark (medians are reported)
#   FZ_BUILD_DIR=DIR  use an already configured build folder instead of the release preset
#   FZ_BENCH_DIR=DIR  the disk folder saves go to (default: the system's temp folder)
#   FZ_SKIP_WINDOW=1  skip the window loads under Xvfb (an ordinary and a late-game fight,
#                     60 seconds each)
set -euo pipefail
cd "$(dirname "$0")/.."
reps=${REPS:-5}
if [ -n "${FZ_BUILD_DIR:-}" ]; then
  build=$FZ_BUILD_DIR
  cmake --build "$build" -j "$(nproc)"
else
  build=build/release
  cmake --preset release >/dev/null
  cmake --build --preset release -j "$(nproc)"
fi
out=$build/bench-results
rm -rf "$out"
mkdir -p "$out"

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

for exe in "$build"/bench/*_bench; do
  name=$(basename "$exe")
  echo "== $name" >&2
  "$exe" --benchmark_repetitions="$reps" --benchmark_enable_random_interleaving=true \
    --benchmark_display_aggregates_only=true \
    --benchmark_out="$out/$name.json" --benchmark_out_format=json >&2
done

if [ -z "${FZ_SKIP_WINDOW:-}" ]; then
  # An ordinary fight of a new game, then the busy late-game fight, one after the other.
  for kind in ordinary late; do
    echo "== window load, $kind fight (60 s under Xvfb)" >&2
    file="$out/window_load.txt"
    [ "$kind" = late ] && file="$out/window_load_late.txt"
    LATE_GAME=$([ "$kind" = late ] && echo 1 || true) FZ_GAME_BINARY="$build/fangzhi" \
      bash scripts/window_load.sh >"$file" || echo "window load failed" >"$file"
    cat "$file" >&2
  done
fi

python3 scripts/bench_summary.py "$out"
