#!/usr/bin/python3
"""Writes a silent AVI clip of 8-bit run-length coded frames (tests/data/animation/clip_rle8.avi)
with struct from the published RIFF, AVI and RLE8 layouts: a key frame, then delta frames that
name only what changes (end-of-line, delta moves, absolute runs). ffmpeg, which decodes such
clips itself, then writes frames 3 and 6 as the references (clip_rle8_frame3.bmp, ..._frame6.bmp)."""
import os
import struct
import subprocess

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "animation")
W, H, N = 16, 12, 6
PALETTE = [(0, 0, 0), (255, 255, 255), (220, 30, 30), (30, 30, 220), (30, 160, 30)] + [(0, 0, 0)] * 251


def picture(k):
    """Frame k: white, a blue frame around, a red 4 x 4 square moving right, a green dot."""
    rows = [[1] * W for _ in range(H)]
    for x in range(W):
        rows[0][x] = rows[H - 1][x] = 3
    for y in range(H):
        rows[y][0] = rows[y][W - 1] = 3
    for y in range(4, 8):
        for x in range(2 + k, 6 + k):
            rows[y][x] = 2
    rows[2][12 - k] = 4
    return rows


def rle_key(rows):
    out = bytearray()
    for y in range(H - 1, -1, -1):  # bottom-up
        row = rows[y]
        x = 0
        while x < W:
            n = 1
            while x + n < W and row[x + n] == row[x] and n < 255:
                n += 1
            out += bytes([n, row[x]])
            x += n
        out += b"\x00\x00"
    out += b"\x00\x01"
    return bytes(out)


def rle_delta(prev, rows):
    """Only the pixels that changed: delta moves over the rest, absolute runs for 3 or more."""
    out = bytearray()
    cx, cy = 0, 0  # cursor: column, row counted from the bottom
    for by in range(H):
        y = H - 1 - by
        changed = [x for x in range(W) if prev[y][x] != rows[y][x]]
        if not changed:
            continue
        x = changed[0]
        while x < W:
            if prev[y][x] == rows[y][x]:
                x += 1
                continue
            end = x
            while end < W and prev[y][end] != rows[y][end]:
                end += 1
            # move the cursor to (x, by)
            if by != cy:
                if cx > x:
                    out += b"\x00\x00"  # end of line: column 0 of the next row
                    cx, cy = 0, cy + 1
                if by != cy or x != cx:
                    out += bytes([0, 2, x - cx, by - cy])
                    cx, cy = x, by
            elif x != cx:
                out += bytes([0, 2, x - cx, 0])
                cx = x
            run = rows[y][x:end]
            if len(run) >= 3:
                out += bytes([0, len(run)]) + bytes(run) + (b"\x00" if len(run) % 2 else b"")
            else:
                for v in run:
                    out += bytes([1, v])
            cx = end
            x = end
    out += b"\x00\x01"
    return bytes(out)


def chunk(fourcc, data):
    return fourcc + struct.pack("<I", len(data)) + data + (b"\x00" if len(data) % 2 else b"")


def lst(kind, *parts):
    body = kind + b"".join(parts)
    return b"LIST" + struct.pack("<I", len(body)) + body


def main():
    frames = [rle_key(picture(0))] + [rle_delta(picture(k - 1), picture(k)) for k in range(1, N)]
    biggest = max(len(f) for f in frames)
    avih = struct.pack("<10I4I", 100000, 0, 0, 0x10, N, 0, 1, biggest, W, H, 0, 0, 0, 0)
    strh = b"vids" + b"mrle" + struct.pack("<IHHIIIIIIIIhhhh", 0, 0, 0, 0, 1, 10, 0, N, biggest,
                                           0xFFFFFFFF, 0, 0, 0, W, H)
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE)
    strf = struct.pack("<IiiHHIIiiII", 40, W, H, 1, 8, 1, 0, 0, 0, 256, 0) + palette
    hdrl = lst(b"hdrl", chunk(b"avih", avih), lst(b"strl", chunk(b"strh", strh), chunk(b"strf", strf)))
    movi_body = b""
    index = b""
    for k, f in enumerate(frames):
        index += b"00dc" + struct.pack("<III", 0x10 if k == 0 else 0, 4 + len(movi_body), len(f))
        movi_body += chunk(b"00dc", f)
    movi = lst(b"movi", movi_body)
    body = b"AVI " + hdrl + movi + chunk(b"idx1", index)
    path = os.path.join(OUT, "clip_rle8.avi")
    with open(path, "wb") as out:
        out.write(b"RIFF" + struct.pack("<I", len(body)) + body)
    for k in (3, 6):
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", path, "-vf", "select=eq(n\\,%d)" % (k - 1),
                        "-frames:v", "1", "-pix_fmt", "bgr24",
                        os.path.join(OUT, "clip_rle8_frame%d.bmp" % k)], check=True)


main()
