#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Prints the git tree of the work tree as it is now, edits and new files included (what
# .gitignore leaves out stays out), without touching the index or HEAD. Fails outside git.
set -euo pipefail
cd "$(dirname "$0")/.."
git rev-parse --is-inside-work-tree >/dev/null 2>&1
index=$(mktemp)
trap 'rm -f "$index"' EXIT
if git rev-parse -q --verify HEAD >/dev/null; then GIT_INDEX_FILE=$index git read-tree HEAD; fi
GIT_INDEX_FILE=$index git add -A
GIT_INDEX_FILE=$index git write-tree
