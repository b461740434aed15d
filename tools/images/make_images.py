#!/usr/bin/env python3
"""Draws the phase pictures and the member-row picture as XPM files in resources/images.

phases.xpm: five 20 by 20 cells side by side, one per development phase (Analysis, Design,
Implementation, Testing, Complete): a coloured square holding as many white bars as phases
passed, and a tick for Complete.
memberpic.xpm: eighteen 20 by 20 cells: access cells 0-4 (public, protected, private/package,
non-member, static non-member), modifier cells 5-7 (normal, abstract, final), 8-9 unused,
static access cells 10-12 and the phase cells 13-17.
Run it from anywhere; it rewrites both files.
"""
import os

CELL = 20
PALETTE = {
    ".": "None", "k": "#000000", "w": "#FFFFFF", "r": "#C83232", "b": "#3264C8",
    "y": "#E6C81E", "o": "#E68C1E", "g": "#32A032", "s": "#808080",
}
PHASE_COLOURS = ["r", "b", "y", "o", "g"]


def blank(width):
    return [["." for _ in range(width)] for _ in range(CELL)]


def rect(img, x0, y0, x1, y1, c):
    for y in range(y0, y1):
        for x in range(x0, x1):
            img[y][x] = c


def frame(img, x0, y0, x1, y1, c):
    for x in range(x0, x1):
        img[y0][x] = c
        img[y1 - 1][x] = c
    for y in range(y0, y1):
        img[y][x0] = c
        img[y][x1 - 1] = c


def tick(img, ox, c):
    pts = [(4, 10), (5, 11), (6, 12), (7, 13), (8, 14), (9, 13), (10, 12), (11, 11), (12, 10),
           (13, 9), (14, 8), (15, 7), (16, 6)]
    for x, y in pts:
        for d in (0, 1):
            img[y + d][ox + x] = c


def phase_cell(img, ox, phase):
    rect(img, ox + 1, 1, ox + 19, 19, PHASE_COLOURS[phase])
    frame(img, ox + 1, 1, ox + 19, 19, "k")
    if phase == 4:
        tick(img, ox, "w")
        return
    for i in range(phase):
        y = 14 - i * 4
        rect(img, ox + 4, y, ox + 16, y + 2, "w")


def circle(img, ox, c, hollow=False):
    for y in range(CELL):
        for x in range(CELL):
            d = (x - 9.5) ** 2 + (y - 9.5) ** 2
            if d <= 36:
                img[y][ox + x] = "k" if d > 25 else ("w" if hollow else c)


def write_xpm(path, name, comment, img):
    width = len(img[0])
    used = sorted({c for row in img for c in row})
    with open(path, "w") as f:
        f.write("/* XPM */\n")
        f.write("// %s Made by tools/images/make_images.py.\n" % comment)
        f.write("static const char* %s[] = {\n" % name)
        f.write('"%d %d %d 1",\n' % (width, CELL, len(used)))
        for c in used:
            f.write('"%s c %s",\n' % (c, PALETTE[c]))
        for i, row in enumerate(img):
            f.write('"%s"%s\n' % ("".join(row), "," if i + 1 < len(img) else ""))
        f.write("};\n")


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources", "images")
    phases = blank(5 * CELL)
    for p in range(5):
        phase_cell(phases, p * CELL, p)
    write_xpm(os.path.join(out, "phases.xpm"), "phases_xpm",
              "The development phase pictures: five 20 by 20 cells in phase order.", phases)

    member = blank(18 * CELL)
    access = ["g", "y", "r", "s", "s"]
    for i, c in enumerate(access):
        circle(member, i * CELL, c)
    rect(member, 4 * CELL + 8, 8, 4 * CELL + 12, 12, "k")  # static non-member: a dot inside
    circle(member, 5 * CELL, "w", hollow=True)  # normal
    circle(member, 6 * CELL, "b", hollow=True)  # abstract: hollow ring
    rect(member, 6 * CELL + 7, 7, 6 * CELL + 13, 13, "b")
    rect(member, 7 * CELL + 4, 4, 7 * CELL + 16, 16, "k")  # final: a solid square
    for i, c in enumerate(access[:3]):
        circle(member, (10 + i) * CELL, c)
        rect(member, (10 + i) * CELL + 8, 8, (10 + i) * CELL + 12, 12, "k")
    for p in range(5):
        phase_cell(member, (13 + p) * CELL, p)
    write_xpm(os.path.join(out, "memberpic.xpm"), "memberpic_xpm",
              "The member-row picture: access, modifier and phase cells of 20 by 20.", member)


if __name__ == "__main__":
    main()
