#!/usr/bin/python3
"""Expected pixels of LED elements painted on a patterned picture: the face drawn without its
transparent pixels, its lower-left corner at (X, Y), then the body flood-filled at the seed with
the state colour (PIL floodfill, thresh=0: only the exact seed colour is replaced).

Run from the repository root: /usr/bin/python3 tools/anx/make_led_pixels.py
"""
from PIL import Image, ImageDraw

from make_led_faces import COLOURS, LED, RECTLED

SIZE = 40
GREY = (128, 128, 128)

# name, keyword, X, Y, fill RGB, input on
CASES = [
    ("round_on", "LED", 10, 30, (0, 255, 0), True),
    ("round_off", "LED", 3, 20, (0, 255, 0), False),
    ("rect_on", "RECTLED", 12, 35, (0, 0, 255), True),
    ("rect_off_edge", "RECTLED", 25, 18, (0, 255, 0), False),
    ("round_red_stays_red", "LED", 10, 30, (255, 0, 0), True),
]


def background(x, y):
    return ((x * 6) % 256, (y * 6) % 256, 100 + (x + y) % 2)


def paint(keyword, X, Y, fill, on):
    img = Image.new("RGB", (SIZE, SIZE))
    for y in range(SIZE):
        for x in range(SIZE):
            img.putpixel((x, y), background(x, y))
    face = LED if keyword == "LED" else RECTLED
    top = Y - 18
    for r, row in enumerate(face):
        for c, ch in enumerate(row):
            px, py = X + c, top + r
            if ch != "." and 0 <= px < SIZE and 0 <= py < SIZE:
                img.putpixel((px, py), COLOURS[ch])
    seed = (X + 5, Y - 5) if keyword == "LED" else (X + 3, Y - 7)
    ImageDraw.floodfill(img, seed, fill if on else GREY, thresh=0)
    return img


if __name__ == "__main__":
    out = [f"size {SIZE}"]
    for name, keyword, X, Y, fill, on in CASES:
        img = paint(keyword, X, Y, fill, on)
        out.append(f"case {name} {keyword} {X} {Y} {fill[0]} {fill[1]} {fill[2]} {int(on)}")
        for y in range(SIZE):
            out.append(" ".join("%02X%02X%02X" % img.getpixel((x, y)) for x in range(SIZE)))
    with open("tests/data/animation/led_pixels.txt", "w") as f:
        f.write("\n".join(out) + "\n")
