#!/usr/bin/python3
"""Checks the run of examples/relvo_block.bsy against the independent model of the soft PLC's
standard function blocks in plc_reference.py (never against the C++).

The block's program (examples/relvo_block.awl) feeds the pulse input Start into a TON with
PT = 100 ms, its Q into the up input of a CTU with PV = Grenze (the constant 3), and writes
TON.Q, CTU.CV and CTU.QU to the outputs Laeuft, Zaehler and Voll. The PLC computes one cycle
per host step, the first at T = 0 with the start inputs, with the host step width as the
timers' call interval; BOOL inputs switch above 2.5 and TRUE outputs are 5.

Usage: check_relvo_block.py FOLDER [--write TABLE]
FOLDER holds RELVO_START.SIM, RELVO_LAEUFT.SIM, RELVO_ZAEHLER.SIM and RELVO_VOLL.SIM. Prints
the number of rows and the first difference; exits 1 when any row differs. With --write the
model's trace for the recorded input is written as a table (one row per host step: time in
ms, Start, Laeuft, Zaehler, Voll), which tests/data/relvo_block_trace.txt holds for the tests.
"""
import os
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from plc_reference import counter_trace, timer_trace  # noqa: E402


def load(folder, name):
    return np.loadtxt(os.path.join(folder, name), comments="!", dtype=np.longdouble)


def main():
    folder = sys.argv[1]
    table = sys.argv[3] if len(sys.argv) > 3 and sys.argv[2] == "--write" else None
    pv = 3  # the constant Grenze of the example
    start = load(folder, "RELVO_START.SIM")
    outputs = {n: load(folder, "RELVO_%s.SIM" % n.upper()) for n in ("Laeuft", "Zaehler", "Voll")}
    t = start[:, 0]
    for name, data in outputs.items():
        if not np.array_equal(data[:, 0], t):
            print("%s: other times than the input" % name)
            return 1
    step_ms = int(round(float(t[1] - t[0]) * 1000))
    ins = [bool(v > 2.5) for v in start[:, 1]]
    ton = timer_trace("TON", 100, step_ms, ins)
    ctu = counter_trace("CTU", pv, [(q, False, False, False) for q, _ in ton])
    expected = {
        "Laeuft": [5.0 if q else 0.0 for q, _ in ton],
        "Zaehler": [float(cv) for cv, _, _ in ctu],
        "Voll": [5.0 if qu else 0.0 for _, qu, _ in ctu],
    }
    if table:
        with open(table, "w") as f:
            f.write("# t/ms Start Laeuft Zaehler Voll: examples/relvo_block.bsy by tools/check_relvo_block.py\n")
            for k in range(len(t)):
                f.write("%d %g %g %g %g\n" % (int(round(float(t[k]) * 1000)), float(start[k, 1]),
                                               expected["Laeuft"][k], expected["Zaehler"][k], expected["Voll"][k]))
    for name, data in outputs.items():
        for k, (got, want) in enumerate(zip(data[:, 1], expected[name])):
            if float(got) != want:
                print("%s differs at t = %s: %s instead of %s" % (name, t[k], float(got), want))
                return 1
    print("%d rows, t from %g to %g, %d starts counted: equal to the reference model"
          % (len(t), t[0], t[-1], int(expected["Zaehler"][-1])))
    return 0


if __name__ == "__main__":
    sys.exit(main())
