#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The quick loop's choice of tests (scripts/reach.py), checked on this build's own objects.

    reach_check.py REACH_PY BUILD_DIR

Each row: a changed file, entries that must be chosen, entries that must not. The chosen
ones are reached only through a virtual call (the fight's tick), a table of commands or a
test fixture; the left-out ones share nothing with the change."""
import subprocess
import sys

ROWS = [
    # (changed, must run, must not run)
    ("src/battle/hit.cpp", ["HitResolution", "EndlessBattle", "e2e.window_xvfb"], ["Cipher"]),
    ("src/gear/forge.cpp", ["Forge", "Recipes/Craft", "ConsoleTest", "e2e.gear_console"],
     ["Cipher", "HitResolution"]),
    ("src/platform/cipher.cpp", ["Cipher", "SaveTool#1", "e2e.kept_saves"], []),
    ("tests/forge_test.cpp", ["Forge", "Recipes/Craft"], ["Cipher", "e2e.gear_console"]),
    ("tests/e2e/kept_saves.sh", ["e2e.kept_saves"], ["Forge", "e2e.window_xvfb"]),
    ("CMakeLists.txt", ["all"], []),
    ("scripts/test.sh", ["all"], []),
    ("src/no_such_file.cpp", ["all"], []),
]


def main():
    reach, build = sys.argv[1], sys.argv[2]
    failed = 0
    for changed, must, must_not in ROWS:
        got = subprocess.run([sys.executable, reach, build, changed], capture_output=True,
                             text=True, check=True).stdout.split()
        missing = [e for e in must if e not in got]
        extra = [e for e in must_not if e in got]
        if missing or extra:
            failed += 1
            print(f"FAIL {changed}: missing {missing}, chosen though unrelated {extra}")
        else:
            print(f"ok   {changed}: {len(got)} entries")
    sys.exit(1 if failed else 0)


if __name__ == "__main__":
    main()
