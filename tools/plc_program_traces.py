#!/usr/bin/python3
"""Expected cycle traces of the compiler's end-to-end test programs.

Each program of tests/plc_compiler/Programs.h is modelled here directly in Python: the logic
is written out by hand from the program's instructions with IEC 61131-3 semantics, using the
operators of the independent PLC reference model (tools/plc_reference.py) for typed arithmetic,
comparisons and conversions, and the standard function blocks written from their IEC bodies
(with the deviations that reference lists: counter outputs QU/QD and bounds at PV and 0,
timers stepping ET inside the call). Nothing here reads the C++ code or the IL text.

The host runs one PLC cycle per step of 10 ms. BOOL values go to and from the host as 5 and 0;
every other value as a number (single precision), printed with 9 significant digits.

Writes tests/data/plc_compiler/program_traces.txt: one line per cycle,
  <program> <cycle> : <host inputs> : <host outputs>
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import plc_reference as ref  # noqa: E402

BOOL, INT, DINT, REAL, TIME = ref.BOOL, ref.INT, ref.DINT, ref.REAL, ref.TIME
STEP_MS = 10
f32 = np.float32


def op(name, a, b):
    """Typed binary operator: a and b are (type, value)."""
    return ref.BINARY[name](a[0], a[1], b[0], b[1], True)


def un(name, a):
    return ref.UNARY[name](a[0], a[1], True)


def conv(x, y, a):
    return ref.op_x_to_y(x, y)(a[0], a[1], True)


def store(t, a):
    """ST: the accumulator converted (checked) to the variable's type."""
    return ref.convert(a[1], a[0], t, True)


# ---- function blocks, one call = one evaluation -------------------------------------------
class TON:
    def __init__(self):
        self.IN, self.PT, self.ET, self.Q = False, 0, 0, False

    def __call__(self):
        self.Q = self.IN and self.ET >= self.PT
        if self.IN and self.ET < self.PT:
            self.ET += STEP_MS
        elif not self.IN:
            self.ET = 0


class TP:
    def __init__(self):
        self.IN, self.PT, self.ET, self.Q = False, 0, 0, False
        self.prev, self.fell = False, False

    def __call__(self):
        rise = self.IN and not self.prev
        self.fell = self.fell or (self.prev and not self.IN)
        self.Q = (rise or self.Q) and self.ET < self.PT
        if self.Q:
            self.ET += STEP_MS
        elif self.fell:
            self.ET, self.fell = 0, False
        self.prev = self.IN


class Trig:
    def __init__(self, rising):
        self.rising, self.CLK, self.Q, self.prev = rising, False, False, False

    def __call__(self):
        self.Q = (self.CLK and not self.prev) if self.rising else (self.prev and not self.CLK)
        self.prev = self.CLK


class CTU:
    def __init__(self):
        self.CU, self.R, self.PV, self.CV, self.QU, self.prev = False, False, 0, 0, False, False

    def __call__(self):
        if self.R:
            self.CV = 0
        elif self.CU and not self.prev and self.CV < self.PV:
            self.CV += 1
        self.prev = self.CU
        self.QU = self.CV >= self.PV


class CTD:
    def __init__(self):
        self.CD, self.LD, self.PV, self.CV, self.QD, self.prev = False, False, 0, 0, False, False

    def __call__(self):
        if self.LD:
            self.CV = self.PV
        elif self.CD and not self.prev and self.CV > 0:
            self.CV -= 1
        self.prev = self.CD
        self.QD = self.CV <= 0


# ---- the programs: each takes its inputs and returns its outputs in declaration order ------
def ampel():
    t1, phase, dauer = TON(), 0, 30

    def cycle(freigabe):
        nonlocal phase
        t1.IN, t1.PT = freigabe, dauer
        t1()
        if t1.Q:
            t1.IN = False
            t1()
            acc = op("ADD", (INT, phase), (INT, 1))
            phase = store(INT, acc)
            if not op("LT", acc, (INT, 3))[1]:
                phase = 0
        return [phase == 0, phase == 2, phase == 1, (INT, phase)]  # Rot, Gelb, Gruen, Phase
    return cycle


