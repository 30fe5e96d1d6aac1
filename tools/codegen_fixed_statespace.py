#!/usr/bin/python3
"""Expected results of the fixed-point state-space blocks (transfer function, DT1, all-pass,
lead/lag and z-transfer function), from an independent model of docs/codegen-runtime.md: the
model the generator writes (normalised to a monic denominator; compact layout under Euler and
Runge-Kutta, the full companion model balanced with powers of two under the matrix
exponential), its parameter lines converted into the format, and the compiled library's run.

Writes tests/data/codegen/fixed_statespace_expected.txt:
  SSPAR <I> <F> <method> <name> : <member>=<integer> ...
    the parameter lines of one block in the order the generator writes them
  SS <I> <F> <method> <name> : <output integer of sample 0> <sample 1> ...
    its outputs, h = 0.1, fed by lag_input(k) (the step k >= 1 latches lag_input(k - 1), a
    feed-through reads lag_input(k)); shift variants without range check
  SSX <I> <F> <method> <name> : <halvings> <peak>
    the halvings of the step before the matrix exponential's series (-1: no discrete model
    formed) and the largest sum of |state| integers over the run (0 for the z-transfer function)
Method 0 Euler, 1 Runge-Kutta, 2 matrix exponential. The models are listed in MODELS and
ZMODELS (coefficients by rising powers).
"""
from fractions import Fraction
import os

from make_codegen_fixedpoint import Shifted, lag_input, over_step, trunc_div, wrap

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixed_statespace_expected.txt")

# name: (numerator b, denominator a, initial states x0 (as written, before balancing), the
# lines after the states); the blocks of the test diagram: the transfer functions, a DT1 with
# TD = 0.5, T1 = 0.25, an all-pass of type 2 with K = 1, T = 0.25, zeta = 0.5, omega = 2 and a
# lead-lag with K = 2, T1 = 0.5, T2 = 0.25, x1(0) = 0.5 (X[0] = x1(0) / K * T2 is written; the
# library starts the state at x1).
Y0 = (("y0", 0),)
MODELS = {
    "order1": ([1.5], [1, 0.5], [0.25], Y0),
    "order2d": ([1, 0.5, 0.25], [5, 2, 1], [0.5, -0.25], Y0),
    "order3": ([2, 1], [2, 4, 3, 1], [0.125, 0, -0.25], Y0),
    "dt1": ([0, 2], [4, 1], [0], Y0),
    "allpass2": ([4, -0.5], [4, 2, 1], [0, 0], Y0),
    "leadlag": ([8, 4], [4, 1], [0.0625], (("x1", 0.5),)),
    # (s + 5)(s + 20)(s + 50): h |A| about 10.7 after balancing, so the matrix exponential halves
    # the step twice; Euler would leave the stable region, so only under the matrix exponential
    "stiff3": ([5000], [5000, 1350, 75, 1], [0.00390625, 0, 0], Y0),
}
MATRIX_EXP_ONLY = {"stiff3"}
# name: (b, a, x0, sample time)
ZMODELS = {
    "z2": ([0.5, 1], [0.25, -0.5, 1], [0.5, 0], 0.2),
    "z1d": ([0.5, 2], [-0.75, 1], [0.25], 0.1),
}


def balance_factor(c, r):
    """The power of two that brings the column sum c near the row sum r, or 1."""
    f, s = Fraction(1), c + r
    while c < r / 2 and c != 0:
        f *= 2
        c *= 4
    while not c < r * 2 and r != 0:
        f /= 2
        c /= 4
    return f if (c + r) / f < s * Fraction(95, 100) else Fraction(1)


def balance(a, b, c):
    """Balances A with the input column b and output row c both taken into the sums; returns the
    scales d (A becomes D^-1 A D, b D^-1 b, c c D)."""
    n = len(a)
    d = [Fraction(1)] * n
    if n == 1:
        return d
    changed = True
    while changed:
        changed = False
        for i in range(n):
            r = sum(abs(a[i][j]) for j in range(n) if j != i) + abs(b[i])
            col = sum(abs(a[j][i]) for j in range(n) if j != i) + abs(c[i])
            f = balance_factor(col, r)
            if f == 1:
                continue
            d[i] *= f
            for j in range(n):
                a[i][j] /= f
            for j in range(n):
                a[j][i] *= f
            b[i] /= f
            c[i] *= f
            changed = True
    return d


