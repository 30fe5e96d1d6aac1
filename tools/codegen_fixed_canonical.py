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
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_codegen_fixedpoint import Shifted, lag_input, over_step, times_ratio, to_fixed, trunc_div, wrap  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "codegen",
                   "fixedpoint_canonical_expected.txt")
STEPS = 20


def lag_bits(fmt):
    """The chain's fraction bits: 20 more than the format's in every format."""
    return fmt.f + 20


def lag_wide(fmt):
    """The library forms the chain's products on two words in every format: exact."""
    return True


def chain_limit(fmt, bits):
    """Values are held below 2^(bits + max(I - 1, 25 - 2 F)); with the range check (fmt.check) in
    the signal range."""
    bound = 1 << (bits + max(fmt.i - 1, 25 - 2 * fmt.f))
    return min(fmt.hi << (bits - fmt.f), bound) if getattr(fmt, "check", 0) else bound


class Chain:
    """The lag as a chain of first-order lags: z[i] the output of lag i + 1 (z[n-1] the block's
    output), q[i] its step ratio h/T, all with lag_bits fraction bits."""

    def __init__(self, fmt, method, q, z):
        self.fmt, self.method, self.q = fmt, method, list(q)
        self.bits = lag_bits(fmt)
        self.limit = chain_limit(fmt, self.bits)
        self.z = [self.hold(v) for v in z]
        self.n = len(q)
        self.u_prev = None
        if method == 2:
            self.discretise()

    def hold(self, x):
        return max(-self.limit, min(self.limit, x))

    def product(self, a, x):
        return (a * x + (1 << (self.bits - 1))) >> self.bits

    def input(self, k_gain, x, extra=0):
        return widen(self, k_gain * x, 2 * self.fmt.f + extra)

    def slope(self, z, w):
        return [self.product(self.q[i], (w if i == 0 else z[i - 1]) - z[i]) for i in range(self.n)]

    def discretise(self):
        n, m, one = self.n, self.n + 1, 1 << self.bits
        most, e = max(self.q), 0
        while most > one // 4 and e < 16:
            most, e = most // 2, e + 1
        M = [[0] * m for _ in range(m)]
        for i in range(n):
            M[i][i] = -(self.q[i] >> e)
            if i > 0:
                M[i][i - 1] = self.q[i] >> e
        M[0][n] = self.q[0] >> e
        g = lag_exponential(self, M, m, e)
        self.phi = [[g[r][c] for c in range(n)] for r in range(n)]
        self.h_col = [g[r][n] for r in range(n)]

    def step(self, k_gain, u):
        n = self.n
        w = self.input(k_gain, u)
        if self.method == 2:
            self.z = [self.hold(sum(self.product(self.phi[r][c], self.z[c]) for c in range(n)) +
                                self.product(self.h_col[r], w)) for r in range(n)]
        elif self.method == 1:
            if self.u_prev is None:
                self.u_prev = u
            w2, w4 = stage_inputs(self, w, k_gain, u - self.u_prev)
            k1 = self.slope(self.z, w)
            k2 = self.slope([a + trunc_div(b, 2) for a, b in zip(self.z, k1)], w2)
            k3 = self.slope([a + trunc_div(b, 2) for a, b in zip(self.z, k2)], w2)
            k4 = self.slope([a + b for a, b in zip(self.z, k3)], w4)
            self.z = [self.hold(z + trunc_div(a + 2 * b + 2 * c + d, 6)) for z, a, b, c, d in zip(self.z, k1, k2, k3, k4)]
            self.u_prev = u
        else:
            self.z = [self.hold(a + b) for a, b in zip(self.z, self.slope(self.z, w))]
        return narrow(self, self.z[n - 1])


def lag_exponential(chain, M, m, e):
    """e^M of the order-m matrix M of the chain's bits (formed on h / 2^e): the series until a
    term vanishes (at most 30 terms), then e squarings, each entry held within +-4."""
    one = 1 << chain.bits
    most = 4 * one
    eye = [[one if r == c else 0 for c in range(m)] for r in range(m)]
    t, g = [row[:] for row in eye], [row[:] for row in eye]
    for k in range(1, 31):
        nxt = [[trunc_div(sum(chain.product(t[r][l], M[l][c]) for l in range(m)), k) for c in range(m)]
               for r in range(m)]
        if all(v == 0 for row in nxt for v in row):
            break
        t = nxt
        g = [[g[r][c] + nxt[r][c] for c in range(m)] for r in range(m)]
    for _ in range(e):
        g = [[max(-most, min(most, sum(chain.product(g[r][l], g[l][c]) for l in range(m)))) for c in range(m)]
             for r in range(m)]
    return g


