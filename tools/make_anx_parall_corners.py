#!/usr/bin/python3
"""Corners of the parallelogram element computed independently of the C++ code.

tests/data/animation/parall_corners.txt: one case a line, TAB-separated:
  x y w h alpha beta  P0x P0y P1x P1y P2x P2y P3x P3y
x, y, w, h are integers, alpha and beta decimal texts (radians). The corners follow
P1 = P0 + (nint(cos a * w), -nint(sin a * w)), P2 = P1 + (nint(cos(a+b) * h), -nint(sin(a+b) * h)),
P3 = P0 + the same second-side step, with nint rounding halves to even (Python's round).
Cases whose products lie within 1e-6 of a half are left out, so the precision of the reals
cannot decide a rounding.
Run: /usr/bin/python3 tools/make_anx_parall_corners.py
"""
import math
import os
import random

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation",
                   "parall_corners.txt")


def near_half(v):
    return abs(abs(v - math.floor(v)) - 0.5) < 1e-6


def main():
    rng = random.Random(4711)
    rows = []
    while len(rows) < 300:
        x, y = rng.randint(-50, 400), rng.randint(-50, 400)
        w, h = rng.randint(-80, 200), rng.randint(-80, 200)
        a = f"{rng.uniform(-7, 7):.6f}"
        b = f"{rng.uniform(-4, 4):.6f}"
        fa, fab = float(a), float(a) + float(b)
        parts = [math.cos(fa) * w, math.sin(fa) * w, math.cos(fab) * h, math.sin(fab) * h]
        if any(near_half(p) for p in parts):
            continue
        c1, s1, c2, s2 = (round(p) for p in parts)
        p1 = (x + c1, y - s1)
        p2 = (p1[0] + c2, p1[1] - s2)
        p3 = (x + c2, y - s2)
        rows.append("\t".join(str(v) for v in (x, y, w, h, a, b, x, y, *p1, *p2, *p3)))
    with open(OUT, "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")
    print("wrote", OUT)


if __name__ == "__main__":
    main()
