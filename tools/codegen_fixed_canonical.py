#!/usr/bin/python3
"""Expected outputs of the fixed-point lags of higher order and the differentiator of generated
controllers, from a model of the rules in docs/codegen-runtime.md (section "Fixed-point lags of
higher order and differentiator"); the number format, MUL, DIV and the input come from
make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixedpoint_canonical_expected.txt:
  PT1T2 <I> <F> <method> <K> <T1> <T2> <y0> <yp0> : <output integer of sample 0> <sample 1> ...
  PTN <I> <F> <method> <K> <T> <n> <X0 joined by commas> : <outputs as above>
  D <I> <F> <method> <TD> <y0> : <outputs as above>
  LINE <I> <F> <block> <member> <x> : <the integer of the parameter line, rounded to the nearest>
  SERIES <I> <F> <method> <K> <T> <n> <X0> : <outputs as PTN>
an n-th order lag whose factors and matrix-exponential series leave the format (held in the
signal range), at rest (K = 0): only the series is at stake.
h = 0.1, the shift variants without range check, the input lag_input(k) (the step k >= 1 reads
lag_input(k - 1) as the latched input; the differentiator reads lag_input(k) and lag_input(k - 1));
method 0 Euler, 1 Runge-Kutta, 2 matrix exponential.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_codegen_fixedpoint import Shifted, lag2_run, lag_input, to_fixed, trunc_div, wrap  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "codegen",
                   "fixedpoint_canonical_expected.txt")
STEPS = 20


class LagForm:
    """The lag on z[i] = h^i y^(i) with the factors q[i] = h^(n-i) a_i (a_n = 1)."""

    def __init__(self, fmt, method, q, z):
        self.fmt, self.method, self.q, self.z = fmt, method, list(q), list(z)
        self.n = len(q)
        self.u_prev = None
        if method == 2:
            self.discretise()

    def slope(self, z, w):
        mul = self.fmt.mul
        last = mul(self.q[0], w - z[0])
        for i in range(1, self.n):
            last -= mul(self.q[i], z[i])
        return z[1:] + [last]

    def held(self, x):
        return held(self.fmt, x)

    def discretise(self):
        mul, n, one, q = self.fmt.mul, self.n, 1 << self.fmt.f, self.q
        eye = [[one if r == c else 0 for c in range(n)] for r in range(n)]
        t = [row[:] for row in eye]
        g = [row[:] for row in eye]
        for k in range(2, 25):
            nxt = [[self.held(trunc_div((t[r][c - 1] if c > 0 else 0) - mul(t[r][n - 1], q[c]), k)) for c in range(n)]
                   for r in range(n)]
            if all(v == 0 for row in nxt for v in row):
                break
            t = nxt
            g = [[self.held(g[r][c] + nxt[r][c]) for c in range(n)] for r in range(n)]
        self.phi = [[eye[r][c] + (g[r][c - 1] if c > 0 else 0) - mul(g[r][n - 1], q[c]) for c in range(n)]
                    for r in range(n)]
        self.h_col = [mul(g[r][n - 1], q[0]) for r in range(n)]

    def step(self, k_gain, u):
        mul, width, n = self.fmt.mul, self.fmt.width, self.n
        w = mul(k_gain, u)
        if self.method == 2:
            self.z = [wrap(sum(mul(self.phi[r][c], self.z[c]) for c in range(n)) + mul(self.h_col[r], w), width)
                      for r in range(n)]
        elif self.method == 1:
            if self.u_prev is None:
                self.u_prev = u
            w2 = mul(k_gain, u + trunc_div(u - self.u_prev, 2))
            w4 = mul(k_gain, u + (u - self.u_prev))
            k1 = self.slope(self.z, w)
            k2 = self.slope([a + trunc_div(b, 2) for a, b in zip(self.z, k1)], w2)
            k3 = self.slope([a + trunc_div(b, 2) for a, b in zip(self.z, k2)], w2)
            k4 = self.slope([a + b for a, b in zip(self.z, k3)], w4)
            self.z = [wrap(z + trunc_div(a + 2 * b + 2 * c + d, 6), width)
                      for z, a, b, c, d in zip(self.z, k1, k2, k3, k4)]
            self.u_prev = u
        else:
            self.z = [wrap(a + b, width) for a, b in zip(self.z, self.slope(self.z, w))]
        return self.z[0]


def held(fmt, x):
    """x held in the signal range (whatever the range option)."""
    return max(-fmt.hi, min(fmt.hi, x))


def step_ratio(fmt, t):
    return fmt.div(1 << fmt.f, fmt.mul(t, 10 << fmt.f))


def run(form, k_gain):
    fmt = form.fmt
    out = [form.z[0]]
    for k in range(1, STEPS + 1):
        out.append(form.step(k_gain, fmt.conv(lag_input(k - 1))))
    return out


def pt1t2_run(i, f, method, k_gain, t1, t2, y0, yp0):
    fmt = Shifted(i, f)
    a1, a2 = step_ratio(fmt, fmt.conv(t1)), step_ratio(fmt, fmt.conv(t2))
    q = [held(fmt, fmt.mul(a1, a2)), held(fmt, a1 + a2)]
    form = LagForm(fmt, method, q, [fmt.conv(y0), fmt.div(fmt.conv(yp0), 10 << f)])
    return run(form, fmt.conv(k_gain))


def ptn_run(i, f, method, k_gain, t_const, n, x0):
    fmt = Shifted(i, f)
    T, K = fmt.conv(t_const), fmt.conv(k_gain)
    a = step_ratio(fmt, T)
    q, power, binomial = [0] * n, 1 << f, 1
    for d in range(n - 1, -1, -1):
        power = held(fmt, fmt.mul(power, a))
        binomial = binomial * (d + 1) // (n - d)
        q[d] = held(fmt, binomial * power)
    z = []
    for d in range(n):
        x = fmt.conv(x0[d])
        for _ in range(d, n):
            x = held(fmt, fmt.div(x, T))
        for _ in range(d):
            x = held(fmt, fmt.mul(x, a))
        z.append(held(fmt, fmt.mul(K, x)))
    return run(LagForm(fmt, method, q, z), K)


def d_run(i, f, td, y0):
    fmt = Shifted(i, f)
    factor = fmt.mul(fmt.conv(td), 10 << f)
    return [fmt.conv(y0)] + [fmt.mul(fmt.conv(lag_input(k)) - fmt.conv(lag_input(k - 1)), factor)
                             for k in range(1, STEPS + 1)]


def self_check():
    """The form of order 2 with PT2's factors is the second-order lag of the shared model."""
    for i, f in ((10, 6), (20, 12)):
        for method in (0, 1, 2):
            fmt = Shifted(i, f)
            hw = fmt.div(fmt.conv(3.0), 10 << f)
            q = [fmt.mul(hw, hw), 2 * fmt.mul(fmt.conv(0.375), hw)]
            form = LagForm(fmt, method, q, [fmt.conv(0.5), fmt.div(fmt.conv(-1.0), 10 << f)])
            assert run(form, fmt.conv(1.5)) == lag2_run(i, f, method, 1.5, 3.0, 0.375, 0.5, -1.0, STEPS)


