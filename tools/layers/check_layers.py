#!/usr/bin/env python3
"""Checks that the code depends one way.

Inside one library folder (zeps, platform, model, codegen, app): each sub-folder is a node, and
the files at the library's top level together are one more node, "(top)". A file of one node that
includes a header of another makes an edge. With --objects, the library's compiled objects add the
edges the includes cannot show: an object of one node that uses a symbol defined only in another
node's objects (a function declared in a lower folder but defined in a higher one ties the two
together at link time). Prints each node's dependencies and fails when nodes depend on each other,
directly or round a longer cycle, naming for every edge of the cycle which file includes which, or
which object uses which symbol.

With --libraries: every include between the libraries must go down their order zeps, platform,
model, codegen, app; runner stands alone (it includes none of them and none includes it). Every
form of include counts: "lib/...", <lib/...> and a path relative to the including file
("../../lib/..."). With one --objects LIB=DIR per library, the libraries' compiled objects must go
down the same order: an object that uses a symbol which no library at its level or below defines,
but a higher one does, is reported (a function declared in model and defined only in codegen).

Usage: check_layers.py [library folder, default codegen] [--without-top] [--objects DIR] [--root DIR]
       check_layers.py --libraries [--objects LIB=DIR]... [--root DIR]
--without-top leaves the top-level files out and checks only the sub-folders among themselves;
--objects DIR is the folder of the library's object files, laid out as its sources are (CMake's
CMakeFiles/<target>.dir); --root is the source tree (default: the one this script lies in)."""
import os
import re
import subprocess
import sys

TOP = "(top)"
LIBRARY_ORDER = ["zeps", "platform", "model", "codegen", "app"]
ALONE = ["runner"]
SOURCE_SUFFIXES = (".h", ".cpp", ".inc")


def option(args, name):
    """The value after name in args (both removed), or None."""
    if name not in args:
        return None
    at = args.index(name)
    if at + 1 >= len(args):
        sys.exit(f"{name} needs a value")
    value = args[at + 1]
    del args[at:at + 2]
    return value


args = sys.argv[1:]
root = option(args, "--root") or os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
library_objects = []  # (library, object folder) of --libraries
while "--libraries" in args and "--objects" in args:
    library, _, folder = option(args, "--objects").partition("=")
    if not folder:
        sys.exit("--objects with --libraries needs LIB=DIR")
    library_objects.append((library, folder))
objects = option(args, "--objects")
without_top = "--without-top" in args
libraries = "--libraries" in args
args = [a for a in args if a not in ("--without-top", "--libraries")]


def source_files(base):
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


def library_of_include(path, rel_from, target, angle, known):
    """The library an include names, or None: <lib/...> and "lib/..." by their first folder, a
    quoted path starting with ./ or ../ by where it leads from the including file."""
    if not angle and (target.startswith("./") or target.startswith("../")):
        resolved = os.path.normpath(os.path.join(os.path.dirname(rel_from), target)).replace(os.sep, "/")
        first = resolved.split("/")[0]
        return first if first in known else None
    first = target.split("/")[0]
    if first not in known or "/" not in target:
        return None
    # A quoted name is looked for beside the including file first.
    if not angle and os.path.isfile(os.path.join(os.path.dirname(path), target)):
        return None
    return first


# Symbol kinds of nm's portable format: a global definition, and a use of a symbol defined elsewhere.
DEFINED = set("TDBRGSCVWuiI")
STRONG = set("TDBRGSC")


def demangle(names):
    try:
        out = subprocess.run(["c++filt"], input="\n".join(names), capture_output=True, text=True, check=True).stdout
        return dict(zip(names, out.splitlines()))
    except (OSError, subprocess.CalledProcessError):
        return {n: n for n in names}


def read_objects(objects_dir, source_base, keep, group):
    """The objects of a library's build folder whose sources still exist under source_base (and
    that keep accepts, by their path relative to the folder): the symbols each group (group of
    that path) defines strongly ({symbol: {group: path}}), defines in any way ({group: set}), and
    uses ([(group, path, symbol)])."""
    if not os.path.isdir(objects_dir):
        sys.exit(f"no object folder {objects_dir}: build the library first")
    strong = {}
    defined_in = {}
    uses = []
    objects = {}  # path -> its path relative to objects_dir
    for folder, dirs, files in os.walk(objects_dir):
        dirs.sort()
        for name in sorted(files):
            if not name.endswith(".o"):
                continue
            path = os.path.join(folder, name)
            rel = os.path.relpath(path, objects_dir).replace(os.sep, "/")
            # An object left behind by a source that was moved or removed is not part of the library.
            if not os.path.isfile(os.path.join(source_base, rel[:-len(".o")])):
                continue
            if not keep(rel):
                continue
            objects[path] = rel
    if not objects:
        sys.exit(f"no object files in {objects_dir}: build the library first")
    paths = sorted(objects)
    for start in range(0, len(paths), 200):
        # -A names the object on every line: one nm for many objects.
        listing = subprocess.run(["nm", "-A", "-P", *paths[start:start + 200]], capture_output=True, text=True,
                                 check=True).stdout
        for line in listing.splitlines():
            path, _, rest = line.partition(": ")
            parts = rest.split()
            if path not in objects or len(parts) < 2:
                continue
            rel = objects[path]
            node = group(rel)
            symbol, kind = parts[0], parts[1]
            if kind == "U":
                uses.append((node, rel, symbol))
            elif kind in DEFINED:
                defined_in.setdefault(node, set()).add(symbol)
                if kind in STRONG:
                    strong.setdefault(symbol, {}).setdefault(node, rel)
    return strong, defined_in, uses


