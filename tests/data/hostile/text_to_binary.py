#!/usr/bin/env python3
"""Writes the binary form of a diagram file given in the labelled text form: numbers keep their
width (two, four or eight hex digits), strings get their length byte, comments go, and a braced
list becomes its count of objects. The hostile diagrams are written by hand in the text form;
this gives their binary twins (the name's last letter W picks the binary reader).
Usage: text_to_binary.py file.qdm... (writes file.qdw beside each)."""
import re
import sys

TOKEN = re.compile(rb'\s*(?:(/[^/]*/)|("(?:[^"\\]|\\.)*")|([{}])|([0-9a-fA-F]+))', re.S)


def tokens(data):
    pos = 0
    while True:
        m = TOKEN.match(data, pos)
        if m is None:
            if data[pos:].strip():
                raise ValueError("cannot read at %d: %r" % (pos, data[pos:pos + 20]))
            return
        pos = m.end()
        yield m.group(1), m.group(2), m.group(3), m.group(4)


def convert(data):
    out = bytearray()
    # Open lists: (position of their count, object depth at their opening, count so far).
    lists = []
    depth = 0
    for comment, string, brace, number in tokens(data):
        if comment is not None:
            body = comment[1:-1].strip()
            starts = body.startswith(b"{ class") or body in (b"UOID", b"NullObj")
            if starts and lists and lists[-1][1] == depth:
                lists[-1][2] += 1
            if body.startswith(b"{ class"):
                depth += 1
            elif body.startswith(b"} class"):
                depth -= 1
        elif string is not None:
            text = re.sub(rb'\\(.)', rb'\1', string[1:-1])
            out += bytes([len(text)]) if len(text) < 128 else b"\xff" + len(text).to_bytes(4, "big")
            out += text
        elif brace == b"{":
            lists.append([len(out), depth, 0])
            out += b"\0\0"
        elif brace == b"}":
            at, _, count = lists.pop()
            out[at:at + 2] = count.to_bytes(2, "big")
        else:
            out += int(number, 16).to_bytes(len(number) // 2, "big")
    return bytes(out)


if __name__ == "__main__":
    for path in sys.argv[1:]:
        with open(path, "rb") as f:
            binary = convert(f.read())
        with open(path[:-1] + "w", "wb") as f:
            f.write(binary)
