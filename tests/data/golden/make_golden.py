#!/usr/bin/env python3
"""Writes the golden project and diagram files of tests/data/golden.

The files are built here from the documented byte layout of the object-stream format, field by
field, without the program's own writer, so that a writer and a reader changing in step cannot
go unnoticed. Run it from anywhere; it rewrites the files beside itself.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


class Out:
    """One byte stream in the binary or the labelled text form."""

    def __init__(self, text):
        self.text = text
        self.b = bytearray()
        self.indent = 0
        self.at_line_start = False

    def raw(self, data):
        self.b += data.encode("latin-1") if isinstance(data, str) else data

    def new_line(self):
        if self.text and not self.at_line_start:
            self.raw("\r\n")
            self.at_line_start = True

    def write_indent(self):
        if self.text and self.at_line_start:
            self.raw("\t" * max(self.indent, 0))
            self.at_line_start = False

    def comment(self, s):
        if not self.text:
            return
        if self.at_line_start:
            self.write_indent()
        self.raw("/" + s + "/ ")

    def brace(self, opening):
        if not self.text:
            return
        self.new_line()
        if not opening:
            self.indent -= 1
        self.write_indent()
        self.raw("{" if opening else "}")
        if opening:
            self.indent += 1
        self.new_line()

    def number(self, value, digits):
        value &= (1 << (4 * digits)) - 1
        if self.text:
            self.write_indent()
            self.raw("%0*x " % (digits, value))
        else:
            self.raw(value.to_bytes(digits // 2, "big"))

    def u8(self, v): self.number(v, 2)
    def u16(self, v): self.number(v, 4)
    def u32(self, v): self.number(v, 8)

    def i64(self, v):
        self.u32(v >> 32)
        self.u32(v)

    def string(self, s):
        data = s.encode("latin-1")
        if self.text:
            self.new_line()
            self.write_indent()
            self.raw('"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"')
            self.new_line()
        else:
            if len(data) < 128:
                self.raw(bytes([len(data)]))
            else:
                self.raw(b"\xff")
                self.u32(len(data))
            self.raw(data)

    # Object records of a stream whose reference manager works with uoids.
    def obj(self, name, class_id, uoid, body):
        self.new_line()
        self.comment("{ class " + name)
        self.new_line()
        self.indent += 1
        self.u8(1)
        self.u16(class_id)
        self.u32(uoid)
        body()
        self.indent -= 1
        self.new_line()
        self.comment("} class " + name)
        self.new_line()

    def null(self):
        self.comment("NullObj")
        self.u8(0)

    def ref(self, uoid):
        self.comment("UOID")
        self.u8(2)
        self.u32(uoid)

    def array(self, items):
        if self.text:
            self.brace(True)
        else:
            self.u16(len(items))
        for item in items:
            item()
        if self.text:
            self.brace(False)

    def header(self, magic, key, version, table, counter, sub_kind=1, mode=1):
        self.u32(magic)
        if table:
            self.u16(0x7FFE)
            self.u16(0)
            self.u8(0)
            self.u32(key)
            self.u32(1)
            self.u32(key)
            self.u16(version)
        else:
            self.u16(version)
        self.u32(0x100 | sub_kind)
        self.i64(counter)
        if sub_kind >= 1:
            self.u8(mode)


# ---- project files (always the text form) --------------------------------------------------

PROJECT_MAGIC = 0x00D0DEF1
PROJECT_UOID = 0x11


def project_bytes(v):
    out = Out(True)
    out.header(PROJECT_MAGIC, 2, v, table=v >= 4, counter=0x30)

    def diagram_ref(uoid, category, name, file_name):
        def body():
            if v >= 3:
                out.string(category)
                out.string(name)
            if v >= 6:
                out.ref(PROJECT_UOID)
            out.string(file_name)
        return lambda: out.obj("ClassDiagramRef", 8501, uoid, body)

    def body():
        if v >= 3:
            out.array([])
        if v >= 4:
            out.string("Ada Lovelace")
            out.string("Analytical \"Engines\" Ltd")
            out.string("Golden v%d" % v)
            out.string("(c) 1843 \\ all rights")
        if v > 3:
            out.u8(1)  # showPhaseIcons
            out.u8(0)  # autoPhaseChecking
            out.u8(1)  # silentPhaseChecking
            out.string("hh")
            out.string("jav")
            out.u32(640)
            out.u32(480)
        if v >= 5:
            out.string("com.example.golden")
        if v >= 7:
            out.string("com.example.bind")
            out.string("Binder")
        out.array([diagram_ref(0x12, "DEFAULT", "Orders", "orders.qdm"),
                   diagram_ref(0x13, "REPORTS", "Stock", "stock.qdw")])
        if v >= 2:
            out.null()  # no run options
    out.obj("ModelRepository", 8500, PROJECT_UOID, body)
    return bytes(out.b)


# ---- diagram files ---------------------------------------------------------------------------

DIAGRAM_MAGIC = 0x7ABBFAB0


def diagram_bytes(v, text):
    out = Out(text)
    # 512 carries a reference-manager header without the mode byte (which then reads as 1), the
    # others mode 0; 512 and 560 a single version number instead of the table.
    out.header(DIAGRAM_MAGIC, 5, v, table=v > 560, counter=0x40, sub_kind=0 if v == 512 else 1, mode=0)
    if v >= 513:
        out.u16(1)  # product code

    def annotation():
        def body():
            out.comment("Location")
            for value in (20, 30, 420, 90):
                out.u32(value)
            out.array([])
            out.string("A note with \"quotes\" and a \\ backslash")
            out.u16(0x810)
            out.u16(2)
            out.u32(0)
        out.obj("Annotation", 100, 0x22, body)

    def generator():
        def body():
            out.string("golden.db")
            out.u16(1000)  # first class id
            if v >= 533:
                out.u32(0)
                out.u32(0)
                if v >= 548:
                    out.u8(2)  # inheritance mapping
            if v >= 550:
                out.u8(1)  # metadata scope
            if v >= 551:
                out.u8(1)
                out.u8(0)
            if v >= 553:
                out.u8(2)  # optimistic lock mode
                out.string("REV")
            if v >= 533:
                out.null()  # directives
        out.obj("OODBGenerator", 1133, 0x24, body)

    def cclass():
        def body():
            out.comment("Location")
            for value in (100, 200, 400, 300):
                out.u32(value)
            out.array([])  # children
            if v >= 565:
                out.ref(0x21)  # the diagram
            out.u8(1)  # member default
            if v >= 568:
                out.u32(5)
            else:
                out.u16(5)
            out.string("Order")
            out.string("Order.java")
            out.string("com.example.shop")
            out.string("An order")
            out.string("h")
            out.string("java")
            out.u16(2)  # flags: an interface
            out.string("")
            out.u8(1)  # persistent
            out.u16(2)  # access
            out.u16(1)  # modifier kind
            out.u8(0)  # library
            out.u8(0)  # reserved flag
            out.u16(3)  # phase
            if v >= 569:
                out.u16(12)  # estimate
                out.u16(7)  # progress
            if v >= 547:
                out.u8(1)  # inheritance strategy
            out.array([])  # base links
            out.array([])  # data members
            out.array([])  # methods
            if v >= 533:
                out.null()  # directives
            if v >= 552:
                out.array([])  # code injectors
        out.obj("CClass", 11, 0x25, body)

    def stereotype():
        def body():
            out.string("OLD")
            out.string("Old thing")
            out.string("read and dropped")
        out.obj("Stereotype", 8525, 0x23, body)

    def body():
        if v >= 564:
            out.string("Golden %d" % v)
            out.string("Described")
            out.string("Noted")
            out.string("Ada")
            out.array([annotation, cclass])
            out.u16(123)
            out.string("com.example.d%d" % v)
            out.u16(1)
            generator()
            return
        if v > 514:
            out.u16(123)
        out.string("Ada")
        out.string("skipped title")
        out.string("Golden %d" % v)
        out.string("skipped note")
        if v >= 535:
            out.string("com.example.d%d" % v)
        out.string("skipped one")
        out.string("skipped two")
        generator()
        if v >= 520:
            out.u16(0)
        out.u8(1)
        out.u8(0)
        out.u8(1)
        if 516 <= v <= 562:
            stereotype()
        if v >= 519:
            out.u32(7)
            out.u32(8)
        out.array([annotation, cclass])

    out.obj("ClassDiagram", 10 if v <= 560 else 15100, 0x21, body)
    return bytes(out.b)


def old_base_links_diagram_bytes(text):
    """A diagram of format 263, older than 264: its base links live only inside the records of
    their subclasses, not among the diagram's icons. Book extends Item, which was drawn
    before it; Magazine extends Periodical, which is drawn after it and so is written whole
    inside the link. The link points are off the grid (format 263 is older than 268)."""
    v = 263
    out = Out(text)
    out.header(DIAGRAM_MAGIC, 5, v, table=False, counter=0x40, sub_kind=1, mode=0)

    def location(rect):
        out.comment("Location")
        for value in rect:
            out.u32(value)

    def link(uoid, base, sub, points):
        def body():
            location((0, 0, 0, 0))
            out.array([])  # children
            out.u16(len(points))
            out.comment("Bend coords")
            for x, y in points:
                out.u32(x)
                out.u32(y)
            out.new_line()
            out.u16(1)  # value16
            out.u16(0)  # base index
            base()
            out.u8(0)  # flag
            sub()
            out.string("")  # template arguments
            out.u8(0)
            out.u8(127)
        return lambda: out.obj("BaseClassRef", 107, uoid, body)

    def cclass(uoid, name, rect, number, base_links):
        def body():
            location(rect)
            out.array([])  # children
            out.u8(0)  # member default
            out.u16(number)
            out.string(name)
            out.string(name + ".java")
            out.string("com.example.old")
            out.string("The " + name)
            out.string("h")
            out.string("java")
            out.u16(0)  # flags
            out.string("")
            out.u8(1)  # persistent
            out.u16(1)  # access
            out.u16(0)  # modifier kind
            out.u8(0)  # library
            out.u8(0)  # reserved flag
            out.u16(2)  # phase
            out.array(base_links)
            out.array([])  # data members
            out.array([])  # methods
        return lambda: out.obj("CClass", 11, uoid, body)

    item = cclass(0x25, "Item", (100, 40, 400, 140), 1, [])
    periodical = cclass(0x2A, "Periodical", (600, 40, 900, 140), 4, [])
    book = cclass(0x26, "Book", (100, 300, 400, 400), 2,
                  [link(0x27, lambda: out.ref(0x25), lambda: out.ref(0x26), [(253, 296), (257, 176), (248, 144)])])
    magazine = cclass(0x28, "Magazine", (600, 300, 900, 400), 3,
                      [link(0x29, periodical, lambda: out.ref(0x28), [(746, 304), (754, 136)])])

    def body():
        out.string("Ada")
        out.string("skipped title")
        out.string("Golden %d" % v)
        out.string("skipped note")
        out.string("skipped one")
        out.string("skipped two")

        def generator():
            def gen_body():
                out.string("golden.db")
                out.u16(1000)
            out.obj("OODBGenerator", 1133, 0x24, gen_body)
        generator()
        out.array([item, book, magazine, lambda: out.ref(0x2A)])

    out.obj("ClassDiagram", 10, 0x21, body)
    return bytes(out.b)


def main():
    for v in range(1, 8):
        with open(os.path.join(HERE, "project-v%d.qdtprj" % v), "wb") as f:
            f.write(project_bytes(v))
    for v in (512, 560, 563, 564, 567, 576):
        for text in (True, False):
            with open(os.path.join(HERE, "diagram-%d.%s" % (v, "qdm" if text else "qdw")), "wb") as f:
                f.write(diagram_bytes(v, text))
    for text in (True, False):
        with open(os.path.join(HERE, "diagram-263-base-links.%s" % ("qdm" if text else "qdw")), "wb") as f:
            f.write(old_base_links_diagram_bytes(text))


if __name__ == "__main__":
    main()
