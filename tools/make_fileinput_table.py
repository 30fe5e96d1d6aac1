#!/usr/bin/python3
"""Fixture and reference values of the file input block.

Writes tests/data/sources/fileinput_fixture.sim (Windows-1252, CR LF: the eight "!" head
lines, then body lines in the English, German, TAB and record forms, mixed with empty and
malformed lines) and tests/data/sources/fileinput_expected.csv: for two time grids (fine:
0.125 apart, finer than some lines; coarse: 1.5 apart, passing over several lines per step)
the held and the linearly interpolated value, by the block's step rule played over the file's
pairs (a line without a time and a value is the pair (0, 0)). The 1-based numbers of the lines
the block reports as unreadable stand in the header.
"""
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "sources")

HEAD = ["Prüfstand Öl, Lauf 3", "", "", "", "", "Förderband", "Müller", "Versuch"]
# (line text, (time, value) or None when the line holds no pair and reads as (0, 0))
BODY = [
    ("0 0", (0.0, 0.0)),
    ("0,5;1,25", (0.5, 1.25)),
    ("", None),
    ("1\t10", (1.0, 10.0)),
    ("abc 3", None),
    ("  2   20  ", (2.0, 20.0)),
    (" 2.25E+0000  -4.5", (2.25, -4.5)),
    ("7", None),
    (" 4.00000000000000E+0000  1.00000000000000E+0001", (4.0, 10.0)),
    ("4.5 1 2", None),
    ("7 -3.5", (7.0, -3.5)),
]


def play(pairs, grid):
    """The block's steps: two pairs read at the start, then on while t has reached the later."""
    rest = list(pairs)

    def read():
        return rest.pop(0) if rest else (0.0, 0.0)

    (t1, y1), (t2, y2) = read(), read()
    at_end = False

    def lin(t):
        return y2 if not t2 > t1 else (t - t1) / (t2 - t1) * (y2 - y1) + y1

    out = []
    for t in grid:
        if t < t2:
            out.append((y1, lin(t)))
            continue
        while not at_end and t >= t2:
            at_end = not rest
            if not at_end:
                t1, y1 = t2, y2
                t2, y2 = read()
        out.append((y2 if at_end else y1, lin(t)))
    return out


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["! " + h for h in HEAD] + [text for text, _ in BODY]
    with open(os.path.join(OUT, "fileinput_fixture.sim"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
    skipped = [len(HEAD) + k + 1 for k, (_, pair) in enumerate(BODY) if pair is None]
    pairs = [pair if pair is not None else (0.0, 0.0) for _, pair in BODY]
    grids = {"fine": [k * 0.125 for k in range(72)], "coarse": [k * 1.5 for k in range(8)]}
    with open(os.path.join(OUT, "fileinput_expected.csv"), "w", newline="\n") as f:
        f.write("# skipped " + " ".join(map(str, skipped)) + "\n")
        f.write("# grid,t,hold,linear\n")
        for name, grid in grids.items():
            for t, (hold, lin) in zip(grid, play(pairs, [float(t) for t in grid])):
                f.write(f"{name},{float(t)!r},{float(hold)!r},{float(lin)!r}\n")


if __name__ == "__main__":
    main()
