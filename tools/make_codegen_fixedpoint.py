#!/usr/bin/python3
"""Expected results of the generator's fixed-point arithmetic, from an independent model of the
rules in docs/codegen-runtime.md: conversion of reals into fixed-point integers (rounding modes,
range) and the MUL/DIV library variants over a table of operands.

Writes tests/data/codegen/fixedpoint_expected.txt:
  TOFIX <F> <mode> <x as repr of a double> <in range 0/1> <value>
  MULDIV <variant> <I> <F> <range check 0/1> <a> <b> <MUL(a,b)> <DIV(a,b)>
  PT1 <I> <F> <method> <K> <T> <y0> <q> : <output integer of sample 0> <sample 1> ...
The first-order lag runs with h = 0.1 under the shift variants without range check, fed by
lag_input(k) (the input the step k >= 1 reads is lag_input(k - 1)); method 0 Euler, 1 Runge-Kutta,
2 matrix exponential; q is its h/T with the chain's bits (codegen_fixed_canonical.lag_bits).
  INT <I> <F> <method> <reset 0/1> <Tn> <ymax> <ymin> <y0> <q> : <outputs as above>
The integrator (reset 1: the resettable one, reset input reset_input(k) read at step k, logic
threshold 2.5) under the same conditions; the matrix exponential integrates as Euler; q is h/Tn with
the chain's bits.
  PT2 <I> <F> <method> <K> <omega> <zeta> <y0> <yp0> : <outputs as above>
The second-order lag on y and v = y'/omega, both with the lag form's guard bits.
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


def over_step(t, f, invdt):
    """t/h in the format's units outside the signal range: t INVDELTAT / One, truncated."""
    return trunc_div(t * invdt, 1 << f)


def times_ratio(x, r, f):
    """x r / One truncated, for a factor r outside the signal range, held at +-2^62."""
    limit, one = 1 << 62, 1 << f
    q = trunc_div(r, one)
    rest = r - q * one
    if x != 0 and abs(q) >= limit // abs(x):
        return limit if (x < 0) == (r < 0) else -limit
    return x * q + trunc_div(x * rest, one)


def lag_input(k):
    """A dyadic input, exact in every format of the tables."""
    return ((k * 5) % 11 - 5) * 0.375


class Shifted:
    """The format (I, F) with the shift variants and no range check, as the lag runs use it."""

    def __init__(self, i, f):
        self.i, self.f = i, f
        self.variant = "MUL-DIV-16-BIT-SHL" if i + f <= 16 else "MUL-DIV-32-BIT"
        self.hi = signal_max(i, f)
        self.width = c_width(i, f)

    def mul(self, a, b):
        return muldiv(self.variant, self.i, self.f, 0, a, b)[0]

    def div(self, a, b):
        return muldiv(self.variant, self.i, self.f, 0, a, b)[1]

    def conv(self, x):
        return to_fixed(x, self.f, 0, -self.hi, self.hi)[1]


def lag_run(i, f, method, k_gain, t_const, y0, steps):
    """Output integers of the fixed-point first-order lag, sample 0 (init) to `steps`: the lag
    form's chain of one lag (codegen_fixed_canonical.py), its state with the chain's guard bits.
    Also the chain's step ratio h/T (of lag_bits fraction bits)."""
    import codegen_fixed_canonical as chains  # it imports this module's helpers
    fmt = Shifted(i, f)
    K, T, y = fmt.conv(k_gain), fmt.conv(t_const), fmt.conv(y0)
    q = chains.chain_ratio(fmt, T, method=method)
    chain = chains.Chain(fmt, method, [q], [0])
    chain.z = [chains.widen(chain, y, f)]
    out = [y]
    for k in range(1, steps + 1):
        out.append(chain.step(K, fmt.conv(lag_input(k - 1))))
    return q, out


def reset_input(k):
    return 5.0 if k % 7 == 4 else 0.0


def integrator_run(i, f, method, with_reset, tn, ymax, ymin, y0, steps):
    """Output integers of the fixed-point integrator, sample 0 (init) to `steps`: its state z the
    output with the lag form's guard bits, against the limits in those bits, y rounded from it.
    Also its ratio h/Tn with the chain's bits (held at the chain's limit)."""
    import codegen_fixed_canonical as chains  # it imports this module's helpers
    fmt = Shifted(i, f)
    conv = fmt.conv
    chain = chains.Chain(fmt, 0, [], [])

    Tn, start = conv(tn), conv(y0)
    top, bottom = chains.widen(chain, conv(ymax), f), chains.widen(chain, conv(ymin), f)
    threshold = conv(2.5)
    q = chains.chain_ratio(fmt, Tn, chain.limit)

    def delta(v):
        return chains.guard_times(chain, v, q)

    y, z, u_prev, was_high = start, chains.widen(chain, start, f), None, False
    out = [y]
    for k in range(1, steps + 1):
        u = conv(lag_input(k - 1))
        d = delta(u)
        stalled = (z <= bottom and d < 0) or (z >= top and d > 0)
        if not stalled:
            if method == 1:
                if u_prev is None:
                    u_prev = u
                nxt = chain.hold(z + trunc_div(3 * d - delta(u_prev), 2))
                u_prev = u
            else:
                nxt = chain.hold(z + d)
            old, z = z, nxt
            if old > bottom and z < bottom:
                z = bottom
            if old < top and z > top:
                z = top
            y = chains.narrow(chain, z)
        if with_reset:
            r = conv(reset_input(k))
            if not was_high and r > threshold:
                y, z = start, chains.widen(chain, start, f)
            was_high = r > threshold
        out.append(y)
    return q, out


