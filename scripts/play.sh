#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, builds the release preset and starts fangzhi with the given
# arguments (for example: scripts/play.sh --mute).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target fangzhi -j "$(nproc)"
# Started under this script's name, so that its hints (such as the one without a display)
# name the command the player has.
exec -a "$0" ./build/release/fangzhi "$@"
