#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Instructions a tick, counted by callgrind (the same count on a busy machine as on a quiet
# one, for the same binary), in the scenes of bench/tools/tick_count.cpp:
#   scripts/tick_count.sh [BUILD_DIR]   default build/release
#   TICKS=N                             ticks counted (default 4000)
#   SCENES="battle boss endless"        the ordinary fight, the boss fight, the endless play
# Prints two lines a scene: each tick alone, and each tick followed by the screen's look (as
# the console and the window run them).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
ticks=${TICKS:-4000}
tool=$build/bench/tick_count
[ -x "$tool" ] || { echo "tick_count: no $tool (build the release preset)" >&2; exit 2; }
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for scene in ${SCENES:-battle boss endless}; do
  for look in "" look; do
    valgrind --tool=callgrind --collect-atstart=no --toggle-collect=fz_measured_ticks \
      --callgrind-out-file="$out/cg" "$tool" "$scene" "$ticks" $look >"$out/said" 2>"$out/log"
    total=$(sed -n 's/^summary: *//p' "$out/cg")
    printf '%-7s %-6s %8.0f instructions a tick   (%s)\n' "$scene" "${look:-tick}" \
      "$(awk -v t="$total" -v n="$ticks" 'BEGIN { print t / n }')" "$(cat "$out/said")"
  done
done
