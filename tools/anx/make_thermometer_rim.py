#!/usr/bin/python3
"""The thermometer's rim scans on two glass pictures drawn pixel by pixel here.

Writes tests/data/animation/thermometer_rim.txt: per case the picture ('#' black, '.' white),
the centre, and the rim pixels the eight scans set (light: scans 1-4 in C1, dark: scans 5-8 in
C2 unless the pixel already holds C1). Every walk stops at the first black pixel or at the edge of
the picture; an inner walk that reaches the edge sets nothing.
Run: /usr/bin/python3 tools/anx/make_thermometer_rim.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "animation",
                   "thermometer_rim.txt")
W, H = 40, 70
C1, C2 = "L", "D"


def glass(closed_top, right_wall_from):
    img = [["." for _ in range(W)] for _ in range(H)]
    cx, cy, r = 20, 55, 12
    for y in range(H):
        for x in range(W):
            if round(math.hypot(x - cx, y - cy)) == r and not (15 < x < 25 and y < cy):
                img[y][x] = "#"
    for y in range(0 if not closed_top else 5, 46):
        img[y][15] = "#"
        if y >= right_wall_from:
            img[y][25] = "#"
    if closed_top:
        for x in range(15, 26):
            img[5][x] = "#"
    return img, cx, cy


def scan(img, cx, cy):
    def px(x, y):
        if 0 <= x < W and 0 <= y < H:
            return img[y][x]
        return None

    light, dark = [], []
    scans = [(True, -1, 1, 0), (True, 1, 1, 0), (False, 1, 0, 1), (False, -1, 0, 1),
             (True, -1, -1, 0), (True, 1, -1, 0), (False, 1, 0, -1), (False, -1, 0, -1)]
    for k, (rows, step, dx, dy) in enumerate(scans):
        x, y = cx, cy
        while px(x, y) not in ("#", None):
            ix, iy = x, y
            while True:
                nxt = px(ix + dx, iy + dy)
                if nxt == "#":
                    if k < 4:
                        img[iy][ix] = C1
                        light.append((ix, iy))
                    elif img[iy][ix] != C1:
                        img[iy][ix] = C2
                        dark.append((ix, iy))
                    break
                if nxt is None:
                    break
                ix += dx
                iy += dy
            if rows:
                y += step
            else:
                x += step
    return light, dark


if __name__ == "__main__":
    out = ["# made by tools/anx/make_thermometer_rim.py"]
    for name, closed, wall in (("closed", True, 0), ("open_top", False, 10)):
        img, cx, cy = glass(closed, wall)
        picture = ["".join(row) for row in img]
        light, dark = scan(img, cx, cy)
        out.append("case %s %d %d %d %d" % (name, W, H, cx, cy))
        out.extend(picture)
        out.append("light " + " ".join("%d,%d" % p for p in light))
        out.append("dark " + " ".join("%d,%d" % p for p in dark))
    with open(OUT, "w") as f:
        f.write("\n".join(out) + "\n")
