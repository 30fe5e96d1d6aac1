#!/usr/bin/python3
"""Flood fills of the fill-colour element, made by PIL from a scene of our own.

tests/data/animation/fill_scene.ppm      a 40 x 30 scene of blocks in four colours (binary PPM)
tests/data/animation/fill_cases.txt      one case a line, TAB-separated:
    x  y  Mode  RGBOn  RGBOff  OnValue  OffValue  input  colour  result file
tests/data/animation/fill_<k>.ppm        the scene after PIL's floodfill(thresh=0) at (x, y)

The colour is decided by the element's rule, modelled here: Mode 0 switches to RGBOn at
input >= OnValue; another Mode blends each byte as round((on - off) * f + off) with
f = (input - OffValue) / (OnValue - OffValue) limited to 0..1 (0 when the values are equal);
round() takes halves to the even neighbour. Colours are red + 256 green + 65536 blue.
Run: /usr/bin/python3 tools/make_anx_fill_cases.py
"""
import os
import random

from PIL import Image, ImageDraw

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation")
PALETTE = [(255, 255, 255), (0, 0, 0), (0, 128, 0), (200, 30, 60)]


def rgb(c):
    return (c & 255, (c >> 8) & 255, (c >> 16) & 255)


def fill_colour(mode, on, off, on_value, off_value, v):
    if mode == 0:
        return on if v >= on_value else off
    f = 0.0
    if on_value != off_value:
        f = min(1.0, max(0.0, (v - off_value) / (on_value - off_value)))
    a, b = rgb(on), rgb(off)
    parts = [round((x - y) * f + y) for x, y in zip(a, b)]
    return parts[0] + 256 * parts[1] + 65536 * parts[2]


def scene():
    rng = random.Random(99)
    img = Image.new("RGB", (40, 30), PALETTE[0])
    draw = ImageDraw.Draw(img)
    for _ in range(40):
        x, y = rng.randint(0, 39), rng.randint(0, 29)
        draw.rectangle([x, y, x + rng.randint(0, 6), y + rng.randint(0, 4)],
                       fill=PALETTE[rng.randint(1, 3)])
    return img


CASES = [  # x, y, Mode, RGBOn, RGBOff, OnValue, OffValue, input
    (0, 0, 0, 32768, 128, 5.0, 0.0, 5.0),       # threshold reached: on colour
    (0, 0, 0, 32768, 128, 5.0, 0.0, 4.99),      # below: off colour
    (0, 0, 1, 255, 0, 10.0, 0.0, 5.0),          # blend: 127.5 -> 128
    (20, 15, 1, 255, 0, 10.0, 0.0, 20.0),       # limited to the on colour
    (20, 15, 1, 255, 0, 10.0, 0.0, -3.0),       # limited to the off colour
    (7, 22, 1, 16711935, 65280, 4.0, 4.0, 9.0),  # equal values: off colour
    (33, 4, 1, 16777215, 0, 1.0, -1.0, 0.5),    # blend of every byte
]


def main():
    img = scene()
    # A seed on the fill colour itself (the region stays as it is) joins the cases.
    cases = list(CASES)
    px = img.getpixel((0, 0))
    cases.append((0, 0, 0, px[0] + 256 * px[1] + 65536 * px[2], 0, 1.0, 0.0, 2.0))
    img.save(os.path.join(OUT, "fill_scene.ppm"))
    rows = []
    for k, (x, y, mode, on, off, onv, offv, v) in enumerate(cases):
        colour = fill_colour(mode, on, off, onv, offv, v)
        out = img.copy()
        ImageDraw.floodfill(out, (x, y), rgb(colour), thresh=0)
        name = f"fill_{k}.ppm"
        out.save(os.path.join(OUT, name))
        rows.append("\t".join(str(t) for t in (x, y, mode, on, off, onv, offv, v, colour, name)))
    with open(os.path.join(OUT, "fill_cases.txt"), "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")
    print("wrote", len(rows), "fill cases")


if __name__ == "__main__":
    main()
