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
form of include counts: "lib/...", <lib/...>, a path relative to the including file
("../../lib/..."), a path that leaves its first folder again ("lib/../other/..."), #include_next,
and a directive with comments inside it. With --objects LIB=DIR for each library (a library built
as several targets names each of its folders), the libraries' compiled objects must go down the
same order: an object that uses a symbol which no library at its level or below defines, but a
higher one does, is reported (a function declared in model and defined only in codegen).

Inside one library every form of include counts the same way.

Usage: check_layers.py [library folder, default codegen] [--without-top] [--objects DIR]... [--root DIR]
       check_layers.py --libraries [--objects LIB=DIR]... [--root DIR]
--without-top leaves the top-level files out and checks only the sub-folders among themselves;
--objects DIR is a folder of the library's object files, laid out as its sources are (CMake's
CMakeFiles/<target>.dir), once for each target the library is built as; --root is the source tree
(default: the one this script lies in)."""
import os
import posixpath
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
objects = []  # the library's object folders
while "--objects" in args:
    objects.append(option(args, "--objects"))
without_top = "--without-top" in args
libraries = "--libraries" in args
args = [a for a in args if a not in ("--without-top", "--libraries")]


def source_files(base):
    for folder, dirs, files in os.walk(base):
        dirs.sort()
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.join(folder, name)


IDENTIFIER = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")
PP_NUMBER = re.compile(r"\.?[0-9](?:[eEpP][+-]|'[0-9A-Za-z_]|[0-9A-Za-z_.])*")
RAW_PREFIXES = ("R", "u8R", "uR", "UR", "LR")


def logical_lines(text):
    """The text's logical lines as the preprocessor sees them, each with the number of its first
    line: continued lines joined, every comment one space (a block comment over several lines
    keeps the line it is in going), string and character literals as they are."""
    out = []
    cur = []
    line = start = 1
    i, n = 0, len(text)
    while i < n:
        c = text[i]
        if c == "\\" and text.startswith("\n", i + 1):
            i += 2
            line += 1
        elif c == "\\" and text.startswith("\r\n", i + 1):
            i += 3
            line += 1
        elif c == "\n":
            out.append((start, "".join(cur)))
            cur = []
            line += 1
            start = line
            i += 1
        elif text.startswith("//", i):
            # To the end of the line, which a backslash continues here too.
            i += 2
            while i < n and text[i] != "\n":
                if text[i] == "\\" and text.startswith("\n", i + 1):
                    line += 1
                    i += 1
                i += 1
            cur.append(" ")
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            cur.append(" ")
            i = end
        elif c in "\"'":
            # A literal: to its closing quote, never past the line's end (an apostrophe in text).
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" and j + 1 < n and text[j + 1] != "\n" else 1
            j = j + 1 if j < n and text[j] == c else j
            cur.append(text[i:j])
            i = j
        elif PP_NUMBER.match(text, i) and not (cur and cur[-1] and (cur[-1][-1].isalnum() or cur[-1][-1] == "_")):
            m = PP_NUMBER.match(text, i)  # its digit separators are no character literals
            cur.append(m.group(0))
            i = m.end()
        elif IDENTIFIER.match(text, i):
            m = IDENTIFIER.match(text, i)
            i = m.end()
            cur.append(m.group(0))
            if m.group(0) in RAW_PREFIXES and text.startswith('"', i):
                # A raw string: nothing in it is a comment or a quote, up to )delimiter".
                paren = text.find("(", i)
                delimiter = text[i + 1:paren] if paren >= 0 else ""
                end = text.find(")" + delimiter + '"', paren) if paren >= 0 else -1
                end = n if end < 0 else end + len(delimiter) + 2
                line += text.count("\n", i, end)
                cur.append('""')
                i = end
        else:
            cur.append(c)
            i += 1
    if cur:
        out.append((start, "".join(cur)))
    return out


INCLUDE = re.compile(r'^\s*#\s*include(?:_next)?\s*(?:"([^"]+)"|<([^>]+)>)')


def includes_of(path):
    """The includes of a source file: (line number, named file, whether in angle brackets)."""
    with open(path, encoding="utf-8", errors="replace") as f:
        text = f.read()
    for number, line in logical_lines(text):
        m = INCLUDE.match(line)
        if m:
            yield number, m.group(1) if m.group(1) is not None else m.group(2), m.group(2) is not None


def resolve_include(path, rel_from, target, angle, known):
    """The file an include names, as a path relative to the source tree whose first folder is one
    of the known libraries, or None (a system or toolkit header): a quoted name is looked for
    beside the including file first, and one starting with ./ or ../ is always taken from there;
    every other name from the source tree, the one folder the libraries include from."""
    if not angle:
        beside = posixpath.normpath(posixpath.join(posixpath.dirname(rel_from), target))
        if target.startswith(("./", "../")) or os.path.isfile(os.path.join(os.path.dirname(path), target)):
            return beside if beside.split("/")[0] in known and "/" in beside else None
    resolved = posixpath.normpath(target)
    return resolved if resolved.split("/")[0] in known and "/" in resolved else None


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
            for number, target, angle in includes_of(path):
                resolved = resolve_include(path, rel, target, angle, known)
                there = resolved.split("/")[0] if resolved else None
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
    for _, target, angle in includes_of(path):
        resolved = resolve_include(path, f"{lib}/{rel}", target, angle, [lib])
        if resolved is None:
            continue
        there = node_of(resolved[len(lib) + 1:])
        if there != here and not (without_top and there == TOP):
            shown = target if target == resolved else f"{target} ({resolved})"
            edges.setdefault(there, []).append(f"{lib}/{rel} includes {shown}")
            deps.setdefault(there, {})

def add_link_edges(objects_dirs):
    """Edges from the objects: a node using a symbol that only one other node defines (strongly)."""
    strong, defined_in, uses = {}, {}, []
    for objects_dir in objects_dirs:
        s, d, u = read_objects(objects_dir, base, lambda rel: not (without_top and node_of(rel) == TOP), node_of)
        for symbol, where in s.items():
            for node, rel in where.items():
                strong.setdefault(symbol, {}).setdefault(node, rel)
        for node, symbols in d.items():
            defined_in.setdefault(node, set()).update(symbols)
        uses += u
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
