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

from codegen_fixed_canonical import chain_limit, guard_times, lag_bits, lag_exponential, lag_wide, narrow, widen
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
    """The library's state-space step on the written integers: states and the discrete model with
    the guard bits of the lag form (lag_bits), the output rounded to the format once."""

    def __init__(self, fmt, method, p, n, invdt=None):
        self.fmt, self.method, self.n = fmt, method, n
        self.one = 1 << fmt.f
        self.invdt = (10 << fmt.f) if invdt is None else invdt
        self.bits = lag_bits(fmt)
        self.limit = chain_limit(fmt, self.bits)
        self.c = [p["CT[%d]" % i] for i in range(n)]
        self.d = p["d"]
        self.x = [p["X[%d]" % i] for i in range(n)]
        self.u_prev = None
        self.halvings = -1
        self.scale = 0
        if method == 2:
            self.discretise([[p["A[%d*V.n+%d]" % (i, j)] for j in range(n)] for i in range(n)],
                            [p["B[%d]" % i] for i in range(n)])
        else:
            self.ratio = [p["A[%d]" % i] for i in range(n)]
            self.companion_scale()
        self.z = [widen(self, v, fmt.f - self.scale * (n - i)) for i, v in enumerate(self.x)]
        extra = self.bits - fmt.f
        self.gc = [self.shift(c, extra - self.scale * (n - i), 1 << 47) for i, c in enumerate(self.c)]

    def companion_scale(self):
        """The model's time scale 2^s: the power of two nearest the n-th root of |N[0]| (the least s
        >= -8 with A[0]^2 <= One^2 2^(2 s n + n)), without a constant term the least s with no
        |A[i]| above One 2^(s (n - i)); the last row's coefficients A[i] / 2^(s (n - i)) in the
        chain's bits."""
        n, f = self.n, self.fmt.f
        p = -8
        if n > 0 and self.ratio[0] != 0:
            a0 = abs(self.ratio[0])
            while True:
                e = 2 * (f + p * n) + n
                if p >= 30 or e >= 63 or (e >= 0 and a0 * a0 <= (1 << e)):
                    break
                p += 1
        else:
            for i in range(n):
                a, d = abs(self.ratio[i]), n - i
                while a != 0 and p * d < 62 - f and (a > 0 if p * d < -f else a > (1 << (f + p * d))):
                    p += 1
        self.scale = p if n > 0 else 0
        extra = self.bits - f
        self.gratio = [self.shift(a, extra - self.scale * (n - i), 1 << 47) for i, a in enumerate(self.ratio)]

    @staticmethod
    def shift(x, k, most):
        """x 2^k (a right shift rounded to the nearest), held within +-most."""
        if k >= 0:
            m = 0 if k >= 62 else most >> k
            return most if x > m else -most if x < -m else x << k
        if -k >= 62:
            return 0
        x = (x + (1 << (-k - 1))) >> -k
        return max(-most, min(most, x))

    def chain_times(self, a, z):
        """a z / 2^bits (both of the chain's bits) split at 2^15 (exact on two words), truncated
        towards zero, held."""
        if lag_wide(self.fmt):
            return self.hold(trunc_div(a * z, 1 << self.bits))
        hi = trunc_div(z, 32768)
        lo = z - 32768 * hi
        if a != 0 and abs(hi) > (2 ** 63 - 1) // abs(a):
            return self.limit if (a < 0) == (z < 0) else -self.limit
        top = a * hi
        if self.bits >= 15:
            r = trunc_div(top, 1 << (self.bits - 15))
        elif abs(top) > self.limit // (1 << (15 - self.bits)):
            return -self.limit if top < 0 else self.limit
        else:
            r = top * (1 << (15 - self.bits))
        return self.hold(r + trunc_div(a * lo, 1 << self.bits))

    def hold(self, x):
        return max(-self.limit, min(self.limit, x))

    def product(self, a, x):
        return (a * x + (1 << (self.bits - 1))) >> self.bits

    def times(self, c, z):
        """c z / One (c of the format, z of the chain's bits) as the library splits it."""
        return guard_times(self, c, z)

    def over_step(self, v, e=0):
        """v h / 2^e: q One / 2^e + r One / INVDELTAT / 2^e from the quotient and rest of v by
        INVDELTAT, each truncated towards zero."""
        f = self.fmt.f
        q = trunc_div(v, self.invdt)
        r = v - q * self.invdt
        if e <= f:
            scale = 1 << (f - e)
            if abs(q) > self.limit // scale:
                return -self.limit if q < 0 else self.limit
            whole = q * scale
        else:
            whole = 0 if e - f >= 62 else trunc_div(q, 1 << (e - f))
        if e >= 0:
            rest = 0 if e >= 62 else trunc_div(trunc_div(r * self.one, self.invdt), 1 << e)
            return self.hold(whole + rest)
        # v h 2^-e: the rest's share divided bit by bit, as the library does.
        num = r * self.one
        part = trunc_div(num, self.invdt)
        rest = num - part * self.invdt
        for _ in range(-e):
            part, rest = 2 * part, 2 * rest
            if rest >= self.invdt:
                part, rest = part + 1, rest - self.invdt
            elif rest <= -self.invdt:
                part, rest = part - 1, rest + self.invdt
        return self.hold(whole + part)

    def discretise(self, A, B):
        """M = [A h, B h; 0 0] scaled by 2^-e until no column sum exceeds a quarter, the series of
        e^M, then e squarings (entries held within +-4)."""
        n, m, one = self.n, self.n + 1, 1 << self.bits
        f = self.fmt.f
        M = [[0] * m for _ in range(m)]
        for i in range(n):
            for j in range(n):
                M[i][j] = self.over_step(widen(self, A[i][j], f))
            M[i][n] = self.over_step(widen(self, B[i], f))
        norm = 0
        for j in range(m):
            total = 0
            for i in range(m):
                total = self.hold(total + abs(M[i][j]))
            norm = max(norm, total)
        e = 0
        while norm > one // 4 and e < 40:
            norm, e = trunc_div(norm, 2), e + 1
        self.halvings = e
        for i in range(n):
            for j in range(n):
                M[i][j] = self.over_step(widen(self, A[i][j], f), e)
            M[i][n] = self.over_step(widen(self, B[i], f), e)
        g = lag_exponential(self, M, m, e)
        self.phi = [[g[r][c] for c in range(n)] for r in range(n)]
        self.h = [g[r][n] for r in range(n)]

    def output(self, v):
        y = widen(self, self.d * v, 2 * self.fmt.f)
        for i in range(self.n):
            term = self.times(self.c[i], self.z[i]) if self.scale == 0 else self.chain_times(self.gc[i], self.z[i])
            y = self.hold(y + term)
        return narrow(self, y)

    def change(self, z, w):
        n = self.n
        last = w
        for i in range(n):
            last = self.hold(last + self.chain_times(self.gratio[i], z[i]))
        return [self.over_step(z[i + 1], -self.scale) for i in range(n - 1)] + [self.over_step(last, -self.scale)]

    def step(self, u):
        n, f = self.n, self.fmt.f
        w = widen(self, u, f)
        if self.method == 2:
            z = []
            for i in range(n):
                total = self.product(self.h[i], w)
                for j in range(n):
                    total = self.hold(total + self.product(self.phi[i][j], self.z[j]))
                z.append(total)
            self.z = z
        elif self.method == 1:
            if self.u_prev is None:
                self.u_prev = u
            w2 = widen(self, 2 * u + (u - self.u_prev), f + 1, 3 * self.limit)
            w4 = widen(self, 2 * u - self.u_prev, f, 3 * self.limit)
            z = self.z
            k1 = self.change(z, w)
            k2 = self.change([self.hold(z[i] + trunc_div(k1[i], 2)) for i in range(n)], w2)
            k3 = self.change([self.hold(z[i] + trunc_div(k2[i], 2)) for i in range(n)], w2)
            k4 = self.change([self.hold(z[i] + k3[i]) for i in range(n)], w4)
            self.z = [self.hold(z[i] + trunc_div(k1[i] + 2 * k2[i] + 2 * k3[i] + k4[i], 6)) for i in range(n)]
            self.u_prev = u
        else:
            k = self.change(self.z, w)
            self.z = [self.hold(self.z[i] + k[i]) for i in range(n)]
        self.x = [narrow(self, self.shift(v, -self.scale * (n - i), self.limit)) for i, v in enumerate(self.z)]


