#!/usr/bin/env python3
"""Checks the include graph of the sources at folder level.

Every folder of code is a node; `#include "x/y.h"` found in a file of folder A
and resolved to a file of folder B is an arrow A -> B. The graph must have no
circles, and no arrow may point from a lower layer up to a higher one:

    nbase < ui core < ui Windows backend
          < product < system < net < install < window < app < tests

Prints each circle and each upward arrow with the lines that make it, and
exits non-zero when there is any.
   scripts/check_includes.py [--graph]   (--graph also prints every arrow)
"""
import os
import re
import sys
from collections import defaultdict

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SOURCE_TREES = ["toolkit", "InstallExe", "tests"]
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
EXTENSIONS = (".h", ".hpp", ".cpp", ".cc", ".c")

# Layer of a folder by the longest matching prefix (paths from the root).
LAYERS = [
    ("toolkit/nbase", 0), ("toolkit/base", 0),
    ("toolkit/ui_core", 1),
    ("toolkit/ui_win", 2),
    ("toolkit/ui", 2),
    ("InstallExe/product", 3),
    ("InstallExe/system", 4),
    ("InstallExe/net", 5),
    ("InstallExe/install", 6),
    ("InstallExe/window", 7),
    ("InstallExe/app", 8),
    ("tests", 9),
]


def layer_of(folder):
    best = None
    for prefix, layer in LAYERS:
        if folder == prefix or folder.startswith(prefix + "/"):
            if best is None or len(prefix) > len(best[0]):
                best = (prefix, layer)
    return best[1] if best else None


def include_roots():
    """Every folder a library names as an include root: the code trees
    themselves and any folder holding a top-level header folder (ui/, base/)."""
    roots = ["InstallExe", "tests", "toolkit"]
    for top in ("toolkit",):
        for name in sorted(os.listdir(os.path.join(ROOT, top))):
            path = os.path.join(top, name)
            if os.path.isdir(os.path.join(ROOT, path)):
                roots.append(path)
    return roots


def sources():
    for tree in SOURCE_TREES:
        for folder, dirs, files in os.walk(os.path.join(ROOT, tree)):
            dirs[:] = [d for d in dirs if d not in ("build", "__pycache__")]
            for name in files:
                if name.endswith(EXTENSIONS):
                    yield os.path.relpath(os.path.join(folder, name), ROOT)


def resolve(including, target, roots):
    here = os.path.dirname(including)
    for base in [here] + roots:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None  # a generated header or one of a dependency


def strongly_connected(nodes, edges):
    index, low, on_stack, stack, result = {}, {}, set(), [], []
    counter = [0]

    def visit(v):
        index[v] = low[v] = counter[0]
        counter[0] += 1
        stack.append(v)
        on_stack.add(v)
        for w in edges.get(v, ()):
            if w not in index:
                visit(w)
                low[v] = min(low[v], low[w])
            elif w in on_stack:
                low[v] = min(low[v], index[w])
        if low[v] == index[v]:
            group = []
            while True:
                w = stack.pop()
                on_stack.discard(w)
                group.append(w)
                if w == v:
                    break
            result.append(group)

    sys.setrecursionlimit(10000)
    for v in sorted(nodes):
        if v not in index:
            visit(v)
    return result


def main():
    roots = include_roots()
    edges = defaultdict(set)
    why = defaultdict(list)
    nodes = set()
    for path in sources():
        folder = os.path.dirname(path)
        nodes.add(folder)
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for target in INCLUDE.findall(text):
            resolved = resolve(path, target, roots)
            if resolved is None:
                continue
            to = os.path.dirname(resolved)
            if to == folder:
                continue
            edges[folder].add(to)
            why[(folder, to)].append(f'{path}: #include "{target}"')

    problems = 0
    for group in strongly_connected(nodes, edges):
        if len(group) < 2:
            continue
        problems += 1
        members = set(group)
        print("circle between: " + ", ".join(sorted(group)))
        for a in sorted(members):
            for b in sorted(edges[a] & members):
                print(f"  {a} -> {b}   ({why[(a, b)][0]})")
    for a in sorted(edges):
        for b in sorted(edges[a]):
            la, lb = layer_of(a), layer_of(b)
            if la is None or lb is None:
                problems += 1
                print(f"folder outside the known layers: {a if la is None else b}")
            elif lb > la:
                problems += 1
                print(f"upward arrow {a} -> {b}   ({why[(a, b)][0]})")
    if "--graph" in sys.argv:
        for a in sorted(edges):
            print(f"{a} -> {', '.join(sorted(edges[a]))}")
    if problems:
        print(f"{problems} problem(s) in the include graph")
        return 1
    print(f"include graph: {len(nodes)} folders, no circles, no upward arrows")
    return 0


if __name__ == "__main__":
    sys.exit(main())
