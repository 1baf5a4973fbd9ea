#!/usr/bin/env python3
"""Checks every tracked C/C++ source's #include lines against the layer table in
docs/ARCHITECTURE.md: a source may include its own layer, the layers its row names and what
those may include in turn, and never a folder its row forbids; a system header only in the
layer that owns it and in the layers whose rows name that owner. A quoted include that names no file in the tree fails too, so a
missing layer is never skipped silently.

Usage: tools/check_layers.py [ROOT]    (ROOT defaults to the repository this script is in)
Prints one "file:line: ..." per wrong include and exits 1 when there is any.
"""

import fnmatch
import os
import re
import subprocess
import sys

TABLE_START = "<!-- layer table -->"
SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
INCLUDE = re.compile(r'^\s*#\s*include\s*([<"])([^>"]+)[>"]')
CODE = re.compile(r"`([^`]+)`")


def read_table(root):
    """The layer table: {folder: {"may": [...], "never": [...], "owns": [...]}}."""
    path = os.path.join(root, "docs", "ARCHITECTURE.md")
    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    try:
        start = lines.index(TABLE_START)
    except ValueError:
        sys.exit(f"{path}: no line '{TABLE_START}' before the layer table")
    rows = []
    for line in lines[start + 1:]:
        if not line.startswith("|"):
            if rows:
                break
            continue
        cells = [c.strip() for c in line.strip().strip("|").split("|")]
        if set(cells[0]) <= {"-", ":", " "} or cells[0].lower() == "folder":
            continue
        rows.append(cells)
    layers = {}
    for cells in rows:
        if len(cells) < 5:
            sys.exit(f"{path}: a layer row needs five cells: {' | '.join(cells)}")
        folder = CODE.findall(cells[0])
        if len(folder) != 1 or not folder[0].endswith("/"):
            sys.exit(f"{path}: the first cell names one folder ending in '/': {cells[0]}")
        layers[folder[0]] = {
            "may": CODE.findall(cells[2]),
            "never": CODE.findall(cells[3]),
            "owns": CODE.findall(cells[4]),
        }
    for name, layer in layers.items():
        for other in layer["may"]:
            if other not in layers:
                sys.exit(f"{path}: the row of {name} names {other}, which has no row")
    return layers


def closure(layers):
    """For each layer, every layer it may include directly or through the layers it may include."""
    reach = {}
    for name in layers:
        seen, todo = {name}, [name]
        while todo:
            for other in layers[todo.pop()]["may"]:
                if other not in seen:
                    seen.add(other)
                    todo.append(other)
        reach[name] = seen
    return reach


def layer_of(path, layers):
    """The layer whose folder is the longest prefix of `path`, or None."""
    best = None
    for name in layers:
        if path.startswith(name) and (best is None or len(name) > len(best)):
            best = name
    return best


def tracked_sources(root):
    try:
        # Tracked files and new ones not yet added (but not what git ignores, such as build/).
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], check=True, capture_output=True).stdout.decode()
        files = [f for f in out.split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            files += [os.path.relpath(os.path.join(top, n), root) for n in names]
    return sorted(f for f in files if SOURCE.search(f) and os.path.isfile(os.path.join(root, f)))


def resolve(root, source, header):
    """The tracked path a quoted include names: beside the source, then from the roots the
    build puts on the include path (the tree, and tests/ for the tests)."""
    here = os.path.dirname(source)
    for base in (here, "", "tests"):
        candidate = os.path.normpath(os.path.join(base, header))
        if os.path.isfile(os.path.join(root, candidate)):
            return candidate
    return None


def check(root):
    layers = read_table(root)
    reach = closure(layers)
    owners = [(pattern, name) for name, layer in layers.items() for pattern in layer["owns"]]
    problems = []
    for source in tracked_sources(root):
        mine = layer_of(source, layers)
        if mine is None:
            problems.append(f"{source}:1: lies in no folder of the layer table")
            continue
        with open(os.path.join(root, source), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                quote, header = m.groups()
                where = f"{source}:{number}"
                if quote == "<":
                    for pattern, owner in owners:
                        if fnmatch.fnmatch(header, pattern) and owner != mine and \
                                owner not in layers[mine]["may"]:
                            problems.append(f"{where}: {mine} includes <{header}>, which only "
                                            f"{owner} and the rows naming it may include")
                    continue
                target = resolve(root, source, header)
                if target is None:
                    problems.append(f'{where}: includes "{header}", which is no file in the tree')
                    continue
                theirs = layer_of(target, layers)
                if theirs is None:
                    problems.append(f'{where}: includes "{header}", which lies in no layer')
                elif theirs not in reach[mine]:
                    problems.append(f'{where}: {mine} may not include {theirs} ("{header}")')
                else:
                    for banned in layers[mine]["never"]:
                        if target.startswith(banned):
                            problems.append(f'{where}: {mine} never includes {banned} ("{header}")')
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layer table in docs/ARCHITECTURE.md")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
