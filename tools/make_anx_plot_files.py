#!/usr/bin/python3
"""Reference data of the picture plots (y(t) and XY plot elements), made with numpy.

A run of 301 steps at h = 0.01 (t = k * h in numpy.longdouble, as the run computes it) with two
picture inputs: i1 = sin(2 pi 0.5 t) and i2 = the PT1 step response (T = 0.5, Euler), both float64.

tests/data/animation/plots/inputs.txt       k, i1, i2 (TAB-separated, %.17g)
tests/data/animation/plots/yt_mode<m>_<s>.sim
    a y(t) group (master records i1 = "sine", member records i2 = "pt1") with TimeMode m,
    started at 14:30:00: time t, t/60, t/3600 or t/3600 + 14.5, each and the value rounded to
    float32, written as the data file does: no head, time, one blank, value, CR LF.
tests/data/animation/plots/xy_master.xy     XY master (x i1, y i2) with UpdateRate 0.1: a pair at
    the first step with t - last >= 0.1 (last starts at 0; computed in numpy.longdouble);
    three blanks between the numbers.
tests/data/animation/plots/xy_member.xy     XY member (x i2, y i1), UpdateRate 0: every step.
tests/data/animation/plots/ranges.txt       numpy min/max over each group:
    "yt" amplitude, "xyx" and "xyy"
tests/data/animation/plots/recorder.txt     the recorder window model, one line per repaint:
    step, WindowStart, master count, master first time, member count, member first time

The 23-character real form: a blank or "-", one digit, ".", 14 digits, "E", sign, four exponent
digits, the 15 digits of the exact binary value rounded half away from zero (decimal module).
Run: /usr/bin/python3 tools/make_anx_plot_files.py
"""
import decimal
import os

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation", "plots")
LD = np.longdouble


def text23(x):
    d = decimal.Decimal(float(x))  # a float32 widened is exact in float64
    if d == 0:
        return " 0.00000000000000E+0000"
    sign = "-" if d < 0 else " "
    d = abs(d)
    exp = d.adjusted()
    digits = d.scaleb(-exp).quantize(decimal.Decimal("1.00000000000000"), decimal.ROUND_HALF_UP)
    if digits >= 10:
        exp += 1
        digits = (digits / 10).quantize(decimal.Decimal("1.00000000000000"), decimal.ROUND_HALF_UP)
    return "%s%sE%s%04d" % (sign, digits, "-" if exp < 0 else "+", abs(exp))


def write_pairs(name, first, second, separator):
    with open(os.path.join(OUT, name), "wb") as f:
        for a, b in zip(first, second):
            f.write((text23(a) + separator + text23(b) + "\r\n").encode("ascii"))


def run():
    h = LD("0.01")
    ks = range(301)
    times = [LD(k) * h for k in ks]
    sine = [float(np.sin(2 * np.pi * 0.5 * float(t))) for t in times]
    pt1, y = [], 0.0
    for _ in ks:
        pt1.append(y)
        y = y + 0.01 / 0.5 * (1.0 - y)
    with open(os.path.join(OUT, "inputs.txt"), "w") as f:
        for k in ks:
            f.write("%d\t%.17g\t%.17g\n" % (k, sine[k], pt1[k]))
    return times, sine, pt1


def f32(values):
    return [np.float32(v) for v in values]


def main():
    times, sine, pt1 = run()
    offset = LD(np.float32(14 + 30 / 60 + 0 / 3600))
    for mode in range(4):
        if mode == 0:
            ts = times
        elif mode == 1:
            ts = [t / LD(60) for t in times]
        elif mode == 2:
            ts = [t / LD(3600) for t in times]
        else:
            ts = [t / LD(3600) + offset for t in times]
        write_pairs("yt_mode%d_sine.sim" % mode, f32(ts), f32(sine), " ")
        write_pairs("yt_mode%d_pt1.sim" % mode, f32(ts), f32(pt1), " ")

    rate, last, picked = LD("0.1"), LD(0), []
    for k, t in enumerate(times):
        if t - last < rate:
            continue
        picked.append(k)
        last = t
    write_pairs("xy_master.xy", f32([sine[k] for k in picked]), f32([pt1[k] for k in picked]), "   ")
    write_pairs("xy_member.xy", f32(pt1), f32(sine), "   ")

    group_amp = f32(sine) + f32(pt1)
    xs = f32([sine[k] for k in picked]) + f32(pt1)
    ys = f32([pt1[k] for k in picked]) + f32(sine)
    with open(os.path.join(OUT, "ranges.txt"), "w") as f:
        for name, vals in (("yt", group_amp), ("xyx", xs), ("xyy", ys)):
            f.write("%s\t%.9g\t%.9g\n" % (name, min(vals), max(vals)))
    recorder()


def recorder():
    """Steps of 0.25 s, TimeMax 3, a repaint after every 7th step; the member's input has no
    signal at every step k with k % 4 == 1. A repaint paints both plots, and each painting
    scales the group once: the window start moves on by half the width when the newest master
    sample lies more than the width past it (so at most twice per repaint here; the window may
    stay behind the newest sample and catch up over later repaints); after a move each plot
    drops its samples before the start by its own times."""
    width = np.float32(3)
    half = np.float32(width / 2)
    start = np.float32(0)
    master, member, lines = [], [], []
    for k in range(61):
        t = np.float32(k * 0.25)
        master.append(t)
        if k % 4 != 1:
            member.append(t)
        if k % 7 != 6:
            continue
        for _painted_plot in range(2):
            if LD(master[-1]) - LD(start) > LD(width):
                start = np.float32(start + half)
                master = [s for s in master if s >= start]
                member = [s for s in member if s >= start]
        lines.append("%d\t%.9g\t%d\t%.9g\t%d\t%.9g\n" % (k, start, len(master), master[0], len(member), member[0]))
    with open(os.path.join(OUT, "recorder.txt"), "w") as f:
        f.writelines(lines)


if __name__ == "__main__":
    main()