def transfer_run(fmt, method, p, n, steps):
    s = StateSpace(fmt, method, p, n)
    u = [fmt.conv(lag_input(k)) for k in range(steps + 1)]
    out = [s.output(u[0])]
    if "x1" in p:  # the lead-lag starts its state at x1(0) and shows x1(0) b0 + d u
        a0 = p["A[0*V.n+0]" if method == 2 else "A[0]"]
        s.x[0], s.z[0] = p["x1"], widen(s, p["x1"], fmt.f - s.scale * s.n)
        out = [wrap(fmt.mul(p["x1"], s.c[0] - fmt.mul(s.d, a0)) + fmt.mul(s.d, u[0]), fmt.width)]
    peak = sum(abs(v) for v in s.x)
    for k in range(1, steps + 1):
        s.step(u[k - 1])
        out.append(s.output(u[k]))
        peak = max(peak, sum(abs(v) for v in s.x))
    return out, s.halvings, peak


class Guarded:
    """The lag form's guard bits of a format, as the z-transfer function's states carry them."""

    def __init__(self, fmt):
        self.fmt, self.bits = fmt, lag_bits(fmt)
        self.limit = chain_limit(fmt, self.bits)

    def hold(self, x):
        return max(-self.limit, min(self.limit, x))


def z_run(fmt, method, p, n, steps):
    """The z-transfer function: sampled every T/h steps rounded up (the first step whose summed time
    reaches T), the model stepped as a difference equation (companion shift or balanced A z + B u)
    on states with the lag form's guard bits (products c z / One truncated, B u exact before it is
    rounded to them), the output rounded to the format once."""
    g, f, one = Guarded(fmt), fmt.f, 1 << fmt.f
    c = [p["CT[%d]" % i] for i in range(n)]
    z = [widen(g, p["X[%d]" % i], f) for i in range(n)]
    d = p["d"]
    num, den = p["SampleTime"] * (10 << fmt.f), one * one
    period = min(2000000000, max(1, 1 if num <= 0 else num // den + (1 if num % den else 0)))

    def output(z, v):
        y = widen(g, d * v, 2 * f)
        for i in range(n):
            y = g.hold(y + guard_times(g, c[i], z[i]))
        return narrow(g, y)

    u = [fmt.conv(lag_input(k)) for k in range(steps + 1)]
    y = output(z, u[0])
    out, tau, held = [y], 0, 0
    for k in range(1, steps + 1):
        if tau == 0:
            held = u[k - 1]
        tau += 1
        if tau >= period:
            if method == 2:
                zn = []
                for i in range(n):
                    total = widen(g, p["B[%d]" % i] * held, 2 * f)
                    for j in range(n):
                        total = g.hold(total + guard_times(g, p["A[%d*V.n+%d]" % (i, j)], z[j]))
                    zn.append(total)
            else:
                last = widen(g, held, f)
                for i in range(n):
                    last = g.hold(last + guard_times(g, p["A[%d]" % i], z[i]))
                zn = z[1:] + [last]
            y = output(zn, u[k])
            z, tau = zn, 0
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