PT1T2_CASES = ((1.5, 0.5, 0.25, 0.5, -1.0), (-0.75, 0.25, 0.125, -0.25, 0.5))
PTN_CASES = ((1.5, 0.25, 3, (0.0, 0.0, 0.0)), (-0.75, 0.25, 4, (0.015625, 0.015625, 0.0, -0.015625)),
             (1.25, 1.0, 1, (0.5,)))
D_CASES = ((0.25, 0.5), (-1.5, 0.0))
# Parameter lines of values the formats do not hold exactly.
LINE_CASES = (("PT1T2", "T1", 0.3), ("PT1T2", "yp0", -1.3), ("PTN", "T", 0.7), ("PTN", "X0[1]", -0.1),
              ("D", "TD", 0.45), ("D", "y0", -2.2))


def main():
    self_check()
    lines = []
    for i, f in ((10, 6), (20, 12)):
        for method in (0, 1, 2):
            for k_gain, t1, t2, y0, yp0 in PT1T2_CASES:
                ys = pt1t2_run(i, f, method, k_gain, t1, t2, y0, yp0)
                lines.append("PT1T2 %d %d %d %r %r %r %r %r : %s" % (i, f, method, k_gain, t1, t2, y0, yp0,
                                                                     " ".join(map(str, ys))))
            for k_gain, t_const, n, x0 in PTN_CASES:
                ys = ptn_run(i, f, method, k_gain, t_const, n, x0)
                lines.append("PTN %d %d %d %r %r %d %s : %s" % (i, f, method, k_gain, t_const, n,
                                                                 ",".join(map(repr, x0)), " ".join(map(str, ys))))
            for td, y0 in D_CASES:
                lines.append("D %d %d %d %r %r : %s" % (i, f, method, td, y0, " ".join(map(str, d_run(i, f, td, y0)))))
        for block, member, x in LINE_CASES:
            hi = Shifted(i, f).hi
            lines.append("LINE %d %d %s %s %r : %d" % (i, f, block, member, x, to_fixed(x, f, 0, -hi, hi)[1]))
    lines.append("SERIES 20 12 2 0.0 0.0078125 8 %s : %s" % (",".join(["0.0"] * 8), " ".join(
        map(str, ptn_run(20, 12, 2, 0.0, 0.0078125, 8, (0.0,) * 8)))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