def scale(chain, x, a, b):
    """x a / b (b > 0) rounded to the nearest, held: the quotient and the rest of x by b as C
    divides (towards zero), the rest's share rounded halves away from zero."""
    q, rest = trunc_div(x, b), x - trunc_div(x, b) * b
    if a != 0 and abs(q) > chain.limit // abs(a):
        return chain.limit if (q < 0) == (a < 0) else -chain.limit
    tail = rest * a
    tail = trunc_div(tail + (-(b // 2) if tail < 0 else b // 2), b)
    return chain.hold(q * a + tail)


def lag2_run(i, f, method, k_gain, omega, zeta, y0, yp0, steps):
    """Output integers of the fixed-point second-order lag, sample 0 (init) to `steps`: y and
    v = y'/omega stepped on the lag's own time scale, r = h omega and Q = 2 zeta r with the lag
    form's guard bits (h omega held at 4 under Euler and Runge-Kutta, at the chain's limit under
    the matrix exponential), the output rounded once."""
    import codegen_fixed_canonical as chains  # it imports this module's helpers
    fmt = Shifted(i, f)
    conv = fmt.conv
    chain = chains.Chain(fmt, 0, [], [])
    bits, one, invdt = chain.bits, 1 << chain.bits, 10 << f
    K, W, Z = conv(k_gain), conv(omega), conv(zeta)
    most = chain.limit if method == 2 else 4 * one
    hw = max(0, min(most, (W * one + invdt // 2) // invdt))
    P = hw
    Q = chain.hold(2 * chains.guard_times(chain, Z, hw))
    if method == 2:
        norm, e = hw + abs(Q), 0
        while norm > one // 4 and e < 40:
            norm, e = trunc_div(norm, 2), e + 1
        M = [[0] * 3 for _ in range(3)]
        M[0][1] = chains.widen(chain, hw, bits + e)
        M[1][0] = -M[0][1]
        M[1][1] = -chains.widen(chain, Q, bits + e)
        M[1][2] = M[0][1]
        g = chains.lag_exponential(chain, M, 3, e)
        phi = [[g[r][0], g[r][1]] for r in range(2)]
        h_col = [g[r][2] for r in range(2)]

    def slope(z, w):
        return [chain.product(P, z[1]), chain.hold(chain.product(P, w - z[0]) - chain.product(Q, z[1]))]

    z = [chains.widen(chain, conv(y0), f), scale(chain, chains.widen(chain, conv(yp0), f), 1 << f, W) if W > 0 else 0]
    out = [conv(y0)]
    u_prev = None
    for k in range(1, steps + 1):
        u = conv(lag_input(k - 1))
        w = chain.input(K, u)
        if method == 2:
            z = [chain.hold(chain.product(phi[r][0], z[0]) + chain.product(phi[r][1], z[1]) +
                            chain.product(h_col[r], w)) for r in range(2)]
        elif method == 1:
            if u_prev is None:
                u_prev = u
            w2, w4 = chains.stage_inputs(chain, w, K, u - u_prev)
            k1 = slope(z, w)
            k2 = slope([a + trunc_div(b, 2) for a, b in zip(z, k1)], w2)
            k3 = slope([a + trunc_div(b, 2) for a, b in zip(z, k2)], w2)
            k4 = slope([a + b for a, b in zip(z, k3)], w4)
            z = [chain.hold(a + trunc_div(p + 2 * q + 2 * r + s, 6)) for a, p, q, r, s in zip(z, k1, k2, k3, k4)]
            u_prev = u
        else:
            z = [chain.hold(a + b) for a, b in zip(z, slope(z, w))]
        out.append(chains.narrow(chain, z[0]))
    return out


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
    for i, f in ((10, 6), (20, 12)):
        for method in (0, 1, 2):
            for k_gain, t_const, y0 in ((1.5, 0.5, 0.25), (-0.75, 2.0, -1.0)):
                alpha, ys = lag_run(i, f, method, k_gain, t_const, y0, 20)
                lines.append("PT1 %d %d %d %r %r %r %d : %s" % (i, f, method, k_gain, t_const, y0, alpha,
                                                                " ".join(map(str, ys))))
    for i, f in ((10, 6), (20, 12)):
        for method in (0, 1, 2):
            for with_reset in (0, 1):
                for tn, ymax, ymin, y0 in ((0.25, 1.0, -0.125, 0.5), (0.5, 0.25, -1.25, -1.5)):
                    alpha, ys = integrator_run(i, f, method, with_reset, tn, ymax, ymin, y0, 20)
                    lines.append("INT %d %d %d %d %r %r %r %r %d : %s" % (i, f, method, with_reset, tn, ymax, ymin, y0,
                                                                         alpha, " ".join(map(str, ys))))
    for i, f in ((10, 6), (20, 12)):
        for method in (0, 1, 2):
            for k_gain, omega, zeta, y0, yp0 in ((1.5, 3.0, 0.375, 0.5, -1.0), (-0.75, 5.0, 1.25, -0.25, 2.0)):
                ys = lag2_run(i, f, method, k_gain, omega, zeta, y0, yp0, 20)
                lines.append("PT2 %d %d %d %r %r %r %r %r : %s" % (i, f, method, k_gain, omega, zeta, y0, yp0,
                                                                   " ".join(map(str, ys))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
