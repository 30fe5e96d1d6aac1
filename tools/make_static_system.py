#!/usr/bin/python3
"""Writes two system files straight from the record layouts (not by the program's writer) and
the numpy/scipy model of what their signal files must hold:

  tests/data/static_logic/STATIC.BSY   sine and cosine generators feed a limiter, a dead zone, a
        hysteresis, a user curve, a 3 x 4 map, a moving RMS and an FKTN formula, each into a
        signal file output
  tests/data/static_logic/static_expected.txt   "FILE.SIM" then one "t value" line per step
  tests/data/static_logic/DIVZERO.BSY  an FKTN dividing by an input that reaches 0 at t = 0.6
  tests/data/static_logic/STATICS.BSY  one record of every static block (and an actuator
        record of version 96 in STATIC96.BSY, a limiter with and without its export flag, a
        3 x 4 map) for the byte-identical round trip

Run: /usr/bin/python3 tools/make_static_system.py
"""
import os

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
from scipy.interpolate import RegularGridInterpolator, interp1d

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "static_logic")


def real(x):
    s = np.format_float_scientific(np.longdouble(x), precision=14, exp_digits=4, unique=False).upper()
    return s if s.startswith("-") else " " + s


def reals(*xs, sep="   "):
    return sep.join(real(x) for x in xs)


def header(title, version="6.1.1.268"):
    return ["[Version]", version, "[File Access]", "100   ", "46100", "! " + title] + ["! "] * 7


def base(index, type_id, type_name, name, x, y, nin, nout, w=72, h=52, exported_ident=0):
    return [f"[Block #{index}]", f"{type_id}   {type_name}", name,
            f"{x} {y} {x + w - 1} {y + h - 1}  100", str(nin), str(nout), f"0 0 0   {exported_ident}"]


def generator(index, name, x, y, amplitude, omega, phase, kind=0, formula="1"):
    return base(index, 301, "GENERATOR", name, x, y, 0, 1) + [
        f"{kind}   0", reals(amplitude, 0.0, 0.0), reals(omega, phase), reals(0.5, 1.0, 0.01, 0.02), formula]


def file_output(index, name, x, y, file_name):
    return base(index, 373, "FILEOUTPUT", name, x, y, 1, 0) + [file_name, real(0.0) + "   0"]


def connection(index, src, out, dst, inp):
    return [f"[Connection #{index}]", f"{src}   {out}   {dst}   {inp}   16711680   -1   " + "0 " * 16]


def tail(end_time, step, opt=(), batch=()):
    lines = ["[Simulation Parameters]", reals(end_time, step) + "   0   2   1  1   0   1   0   0   4",
             "[Logical Levels]", reals(0.0, 5.0, 2.5), "[Frame Count]", "0",
             "[Optimization Parameters Count]", str(len(opt))]
    for block, tid, par, index, value, step_size in opt:
        lines += ["[Optimization Parameter]", block, str(tid), par, str(index), reals(-1e30, 1e30),
                  real(value) + "   " + real(-1e30) + "    " + real(1e30) + "   " + real(step_size), "1"]
    lines += ["[Optimization Control Parameters]", "20   5   100   3   10   1   10   1   12345",
              reals(1.0, 0.0, 0.0), "OPT.DAT", "0", "1", "[Batch Parameters Count]", str(len(batch))]
    for block, tid, par, index in batch:
        lines += ["[Batch Parameter]", block, str(tid), par, str(index), reals(-1e30, 1e30),
                  real(-1e30) + "    " + real(1e30) + "   " + real(0.1), "0"]
    return lines + ["[Message Options]", ""]


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


CURVE = [(-2.0, -1.0), (-0.5, 0.0), (0.5, 0.25), (2.0, 3.0)]
MAP_X, MAP_Y = (-2.0, 2.0), (-1.5, 1.5)
MAP_Z = np.array([[0.5, -1.0, 2.0, 0.25], [1.5, 0.0, -0.75, 3.0], [-2.0, 1.0, 0.5, -1.25]])  # [i][j]