def widen(chain, x, bits, most=None):
    """x with `bits` fraction bits in the chain's bits, rounded to the nearest (halves up), held
    at +-most (the chain's limit unless given)."""
    to = chain.bits
    most = chain.limit if most is None else most
    if bits <= to:
        m = most >> (to - bits)
        return max(-m, min(m, x)) << (to - bits)
    return max(-most, min(most, (x + (1 << (bits - to - 1))) >> (bits - to)))


def stage_inputs(chain, w, k_gain, d):
    """Runge-Kutta's stage inputs w + K d / 2 and w + K d: intermediates, K d held at two limits,
    the stages at three, not at the signal range."""
    most = 3 * chain.limit
    kd = widen(chain, k_gain * d, 2 * chain.fmt.f, 2 * chain.limit)
    return max(-most, min(most, trunc_div(2 * w + kd, 2))), max(-most, min(most, w + kd))


def narrow(chain, x):
    shift = chain.bits - chain.fmt.f
    v = x if shift == 0 else (x + (1 << (shift - 1))) >> shift
    return wrap(v, chain.fmt.width)


def over_power(chain, x, k_gain, t, m):
    """K x / T^m in the chain's bits, the quotients kept between 2^(61-F) and 2^(62-F)."""
    f = chain.fmt.f
    low = 1 << (61 - f)
    v, bits = x * k_gain, 2 * f
    if v == 0:
        return 0
    if t <= 0:
        return -chain.limit if v < 0 else chain.limit
    for _ in range(m):
        while abs(v) < low and bits < 62:
            v, bits = v * 2, bits + 1
        while abs(v) >= 2 * low:
            v, bits = trunc_div(v, 2), bits - 1
        v = trunc_div(v * (1 << f), t)
    if bits < 0:
        return -chain.limit if v < 0 else chain.limit
    return widen(chain, v, bits)


