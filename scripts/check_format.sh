#!/usr/bin/env bash
# Lists every tracked C++ file that clang-format (with the repository's .clang-format) would
# change, and fails when there is one. Changes nothing; `clang-format -i FILE` fixes a file.
#   --changed              only the files that differ from git's HEAD, new ones included
#                          (every file when the tree is not a git checkout)
#   CLANG_FORMAT=PROGRAM   the clang-format to use (default: clang-format)
set -euo pipefail
cd "$(dirname "$0")/.."
tool=${CLANG_FORMAT:-clang-format}
command -v "$tool" >/dev/null || { echo "check_format: $tool is not installed" >&2; exit 1; }
if ! git rev-parse --git-dir >/dev/null 2>&1; then
    mapfile -t files < <(find src tests bench fuzz -name '*.cpp' -o -name '*.h' 2>/dev/null | sort)
elif [ "${1:-}" = --changed ]; then
    mapfile -t files < <({ git diff --name-only --diff-filter=d HEAD -- '*.cpp' '*.h'
                           git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
else
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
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
echo "check_format: ${#files[@]} files as .clang-format has them"