def written_model(b, a, method):
    """The members the generator writes: [(member, real)], the state scales and d."""
    n, m = len(a) - 1, len(b) - 1
    z = [Fraction(v) for v in b] + [Fraction(0)] * (8 - m)
    nn = [Fraction(v) for v in a] + [Fraction(0)] * (8 - n)
    lead = nn[n]
    z = [v / lead for v in z]
    nn = [v / lead for v in nn]
    ct = [z[i] - z[n] * nn[i] for i in range(n)]
    if method != 2:
        members = [("CT[%d]" % i, ct[i]) for i in range(n)] + [("A[%d]" % i, -nn[i]) for i in range(n)]
        return members + [("d", z[n])], [Fraction(1)] * n
    full = [[Fraction(1) if j == i + 1 else Fraction(0) for j in range(n)] for i in range(n - 1)]
    full.append([-nn[j] for j in range(n)])
    bv = [Fraction(0)] * (n - 1) + [Fraction(1)]
    scales = balance(full, bv, ct)
    members = [("A[%d*V.n+%d]" % (i, j), full[i][j]) for i in range(n) for j in range(n)]
    members += [("B[%d]" % i, bv[i]) for i in range(n)] + [("CT[%d]" % i, ct[i]) for i in range(n)]
    return members + [("d", z[n])], scales


def parameter_lines(fmt, b, a, x0, method, tail):
    members, scales = written_model(b, a, method)
    members += [("X[%d]" % i, Fraction(x0[i]) / scales[i]) for i in range(len(x0))]
    members += [(name, Fraction(v)) for name, v in tail]
    return [(name, fmt.conv(float(v))) for name, v in members]


class StateSpace:
    """The library's state-space step on the written integers."""

    def __init__(self, fmt, method, p, n):
        self.fmt, self.method, self.n = fmt, method, n
        self.one, self.invdt = 1 << fmt.f, 10 << fmt.f
        self.c = [p["CT[%d]" % i] for i in range(n)]
        self.d = p["d"]
        self.x = [p["X[%d]" % i] for i in range(n)]
        self.u_prev = None
        self.halvings = -1
        if method == 2:
            self.discretise([[p["A[%d*V.n+%d]" % (i, j)] for j in range(n)] for i in range(n)],
                            [p["B[%d]" % i] for i in range(n)])
        else:
            self.ratio = [p["A[%d]" % i] for i in range(n)]

    def wrap(self, v):
        return wrap(v, self.fmt.width)

    def discretise(self, A, B):
        """On t = h / 2^e with the column-sum norm of A t at most 4: G = sum (A t)^(k-1) / k!,
        Phi = I + G A t, H = G B t; then e doublings H = H + Phi H, Phi = Phi Phi."""
        mul, div, n, one, invdt = self.fmt.mul, self.fmt.div, self.n, self.one, self.invdt

        def product(L, R, divisor):
            return [[trunc_div(div(sum(mul(L[i][l], R[l][j]) for l in range(n)), invdt), divisor) for j in range(n)]
                    for i in range(n)]

        norm = max(sum(div(abs(A[i][j]), invdt) for i in range(n)) for j in range(n))
        e = 0
        while norm > 4 * one and e < 16:
            norm, e = trunc_div(norm, 2), e + 1
        self.halvings = e
        T = [[one if i == j else 0 for j in range(n)] for i in range(n)]
        G = [row[:] for row in T]
        for k in range(2, 31):
            N = product(T, A, k << e)
            if all(v == 0 for row in N for v in row):
                break
            T = N
            G = [[G[i][j] + N[i][j] for j in range(n)] for i in range(n)]
        GA = product(G, A, 1 << e)
        phi = [[(one if i == j else 0) + GA[i][j] for j in range(n)] for i in range(n)]
        h = [trunc_div(div(sum(mul(G[i][l], B[l]) for l in range(n)), invdt), 1 << e) for i in range(n)]
        for _ in range(e):
            h = [h[i] + sum(mul(phi[i][l], h[l]) for l in range(n)) for i in range(n)]
            phi = [[sum(mul(phi[i][l], phi[l][j]) for l in range(n)) for j in range(n)] for i in range(n)]
        self.phi, self.h = phi, h

    def output(self, v):
        mul = self.fmt.mul
        return self.wrap(sum(mul(self.c[i], self.x[i]) for i in range(self.n)) + mul(self.d, v))

    def change(self, z, v):
        mul, div, n = self.fmt.mul, self.fmt.div, self.n
        k = [z[i + 1] for i in range(n - 1)] + [v + sum(mul(self.ratio[i], z[i]) for i in range(n))]
        return [div(e, self.invdt) for e in k]

    def step(self, u):
        n, mul = self.n, self.fmt.mul
        if self.method == 2:
            self.x = [self.wrap(sum(mul(self.phi[i][j], self.x[j]) for j in range(n)) + mul(self.h[i], u))
                      for i in range(n)]
        elif self.method == 1:
            if self.u_prev is None:
                self.u_prev = u
            u2 = u + trunc_div(u - self.u_prev, 2)
            u4 = u + (u - self.u_prev)
            x = self.x
            k1 = self.change(x, u)
            k2 = self.change([x[i] + trunc_div(k1[i], 2) for i in range(n)], u2)
            k3 = self.change([x[i] + trunc_div(k2[i], 2) for i in range(n)], u2)
            k4 = self.change([x[i] + k3[i] for i in range(n)], u4)
            self.x = [self.wrap(x[i] + trunc_div(k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i], 6)) for i in range(n)]
            self.u_prev = u
        else:
            k = self.change(self.x, u)
            self.x = [self.wrap(self.x[i] + k[i]) for i in range(n)]


