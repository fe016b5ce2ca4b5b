#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Lists every C++ file that clang-format (with the repository's .clang-format) would change,
# and fails when there is one. In a git work tree the files are the tracked ones; without git
# (a source tarball, or git not installed) every *.cpp and *.h of the tree outside build/ and
# hidden folders. Fails too when it finds no file at all: it never passes by checking nothing.
# Changes nothing; `clang-format -i FILE` fixes a file.
#   --changed              only the files that differ from git's HEAD, new ones included
#                          (every file when there is no git work tree); none is no failure
#   CLANG_FORMAT=PROGRAM   the clang-format to use (default: clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format}
command -v "$tool" >/dev/null || { echo "check_format: $tool is not installed" >&2; exit 1; }
changed=0
if [ "${1:-}" = --changed ]; then changed=1; fi
if command -v git >/dev/null && git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    if ((changed)); then
        from="changed since git's HEAD"
        mapfile -t files < <({ git diff --name-only --diff-filter=d HEAD -- '*.cpp' '*.h'
                               git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } |
                             LC_ALL=C sort -u)
    else
        from="tracked by git"
        mapfile -t files < <(git ls-files '*.cpp' '*.h')
    fi
else
    changed=0
    from="found in the tree, no git work tree"
    mapfile -t files < <(find . -mindepth 1 \( -path ./build -o -name '.*' \) -prune -o \
        -type f \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | LC_ALL=C sort)
fi
if [ ${#files[@]} -eq 0 ] && ((!changed)); then
    echo "check_format: no C++ file (${from}) under $PWD: nothing was checked" >&2
    exit 1
fi
differ=()
for f in "${files[@]}"; do
    "$tool" --dry-run --Werror "$f" >/dev/null 2>&1 || differ+=("$f")
done
if [ ${#differ[@]} -gt 0 ]; then
    printf '%s\n' "${differ[@]}"
    echo "check_format: ${#differ[@]} of ${#files[@]} files differ from .clang-format" \
        "(clang-format -i FILE fixes one)" >&2
    exit 1
fi
echo "check_format: ${#files[@]} files as .clang-format has them ($from)"
