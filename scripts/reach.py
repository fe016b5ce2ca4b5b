#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Which CTest entries a change can reach, for the quick loop.

    reach.py BUILD_DIR FILE...   (files changed, relative to the source folder)

Prints the CTest entries to run, one a line, or the one line `all` when the change reaches
past what can be followed here (a build file, a script, data the tests read, a file the
build compiles nothing from).

Every function and every table the build made is a node; a node uses another when its
code or data holds a relocation to it (the linker's own record of a call, an address taken
or a table entry). A changed source or header changes every node of every object compiled
from or with it (ninja's record of what each object included). A gtest suite is reached
when one of its tests' functions, constructors or tables uses a changed node, directly or
through others: a virtual call is followed through the table of the class that overrides
it, which the class's constructor uses. The end-to-end entries run the game's program as a
whole: any changed node of the game reaches all of them.
"""
import bisect
import json
import mmap
import os
import pickle
import re
import struct
import subprocess
import sys
from collections import defaultdict

FOLLOWED = re.compile(r"^(src/.*\.(cpp|h)|tests/[^/]+\.(cpp|h))$")
E2E = re.compile(r"^tests/e2e/(\w+)\.sh$")
TEST = re.compile(r"\b(?:TEST|TEST_F|TEST_P|TYPED_TEST|TYPED_TEST_P)\s*\(\s*(\w+)\s*,\s*(\w+)\s*\)")
INSTANTIATED = re.compile(
    r"\b(?:INSTANTIATE_TEST_SUITE_P|INSTANTIATE_TYPED_TEST_SUITE_P)\s*\(\s*(\w+)\s*,\s*(\w+)")
TESTS_DIR = "/fangzhi_tests.dir/"
CACHE_FORMAT = os.stat(__file__).st_mtime_ns  # what this file made is read again when it changes
PC_RELATIVE = (2, 4, 9, 41, 42)  # R_X86_64_PC32, PLT32, GOTPCREL, GOTPCRELX, REX_GOTPCRELX


def ninja_deps(build):
    """object -> the files of the source folder it was compiled from or with."""
    text = subprocess.run(["ninja", "-C", build, "-t", "deps"], capture_output=True,
                          text=True, check=True).stdout
    src = os.path.realpath(os.path.join(build, os.pardir, os.pardir))
    deps, obj = {}, None
    for line in text.splitlines():
        if not line.startswith(" ") and ": #deps" in line:
            obj = line.split(": #deps", 1)[0]
            deps[obj] = set()
        elif obj and line.strip():
            path = os.path.realpath(os.path.join(build, line.strip()))
            if path.startswith(src + os.sep):
                deps[obj].add(os.path.relpath(path, src))
    return src, deps


def read_object(path):
    """(the nodes it defines, the uses between nodes, whether each function has a section of
    its own) of one ELF64 object file.

    A node is a global symbol's name, or `object#name` for a local one. What no symbol
    covers (a literal, a jump table) belongs to the code that uses it and is left out."""
    with open(path, "rb") as f, mmap.mmap(f.fileno(), 0, access=mmap.ACCESS_READ) as m:
        if m[:4] != b"\x7fELF" or m[4] != 2 or m[5] != 1:
            raise ValueError(f"{path}: not a little-endian ELF64 object")
        shoff, = struct.unpack_from("<Q", m, 0x28)
        shnum, = struct.unpack_from("<H", m, 0x3C)
        sections = [struct.unpack_from("<IIQQQQIIQQ", m, shoff + 64 * i) for i in range(shnum)]
        symtab = next((s for s in sections if s[1] == 2), None)
        if symtab is None:
            return set(), [], True
        strtab = sections[symtab[6]]

        def name_at(table, off):
            start = table[4] + off
            return m[start:m.find(b"\0", start)].decode("utf-8", "replace")

        syms = []
        for st_name, info, _other, shndx, value, size in struct.iter_unpack(
                "<IBBHQQ", m[symtab[4]:symtab[4] + symtab[5]]):
            syms.append((name_at(strtab, st_name) if st_name else "", info >> 4, info & 15,
                         shndx, value, size))
        obj = os.path.basename(path)
        owners = defaultdict(list)  # section -> [(start, end, node)]
        defined, weak, functions = set(), set(), set()

        def node_of(sym):
            name, bind, _kind, _shndx, _value, _size = sym
            return name if bind != 0 else f"{path}#{name}"

        for sym in syms:
            name, bind, kind, shndx, value, size = sym
            if not name or kind in (3, 4) or shndx == 0 or shndx >= 0xFF00:
                continue
            if bind == 0 and name.startswith(".L"):
                continue  # the sanitizer's name for a literal
            node = node_of(sym)
            defined.add(node)
            if kind == 2 and not name.startswith(("_ZTh", "_ZTv", "_ZTc")):
                functions.add(node)  # a thunk sits in the section of what it jumps to
            if bind == 2:
                weak.add(node)
            owners[shndx].append((value, value + max(size, 1), node))
        uses = []
        # A call from one function to another in the same section needs no relocation:
        # followed only when every function has a section of its own (-ffunction-sections).
        split = all(
            len({start for start, _e, n in owners.get(i, ()) if n in functions}) <= 1
            for i, sec in enumerate(sections) if sec[2] & 4 and sec[5] > 0)
        for lst in owners.values():
            lst.sort()
            # Aliases (a constructor's complete and base forms): a use of one is of both.
            for (start, _e, a), (start2, _e2, b) in zip(lst, lst[1:]):
                if start == start2:
                    uses += [(a, b), (b, a)]
            # A thunk jumps to the function of its section without a relocation.
            uses += [(a, b) for _s, _e, a in lst if a not in functions
                     for _s2, _e2, b in lst if b in functions]

        starts = {k: [start for start, _end, _node in v] for k, v in owners.items()}

        def covering(shndx, off):
            lst = owners.get(shndx, ())
            i = bisect.bisect_right(starts.get(shndx, ()), off) - 1
            while i >= 0 and lst[i][0] == lst[max(i - 1, 0)][0] and off >= lst[i][1] and i > 0:
                i -= 1  # symbols that start together (aliases): one of them covers it
            if i >= 0 and off < lst[i][1]:
                return lst[i][2]
            return None  # a literal, a jump table: part of the function that uses it

        for sec in sections:
            if sec[1] != 4 or sec[7] >= shnum or not sections[sec[7]][2] & 2:
                continue  # relocations of what is not loaded (the debugging data)
            target = sec[7]
            body = m[sec[4]:sec[4] + sec[5]]
            last = None
            for off, info, addend in struct.iter_unpack("<QQq", body):
                sym = syms[info >> 32]
                name, bind, kind, shndx, _value, _size = sym
                if kind == 3:
                    at = addend + 4 if (info & 0xFFFFFFFF) in PC_RELATIVE else addend
                    to = covering(shndx, max(at, 0))
                elif shndx == 0 or bind != 0:
                    to = name
                else:
                    to = node_of(sym)
                frm = covering(target, off)
                if frm is None or to is None or frm == to or (frm, to) == last:
                    continue
                # A weak copy (an inline function, a template's instance) is the same in
                # every object: what it holds of this object's own is its own literals.
                if frm in weak and to.startswith(path + "#"):
                    continue
                uses.append((frm, to))
                last = (frm, to)
        return defined, uses, split


def load_objects(build, objects):
    cache_path = os.path.join(build, "reach-cache.pickle")
    try:
        with open(cache_path, "rb") as f:
            cache = pickle.load(f)
    except (OSError, pickle.PickleError, EOFError):
        cache = {}
    fresh, out = {}, {}
    for o in objects:
        path = os.path.join(build, o)
        st = os.stat(path)
        key = (CACHE_FORMAT, st.st_mtime_ns, st.st_size)
        entry = cache.get(o)
        if not entry or entry[0] != key:
            entry = (key, read_object(path))
        fresh[o] = entry
        out[o] = entry[1]
    tmp = cache_path + ".tmp"
    with open(tmp, "wb") as f:
        pickle.dump(fresh, f, protocol=pickle.HIGHEST_PROTOCOL)
    os.replace(tmp, cache_path)
    return out


def suites_of_tests(src, deps, objects):
    """test class name (as it is mangled) -> the CTest names of its suite, by test object."""
    classes = defaultdict(set)  # object -> {(mangled class, entry base)}
    for o in objects:
        if TESTS_DIR not in o:
            continue
        for f in deps[o]:
            if not (f.startswith("tests/") and f.endswith(".cpp")):
                continue
            with open(os.path.join(src, f), encoding="utf-8") as fh:
                text = fh.read()
            prefixes = defaultdict(set)
            for prefix, suite in INSTANTIATED.findall(text):
                prefixes[suite].add(prefix + "/" + suite)
            for suite, case in TEST.findall(text):
                cls = f"{suite}_{case}_Test"
                for base in prefixes.get(suite) or {suite}:
                    classes[o].add((f"{len(cls)}{cls}", base))
    return classes


def main():
    build, changed = sys.argv[1], sys.argv[2:]
    for name in entries(build, changed):
        print(name)


def entries(build, changed):
    src, deps = ninja_deps(build)
    # The log of ninja's deps still holds objects of sources since removed.
    built = subprocess.run(["ninja", "-C", build, "-t", "targets", "all"], capture_output=True,
                           text=True, check=True).stdout
    outputs = {line.split(":", 1)[0] for line in built.splitlines()}
    objects = sorted(o for o in deps if o.endswith(".o") and o in outputs)
    e2e_changed, followed = set(), set()
    for f in changed:
        m = E2E.match(f)
        if m:
            e2e_changed.add("e2e." + m.group(1))
        elif FOLLOWED.match(f):
            followed.add(f)
        else:
            return ["all"]
    compiled = set().union(*deps.values()) if deps else set()
    if any(f not in compiled for f in followed):
        return ["all"]  # compiled from nothing this build knows of (new, removed, not built)
    changed_objects = {o for o in objects if deps[o] & followed}
    graph = load_objects(build, objects)
    if not all(graph[o][2] for o in objects):
        return ["all"]  # a build whose functions share sections (not the asan preset's)

    users = defaultdict(set)
    for o in objects:
        for frm, to in graph[o][1]:
            users[to].add(frm)
    # A symbol more than one object defines (an inline function, a template's instance)
    # comes from a header; one that an unchanged object defines too did not change.
    start = set()
    for o in changed_objects:
        start |= graph[o][0]
    for o in objects:
        if o not in changed_objects:
            start -= graph[o][0]
    reached, todo = set(start), list(start)
    while todo:
        for u in users.get(todo.pop(), ()):
            if u not in reached:
                reached.add(u)
                todo.append(u)

    game_changed = any(TESTS_DIR not in o for o in changed_objects)
    classes = suites_of_tests(src, deps, objects)
    known, hit = set(), set()
    for o, pairs in classes.items():
        nodes = [n for n in graph[o][0] if n in reached]
        for cls, base in pairs:
            known.add(base)
            if o in changed_objects or any(cls in n for n in nodes):
                hit.add(base)

    tests = json.loads(subprocess.run(["ctest", "--test-dir", build, "--show-only=json-v1"],
                                      capture_output=True, text=True, check=True).stdout)
    chosen = []
    for t in tests["tests"]:
        name = t["name"]
        if name.startswith("e2e."):
            if game_changed or name in e2e_changed or name.removesuffix("_full") in e2e_changed:
                chosen.append(name)
            continue
        base = name.split(".", 1)[0].split("#", 1)[0]  # a long suite's case, a shard
        if base in hit or (base not in known and base[:1].isupper()):
            chosen.append(name)  # reached, or a suite whose source was not found
        # The rest check the project's scripts, which no compiled change reaches.
    return chosen


if __name__ == "__main__":
    main()
