#!/usr/bin/python3
"""Fixture and reference values of the file input block.

Writes tests/data/sources/fileinput_fixture.sim (Windows-1252, CR LF: the eight "!" head
lines, then body lines in the English, German, TAB and record forms, mixed with empty and
malformed lines) and tests/data/sources/fileinput_expected.csv: for two time grids (fine:
0.125 apart, finer than some lines; coarse: 1.5 apart, passing over several lines per step)
the held value (the last line whose time is not after t, the first line's value before it)
and the linearly interpolated value (numpy.interp inside the file's times, the straight line
through the first or last two lines outside). The 1-based numbers of the lines the block must
skip stand in the header.
"""
import os

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "sources")

HEAD = ["Prüfstand Öl, Lauf 3", "", "", "", "", "Förderband", "Müller", "Versuch"]
# (line text, (time, value) or None when the line must be skipped)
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


def reference(times, values, t):
    i = np.searchsorted(times, t, side="right") - 1
    hold = values[max(i, 0)]
    if t < times[0]:
        lin = values[0] + (t - times[0]) * (values[1] - values[0]) / (times[1] - times[0])
    elif t > times[-1]:
        lin = values[-1] + (t - times[-1]) * (values[-1] - values[-2]) / (times[-1] - times[-2])
    else:
        lin = float(np.interp(t, times, values))
    return hold, lin


def main():
    os.makedirs(OUT, exist_ok=True)
    lines = ["! " + h for h in HEAD] + [text for text, _ in BODY]
    with open(os.path.join(OUT, "fileinput_fixture.sim"), "wb") as f:
        f.write("".join(line + "\r\n" for line in lines).encode("cp1252"))
    skipped = [len(HEAD) + k + 1 for k, (_, pair) in enumerate(BODY) if pair is None]
    pairs = [pair for _, pair in BODY if pair is not None]
    times = np.array([p[0] for p in pairs])
    values = np.array([p[1] for p in pairs])
    assert np.all(np.diff(times) > 0)
    grids = {"fine": np.arange(0.0, 9.0, 0.125), "coarse": np.arange(0.0, 12.0, 1.5)}
    with open(os.path.join(OUT, "fileinput_expected.csv"), "w", newline="\n") as f:
        f.write("# skipped " + " ".join(map(str, skipped)) + "\n")
        f.write("# grid,t,hold,linear\n")
        for name, grid in grids.items():
            for t in grid:
                hold, lin = reference(times, values, float(t))
                f.write(f"{name},{float(t)!r},{float(hold)!r},{float(lin)!r}\n")


if __name__ == "__main__":
    main()