def map_record():
    lines = [reals(MAP_X[0], MAP_X[1], MAP_Y[0], MAP_Y[1], sep=" "), "3 4"]
    for j in range(4):
        for i in range(3):
            lines.append(real(MAP_Z[i, j]))
    return lines + ["1"]


def static_system():
    h, end = 0.1, 10.0
    lines = header("Statische Kennlinien")
    blocks = []
    blocks += generator(0, "Sinus", 20, 20, 2.0, 1.0, 0.0)
    blocks += generator(1, "Kosinus", 20, 120, 1.5, 0.7, 90.0)
    sinks = [("Begrenzer", 332, "BEGRENZER", 1, [reals(-1.0, 1.2) + "   0"], "LIM.SIM"),
             ("Totzone", 334, "UNEMPFINDLICH", 1, [reals(-1.0, 1.0, 0.5, 1.0)], "DZ.SIM"),
             ("Hysterese", 337, "HYSTERESE", 1, [reals(-1.5, 1.5, 1.0, 0.5, 0.0)], "HYST.SIM"),
             ("Kennlinie", 340, "KENNLINIE", 1,
              ["4"] + [reals(x, y) for x, y in CURVE] + ["1   1"], "CURVE.SIM"),
             ("Kennfeld", 416, "KENNFELD", 2, map_record(), "MAP.SIM"),
             ("Effektivwert", 349, "STATISTIK", 2, ["9   " + real(0.5)], "RMS.SIM"),
             ("Formel", 346, "FKTN", 2, ["x1*x2+x1"], "FKTN.SIM")]
    conns = []
    index = 2
    for k, (name, tid, tname, nin, record, sim) in enumerate(sinks):
        blocks += base(index, tid, tname, name, 150, 20 + 70 * k, nin, 2 if tid == 416 else 1) + record
        blocks += file_output(index + 1, "Datei " + name, 300, 20 + 70 * k, sim)
        conns.append((0, 1, index, 1))
        if tid in (416, 346):
            conns.append((1, 1, index, 2))
        conns.append((index, 1, index + 1, 1))
        index += 2
    lines += ["[Block Count]", str(index)] + blocks + ["[Connection Count]", str(len(conns))]
    for c, (s, o, d, i) in enumerate(conns):
        lines += connection(c, s, o, d, i)
    write("STATIC.BSY", lines + tail(end, h))

    # The model.
    n = int(round(end / h))
    t = np.arange(n + 1, dtype=np.longdouble) * np.longdouble(h)
    x = (2.0 * np.sin(1.0 * t)).astype(float)
    y = (1.5 * np.sin(0.7 * t + np.longdouble(90.0) * np.pi / 180)).astype(float)
    out = {}
    out["LIM.SIM"] = np.minimum(1.2, np.maximum(x, -1.0))
    out["DZ.SIM"] = np.where(x < -1, x + (0.5 - 1) * -1, np.where(x <= 1, 0.5 * x, x + (0.5 - 1) * 1))
    hyst, prev = [], 0.0
    for v in x:
        b, c = prev / 1.0, 0.25
        r = (v - c) if v > b + c else (prev if v >= b - c else v + c)
        r = max(-1.5, min(1.5, r))
        hyst.append(r)
        prev = r
    out["HYST.SIM"] = np.array(hyst)
    cx, cy = zip(*CURVE)
    out["CURVE.SIM"] = interp1d(cx, cy, kind="linear", fill_value="extrapolate")(x)
    grid = RegularGridInterpolator((np.linspace(*MAP_X, 3), np.linspace(*MAP_Y, 4)), MAP_Z,
                                   method="linear", bounds_error=False, fill_value=None)
    out["MAP.SIM"] = grid(np.stack([x, y], axis=1))
    win = 5
    padded = np.concatenate([np.full(win - 1, np.nan), x])
    out["RMS.SIM"] = np.sqrt(np.nanmean(sliding_window_view(padded, win) ** 2, axis=1))
    out["FKTN.SIM"] = x * y + x
    with open(os.path.join(OUT, "static_expected.txt"), "w") as f:
        for name, values in out.items():
            f.write(f"{name} {len(values)}\n")
            for tk, v in zip(t, values):
                f.write(f"{float(tk)!r} {float(v)!r}\n")


