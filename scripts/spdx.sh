#!/usr/bin/env bash
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
# Gives every source file git tracks its licence in two lines at the top, as a comment in
# the file's own syntax (after a #! line, and after a Python coding line): the SPDX tags
# FileCopyrightText, "2026 The fangzhi developers", and License-Identifier,
# "GPL-3.0-or-later", the way `reuse annotate` writes them.
# C and C++ take "//", CMake, shell, Python, YAML and the other "#"-comment files "#".
# A file that names its licence already is left as it is, so a second run changes nothing.
# Files without a comment syntax of their own (pictures, JSON, documents, data) are covered
# by .reuse/dep5 instead; `reuse lint` checks that every file is covered.
#   scripts/spdx.sh [--check]    --check: change nothing, list the files that lack the lines
set -euo pipefail
cd "$(dirname "$0")/.."
program=$(cat <<'PY'
import os, re, sys

# Put together here so that no licence tool takes this program's text for its own tags.
SPDX = "SPDX" + "-"
LINES = (SPDX + "FileCopyrightText: 2026 The fangzhi developers",
         SPDX + "License-Identifier: GPL-3.0-or-later")
SLASH = {".cpp", ".cc", ".c", ".h", ".hpp"}
HASH = {".sh", ".bash", ".py", ".cmake", ".supp", ".yml", ".yaml", ".toml"}
HASH_NAMES = {"CMakeLists.txt", ".gitignore", ".clang-format", ".clang-tidy"}
# Covered by .reuse/dep5: their readers take every line, or they have no comments.
DEP5 = re.compile(r"^(debian/|docs/|data/|fuzz/corpus/|fuzz/save\.dict$|"
                  r"scripts/layer_exceptions\.txt$|\.reuse/|LICENSES?(/|$))|\.(md|json|png|svg)$")

def syntax(path, text):
    name = os.path.basename(path)
    ext = os.path.splitext(name)[1]
    if ext in SLASH:
        return "//"
    if ext in HASH or name in HASH_NAMES or text.startswith("#!"):
        return "#"
    return None

check = sys.argv[1:] == ["--check"]
paths = [p for p in sys.stdin.read().split("\0") if p and not DEP5.search(p)]
changed, unknown = [], []
for path in paths:
    if os.path.islink(path) or not os.path.isfile(path):
        continue
    with open(path, "rb") as f:
        data = f.read()
    try:
        text = data.decode("utf-8")
    except UnicodeDecodeError:
        unknown.append(path)
        continue
    if SPDX + "License-Identifier:" in "\n".join(text.split("\n")[:12]):
        continue
    mark = syntax(path, text)
    if mark is None:
        unknown.append(path)
        continue
    changed.append(path)
    if check:
        continue
    lines = text.split("\n")
    at = 0
    if lines and lines[0].startswith("#!"):
        at = 1
    if path.endswith(".py") and len(lines) > at and re.match(r"#.*coding[:=]", lines[at]):
        at += 1
    head = [f"{mark} {line}" for line in LINES]
    with open(path, "w", encoding="utf-8", newline="") as f:
        f.write("\n".join(lines[:at] + head + lines[at:]))
for path in unknown:
    print(f"spdx: {path}: no comment syntax known; cover it in .reuse/dep5", file=sys.stderr)
verb = "lack" if check else "were given"
print(f"spdx: {len(changed)} of {len(paths)} files {verb} the licence lines")
sys.exit(1 if check and changed else 0)
PY
)
# One line, so that bash has read it whole before the script itself is given its lines.
git ls-files -z | python3 -c "$program" "$@"; exit $?
