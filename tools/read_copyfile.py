#!/usr/bin/python3
"""An independent reader of the diagram editor's copy file (VECOPY.TMP).

The layout: "[Block Count]", the count n, n block records (each beginning with a
"[Block #k]" line, then "type-id   TYPENAME", the block name, "left top right bottom  size"),
"[Connection Count]", the count m, and m wire lines
"source output dest input colour mode x1 y1 ... x8 y8" (block numbers count the copied
blocks from 0, positions are relative to the copied selection's top-left corner).

Writes one line per block and per wire (tab-separated), which the tests compare with the
blocks and wires of the system that was copied:
  block  <k> <type-id> <name> <left> <top> <right> <bottom>
  wire   <source> <output> <dest> <input> <colour> <mode> <x1> <y1> ... <x8> <y8>

usage: read_copyfile.py VECOPY.TMP > table.txt
"""
import sys


def read(path):
    with open(path, "rb") as f:
        lines = f.read().decode("cp1252").replace("\r\n", "\n").split("\n")
    pos = 0

    def expect(keyword):
        nonlocal pos
        if keyword not in lines[pos]:
            raise SystemExit("line %d: %r expected" % (pos + 1, keyword))
        pos += 1

    expect("[Block Count]")
    n = int(lines[pos]); pos += 1
    blocks = []
    for k in range(n):
        while not lines[pos].startswith("[Block #"):
            pos += 1
        pos += 1
        type_id = int(lines[pos].split()[0])
        name = lines[pos + 1]
        left, top, right, bottom = (int(v) for v in lines[pos + 2].split()[:4])
        blocks.append((k, type_id, name, left, top, right, bottom))
        pos += 3
    while "[Connection Count]" not in lines[pos]:
        pos += 1
    pos += 1
    m = int(lines[pos]); pos += 1
    wires = []
    for _ in range(m):
        values = [int(v) for v in lines[pos].split()]
        pos += 1
        if len(values) != 6 + 16:
            raise SystemExit("wire line with %d numbers" % len(values))
        src, out, dst, inp = values[:4]
        if not (0 <= src < n and 0 <= dst < n):
            raise SystemExit("wire names a block outside the copied ones")
        wires.append(values)
    return blocks, wires


def main():
    blocks, wires = read(sys.argv[1])
    out = []
    for b in blocks:
        out.append("block\t" + "\t".join(str(v) for v in b))
    for w in wires:
        out.append("wire\t" + "\t".join(str(v) for v in w))
    sys.stdout.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
