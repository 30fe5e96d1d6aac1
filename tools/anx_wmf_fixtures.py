#!/usr/bin/python3
"""Writes the metafile fixtures of the picture elements' metafile player (tests/data/animation)
with struct from the published record layout, and beside each the drawing calls a player must
make for a given target rectangle (tests/data/animation/<name>.expected). The rectangles and
ellipses are cross-checked against libwmf's wmf2svg when it is installed."""
import os
import re
import struct
import subprocess
import sys
import tempfile

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "animation")


def rec(function, *words):
    return struct.pack("<IH", 3 + len(words), function) + struct.pack("<%dh" % len(words), *words)


def rec_bytes(function, payload):
    if len(payload) % 2:
        payload += b"\0"
    return struct.pack("<IH", 3 + len(payload) // 2, function) + payload


def colour(r, g, b):
    v = r | g << 8 | b << 16
    return (v & 0xFFFF) - (0x10000 if v & 0x8000 else 0), v >> 16


def metafile(records, objects, placeable_box=None):
    body = b"".join(records) + rec(0x0000)
    words = 9 + len(body) // 2
    maxrec = max(struct.unpack_from("<I", r)[0] for r in records)
    header = struct.pack("<HHHIHIH", 1, 9, 0x0300, words, objects, maxrec, 0)
    if placeable_box is None:
        return header + body
    l, t, r, b = placeable_box
    ph = struct.pack("<IHhhhhHI", 0x9AC6CDD7, 0, l, t, r, b, 1440, 0)
    checksum = 0
    for (w,) in struct.iter_unpack("<H", ph):
        checksum ^= w
    return ph + struct.pack("<H", checksum) + header + body


def hexc(r, g, b):
    return "#%02X%02X%02X" % (r, g, b)


def shapes():
    """A placeable file, box 0,0-200,100, played into 0,0-400,200 (twice its size)."""
    red = colour(255, 0, 0)
    blue = colour(0, 0, 255)
    records = [
        rec(0x020B, 0, 0),              # SetWindowOrg y, x
        rec(0x020C, 100, 200),          # SetWindowExt y, x
        rec(0x02FA, 0, 1, 0, *red),     # CreatePenIndirect: solid, width 1 -> object 0
        rec(0x02FC, 0, *blue, 0),       # CreateBrushIndirect: solid blue -> object 1
        rec(0x012D, 0), rec(0x012D, 1),
        rec(0x041B, 40, 60, 10, 10),    # Rectangle bottom, right, top, left
        rec(0x0231, 0, 0),              # SetMapperFlags: not drawn, skipped by its size
        rec(0x02FC, 1, 0, 0, 0),        # a null brush -> object 2
        rec(0x012D, 2),
        rec(0x0418, 50, 130, 10, 70),   # Ellipse
        rec(0x0324, 3, 150, 10, 190, 10, 170, 40),                        # Polygon
        rec(0x0538, 2, 3, 3, 10, 60, 30, 60, 20, 80, 40, 60, 60, 60, 50, 80),  # PolyPolygon
        rec(0x01F0, 1),                 # DeleteObject 1: slot 1 is free again
        rec(0x02FC, 2, *colour(0, 128, 0), 5),  # hatched (diagonal cross) green -> object 1
        rec(0x012D, 1),
        rec(0x061C, 10, 20, 90, 190, 60, 140),  # RoundRect h, w, bottom, right, top, left
        rec(0x0214, 95, 5), rec(0x0213, 95, 195),  # MoveTo y, x; LineTo y, x
        rec(0x041F, *colour(0, 255, 0), 5, 100),   # SetPixel colour, y, x
    ]
    pen = hexc(255, 0, 0) + "/2/solid/copy"
    expected = [
        "Rectangle(20,20,120,80) pen=%s brush=#0000FF/solid" % pen,
        # the null brush carries the colour of its record
        "Ellipse(140,20,260,100) pen=%s brush=#000000/clear" % pen,
        "Polygon((300,20),(380,20),(340,80)) pen=%s brush=#000000/clear" % pen,
        "Polygon((20,120),(60,120),(40,160)) pen=%s brush=#000000/clear" % pen,
        "Polygon((80,120),(120,120),(100,160)) pen=%s brush=#000000/clear" % pen,
        "RoundRect(280,120,380,180,40,20) pen=%s brush=#008000/diagcross" % pen,
        "MoveTo(10,190)",
        "LineTo(390,190) pen=%s" % pen,
        "SetPixel(200,10,#00FF00)",
    ]
    return metafile(records, 3, (0, 0, 200, 100)), (0, 0, 400, 200), expected


def plain():
    """A plain file whose window is 100,50 to 500,250, played into 10,20-210,120 (half)."""
    black = colour(0, 0, 0)
    records = [
        rec(0x020B, 50, 100),
        rec(0x020C, 200, 400),
        rec(0x02FA, 2, 4, 0, *black),   # a dotted pen 4 wide -> 2 on the target
        rec(0x012D, 0),
        rec(0x001E),                    # SaveDC
        rec(0x02FC, 0, *colour(255, 255, 0), 0),
        rec(0x012D, 1),
        rec(0x041B, 250, 500, 50, 100),  # the whole window
        rec(0x0127, -1),                 # RestoreDC: back to the default white brush
        rec(0x0325, 2, 100, 250, 500, 50),  # Polyline
        rec(0x0817, 200, 300, 100, 300, 250, 400, 50, 200),  # Arc end y, x, start y, x, box
    ]
    expected = [
        "Rectangle(10,20,210,120) pen=#000000/2/dot/copy brush=#FFFF00/solid",
        "Polyline((10,120),(210,20)) pen=#000000/2/dot/copy",
        "Arc(60,20,160,120,110,45,110,95) pen=#000000/2/dot/copy",
    ]
    return metafile(records, 2), (10, 20, 210, 120), expected


def check_with_wmf2svg(name, data, expected):
    """wmf2svg fits the drawing's own extent to its picture, so the scale and offset between its
    SVG and the target are taken from the first rectangle; every other rectangle, rounded
    rectangle and ellipse must then lie where the expected calls put it, within one pixel."""
    try:
        with tempfile.TemporaryDirectory() as d:
            src = os.path.join(d, "f.wmf")
            with open(src, "wb") as f:
                f.write(data)
            svg = subprocess.run(["wmf2svg", src], capture_output=True, text=True, check=True).stdout
    except (OSError, subprocess.CalledProcessError) as e:
        print("wmf2svg not usable (%s): cross-check left out" % e, file=sys.stderr)
        return
    num = r'([-\d.]+)'
    boxes = [(float(x), float(y), float(x) + float(w), float(y) + float(h)) for x, y, w, h in
             re.findall(r'<rect x="%s" y="%s" width="%s" height="%s"' % (num, num, num, num), svg)]
    boxes += [(float(cx) - float(rx), float(cy) - float(ry), float(cx) + float(rx), float(cy) + float(ry))
              for cx, cy, rx, ry in
              re.findall(r'<ellipse cx="%s" cy="%s" rx="%s" ry="%s"' % (num, num, num, num), svg)]
    wanted = []
    for line in expected:
        m = re.match(r"(Rectangle|Ellipse|RoundRect)\((-?\d+),(-?\d+),(-?\d+),(-?\d+)", line)
        if m:
            wanted.append(tuple(int(v) for v in m.groups()[1:]))
    s0, w0 = boxes[0], wanted[0]
    sx = (w0[2] - w0[0]) / (s0[2] - s0[0])
    sy = (w0[3] - w0[1]) / (s0[3] - s0[1])
    ox, oy = w0[0] - sx * s0[0], w0[1] - sy * s0[1]

    def mapped(b):
        return (sx * b[0] + ox, sy * b[1] + oy, sx * b[2] + ox, sy * b[3] + oy)

    for w in wanted:
        if not any(all(abs(a - e) <= 1 for a, e in zip(mapped(b), w)) for b in boxes):
            sys.exit("%s: wmf2svg does not draw %s" % (name, w))
    print("%s: %d shapes checked against wmf2svg" % (name, len(wanted)))


def main():
    for name, make in (("wmf_shapes", shapes), ("wmf_plain", plain)):
        data, target, expected = make()
        with open(os.path.join(OUT, name + ".wmf"), "wb") as f:
            f.write(data)
        with open(os.path.join(OUT, name + ".expected"), "w") as f:
            f.write("target %d %d %d %d\n" % target)
            f.write("\n".join(expected) + "\n")
        if name == "wmf_shapes":
            check_with_wmf2svg(name, data, expected)


main()
