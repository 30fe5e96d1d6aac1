#!/usr/bin/python3
"""Reference tables for the variable dead time, the quantizer and the controlled driving curve.

var_delay.ref: a literal model of the dead time's resampling step (shift, delay in steps
rounded halves to even in numpy.longdouble - the x87 80-bit type here -, the first step filled
with y0, the shrink and grow mappings, output K times entry c - 1), driven by an integer signal
and a schedule of delay inputs. One line per step: step number and output.

quantizer.ref: cut off and rounded quantization in numpy.longdouble; one line per case: the
case's inputs and the output, as longdouble texts that read back exactly.

ctrl_curve.ref: the controlled driving curve's profile as the integral of its piecewise-linear
rate (scipy.integrate.cumulative_trapezoid, exact on the rate's knots), at h = 0.01, with a
trigger edge that restarts it; one line per step: step number, y.
"""
import os

import numpy as np
from scipy.integrate import cumulative_trapezoid

L = np.longdouble
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "data_blocks")


def ld_text(x):
    return np.format_float_scientific(L(x), unique=True, trim='0')


# ---- variable dead time ------------------------------------------------------------------------

def signal(k):
    """The input after step k: integers, exact in every real type."""
    return float((k * k * 7 + 3 * k) % 101 - 50)


DELAY_SCHEDULE = [  # (first step, delay input text); h = 0.01
    (0, "0.1"), (40, "0.05"), (70, "0.1"), (110, "0.015"), (130, "0.025"), (150, "0"),
    (160, "-0.3"), (170, "0.07"), (200, "0.03"), (220, "0.1"),
]
STEPS = 260
H = "0.01"
K = L(2)
Y0 = L(-3)


def delay_input(k):
    text = DELAY_SCHEDULE[0][1]
    for start, value in DELAY_SCHEDULE:
        if k >= start:
            text = value
    return L(text)


def var_delay():
    h = L(H)
    buf, n, out = [], 0, []
    for k in range(1, STEPS + 1):
        latched_input, latched_delay = L(signal(k - 1)), delay_input(k - 1)
        for i in range(n - 1, -1, -1):
            buf[i + 1] = buf[i]
        if latched_delay < h:
            latched_delay = h
        c = int(np.rint(latched_delay / h))
        c = max(c, 1)
        if n == 0:
            buf = buf + [Y0] * (c + 1)
        buf[0] = latched_input
        new = [L(0)] * (c + 1)
        if c <= n:
            d = 0
            for i in range(1, n + 1):
                e = (i * c) // n
                if e > d:
                    d = e
                    new[e] = buf[i]
        else:
            d = 0
            for e in range(1, c + 1):
                f = int((e * n - 1) / c)  # integer division toward zero
                if f > d:
                    d = f
                new[e] = buf[d + 1]
        new[0] = buf[0]
        n, buf = c, new
        out.append((k, K * buf[c - 1]))
    with open(os.path.join(OUT, "var_delay.ref"), "w") as f:
        for k, y in out:
            f.write("%d %s\n" % (k, ld_text(y)))


# ---- quantizer ---------------------------------------------------------------------------------

QUANTIZER_CASES = [  # mode, quant mode, bits, res, min, max, x
    (0, 0, 12, "0.1", "0", "10", "0.37"), (0, 0, 12, "0.1", "0", "10", "-0.37"),
    (0, 1, 12, "1", "0", "10", "2.5"), (0, 1, 12, "1", "0", "10", "3.5"),
    (0, 1, 12, "1", "0", "10", "-2.5"), (0, 1, 12, "0.25", "0", "10", "1.125"),
    (0, 0, 12, "1e-10", "0", "10", "12345.678912345678"),
    (1, 0, 2, "0.1", "0", "3", "1.6"), (1, 1, 2, "0.1", "0", "3", "1.6"),
    (1, 0, 2, "0.1", "0", "3", "5"), (1, 1, 2, "0.1", "0", "3", "-1"),
    (1, 1, 2, "0.1", "0", "3", "1.5"), (1, 1, 2, "0.1", "0", "3", "2.5"),
    (1, 0, 48, "0.1", "0", "1", "0.3"), (1, 1, 48, "0.1", "-1", "1", "0.123456789"),
    (1, 0, 12, "0.1", "-10", "10", "-3.3"), (1, 1, 16, "0.1", "-5", "5", "4.99999"),
]


def quantize(mode, qmode, bits, res, lo, hi, x):
    whole = np.trunc if qmode == 0 else np.rint
    if mode == 0:
        return whole(x / res) * res
    s = (hi - lo) / (L(2) ** bits - 1)
    y = lo + whole((x - lo) / s) * s
    if lo > y:
        y = lo
    if y > hi:
        y = hi
    return y


def quantizer():
    with open(os.path.join(OUT, "quantizer.ref"), "w") as f:
        for mode, qmode, bits, res, lo, hi, x in QUANTIZER_CASES:
            y = quantize(mode, qmode, bits, L(res), L(lo), L(hi), L(x))
            f.write("%d %d %d %s %s %s %s %s\n" % (mode, qmode, bits, res, lo, hi, x, ld_text(y)))


# ---- controlled driving curve ------------------------------------------------------------------

TV1, TH, TW, TV2, TB, X = 1.0, 10.0, 1.0, 1.5, 5.0, 2.0
CURVE_H = 0.01
TRIGGER_STEP = 1300  # the trigger rises after this step; the profile restarts in the next


def rate(T):
    v1 = X / (TH - TV1)
    v2 = X / (TB - TV2)
    if T <= TV1:
        return v1 * T / TV1
    if T <= TH - TV1:
        return v1
    if T <= TH:
        return v1 * (TH - T) / TV1
    if T <= TH + TW:
        return 0.0
    t = T - TH - TW
    if t <= TV2:
        return -v2 * t / TV2
    if t <= TB - TV2:
        return -v2
    if t <= TB:
        return -v2 * (TB - t) / TV2
    return 0.0


def ctrl_curve():
    n = 2000
    grid = np.arange(n + 1) * CURVE_H
    y = cumulative_trapezoid([rate(T) for T in grid], grid, initial=0.0)
    with open(os.path.join(OUT, "ctrl_curve.ref"), "w") as f:
        for k in range(1, n + 1):
            tau = k if k <= TRIGGER_STEP else k - TRIGGER_STEP - 1
            f.write("%d %r\n" % (k, float(y[tau])))


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    var_delay()
    quantizer()
    ctrl_curve()