def transfer_run(fmt, method, p, n, steps):
    s = StateSpace(fmt, method, p, n)
    u = [fmt.conv(lag_input(k)) for k in range(steps + 1)]
    out = [s.output(u[0])]
    if "x1" in p:  # the lead-lag starts its state at x1(0) and shows x1(0) b0 + d u
        a0 = p["A[0*V.n+0]" if method == 2 else "A[0]"]
        s.x[0] = p["x1"]
        out = [s.wrap(fmt.mul(p["x1"], s.c[0] - fmt.mul(s.d, a0)) + fmt.mul(s.d, u[0]))]
    peak = sum(abs(v) for v in s.x)
    for k in range(1, steps + 1):
        s.step(u[k - 1])
        out.append(s.output(u[k]))
        peak = max(peak, sum(abs(v) for v in s.x))
    return out, s.halvings, peak


def z_run(fmt, method, p, n, steps):
    """The z-transfer function: sampled every round(T/h) steps, the model stepped as a difference
    equation (companion shift or balanced A x + B u)."""
    mul, one = fmt.mul, 1 << fmt.f
    width = fmt.width
    c = [p["CT[%d]" % i] for i in range(n)]
    x = [p["X[%d]" % i] for i in range(n)]
    d = p["d"]
    period = min(2000000000, max(1, (over_step(p["SampleTime"], fmt.f, 10 << fmt.f) + one // 2) // one))

    def output(x, v):
        return wrap(sum(mul(c[i], x[i]) for i in range(n)) + mul(d, v), width)

    u = [fmt.conv(lag_input(k)) for k in range(steps + 1)]
    y = output(x, u[0])
    out, tau, held = [y], 0, 0
    for k in range(1, steps + 1):
        if tau == 0:
            held = u[k - 1]
        tau += 1
        if tau >= period:
            if method == 2:
                A = [[p["A[%d*V.n+%d]" % (i, j)] for j in range(n)] for i in range(n)]
                xn = [wrap(sum(mul(A[i][j], x[j]) for j in range(n)) + mul(p["B[%d]" % i], held), width)
                      for i in range(n)]
            else:
                last = held + sum(mul(p["A[%d]" % i], x[i]) for i in range(n))
                xn = x[1:] + [wrap(last, width)]
            y = output(xn, u[k])
            x, tau = xn, 0
        out.append(y)
    return out, -1, 0


def main():
    lines = []
    for i, f in ((10, 6), (20, 12)):
        fmt = Shifted(i, f)
        for method in (0, 1, 2):
            blocks = [(name, b, a, x0, tail, transfer_run) for name, (b, a, x0, tail) in MODELS.items()
                      if method == 2 or name not in MATRIX_EXP_ONLY]
            blocks += [(name, b, a, x0, Y0 + (("SampleTime", t),), z_run) for name, (b, a, x0, t) in ZMODELS.items()]
            for name, b, a, x0, tail, run in blocks:
                params = parameter_lines(fmt, b, a, x0, method, tail)
                lines.append("SSPAR %d %d %d %s : %s" % (i, f, method, name,
                                                         " ".join("%s=%d" % kv for kv in params)))
                ys, halvings, peak = run(fmt, method, dict(params), len(a) - 1, 20)
                lines.append("SS %d %d %d %s : %s" % (i, f, method, name, " ".join(map(str, ys))))
                lines.append("SSX %d %d %d %s : %d %d" % (i, f, method, name, halvings, peak))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