def zaehler():
    auf, ab, hoch, runter = Trig(True), Trig(False), CTU(), CTD()
    flanken = 0

    def cycle(taste, ruecksetzen):
        nonlocal flanken
        auf.CLK = taste
        auf()
        ab.CLK = taste
        ab()
        hoch.CU, hoch.R, hoch.PV = auf.Q, ruecksetzen, 3
        hoch()
        runter.CD, runter.LD, runter.PV = ab.Q, ruecksetzen, 2
        runter()
        out = lambda: [(INT, hoch.CV), (INT, runter.CV), (INT, flanken), hoch.QU, runter.QD]
        if not (auf.Q or ab.Q):
            return out()
        flanken = store(INT, op("ADD", (INT, flanken), (INT, 1)))
        return out()
    return cycle


def klammern():
    def cycle(a, b, c, d):
        a, b, c, d = (INT, a), (INT, b), (INT, c), (INT, d)
        y = op("DIV", op("SUB", op("ADD", a, op("MUL", b, (INT, 2))), op("SUB", c, d)), (INT, 2))
        z = op("AND", op("GT", a, b), op("OR", op("LT", c, d), op("EQ", d, (INT, 0))))
        return [(INT, store(INT, y)), z[1]]
    return cycle


def rechnen():
    faktor = (REAL, f32(2.5))
    pi = (REAL, f32(3.1415927))

    def cycle(eingang):
        e = (REAL, f32(eingang))
        wurzel = op("MUL", un("SQRT", un("ABS", e)), faktor)
        ganz = conv(REAL, INT, wurzel)
        zeit = conv(DINT, TIME, op("MUL", conv(INT, DINT, ganz), (DINT, 100)))
        winkel = un("SIN", op("MUL", op("DIV", pi, (REAL, f32(4.0))), e))
        return [wurzel, winkel, ganz, zeit]  # Wurzel, Winkel, Ganz, Zeit
    return cycle


def spruenge():
    impuls, zaehl = TP(), 0

    def cycle(wahl):
        nonlocal zaehl
        # JMPL: the accumulator picks one of the three JMPs; beyond them, the last one.
        pick = ref.convert(wahl, INT, ref.DWORD, False)
        ergebnis = [10, 20, 30][min(pick, 2)]
        summe = i = 0
        while not op("GE", (INT, i), (INT, wahl))[1]:
            i = store(INT, op("ADD", (INT, i), (INT, 1)))
            summe = store(INT, op("ADD", (INT, i), (INT, summe)))
        acc = op("ADD", (INT, zaehl), (INT, 1))
        zaehl = store(INT, acc)
        impuls.IN = op("EQ", op("MOD", acc, (INT, 4)), (INT, 1))[1]
        impuls.PT = 20
        impuls()
        return [(INT, ergebnis), (INT, summe), impuls.Q]
    return cycle


def host(v):
    if isinstance(v, (bool, np.bool_)):
        return "5" if v else "0"
    t, x = v
    return "%.9g" % float(f32(float(x)))


def host_in(v):
    if isinstance(v, bool):
        return "5" if v else "0"
    return "%.9g" % float(f32(v))


def main():
    bits = lambda s: [c == "1" for c in s]
    runs = {
        "ampel": (ampel, [(x,) for x in bits("1111111111111111000111111111111")]),
        "zaehler": (zaehler, list(zip(bits("0110101011010100101101"),
                                      bits("1000000000001000000000")))),
        "klammern": (klammern, [(1, 2, 3, 4), (-7, -9, 5, 0), (100, 50, -20, 30), (0, 0, 0, 0),
                                (-300, 200, 7, -7), (32, 31, 1, 0)]),
        "rechnen": (rechnen, [(x,) for x in (0.0, 2.25, -16.0, 100.5, 0.3, 10000.0, -0.5, 3.0)]),
        "spruenge": (spruenge, [(w,) for w in (0, 1, 2, 3, 5, -1, 4, 2, 0, 1)]),
    }
    out = ["# <program> <cycle> : <host inputs> : <host outputs>  (tools/plc_program_traces.py)"]
    for name, (make, inputs) in runs.items():
        cycle = make()
        for k, args in enumerate(inputs):
            outputs = cycle(*args)
            out.append("%s %d : %s : %s" % (name, k, " ".join(host_in(a) for a in args),
                                            " ".join(host(v) for v in outputs)))
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    path = os.path.join(root, "tests", "data", "plc_compiler", "program_traces.txt")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(out) + "\n")


if __name__ == "__main__":
    main()
