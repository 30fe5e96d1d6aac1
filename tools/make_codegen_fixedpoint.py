#!/usr/bin/python3
"""Expected results of the generator's fixed-point arithmetic, from an independent model of the
rules in docs/codegen-runtime.md: conversion of reals into fixed-point integers (rounding modes,
range) and the MUL/DIV library variants over a table of operands.

Writes tests/data/codegen/fixedpoint_expected.txt:
  TOFIX <F> <mode> <x as repr of a double> <in range 0/1> <value>
  MULDIV <variant> <I> <F> <range check 0/1> <a> <b> <MUL(a,b)> <DIV(a,b)>
"""
from fractions import Fraction
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixedpoint_expected.txt")


def signal_max(i, f):
    n = i + f - 1
    return 2147483647 if n >= 31 else (1 << n) - 1


def trunc_div(n, d):
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d > 0) else -q


def to_fixed(x, f, mode, lo, hi):
    """(in range, value) of x * 2^F; NaN and infinities are out of range with value 0."""
    if math.isnan(x) or math.isinf(x):
        return 0, 0
    s = Fraction(x) * (1 << f)
    in_range = 1 if lo <= s <= hi else 0
    if abs(s) > Fraction(9.2e18):
        return in_range, 0
    t = math.trunc(s)
    if mode == 0:
        fl = math.floor(s)
        rest = s - fl
        value = fl + 1 if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and fl % 2 == 1) else fl
    elif mode == 1:
        value = t if t == s else t + 1
    else:
        value = t
    return in_range, value


def wrap(x, bits):
    m = 1 << bits
    x %= m
    return x - m if x >= m // 2 else x


def c_width(i, f):
    """Width of the C signal type on LP64: signed char, int, long."""
    bits = i + f
    return 8 if bits <= 8 else 32 if bits <= 16 else 64


def muldiv(variant, i, f, check, a, b):
    hi = signal_max(i, f)

    def rng(x):
        return max(-hi, min(hi, x)) if check else wrap(x, c_width(i, f))

    p = a * b
    mul = rng(p >> f if variant == "MUL-DIV-16-BIT-SHR" else trunc_div(p, 1 << f))
    div = (hi if a >= 0 else -hi) if b == 0 else rng(trunc_div(a * (1 << f), b))
    return mul, div


def main():
    lines = []
    for f, mode, x in [(6, 0, 1.5), (6, 0, 600.0), (6, 1, 147.2 / 64), (6, 1, 147.0 / 64), (6, 2, 147.9 / 64),
                       (6, 0, 146.5 / 64), (6, 0, 147.5 / 64), (6, 0, -146.5 / 64), (6, 0, -147.5 / 64),
                       (6, 1, -147.2 / 64), (6, 2, -147.9 / 64), (6, 0, 32767 / 64), (6, 0, 32768 / 64),
                       (6, 0, -32767 / 64), (6, 0, -32768 / 64), (6, 0, 0.1), (8, 0, 0.3), (12, 0, math.pi),
                       (12, 1, math.e), (12, 2, -math.e), (6, 0, 1e30), (6, 0, float("nan")),
                       (6, 0, float("inf")), (6, 0, float("-inf")), (12, 0, 524287.99), (12, 0, 524288.0)]:
        lo, hi = (-32767, 32767) if f != 12 else (-2147483647, 2147483647)
        ok, value = to_fixed(x, f, mode, lo, hi)
        lines.append("TOFIX %d %d %r %d %d" % (f, mode, x, ok, value))
    variants = [("MUL-DIV-16-BIT-Without-Shift", 10, 6), ("MUL-DIV-16-BIT-SHR", 8, 8),
                ("MUL-DIV-16-BIT-SHL", 10, 6), ("MUL-DIV-32-BIT", 20, 12), ("MUL-DIV-32-BIT-Without-Shift", 20, 12)]
    operands = [0, 1, -1, 3, -7, 64, -64, 96, -96, 100, -100, 255, -256, 1000, -1000, 4096, -4096, 20000, -20000]
    for name, i, f in variants:
        hi = signal_max(i, f)
        ops = [v for v in operands if abs(v) <= hi]
        for check in (0, 1):
            for a in ops:
                for b in ops:
                    mul, div = muldiv(name, i, f, check, a, b)
                    lines.append("MULDIV %s %d %d %d %d %d %d %d" % (name, i, f, check, a, b, mul, div))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
