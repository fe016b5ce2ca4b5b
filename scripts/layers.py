#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 The fangzhi developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The layer rule of src/, checked over the includes and over the link.

A folder of src/ may include, and its objects may use symbols of, only its own folder and
lower ones. The window front-end keeps to src/front/: only its files include SDL or
fontconfig, or a header of that folder, and only they use what its objects define, so the
headless executable never maps SDL. Today's known breaches of the folder rule are listed
in scripts/layer_exceptions.txt; anything new fails, and so does an exception that no longer
happens (delete its line: the list only shrinks). The front-end's rule has no exceptions.
Run by scripts/check_layers.sh, which says how.
"""

import argparse
import collections
import os
import re
import subprocess
import sys

# Lowest first. Folders on one rank are peers: neither is below the other, so they may not
# include or use each other (what both need belongs a rank lower).
RANKS = [
    ["platform"],
    ["widgets"],
    ["state"],
    ["gear", "world", "outside"],
    ["battle"],
    ["screen"],
    ["layout"],
    ["app"],
    ["front"],
]
RANK = {folder: i for i, group in enumerate(RANKS) for folder in group}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
# The outside libraries only the toolkit and the executable may see.
LIBRARY = re.compile(r"^\s*#\s*include\s*<((?:SDL|curl/|openssl/)[^>]*)>")
LIBRARY_FOLDERS = {"platform", "app", "front"}
# The window front-end: built apart into the module fangzhi_front.so, which the headless start
# never loads. Its libraries and its headers stay inside its folder; a declaration that a
# headless file needs goes in a header outside it (as app/front.h is). No exceptions.
FRONT = "src/front/"
FRONT_LIBRARY = re.compile(r"^\s*#\s*include\s*<((?:SDL|fontconfig/)[^>]*)>")
# A class or struct defined (not only declared) in a header.
CLASS = re.compile(r"^\s*(?:class|struct)\s+(\w+)\s*(?:final\s*)?(?:[:{]|$)")
# Prefixes c++filt puts before the class a symbol belongs to.
SPECIAL = re.compile(r"^(?:vtable|VTT|typeinfo|typeinfo name|construction vtable|guard variable) for ")
SOURCE_SUFFIXES = (".cpp", ".h")


def folder_of(path):
    """'src/gear/forge.cpp' or 'gear/forge.cpp' -> 'gear'; None outside the layers."""
    parts = path.split("/")
    if parts and parts[0] == "src":
        parts = parts[1:]
    return parts[0] if len(parts) > 1 and parts[0] in RANK else None


def in_front(path):
    """Whether a path of src/ (or one relative to it, as an include gives it) is the front-end's."""
    return ("src/" + path if not path.startswith("src/") else path).startswith(FRONT)


def front_breaches(root):
    """'file:line: includes X' for every file outside src/front/ that includes the
    front-end's libraries or headers."""
    found = []
    for dirpath, _, files in os.walk(os.path.join(root, "src")):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if in_front(rel):
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    lib = FRONT_LIBRARY.match(line)
                    m = INCLUDE.match(line)
                    if lib:
                        found.append(f"{rel}:{n}: includes <{lib.group(1)}>")
                    elif m and in_front(m.group(1)):
                        found.append(f"{rel}:{n}: includes src/{m.group(1)}")
    return sorted(found)


def allowed(frm, to):
    return frm == to or RANK[to] < RANK[frm]