def check_libraries():
    """Every include between libraries goes down their order; runner includes none and none it.
    With the libraries' objects, every symbol an object uses from another library too."""
    known = LIBRARY_ORDER + ALONE
    include = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')
    rank = {lib: i for i, lib in enumerate(LIBRARY_ORDER)}

    def goes_up(lib, there):
        return lib in ALONE or there in ALONE or rank[there] > rank[lib]

    wrong = []
    for lib in known:
        base = os.path.join(root, lib)
        if not os.path.isdir(base):
            continue
        for path in source_files(base):
            rel = os.path.relpath(path, root).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as f:
                for number, line in enumerate(f, 1):
                    m = include.match(line)
                    if not m:
                        continue
                    target = m.group(1) if m.group(1) is not None else m.group(2)
                    there = library_of_include(path, rel, target, m.group(2) is not None, known)
                    if there is None or there == lib:
                        continue
                    if goes_up(lib, there):
                        wrong.append(f"  {rel}:{number} includes {target}")
    strong = {}
    defined_in = {}
    uses = []
    for lib, folder in library_objects:
        if lib not in known:
            sys.exit(f"no library {lib}")
        s, d, u = read_objects(folder, os.path.join(root, lib), lambda rel: True, lambda rel, lib=lib: lib)
        for symbol, where in s.items():
            strong.setdefault(symbol, {}).update(where)
        for node, symbols in d.items():
            defined_in.setdefault(node, set()).update(symbols)
        uses += u
    climbs = []
    for lib, rel, symbol in uses:
        if symbol in defined_in.get(lib, ()):
            continue
        definers = strong.get(symbol, {})
        if not definers or any(not goes_up(lib, there) for there in definers):
            continue
        there, where = sorted(definers.items())[0]
        climbs.append((lib, rel, symbol, there, where))
    names = demangle(sorted({c[2] for c in climbs}))
    for lib, rel, symbol, there, where in climbs:
        wrong.append(f"  {lib}/{rel} uses {names.get(symbol, symbol)}, defined only in {there}/{where}")
    print("library order: " + " <- ".join(LIBRARY_ORDER) + "; alone: " + ", ".join(ALONE))
    if wrong:
        print("includes and symbols that go up or across:")
        print("\n".join(wrong))
        sys.exit(1)
    print("every include goes down" + (" and every symbol" if library_objects else ""))


if libraries:
    check_libraries()
    sys.exit(0)

lib = args[0] if args else "codegen"
base = os.path.join(root, lib)
if not os.path.isdir(base):
    sys.exit(f"no library folder {base}")
include = re.compile(r'^\s*#\s*include\s+"' + re.escape(lib) + r'/([^"]+)"')


def node_of(rel_path):
    """The node of a path relative to the library folder."""
    parts = rel_path.split("/")
    return parts[0] if len(parts) > 1 else TOP


deps = {}  # node -> {node it needs -> [why, ...]}
for path in source_files(base):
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
                edges.setdefault(there, []).append(f"{lib}/{rel} includes {lib}/{m.group(1)}")
                deps.setdefault(there, {})

def add_link_edges(objects_dir):
    """Edges from the objects: a node using a symbol that only one other node defines (strongly)."""
    strong, defined_in, uses = read_objects(objects_dir, base, lambda rel: not (without_top and node_of(rel) == TOP),
                                            node_of)
    link_edges = []
    for node, rel, symbol in uses:
        if symbol in defined_in.get(node, ()):
            continue
        definers = strong.get(symbol, {})
        if len(definers) != 1:
            continue
        (there, where), = definers.items()
        if there != node:
            link_edges.append((node, there, rel, symbol, where))
    names = demangle(sorted({e[3] for e in link_edges}))
    for node, there, rel, symbol, where in link_edges:
        deps.setdefault(node, {}).setdefault(there, []).append(
            f"{lib}/{rel} uses {names.get(symbol, symbol)}, defined only in {lib}/{where}")
        deps.setdefault(there, {})


if objects:
    add_link_edges(objects)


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

EVIDENCE = 8  # reasons shown per edge of a cycle
cycles = [c for c in components if len(c) > 1]
for component in cycles:
    print("cycle among: " + ", ".join(label(n) for n in component))
    for a in component:
        for b in sorted(deps[a]):
            if b in component:
                whys = deps[a][b]
                for why in whys[:EVIDENCE]:
                    print(f"  {label(a)} -> {label(b)}: {why}")
                if len(whys) > EVIDENCE:
                    print(f"  {label(a)} -> {label(b)}: ... and {len(whys) - EVIDENCE} more")
if cycles:
    sys.exit(1)
print("no cycle")
