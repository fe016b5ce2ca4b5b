#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# scripts/check_format.sh on small trees: without git it finds the C++ files of every folder
# itself, a file that differs fails naming it, a tree with no C++ file fails instead of
# passing, and in a git work tree only the tracked files count.
# Usage: check_format_test.sh SOURCE_DIR
set -euo pipefail
SRC=${1:?usage: check_format_test.sh SOURCE_DIR}
W=$(mktemp -d)
trap 'rm -rf "$W"' EXIT

fail() {
    echo "check_format_test: $*" >&2
    [ -f "$W/out" ] && cat "$W/out" >&2
    exit 1
}
# tree NAME: a tree of its own with the check and the repository's style, no C++ file yet.
tree() {
    mkdir -p "$W/$1/scripts"
    cp "$SRC/scripts/check_format.sh" "$W/$1/scripts/"
    cp "$SRC/.clang-format" "$W/$1/"
    echo "$W/$1"
}
check() { bash "$1/scripts/check_format.sh" >"$W/out" 2>&1; }
good=$'int main() {\n    return 0;\n}'
bad='int  main( ) {return 0;}'

t=$(tree plain)
mkdir -p "$t/src/deep/er" "$t/newfolder" "$t/build/x" "$t/.hidden"
echo "$good" >"$t/src/deep/er/a.cpp"
echo "$good" >"$t/newfolder/b.h"
echo "$bad" >"$t/build/x/generated.h"  # build output and hidden folders are not sources
echo "$bad" >"$t/.hidden/c.cpp"
check "$t" || fail "rejected a formatted tree without git"
grep -q "^check_format: 2 files as .clang-format has them" "$W/out" || fail "did not count 2 files"
echo "$bad" >"$t/newfolder/d.cpp"
! check "$t" || fail "accepted a misformatted file in a folder of its own"
grep -qx "newfolder/d.cpp" "$W/out" || fail "did not name newfolder/d.cpp"

t=$(tree empty)
mkdir -p "$t/src"
! check "$t" || fail "passed a tree with no C++ file"
grep -q "nothing was checked" "$W/out" || fail "did not say that nothing was checked"

if command -v git >/dev/null; then
    t=$(tree tracked)
    echo "$good" >"$t/kept.cpp"
    git -C "$t" init -q && git -C "$t" add kept.cpp
    echo "$bad" >"$t/untracked.cpp"
    check "$t" || fail "counted an untracked file"
    grep -q "^check_format: 1 files .*tracked by git" "$W/out" || fail "did not read git's list"
    echo "$bad" >"$t/kept.cpp"
    ! check "$t" || fail "accepted a tracked misformatted file"
fi
echo "check_format_test: every planted case was caught"