def read_exceptions(path):
    """Lines 'include|link|define FROM -> TO  # why'; gives {(kind, from, to): line number}."""
    entries = {}
    problems = []
    with open(path, encoding="utf-8") as f:
        for n, raw in enumerate(f, 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            m = re.fullmatch(r"(include|link|define)\s+(\S+)\s*->\s*(\S+)", line)
            if not m:
                problems.append(f"{path}:{n}: not 'include|link|define FROM -> TO  # why': {raw.rstrip()}")
                continue
            if "#" not in raw:
                problems.append(f"{path}:{n}: says no why")
            entries[(m.group(1), m.group(2), m.group(3))] = n
    return entries, problems


def include_breaches(root):
    """(from file, included header) for every include that goes up or sideways."""
    found = {}
    src = os.path.join(root, "src")
    for dirpath, _, files in os.walk(src):
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            frm = folder_of(rel)
            if frm is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for n, line in enumerate(f, 1):
                    lib = LIBRARY.match(line)
                    if lib and frm not in LIBRARY_FOLDERS:
                        found.setdefault(("include", rel, f"<{lib.group(1)}>"), f"{rel}:{n}")
                    m = INCLUDE.match(line)
                    if not m:
                        continue
                    target = m.group(1)
                    # A bare name is a neighbour in the same folder.
                    to = folder_of(target) if "/" in target else frm
                    if to is not None and not allowed(frm, to):
                        found.setdefault(("include", rel, "src/" + target), f"{rel}:{n}")
    return found


def class_homes(root):
    """{class name: {header}} for the classes defined in the headers under src/."""
    homes = collections.defaultdict(set)
    for dirpath, _, files in os.walk(os.path.join(root, "src")):
        for name in files:
            if not name.endswith(".h"):
                continue
            path = os.path.join(dirpath, name)
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            if folder_of(rel) is None:
                continue
            with open(path, encoding="utf-8", errors="replace") as f:
                for line in f:
                    m = CLASS.match(line)
                    if m:
                        homes[m.group(1)].add(rel)
    return homes


def scopes(demangled):
    """The enclosing names of a symbol: 'fz::zhuye::cz_battle()' -> ['fz', 'zhuye']."""
    name = SPECIAL.sub("", demangled)
    special = name != demangled
    name = name.replace("(anonymous namespace)", "anonymous")
    # The qualified name ends at the parameter list; template arguments are not scopes.
    depth = 0
    for i, c in enumerate(name):
        depth += {"<": 1, ">": -1}.get(c, 0)
        if c == "(" and depth == 0:
            name = name[:i]
            break
    while re.search(r"<[^<>]*>", name):
        name = re.sub(r"<[^<>]*>", "", name)
    parts = [p for p in name.split("::") if p]
    return parts if special else parts[:-1]


def game_objects(build, root):
    """{source path: [object files]} for the game's and the executable's objects. An object
    whose source is gone (moved or deleted since that build) is left out: it is no longer
    linked, and its old path would put its symbols in the wrong folder."""
    objects = collections.defaultdict(list)
    top = os.path.join(build, "CMakeFiles")
    if not os.path.isdir(top):
        return objects
    for target in sorted(os.listdir(top)):
        base = os.path.join(top, target, "src")
        if not target.endswith(".dir") or not os.path.isdir(base):
            continue
        for dirpath, _, files in os.walk(base):
            for name in sorted(files):
                if name.endswith(".o"):
                    path = os.path.join(dirpath, name)
                    source = "src/" + os.path.relpath(path, base).replace(os.sep, "/")[:-2]
                    if os.path.isfile(os.path.join(root, source)):
                        objects[source].append(path)
    return objects


def nm(args, files):
    """Runs nm -A over the files in batches; yields (file, type, symbol)."""
    for i in range(0, len(files), 200):
        out = subprocess.run(["nm", "-A", *args, *files[i:i + 200]], check=True,
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            # "file.o:                 U symbol" or "file.o:0000000000000000 T symbol"
            head, _, rest = line.partition(":")
            fields = rest.split(None, 2) if rest[:1] != " " else ["", *rest.split(None, 1)]
            if len(fields) == 3:
                yield head, fields[1], fields[2]


def link_breaches(build, root):
    """(from source, defining source) for every symbol used across layers the wrong way, and
    (defining source, header) for members of a higher folder's class defined lower down."""
    objects = game_objects(build, root)
    source_of = {o: s for s, objs in objects.items() for o in objs}
    files = sorted(source_of)
    if not files:
        return None, {}, {}
    defined = collections.defaultdict(set)
    strong = []
    # Strong definitions only: inline functions, templates and vtables without a key function
    # are emitted weakly wherever they are used, so they say nothing about where code lives
    # (the include check covers the headers they come from).
    for obj, kind, symbol in nm(["--defined-only"], files):
        if kind in "TDBRGS":
            defined[symbol].add(source_of[obj])
            strong.append((source_of[obj], symbol))
    found = {}
    front = collections.defaultdict(set)
    for obj, _, symbol in nm(["--undefined-only"], files):
        frm_source = source_of[obj]
        frm = folder_of(frm_source)
        homes_of = defined.get(symbol, set())
        # The executable defines the front-end's entry points itself (the module's loader), so
        # a symbol is the front-end's only where nothing outside the folder defines it.
        if not in_front(frm_source) and homes_of and all(in_front(s) for s in homes_of):
            front[(frm_source, min(homes_of))].add(symbol)
        # Where one of the definitions is the user's to reach (the loader's, beside the
        # module's), that is the one its binary links.
        if frm and any(folder_of(s) and allowed(frm, folder_of(s)) for s in homes_of):
            continue
        for to_source in sorted(homes_of):
            to = folder_of(to_source)
            if frm and to and not allowed(frm, to):
                found.setdefault(("link", frm_source, to_source), set()).add(symbol)
    # A class's members belong with the class: a lower folder that defines them implements a
    # higher folder's interface, a link no include shows.
    homes = class_homes(root)
    names = demangle([symbol for _, symbol in strong])
    for (source, symbol), name in zip(strong, names):
        frm = folder_of(source)
        for scope in scopes(name):
            headers = homes.get(scope, set())
            if frm and headers and not any(allowed(frm, folder_of(h)) for h in headers):
                for header in sorted(headers):
                    found.setdefault(("define", source, header), set()).add(symbol)
    return len(files), found, front


def demangle(symbols):
    out = subprocess.run(["c++filt"], input="\n".join(symbols), check=True, capture_output=True,
                         text=True).stdout
    return out.splitlines()


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--root", default=".", help="the source tree (holds src/)")
    ap.add_argument("--build", help="a built tree whose objects the link check reads")
    ap.add_argument("--exceptions", default=None,
                    help="the allowlist (default: ROOT/scripts/layer_exceptions.txt)")
    a = ap.parse_args()
    exceptions_path = a.exceptions or os.path.join(a.root, "scripts", "layer_exceptions.txt")
    exceptions, problems = read_exceptions(exceptions_path)

    breaches = include_breaches(a.root)
    src = os.path.join(a.root, "src")
    sources = sum(1 for _, _, files in os.walk(src) for f in files if f.endswith(SOURCE_SUFFIXES))
    if sources == 0:
        problems.append(f"no C++ file under {src}: nothing to check")
    print(f"layers: includes of {sources} files under {src} checked")
    front_rule = (f"  only {FRONT} includes SDL, fontconfig or its own headers, and uses what its "
                  f"objects define: the headless start must not map them; move a declaration a "
                  f"headless file needs into a header outside {FRONT}")
    for where in front_breaches(a.root):
        problems.append(f"front-end outside {FRONT}: {where}\n{front_rule}")
    objects = None
    if a.build:
        objects, links, front_links = link_breaches(a.build, a.root)
        for (frm, to), symbols in sorted(front_links.items()):
            names = demangle(sorted(symbols))
            shown = ", ".join(names[:3]) + (f" and {len(names) - 3} more" if len(names) > 3 else "")
            problems.append(f"front-end outside {FRONT}: {frm} uses {shown} of {to}\n{front_rule}")
        if objects is None:
            problems.append(f"no objects of the game under {a.build}/CMakeFiles: build it first")
        else:
            print(f"layers: link of {objects} objects in {a.build} checked")
            for key, symbols in links.items():
                names = demangle(sorted(symbols))
                shown = ", ".join(names[:3]) + (f" and {len(names) - 3} more" if len(names) > 3 else "")
                breaches[key] = shown

    order = " -> ".join(", ".join(g) for g in RANKS)
    for (kind, frm, to), where in sorted(breaches.items()):
        if (kind, frm, to) not in exceptions:
            what = {
                "include": f"{where}: includes {to}",
                "link": f"{frm} uses {where} of {to}",
                "define": f"{frm} defines {where}, members of a class of {to}",
            }[kind]
            rule = (f"only {' and '.join(sorted(LIBRARY_FOLDERS))} include SDL, curl and OpenSSL"
                    if to.startswith("<") else
                    f"{folder_of(frm)} may only reach its own folder and lower ones ({order})")
            problems.append(f"upward {kind}: {what}\n  {rule}; move the code, or list it in "
                            f"{exceptions_path}")
    for (kind, frm, to), n in sorted(exceptions.items(), key=lambda e: e[1]):
        if (kind, frm, to) in breaches:
            continue
        if kind != "include" and objects is None:
            continue  # not checked in this run
        problems.append(f"{exceptions_path}:{n}: '{kind} {frm} -> {to}' no longer happens: "
                        f"delete the line")

    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    print(f"layers: fine ({len(exceptions)} known exceptions in {exceptions_path})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
