#!/usr/bin/env python3
"""Checks the include graph between sub-folders of codegen/ (or another library folder): prints
each folder's dependencies and fails when two folders depend on each other, directly or round
a longer cycle. Usage: check_layers.py [library folder, default codegen]."""
import os
import re
import sys

root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
lib = sys.argv[1] if len(sys.argv) > 1 else "codegen"
base = os.path.join(root, lib)
include = re.compile(r'^\s*#\s*include\s+"' + re.escape(lib) + r'/([^/"]+)/')

deps = {}
for folder, _, files in os.walk(base):
    rel = os.path.relpath(folder, base)
    if rel == ".":
        continue
    top = rel.split(os.sep)[0]
    deps.setdefault(top, set())
    for name in files:
        if not name.endswith((".h", ".cpp")):
            continue
        with open(os.path.join(folder, name), encoding="utf-8", errors="replace") as f:
            for line in f:
                m = include.match(line)
                if m and m.group(1) != top:
                    deps[top].add(m.group(1))

for folder in sorted(deps):
    print(f"{lib}/{folder} -> {', '.join(sorted(deps[folder])) or '(none)'}")

# A depth-first search for a cycle.
state = {}
cycle = []


def visit(node, path):
    state[node] = 1
    for nxt in sorted(deps.get(node, ())):
        if state.get(nxt) == 1:
            cycle.extend(path[path.index(nxt):] + [nxt] if nxt in path else [node, nxt])
            return True
        if state.get(nxt) is None and visit(nxt, path + [nxt]):
            return True
    state[node] = 2
    return False


for folder in sorted(deps):
    if state.get(folder) is None and visit(folder, [folder]):
        print("cycle: " + " -> ".join(cycle))
        sys.exit(1)
print("no cycle")
