#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# The layer rule of src/ (lowest first: platform -> widgets -> state -> gear, world, outside
# -> battle -> screen -> layout -> app -> front; gear, world and outside are peers and reach
# neither each other nor anything above): every #include "x/..." goes to the file's own folder or a lower one, and with a
# build folder, every object of the game uses only symbols of its own or lower folders and
# defines members only of its own or lower folders' classes; only platform/ and app/ include
# curl or OpenSSL, and only the window front-end, src/front/, includes SDL, fontconfig or
# its own headers or uses what only its objects define. Known breaches of the folder rule are
# listed in scripts/layer_exceptions.txt (the front-end's rule takes none); a new one fails,
# so does a listed one that is gone.
#   scripts/check_layers.sh [BUILD_DIR]      e.g. build/asan (omit it: includes only)
#   LAYER_ROOT=DIR LAYER_EXCEPTIONS=FILE     check another tree, or against another list
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "${LAYER_ROOT:-$here/..}" && pwd)
args=(--root "$root" --exceptions "${LAYER_EXCEPTIONS:-$root/scripts/layer_exceptions.txt}")
if [ $# -gt 0 ]; then args+=(--build "$1"); fi
exec python3 "$here/layers.py" "${args[@]}"
