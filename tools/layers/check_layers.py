#!/usr/bin/env python3
"""Checks the include graph inside one library folder (zeps, platform, model, codegen, app): each
sub-folder is a node, and the files at the library's top level together are one more node, "(top)".
Prints each node's dependencies and fails when nodes depend on each other, directly or round a
longer cycle, naming for every edge of the cycle which file includes which.
Usage: check_layers.py [library folder, default codegen] [--without-top]; --without-top leaves the
top-level files out and checks only the sub-folders among themselves."""
import os
import re
import sys

TOP = "(top)"

root = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
args = [a for a in sys.argv[1:] if a != "--without-top"]
without_top = "--without-top" in sys.argv[1:]
lib = args[0] if args else "codegen"
base = os.path.join(root, lib)
if not os.path.isdir(base):
    sys.exit(f"no library folder {base}")
include = re.compile(r'^\s*#\s*include\s+"' + re.escape(lib) + r'/([^"]+)"')


def node_of(rel_path):
    """The node of a path relative to the library folder."""
    parts = rel_path.split("/")
    return parts[0] if len(parts) > 1 else TOP


deps = {}  # node -> {node it includes -> [(including file, included file)]}
for folder, _, files in os.walk(base):
    for name in sorted(files):
        if not name.endswith((".h", ".cpp", ".inc")):
            continue
        path = os.path.join(folder, name)
        rel = os.path.relpath(path, base).replace(os.sep, "/")
        here = node_of(rel)
        if without_top and here == TOP:
            continue
        edges = deps.setdefault(here, {})
        with open(path, encoding="utf-8", errors="replace") as f:
            for line in f:
                m = include.match(line)
                if not m:
                    continue
                there = node_of(m.group(1))
                if there != here and not (without_top and there == TOP):
                    edges.setdefault(there, []).append((f"{lib}/{rel}", f"{lib}/{m.group(1)}"))
                    deps.setdefault(there, {})


def label(node):
    return f"{lib}/{node}" if node != TOP else f"{lib}/{TOP}"


for node in sorted(deps):
    print(f"{label(node)} -> {', '.join(sorted(deps[node])) or '(none)'}")

# Tarjan's strongly connected components: every component of more than one node is a cycle.
index = {}
low = {}
stack = []
on_stack = set()
components = []


def strongconnect(v):
    index[v] = low[v] = len(index)
    stack.append(v)
    on_stack.add(v)
    for w in sorted(deps[v]):
        if w not in index:
            strongconnect(w)
            low[v] = min(low[v], low[w])
        elif w in on_stack:
            low[v] = min(low[v], index[w])
    if low[v] == index[v]:
        component = []
        while True:
            w = stack.pop()
            on_stack.discard(w)
            component.append(w)
            if w == v:
                break
        components.append(sorted(component))


sys.setrecursionlimit(10000)
for v in sorted(deps):
    if v not in index:
        strongconnect(v)

cycles = [c for c in components if len(c) > 1]
for component in cycles:
    print("cycle among: " + ", ".join(label(n) for n in component))
    for a in component:
        for b in sorted(deps[a]):
            if b in component:
                for including, included in deps[a][b]:
                    print(f"  {label(a)} -> {label(b)}: {including} includes {included}")
if cycles:
    sys.exit(1)
print("no cycle")
