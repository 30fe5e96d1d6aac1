#!/usr/bin/python3
"""Golden picture texts of the animation plug-in, written from the row tables alone.

tests/data/animation/golden.anx       a picture file of format 439 with every row
tests/data/animation/golden.record    a host record of format 439 with every row, e1..e200 on
tests/data/animation/gates.txt        per gate N: picture files and host records of formats N and
                                      N+1, laid out by the row tables, each ended by a marker line

Lines are Windows-1252 with CR LF; reals use the 23-character form " d.ddddddddddddddE+dddd".
The element lines are the base fields of SEPARATOR plus lines of other keywords (a polyline
whose first coordinate is a long text: 1200 characters in the picture file, the record's longest
line of 1000 characters in the host record), which a reader keeps as they are.
Run: /usr/bin/python3 tools/make_anx_golden.py
"""
import os
from decimal import Decimal

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation")


def real(x):
    d = Decimal(x)
    if d == 0:
        return " 0.00000000000000E+0000"
    sign = "-" if d < 0 else " "
    digits = f"{abs(d):.14E}"  # d.ddddddddddddddE+x
    mant, exp = digits.split("E")
    e = int(exp)
    return f"{sign}{mant}E{'+' if e >= 0 else '-'}{abs(e):04d}"


def elements(coordinate_length):
    return [
        "SEPARATOR\t255\t16777215\t1\t-1\t0\t0\t" + "=" * 35,
        "LINE\t0\t0\t2\t3\t1\t2\tZuleitung\t10\t20\t110\t20\t0\t1",
        "TANK\tI1*255\t-1\t-3\t-1\t0\t0\tBehälter\t" + "\t".join(str(k) for k in range(11)),
        "POLYLINE\t0\t0\t1\t-1\t0\t0\tlang\t"
        + ",".join(str(k % 97) for k in range(600))[:coordinate_length] + "\t30\t40\t30\t35\t40\t0",
    ]


ELEMENTS = elements(1150)
# A host record line holds at most 1000 characters: the long line there just fits.
RECORD_ELEMENTS = elements(1000 - len("POLYLINE\t0\t0\t1\t-1\t0\t0\tlang\t\t30\t40\t30\t35\t40\t0"))
assert max(len(e) for e in RECORD_ELEMENTS) == 1000


def inputs(rows, fmt):
    for k in range(1, 4):
        rows += [f"Eingang {k}", real(k * 1.5), real(-k)]
        if fmt > 351:
            rows += [real(-100 * k), real(1e30 if k == 3 else 100 * k)]


def middle(rows, fmt):
    """Counter cycles and increments."""
    if fmt > 84:
        rows += [real(10), real(20), real(2.5)]
    if fmt > 88:
        rows += ["1", "0.5", "I1/2"]


def help_rows(rows, fmt):
    if fmt > 170:
        rows += ["3"]
    if fmt > 267:
        rows += ["0"]
    if fmt > 287:
        rows += ["1", "hilfe.htm#12", "1"]
        if fmt > 359:
            rows += ["0"]
        if fmt > 303:
            rows += ["1"]


def controls(rows, fmt):
    if fmt > 341:
        rows += ["2", "1", "3"] + (["1"] if fmt > 361 else []) + ["4"] + (["1"] if fmt > 358 else [])
        rows += ["1"] + (["0"] if fmt > 369 else []) + ["1", "0"]
        rows += (["1"] if fmt > 343 else []) + (["1"] if fmt > 344 else [])


def picture_file(fmt=439):
    rows = [str(fmt), "Kühlkreislauf Ä", str(len(ELEMENTS))] + ELEMENTS + ["1", "3"]
    inputs(rows, fmt)
    rows += ["12632256"]
    middle(rows, fmt)
    if fmt > 93:
        rows += ["1", "400", "300"]
    if fmt > 99:
        rows += ["2", "Pumpe", "Ventil"]
    help_rows(rows, fmt)
    if fmt > 298:
        rows += [f"{real(k * 0.25)} Konstante {k}" if k % 3 else f"{real(-k)} " for k in range(1, 21)]
    controls(rows, fmt)
    if fmt > 345:
        rows += ["1"]
    if fmt > 386:
        rows += ["5"]
    if fmt > 431:
        rows += ["1"]
    return rows


def host_record(fmt=439):
    rows = [str(fmt), "Kühlkreislauf Ä", str(len(RECORD_ELEMENTS))] + RECORD_ELEMENTS
    rows += ["120", "80", "400", "300", "0", "1", "3"]
    inputs(rows, fmt)
    rows += ["12632256"]
    middle(rows, fmt)
    if fmt > 99:
        rows += ["2", "Pumpe", "Ventil"]
    help_rows(rows, fmt)
    if fmt > 297:
        rows += [real(0.5), real(-7), real(123.25)]
    if fmt > 298:
        for k in range(1, 21):
            rows += [real(k * 0.25), f"Konstante {k}" if k % 3 else ""]
    controls(rows, fmt)
    if fmt > 345:
        rows += ["1", "1", "10", "20", "310", "220", "2"]
    if fmt > 386:
        rows += ["5"]
    if fmt > 431:
        rows += ["1"] + [real(k / 8) for k in range(1, 201)]
    return rows


def encode(rows):
    return "".join(r + "\r\n" for r in rows).encode("cp1252")


def write(name, data):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)


GATES = [84, 88, 93, 99, 170, 267, 287, 297, 298, 303, 341, 343, 344, 345, 351, 358, 359,
         361, 369, 386, 431]


def main():
    os.makedirs(OUT, exist_ok=True)
    write("golden.anx", encode(picture_file()))
    write("golden.record", encode(host_record()))
    # Per gate N and N+1: a picture file and a host record of that format, each followed by a
    # line "#END <kind> <format>" that no reader may take.
    data = b""
    for g in GATES:
        for fmt in (g, g + 1):
            data += encode(picture_file(fmt)) + f"#END anx {fmt}\r\n".encode()
            data += encode(host_record(fmt)) + f"#END record {fmt}\r\n".encode()
    write("gates.txt", data)
    print("wrote golden.anx, golden.record, gates.txt")


if __name__ == "__main__":
    main()