def divzero_system():
    lines = header("Division durch null")
    blocks = generator(0, "Eins", 20, 20, 1.0, 1.0, 90.0)
    blocks += generator(1, "Schalter", 20, 120, 1.0, 0.0, 0.0, kind=3, formula="STEP(0.55-t)")
    blocks += base(2, 346, "FKTN", "Quotient", 150, 20, 2, 1) + ["x1/x2"]
    blocks += file_output(3, "Datei", 300, 20, "DIV.SIM")
    lines += ["[Block Count]", "4"] + blocks + ["[Connection Count]", "3"]
    lines += connection(0, 0, 1, 2, 1) + connection(1, 1, 1, 2, 2) + connection(2, 2, 1, 3, 1)
    write("DIVZERO.BSY", lines + tail(2.0, 0.1))


def every_block(name, version, actuator_tail):
    lines = header("Alle statischen Blöcke", version)
    recs = [
        (332, "BEGRENZER", 1, 1, [reals(-0.5, 2.0) + "   1"]),
        (332, "BEGRENZER", 1, 1, [reals(-3.0, 3.0)]),
        (333, "VORLAST", 1, 1, [reals(2.0, -0.25, 0.75)]),
        (334, "UNEMPFINDLICH", 1, 1, [reals(-2.0, 1.0, 0.0, 1.0)]),
        (335, "ZWEIPUNKT", 1, 1, [reals(-1.0, 4.0) + "   0"]),
        (336, "DREIPUNKT", 1, 1, [reals(-1.0, 0.5, 1.0, -1.0, 1.0)]),
        (337, "HYSTERESE", 1, 1, [reals(-1.0, 1.0, 2.0, 0.5, 0.125)]),
        (338, "DPHYST", 1, 1, [reals(1.0, 0.1, 2.0, 0.0)]),
        (340, "KENNLINIE", 1, 1, ["3", reals(0.0, 1.0), reals(1.0, 2.0), reals(2.5, -1.0), "0   1"]),
        (341, "STELLGLIED_1", 1, 1, [reals(-1.0, 1.0, -2.0, 3.0) + actuator_tail]),
        (342, "STELLGLIED_2", 1, 1, [reals(-1.0, 1.0, -1.0, 1.0, 0.1) + actuator_tail]),
        (344, "FKT1", 1, 1, ["8", "SIN(x)*2"]),
        (345, "FKT2", 2, 1, ["7", "x+y"]),
        (346, "FKTN", 3, 1, ["x1*x2-x3"]),
        (347, "EXTREMWERT", 2, 1, ["3"]),
        (348, "MAXMIN", 4, 1, ["1"]),
        (349, "STATISTIK", 2, 1, ["4   " + real(2.5)]),
        (416, "KENNFELD", 2, 2, map_record()),
    ]
    blocks = []
    for k, (tid, tname, nin, nout, rec) in enumerate(recs):
        blocks += base(k, tid, tname, f"Block {k}", 20 + 100 * (k % 6), 20 + 80 * (k // 6), nin, nout) + rec
    lines += ["[Block Count]", str(len(recs))] + blocks + ["[Connection Count]", "0"]
    # The exported limiter has its optimisation and batch rows, as the program keeps them.
    opt = [("Block 0", 332, "yMin", 1, -0.5, 0.05), ("Block 0", 332, "yMax", 2, 2.0, 0.2)]
    batch = [("Block 0", 332, "yMin", 1), ("Block 0", 332, "yMax", 2)]
    write(name, lines + tail(10.0, 0.1, opt, batch))


def main():
    os.makedirs(OUT, exist_ok=True)
    static_system()
    divzero_system()
    every_block("STATICS.BSY", "6.1.1.268", "   " + real(0.5) + "   0")
    every_block("STATIC96.BSY", "6.0.0.96", "")


if __name__ == "__main__":
    main()
