#!/usr/bin/python3
"""Marker read-outs of the y(t) analysis view computed independently of the C++ code.

tests/data/animation/marker_cases.txt: one case a line, TAB-separated:
  W H tmin tmax ymin ymax  px1 py1 px2 py2  t1 y1 t2 y2 dt dy dydt dtdy y2y1  (the nine again
  as the fields show them: three significant digits, halves away from zero)
A view of W x H pixels maps logical 1 x 1 onto it (u = px / W, v = (H - py) / H); the plot area
starts at logical 0.1 (x) and 0.15 (y) and is 0.8 wide and high; a fixed axis from min to max
over it gives value = (u - 0.1) / (0.8 / (max - min)) + min, each stored quantity rounded to
single precision (numpy float32) as the plot engine keeps it. Pixels outside the plot area are
first limited to its edge columns and rows. dt, dy are the differences of the single values;
dy/dt and dt/dy divide the three-digit values of dt and dy, y2/y1 the exact values; a zero
divisor gives 99999.99.
Run: /usr/bin/python3 tools/make_anx_marker_cases.py
"""
import os
from decimal import ROUND_HALF_UP, Decimal

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation",
                   "marker_cases.txt")
f32 = np.float32


def axis(length, lo, hi):
    return f32(f32(length) / (f32(hi) - f32(lo)))


def value(u, origin, scale, start):
    return f32((float(u) - float(f32(origin))) / float(scale) + float(f32(start)))


def nint(v):
    return int(round(v))


def three(v):
    """Three significant digits of the exact binary value, halves away from zero (as the
    program's number formatter rounds)."""
    if v == 0:
        return 0.0
    d = Decimal(v)
    exponent = d.adjusted() - 2
    return float(d.quantize(Decimal(1).scaleb(exponent), rounding=ROUND_HALF_UP))


def quotient(a, b):
    return 99999.99 if b == 0 else a / b


def case(w, h, tmin, tmax, ymin, ymax, p1, p2):
    ppx, ppy = f32(w), f32(h)
    left = nint(float(ppx) * float(f32(0.1)))
    right = nint(float(ppx) * (float(f32(0.1)) + float(f32(0.8))))
    bottom = nint(h - nint(float(ppy) * float(f32(0.15))))
    top = nint(h - nint(float(ppy) * (float(f32(0.15)) + float(f32(0.8)))))
    sx, sy = axis(0.8, tmin, tmax), axis(0.8, ymin, ymax)
    out = []
    for px, py in (p1, p2):
        px = min(max(px, left), right)
        py = min(max(py, top), bottom)
        u = f32(px / float(ppx))
        v = f32((h - py) / float(ppy))
        out += [value(u, 0.1, sx, tmin), value(v, 0.15, sy, ymin)]
    t1, y1, t2, y2 = (float(x) for x in out)
    dt, dy = t2 - t1, y2 - y1
    dydt = quotient(three(dy), three(dt))
    dtdy = quotient(three(dt), three(dy))
    y2y1 = quotient(y2, y1)
    exact = [t1, y1, t2, y2, dt, dy, dydt, dtdy, y2y1]
    return [w, h, tmin, tmax, ymin, ymax, *p1, *p2, *exact, *(three(v) for v in exact)]


def main():
    cases = [
        case(400, 300, 0, 10, -1, 1, (100, 200), (350, 60)),
        case(400, 300, 0, 10, -1, 1, (5, 299), (399, 1)),      # limited to the plot area
        case(400, 300, 0, 10, -1, 1, (120, 150), (120, 80)),   # same time: dy/dt fails
        case(400, 300, 0, 10, -2, 2, (200, 150), (300, 100)),  # a negative y1
        case(508, 299, 2, 5, 0, 1, (77, 231), (431, 42)),
        case(640, 480, -3.5, 7.25, -0.5, 0.25, (333, 222), (111, 444)),
    ]
    with open(OUT, "w") as f:
        for c in cases:
            f.write("\t".join(repr(x) if isinstance(x, float) else str(x) for x in c) + "\n")


if __name__ == "__main__":
    main()