def chain_ratio(fmt, t, most=None, method=0):
    """h/T of the chain from T and INVDELTAT (10 in the format), rounded, held in (0, most] (a
    lag's at 4 under Euler and Runge-Kutta, at 64 under the matrix exponential)."""
    bits, f = lag_bits(fmt), fmt.f
    most = (64 if method == 2 else 4) << bits if most is None else most
    r = t * (10 << f)
    if r <= 0:
        return most
    a = ((1 << (bits + 2 * f)) + r // 2) // r
    return max(1, min(most, a))


def guard_times(chain, c, z):
    """c z / One (c of the format, z of the chain's bits) as the library splits it at 2^15,
    truncated towards zero, held at the chain's limit."""
    f = chain.fmt.f
    if lag_wide(chain.fmt):
        return chain.hold(trunc_div(c * z, 1 << f))
    hi = trunc_div(z, 32768)
    lo = z - 32768 * hi
    top = c * hi
    if f >= 15:
        r = trunc_div(top, 1 << (f - 15))
    elif abs(top) > chain.limit // (1 << (15 - f)):
        return -chain.limit if top < 0 else chain.limit
    else:
        r = top * (1 << (15 - f))
    return chain.hold(r + trunc_div(c * lo, 1 << f))


def run(chain, k_gain, first):
    fmt = chain.fmt
    out = [first]
    for k in range(1, STEPS + 1):
        out.append(chain.step(k_gain, fmt.conv(lag_input(k - 1))))
    return out


def pt1t2_run(i, f, method, k_gain, t1, t2, y0, yp0):
    fmt = Shifted(i, f)
    T1, T2 = fmt.conv(t1), fmt.conv(t2)
    chain = Chain(fmt, method, [chain_ratio(fmt, T1, method=method), chain_ratio(fmt, T2, method=method)], [0, 0])
    z1 = widen(chain, fmt.conv(y0), f)
    chain.z = [chain.hold(z1 + widen(chain, fmt.conv(yp0) * T2, 2 * f)), z1]
    return run(chain, fmt.conv(k_gain), fmt.conv(y0))


def ptn_run(i, f, method, k_gain, t_const, n, x0):
    fmt = Shifted(i, f)
    T, K = fmt.conv(t_const), fmt.conv(k_gain)
    chain = Chain(fmt, method, [chain_ratio(fmt, T, method=method)] * n, [0] * n)
    v = [over_power(chain, fmt.conv(x0[d]), K, T, n - d) for d in range(n)]
    z = [0] * n
    for c in range(n):
        z[n - 1 - c] = chain.hold(sum(math.comb(c, d) * v[d] for d in range(c + 1)))
    chain.z = z
    return run(chain, K, narrow(chain, z[n - 1]))


def d_run(i, f, td, y0):
    fmt = Shifted(i, f)
    factor = over_step(fmt.conv(td), f, 10 << f)
    return [fmt.conv(y0)] + [wrap(times_ratio(fmt.conv(lag_input(k)) - fmt.conv(lag_input(k - 1)), factor, f), fmt.width)
                             for k in range(1, STEPS + 1)]


def canonical_run(method, k_gain, t_const, n, x0, h=0.1):
    """The simulator's run of K/(1 + s T)^n in floating point: the canonical form
    x_i' = x_(i+1), x_n' = u - sum a_(i-1)/T^n-normalised x_i, y = K/T^n x_1, stepped by Euler,
    Runge-Kutta (input extrapolated from the previous step's) or the exact zero-order hold."""
    a = [math.comb(n, d) / t_const ** (n - d) for d in range(n)]
    c = k_gain / t_const ** n

    def deriv(x, v):
        return x[1:] + [v - sum(a[d] * x[d] for d in range(n))]

    def add(x, k, s):
        return [p + s * q for p, q in zip(x, k)]

    A = [[1.0 if j == i + 1 else 0.0 for j in range(n)] for i in range(n - 1)] + [[-v for v in a]]
    phi, hcol = None, None
    if method == 2:  # e^([A b; 0 0] h) by its series with scaling and squaring
        m = n + 1
        big = [[A[i][j] * h if j < n else (h if i == n - 1 else 0.0) for j in range(m)] for i in range(n)] + [[0.0] * m]
        e = 0
        while max(sum(abs(v) for v in row) for row in big) > 0.5:
            big = [[v / 2 for v in row] for row in big]
            e += 1
        g = [[1.0 if i == j else 0.0 for j in range(m)] for i in range(m)]
        t = [row[:] for row in g]
        for k in range(1, 40):
            t = [[sum(t[i][l] * big[l][j] for l in range(m)) / k for j in range(m)] for i in range(m)]
            g = [[g[i][j] + t[i][j] for j in range(m)] for i in range(m)]
        for _ in range(e):
            g = [[sum(g[i][l] * g[l][j] for l in range(m)) for j in range(m)] for i in range(m)]
        phi, hcol = [row[:n] for row in g[:n]], [row[n] for row in g[:n]]
    x, u_prev, out = list(x0), None, [c * x0[0]]
    for k in range(1, STEPS + 1):
        u = lag_input(k - 1)
        if method == 0:
            x = add(x, deriv(x, u), h)
        elif method == 1:
            u_prev = u if u_prev is None else u_prev
            u2, u4 = u + (u - u_prev) / 2, u + (u - u_prev)
            k1 = deriv(x, u)
            k2 = deriv(add(x, k1, h / 2), u2)
            k3 = deriv(add(x, k2, h / 2), u2)
            k4 = deriv(add(x, k3, h), u4)
            x = [p + h * (q1 + 2 * q2 + 2 * q3 + q4) / 6 for p, q1, q2, q3, q4 in zip(x, k1, k2, k3, k4)]
            u_prev = u
        else:
            x = [sum(phi[i][j] * x[j] for j in range(n)) + hcol[i] * u for i in range(n)]
        out.append(c * x[0])
    return out


def self_check():
    """The chain steps the canonical form's system: in 16.16, every order 1..8 under every method
    stays within 3 quanta of the floating-point run of the canonical form (with start states)."""
    for method in (0, 1, 2):
        for n in range(1, 9):
            x0 = [0.0] * n
            x0[0] = 0.5 ** (n + 1)
            ys = ptn_run(16, 16, method, 1.25, 0.375, n, x0)
            ref = canonical_run(method, 1.25, 0.375, n, x0)
            worst = max(abs(y / 65536 - r) * 65536 for y, r in zip(ys, ref))
            assert worst <= 3, (method, n, worst)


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
