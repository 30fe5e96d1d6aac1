#!/usr/bin/python3
"""Writes the picture fixtures of tests/data/bmp/ with nothing but the standard library, from
one known pixel pattern, so that the reader is checked against files it did not write.

Every picture is 11 x 3 pixels (rows need padding at every depth; 1-bit rows cross a byte).
Pixel (x, y), y counted from the top:
  paletted files: colour-table index index(x, y, n) = (x + 3 * y) % n, n = colours in the table,
                  entry k = (R, G, B) = (17 * k % 256, 255 - 9 * k, 40 + 5 * k)
  true colour:    (R, G, B) = (20 * x + 5, 80 * y + 10, 220 - 10 * x - 30 * y)

p1.bmp           1 bit, 2 colours, bottom-up
p4.bmp           4 bit, 16 colours (colour count 0 = full table), bottom-up
p8.bmp           8 bit, 20 colours (colour count given), top-down
p24.bmp          24 bit, bottom-up
p24_topdown.bmp  24 bit, top-down
p32.bmp          32 bit BGRx, bottom-up
p32_fields.bmp   32 bit with bit-field masks R 0x0000FF00, G 0x00FF0000, B 0xFF000000
                 (not the usual order, so that the masks must be used)

Run: /usr/bin/python3 tools/make_bmp_fixtures.py  (from the repository root)
"""
import os
import struct

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "bmp")
W, H = 11, 3


def entry(k):
    return (17 * k % 256, 255 - 9 * k, 40 + 5 * k)


def true_colour(x, y):
    return (20 * x + 5, 80 * y + 10, 220 - 10 * x - 30 * y)


def index(x, y, n):
    return (x + 3 * y) % n


def pack_row(values, bits):
    """Packs one row of indices (or raw bytes) and pads it to four bytes."""
    if bits == 8:
        data = bytes(values)
    else:
        per_byte = 8 // bits
        data = bytearray()
        for i in range(0, len(values), per_byte):
            byte = 0
            for j, v in enumerate(values[i:i + per_byte]):
                byte |= v << (8 - bits * (j + 1))
            data.append(byte)
        data = bytes(data)
    return data + b"\0" * (-len(data) % 4)


def write(name, bits, rows_top_down, top_down, palette=b"", colours_used=0, masks=b"",
          compression=0):
    rows = rows_top_down if top_down else list(reversed(rows_top_down))
    pixels = b"".join(rows)
    offset = 14 + 40 + len(masks) + len(palette)
    info = struct.pack("<IiiHHIIiiII", 40, W, -H if top_down else H, 1, bits, compression,
                       len(pixels), 3780, 3780, colours_used, 0)
    head = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(head + info + masks + palette + pixels)


def paletted(name, bits, n, top_down, colours_used):
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in map(entry, range(n)))
    rows = [pack_row([index(x, y, n) for x in range(W)], bits) for y in range(H)]
    write(name, bits, rows, top_down, palette, colours_used)


def true_colour_rows(pixel):
    rows = []
    for y in range(H):
        data = b"".join(pixel(*true_colour(x, y)) for x in range(W))
        rows.append(data + b"\0" * (-len(data) % 4))
    return rows


def main():
    os.makedirs(OUT, exist_ok=True)
    paletted("p1.bmp", 1, 2, False, 2)
    paletted("p4.bmp", 4, 16, False, 0)
    paletted("p8.bmp", 8, 20, True, 20)
    bgr = lambda r, g, b: struct.pack("<BBB", b, g, r)
    write("p24.bmp", 24, true_colour_rows(bgr), False)
    write("p24_topdown.bmp", 24, true_colour_rows(bgr), True)
    bgrx = lambda r, g, b: struct.pack("<BBBB", b, g, r, 0x55)
    write("p32.bmp", 32, true_colour_rows(bgrx), False)
    fields = lambda r, g, b: struct.pack("<I", (r << 8) | (g << 16) | (b << 24) | 0x33)
    masks = struct.pack("<III", 0x0000FF00, 0x00FF0000, 0xFF000000)
    write("p32_fields.bmp", 32, true_colour_rows(fields), False, masks=masks, compression=3)


if __name__ == "__main__":
    main()
