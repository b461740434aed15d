#!/usr/bin/env python3
"""Draws the tool bar's 24 x 24 glyphs and writes them as XPM arrays into toolbar_glyphs.xpm.

Run it again after changing a drawing: python3 resources/images/make_toolbar_glyphs.py
"""
import os

SIZE = 24
PALETTE = {
    ' ': 'None', 'k': '#202020', 'w': '#FFFFFF', 'g': '#808080', 'l': '#C8C8C8',
    'y': '#E8C040', 'b': '#3060C0', 'c': '#A0C8F0', 'r': '#D02020', 'e': '#20A040', 'n': '#FFF8D0',
}


class Glyph:
    def __init__(self):
        self.px = [[' '] * SIZE for _ in range(SIZE)]

    def dot(self, x, y, c):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = c

    def fill(self, x0, y0, x1, y1, c):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.dot(x, y, c)

    def box(self, x0, y0, x1, y1, c):
        for x in range(x0, x1 + 1):
            self.dot(x, y0, c)
            self.dot(x, y1, c)
        for y in range(y0, y1 + 1):
            self.dot(x0, y, c)
            self.dot(x1, y, c)

    def line(self, x0, y0, x1, y1, c):
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.dot(x0, y0, c)
            if x0 == x1 and y0 == y1:
                break
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def circle(self, cx, cy, r, c, filled=False):
        for y in range(SIZE):
            for x in range(SIZE):
                d = ((x - cx) ** 2 + (y - cy) ** 2) ** 0.5
                if (filled and d <= r + 0.3) or (not filled and abs(d - r) < 0.6):
                    self.dot(x, y, c)

    def plus(self, cx, cy, c='e'):
        self.fill(cx - 3, cy - 1, cx + 3, cy + 1, c)
        self.fill(cx - 1, cy - 3, cx + 1, cy + 3, c)

    def minus(self, cx, cy, c='r'):
        self.fill(cx - 3, cy - 1, cx + 3, cy + 1, c)


def page(g):
    g.fill(5, 2, 18, 21, 'w')
    g.box(5, 2, 18, 21, 'k')
    g.fill(14, 2, 18, 6, ' ')
    g.line(14, 2, 18, 6, 'k')
    g.line(14, 2, 14, 6, 'k')
    g.line(14, 6, 18, 6, 'k')


def class_box(g, x0, y0, x1, y1, head='b'):
    g.fill(x0, y0, x1, y1, 'n')
    g.fill(x0, y0, x1, y0 + 4, head)
    g.box(x0, y0, x1, y1, 'k')
    g.line(x0, y0 + 4, x1, y0 + 4, 'k')


def arrows(g):
    g.circle(11, 12, 7, 'b')
    g.fill(4, 11, 6, 13, ' ')
    g.fill(16, 11, 18, 13, ' ')
    for i in range(4):
        g.line(15 + i, 8 - i, 15 + i, 8 + i, 'b')  # arrow head on the right, pointing down
        g.line(7 - i, 16 - i, 7 - i, 16 + i, 'b')  # arrow head on the left, pointing up


def magnifier(g):
    g.circle(10, 10, 6, 'k')
    g.circle(10, 10, 5, 'c', filled=True)
    for i in range(5):
        g.line(14 + i, 15 + i, 15 + i, 14 + i, 'k')
        g.line(15 + i, 15 + i, 15 + i, 15 + i, 'k')


def draw(gid):
    g = Glyph()
    if gid == 24331:  # new project
        page(g)
        g.plus(17, 17)
    elif gid == 24332:  # open project
        g.fill(2, 7, 20, 19, 'y')
        g.box(2, 7, 20, 19, 'k')
        g.fill(2, 5, 9, 7, 'y')
        g.box(2, 5, 9, 7, 'k')
        g.line(5, 11, 22, 11, 'k')
        g.line(5, 11, 2, 19, 'k')
    elif gid == 24333:  # save project
        g.fill(3, 3, 20, 20, 'b')
        g.box(3, 3, 20, 20, 'k')
        g.fill(7, 3, 16, 9, 'w')
        g.fill(13, 4, 15, 8, 'g')
        g.fill(6, 13, 17, 20, 'l')
    elif gid == 1430:  # diagram explorer
        class_box(g, 1, 1, 9, 8)
        class_box(g, 14, 1, 22, 8)
        class_box(g, 7, 14, 16, 21)
        g.line(5, 9, 9, 13, 'k')
        g.line(18, 9, 14, 13, 'k')
    elif gid == 24325:  # delete
        for i in range(-1, 2):
            g.line(5 + i, 5, 18 + i, 18, 'r')
            g.line(18 + i, 5, 5 + i, 18, 'r')
    elif gid == 1000:  # new class
        class_box(g, 2, 3, 16, 18)
        g.plus(18, 18)
    elif gid == 1001:  # new interface
        g.circle(9, 7, 4, 'b', filled=True)
        g.circle(9, 7, 4, 'k')
        g.line(9, 11, 9, 19, 'k')
        g.plus(18, 18)
    elif gid == 1002:  # class details
        class_box(g, 3, 2, 20, 21)
        g.fill(11, 9, 12, 9, 'k')
        g.fill(11, 11, 12, 18, 'k')
    elif gid == 1003:  # class members
        class_box(g, 3, 2, 20, 21)
        for y in (9, 12, 15, 18):
            g.fill(6, y, 7, y + 1, 'b')
            g.line(9, y, 17, y, 'k')
    elif gid == 1100:  # resynchronise the selected classes
        arrows(g)
        g.fill(9, 10, 13, 14, 'r')
    elif gid == 1102:  # resynchronise all classes
        arrows(g)
        g.fill(8, 9, 10, 11, 'e')
        g.fill(12, 13, 14, 15, 'e')
    elif gid == 1351:  # zoom out
        magnifier(g)
        g.minus(10, 10, 'k')
    elif gid == 1350:  # zoom in
        magnifier(g)
        g.plus(10, 10, 'k')
    return g


IDS = [24331, 24332, 24333, 1430, 24325, 1000, 1001, 1002, 1003, 1100, 1102, 1351, 1350]


def xpm(name, g):
    used = sorted({c for row in g.px for c in row})
    lines = ['"%d %d %d 1",' % (SIZE, SIZE, len(used))]
    lines += ['"%s c %s",' % (c, PALETTE[c]) for c in used]
    lines += ['"%s"%s' % (''.join(row), ',' if i < SIZE - 1 else '') for i, row in enumerate(g.px)]
    return 'static const char* const %s[] = {\n%s\n};\n' % (name, '\n'.join(lines))


def main():
    out = ['/* The tool bar glyphs, written by make_toolbar_glyphs.py. */']
    for gid in IDS:
        out.append(xpm('glyph_%d_xpm' % gid, draw(gid)))
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'toolbar_glyphs.xpm')
    with open(path, 'w') as f:
        f.write('\n'.join(out))


if __name__ == '__main__':
    main()
