#!/usr/bin/env python3
"""Writes seeds of the project and diagram fuzz entry points for every format version whose
layout the readers tell apart, built by the golden-file writer of tests/data/golden (the golden
versions themselves are seeds under their own names). Run it from anywhere; it rewrites the
version-* seeds of fuzz/corpus/diagram_file and fuzz/corpus/project_file.

A diagram seed starts with the byte that picks the form: 1 the labelled text, 0 binary.
Versions before 266 come from the golden 263 diagram (base links held by their classes) with
its version word changed: the layout around them differs only in what the readers of those
versions skip, which is what the fuzzer is to find out.
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "data", "golden"))
import make_golden  # noqa: E402

# The versions at which a reader of the diagram file changes what it reads.
DIAGRAM_VERSIONS = (266, 267, 268, 511, 513, 514, 515, 516, 519, 520, 532, 533, 535, 546, 547, 548,
                    549, 550, 551, 552, 553, 561, 562, 565, 566, 568, 569)
OLD_DIAGRAM_VERSIONS = (259, 260, 261, 262, 264, 265)
GOLDEN_PROJECT_VERSIONS = (2, 4, 6, 7)  # 1, 3 and 5 are seeds already


def with_version(data, text, v):
    """The golden 263 diagram (single version number in its header) carrying version v."""
    if text:
        start = data.index(b" ") + 1  # the version word follows the magic
        return data[:start] + (b"%04x" % v) + data[start + 4:]
    return data[:4] + bytes(((v >> 8) & 0xFF, v & 0xFF)) + data[6:]


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def main():
    diagrams = os.path.join(HERE, "corpus", "diagram_file")
    projects = os.path.join(HERE, "corpus", "project_file")
    for text in (True, False):
        form = "text" if text else "binary"
        selector = b"\x01" if text else b"\x00"
        for v in DIAGRAM_VERSIONS:
            write(os.path.join(diagrams, "version-%d-%s" % (v, form)), selector + make_golden.diagram_bytes(v, text))
        old = make_golden.old_base_links_diagram_bytes(text)
        for v in OLD_DIAGRAM_VERSIONS:
            write(os.path.join(diagrams, "version-%d-%s" % (v, form)), selector + with_version(old, text, v))
    for v in GOLDEN_PROJECT_VERSIONS:
        write(os.path.join(projects, "golden-v%d.qdtprj" % v), make_golden.project_bytes(v))
    for v in (563, 564):
        for text in (True, False):
            write(os.path.join(diagrams, "golden-%d-%s" % (v, "text" if text else "binary")),
                  (b"\x01" if text else b"\x00") + make_golden.diagram_bytes(v, text))


if __name__ == "__main__":
    main()
