#!/usr/bin/python3
"""Expected outputs of the fixed-point PID controllers and delays of the generated C library, from
an independent model of docs/codegen-runtime.md (sections on the fixed-point PID controller and
the fixed-point delays). The format helpers are those of make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixedpoint_pid_expected.txt, one diagram per "<I> <F> <method> <modus>"
(h = 0.1, fed by lag_input(k) of make_codegen_fixedpoint.py; modus the generator's setting: 1 the
shift variants (else the power table), 2 with it the arithmetic right shift of 16-bit formats, 8
the range check):
  PID <I> <F> <method> <modus> <parts> <limit> <aw> <Kr> <Tn> <Tv> <Tvz> <ymin> <ymax> <y0> <alpha> <ci> <cd> : <outputs>
parts: 1 P, 2 I, 4 D summed; aw the written anti-windup (1 clamp, 2 reset); alpha, ci, cd the
step factors in the format.
  ADA <I> <F> <method> <modus> <adapt> <parts> <limit> <aw> <Kr> <Tn> <Tv> <Tvz> <ymin> <ymax> <y0> <alpha> : <outputs>
the adaptive controller, inputs 2 to 5 ada_kr, ada_tn, ada_tv, ada_scale.
  DEAD <I> <F> <method> <modus> <K> <Tt> <y0> <length> : <outputs>
  UNIT <I> <F> <method> <modus> <equals h 0/1> <T> <y0> <period> : <outputs>
  VAR <I> <F> <method> <modus> <tt source 1/2> <K> <y0> : <outputs>
the variable delay with the delay time var_tt1 or var_tt2 on its second input.
Outputs are the integers of sample 0 (init) to 20; no block here depends on the method. The
diagrams with range check add rows that drive the controllers into the format's limits.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_codegen_fixedpoint import Shifted, lag_input, muldiv, over_step, times_ratio, trunc_div, wrap  # noqa: E402
import codegen_fixed_canonical as chains  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixedpoint_pid_expected.txt")
STEPS = 20


def ada_kr(k):
    return 1 + 0.25 * ((k * 3) % 5 - 2)


def ada_tn(k):
    return 0.75 + 0.25 * (k % 3 - 1)


def ada_tv(k):
    return 0.5 if k < 10 else 0.25


def ada_scale(k):
    return 1.5 if k < 12 else 0.75


def var_tt1(k):
    return 0.3 if k < 6 else 0.7 if k < 13 else 0.2


def var_tt2(k):
    return 0.0 if k < 5 else 0.4 if k < 11 else 1.0


class Fixed(Shifted):
    """The format with h = 0.1 (INVDELTAT = 10 One), the generator's modus and the helpers the
    blocks share."""

    def __init__(self, i, f, modus):
        Shifted.__init__(self, i, f)
        if not modus & 1:
            self.variant = "MUL-DIV-16-BIT-Without-Shift" if i + f <= 16 else "MUL-DIV-32-BIT-Without-Shift"
        elif modus & 2 and i + f <= 16:
            self.variant = "MUL-DIV-16-BIT-SHR"
        self.check = 1 if modus & 8 else 0
        self.one = 1 << f
        self.invdt = 10 << f

    def mul(self, a, b):
        return muldiv(self.variant, self.i, self.f, self.check, a, b)[0]

    def div(self, a, b):
        return muldiv(self.variant, self.i, self.f, self.check, a, b)[1]

    def r(self, x):
        """RANGE: saturation with the range check, else the conversion to the C signal type."""
        return max(-self.hi, min(self.hi, x)) if self.check else wrap(x, self.width)

    def factors(self, kr, tn, tv, inv_tvz):
        """Alpha and CD with the lag form's guard bits (galpha, gcd) and rounded to the format:
        h/Tvz = INVTvz 2^b / INVDELTAT rounded to the nearest, e^(-a) by its series in those bits."""
        chain = chains.Chain(self, 0, [], [])
        one = 1 << chain.bits
        wide = chains.lag_wide(self)
        if self.invdt <= 0:
            a = 0
        elif wide:
            q = (abs(inv_tvz) * one + self.invdt // 2) // self.invdt
            a = min(q, 1 << 62) * (-1 if inv_tvz < 0 else 1)
        else:
            a = (inv_tvz * one + self.invdt // 2) // self.invdt
        galpha = guard_exp_neg(chain, a)
        most = factor_most(self)
        if a > 0:
            gcd = max(-most, min(most, times_ratio(kr, self.kick(tv, inv_tvz, chain.bits), self.f)))
        elif wide:
            g = trunc_div((one - galpha) * times_ratio(kr, over_step(tv, self.f, self.invdt), self.f), 1 << self.f)
            gcd = max(-most, min(most, max(-(1 << 62), min(1 << 62, g))))
        else:
            gcd = max(-most, min(most, times_ratio(one - galpha, times_ratio(kr, over_step(tv, self.f, self.invdt), self.f), self.f)))
        alpha = chains.narrow(chain, galpha)
        ci = self.div(kr, over_step(tn, self.f, self.invdt))
        cd = chains.narrow(chain, chain.hold(gcd))
        if self.check:
            alpha, cd = max(-self.hi, min(self.hi, alpha)), max(-self.hi, min(self.hi, cd))
        return alpha, ci, cd, galpha, gcd

    def kick(self, tv, inv_tvz, bits):
        """Tv/h (1 - e^(-h/Tvz)) of the lag form's bits as (Tv/Tvz) (1 - e^(-x))/x: x = h/Tvz of 31
        bits rounded, the share of 31 bits, Tv INVTvz cut to 31 leading bits, the product rounded
        to the lag form's bits and held at 2^61."""
        x = (inv_tvz * B31 + self.invdt // 2) // self.invdt
        p = tv * inv_tvz
        m, cut = abs(p), 0
        while m >= B31:
            m, cut = m >> 1, cut + 1
        q = m * lag_share31(max(x, 1))
        shift = 2 * self.f - cut + 31 - bits
        if shift > 0:
            q = (q + (1 << (shift - 1))) >> shift
        else:
            q = (1 << 61) if q > ((1 << 61) >> -shift) else q << -shift
        return -q if p < 0 else q

    def sample_steps(self, t):
        """The first whole number of steps whose summed time reaches t as the format holds it
        (t INVDELTAT / One^2 rounded up), at least 1."""
        num, den = t * self.invdt, self.one * self.one
        if num <= 0:
            return 1
        return max(1, num // den + (1 if num % den else 0))

    def steps(self, t):
        """Round-half-even of t/h (outside the signal range), 0 for a negative or zero product."""
        r = over_step(t, self.f, self.invdt)
        if r <= 0:
            return 0
        whole, rest = divmod(r, self.one)
        if 2 * rest > self.one or (2 * rest == self.one and whole % 2 == 1):
            whole += 1
        return whole


B31 = 1 << 31


def factor_most(fmt):
    """The most a factor of the chain's bits may be: 2^45 on long long, 2^61 on two words."""
    return 1 << (61 if chains.lag_wide(fmt) else 45)


def exp_series31(f):
    """e^(-f) with 31 fraction bits for 0 <= f <= 2^31, its terms truncated towards zero."""
    s = term = B31
    for k in range(1, 41):
        term = trunc_div(-trunc_div(term * f, B31), k)
        if term == 0:
            break
        s += term
    return s


def lag_share31(x):
    """(1 - e^(-x))/x with 31 fraction bits for x > 0 of 31 fraction bits."""
    s = term = B31
    if x <= B31:
        for k in range(1, 41):
            term = trunc_div(-trunc_div(term * x, B31), k + 1)
            if term == 0:
                break
            s += term
        return s
    whole = x // B31
    y = exp_series31(x - whole * B31)
    e1 = exp_series31(B31)
    while whole > 0 and y != 0:
        y = y * e1 // B31
        whole -= 1
    return (B31 - y) * B31 // x


def guard_exp_series(chain, r):
    s, term = 1 << chain.bits, 1 << chain.bits
    for k in range(1, 31):
        term = trunc_div(-chain.product(term, r), k)
        if term == 0:
            break
        s += term
    return s


def guard_exp_neg(chain, a):
    """e^(-a) of the chain's bits; 0 for a negative a."""
    if a < 0:
        return 0
    one = 1 << chain.bits
    whole = a // one
    y = guard_exp_series(chain, a - whole * one)
    if whole > 0:
        e1 = guard_exp_series(chain, one)
        while whole > 0 and y != 0:
            y = chain.product(y, e1)
            whole -= 1
    return y


def clamp(v, lo, hi):
    t = lo if v < lo else v
    return hi if t > hi else t


class PidParts:
    """The parts of a PID controller and their limited sum."""

    def __init__(self, fmt, parts, limit, aw):
        """The integral part carries the lag form's guard bits (zi), as its factor does."""
        self.fmt = fmt
        self.p_on, self.i_on, self.d_on = parts & 1, parts & 2, parts & 4
        self.limit, self.aw = limit, aw
        self.yp = self.yi = self.yd = 0
        self.chain = chains.Chain(fmt, 0, [], [])
        self.zi = self.zd = 0

    def widen(self, v):
        return chains.widen(self.chain, v, self.fmt.f)

    def derivative(self, galpha, gcd, d):
        """The derivative part zd with the guard bits, its value zd rounded once."""
        if not self.d_on:
            self.zd = self.yd = 0
            return
        self.zd = self.chain.hold(self.chain.product(galpha, self.zd) + chains.guard_times(self.chain, d, gcd))
        self.yd = self.fmt.r(chains.narrow(self.chain, self.zd))

    def start(self, e, kr, gcd, y0):
        mul = self.fmt.mul
        self.yp = mul(kr, e) if self.p_on else 0
        self.yi = y0 if self.i_on else 0
        self.zi = self.widen(self.yi)
        self.zd = 0
        self.derivative(0, gcd, e)

    def guard_factor(self, kr, tn):
        """Kr h/Tn with the chain's bits: the ratio h/|Tn| held at the chain's limit, signed as Tn."""
        r = chains.chain_ratio(self.fmt, abs(tn), self.chain.limit)
        return chains.guard_times(self.chain, kr, -r if tn < 0 else r)

    def step(self, e, e_prev, kr, gci, gcd, galpha):
        """gci: Kr h/Tn with the guard bits (guard_factor)."""
        mul, r = self.fmt.mul, self.fmt.r
        if self.p_on:
            self.yp = mul(kr, e)
        if not self.i_on:
            self.yi = self.zi = 0
        else:
            self.zi = self.chain.hold(self.zi + chains.guard_times(self.chain, e_prev, gci))
            shift = self.chain.bits - self.fmt.f
            self.yi = r(self.zi if shift == 0 else (self.zi + (1 << (shift - 1))) >> shift)
        self.derivative(galpha, gcd, r(e - e_prev))

    def total(self, lo, hi):
        if not self.limit:
            return self.fmt.r(self.yp + self.yi + self.yd)
        y = clamp(self.yp + self.yi, lo, hi)
        if self.i_on:
            yi = self.yi
            self.yi = clamp(self.yi, lo, hi) if self.aw == 1 else self.fmt.r(y - self.yp)
            if self.yi != yi:
                self.zi = self.widen(self.yi)
        return clamp(y + self.yd, lo, hi)


def pid_run(fmt, parts, limit, aw, kr, tn, tv, tvz, ymin, ymax, y0):
    c = fmt.conv
    Kr, Tn, Tv, inv, lo, hi, start = c(kr), c(tn), c(tv), c(1 / tvz), c(ymin), c(ymax), c(y0)
    alpha, ci, cd, galpha, gcd = fmt.factors(Kr, Tn, Tv, inv)
    pid = PidParts(fmt, parts, limit, aw)
    gci = pid.guard_factor(Kr, Tn)
    e = [c(lag_input(k)) for k in range(STEPS + 1)]
    pid.start(e[0], Kr, gcd, start)
    out = [pid.total(lo, hi)]
    for k in range(1, STEPS + 1):
        pid.step(e[k], e[k - 1], Kr, gci, gcd, galpha)
        out.append(pid.total(lo, hi))
    return (alpha, ci, cd), out


def ada_run(fmt, adapt, parts, limit, aw, kr, tn, tv, tvz, ymin, ymax, y0):
    c, mul = fmt.conv, fmt.mul
    Kr, Tn, Tv, inv, lo, hi, start = c(kr), c(tn), c(tv), c(1 / tvz), c(ymin), c(ymax), c(y0)
    pid = PidParts(fmt, parts, limit, aw)
    e = [c(lag_input(k)) for k in range(STEPS + 1)]

    def factors(k):
        a, b, d = c(ada_kr(k)), c(ada_tn(k)), c(ada_tv(k))
        if adapt == 0:
            eff = mul(a, Kr), mul(b, Tn), mul(d, Tv)
        else:
            eff = fmt.r(a + Kr), fmt.r(b + Tn), fmt.r(d + Tv)
        return eff[0], fmt.factors(eff[0], eff[1], eff[2], inv), pid.guard_factor(eff[0], eff[1])

    def total(k):
        s = c(ada_scale(k))
        return pid.total(mul(s, lo), mul(s, hi))

    kr_eff, (alpha, ci, cd, galpha, gcd), gci = factors(0)
    pid.start(e[0], kr_eff, gcd, start)
    out = [total(0)]
    for k in range(1, STEPS + 1):
        kr_eff, (alpha, ci, cd, galpha, gcd), gci = factors(k)
        pid.step(e[k], e[k - 1], kr_eff, gci, gcd, galpha)
        out.append(total(k))
    return alpha, out


def dead_run(fmt, k_gain, tt, y0):
    c, mul = fmt.conv, fmt.mul
    K, length, start = c(k_gain), fmt.steps(c(tt)), c(y0)
    e = [c(lag_input(k)) for k in range(STEPS + 1)]
    if length == 0:  # no delay: the present input
        return length, [mul(K, e[k]) for k in range(STEPS + 1)]
    ring, pos, out = [start] * length, 0, [start]
    for k in range(1, STEPS + 1):
        ring[pos] = e[k - 1]
        pos = (pos + 1) % length
        out.append(mul(K, ring[pos]))
    return length, out


def unit_run(fmt, equals_h, sample_time, y0):
    c = fmt.conv
    period = 1 if equals_h else fmt.sample_steps(c(sample_time))
    e = [c(lag_input(k)) for k in range(STEPS + 1)]
    y, held, tau, out = c(y0), 0, 0, [c(y0)]
    for k in range(1, STEPS + 1):
        if tau == 0:
            held = e[k - 1]
        tau += 1
        if tau >= period:
            y, tau = held, 0
        out.append(y)
    return period, out


def var_run(fmt, tt_source, k_gain, y0):
    """The history as a list, index 0 the newest entry."""
    c, mul = fmt.conv, fmt.mul
    K, start = c(k_gain), c(y0)
    tt = var_tt1 if tt_source == 1 else var_tt2
    hist, n, out = [], 0, [start]

    def entry(k):
        return hist[k] if 0 <= k < len(hist) else 0

    for k in range(1, STEPS + 1):
        u, steps = c(lag_input(k - 1)), min(max(fmt.steps(c(tt(k - 1))), 1), 10000000)
        if n == 0:
            hist = [u] + [start] * steps
        else:
            hist = [u] + hist[:-1]
            if steps != n:
                nxt = [0] * (steps + 1)
                d = 0
                if steps <= n:
                    for i in range(1, n + 1):
                        e = i * steps // n
                        if e > d:
                            d = e
                            nxt[e] = entry(i)
                else:
                    for i in range(1, steps + 1):
                        f = (i * n - 1) // steps
                        d = max(d, f)
                        nxt[i] = entry(d + 1)
                nxt[0] = entry(0)
                hist = nxt
        n = steps
        out.append(mul(K, entry(steps - 1)))
    return out


PID_ROWS = [  # parts, limit, aw, Kr, Tn, Tv, Tvz, ymin, ymax, y0
    (7, 0, 1, 1.25, 0.75, 0.25, 0.0625, -8.0, 8.0, 0.125),
    (3, 1, 2, 2.0, 0.5, 0.5, 0.125, -1.5, 2.0, 0.5),
    (2, 1, 1, 1.5, 0.25, 0.5, 0.125, -1.0, 1.25, -0.25),
    (5, 1, 1, -0.75, 1.0, 0.375, 0.02, -3.0, 0.5, 0.0),
    (4, 0, 2, 0.5, 1.0, 1.0, 0.25, -4.0, 4.0, 0.0),
]
ADA_ROWS = [  # adapt, parts, limit, aw, Kr, Tn, Tv, Tvz, ymin, ymax, y0
    (0, 7, 1, 1, 1.25, 0.75, 0.25, 0.0625, -1.5, 2.0, 0.125),
    (1, 7, 1, 2, 1.25, 0.75, 0.25, 0.0625, -1.5, 2.0, 0.125),
    (0, 2, 1, 1, 1.25, 0.75, 0.25, 0.0625, -1.5, 2.0, 0.125),
    (1, 5, 0, 1, -0.5, 0.5, 0.125, 0.25, -4.0, 4.0, 0.0),
]
DEAD_ROWS = [(1.5, 0.5, 0.25), (-0.75, 0.25, -0.5), (2.0, 0.0, 1.0), (0.5, 0.3, 0.75)]
UNIT_ROWS = [(1, 1.0, 0.25), (0, 0.3, -0.5)]
VAR_ROWS = [(1, 1.5, -0.25), (2, -0.5, 1.0)]
# Only with range check: the integral part runs into the signal limit, the proportional part
# saturates in MUL, the adaptive gain in its sum.
PID_LIMIT_ROWS = [(2, 0, 1, 50.0, 0.25, 0.0, 0.25, -8.0, 8.0, 500.0), (1, 0, 1, 300.0, 1.0, 0.0, 0.25, -8.0, 8.0, 0.0)]
ADA_LIMIT_ROWS = [(1, 3, 0, 1, 400.0, 0.5, 0.0, 0.25, -8.0, 8.0, 450.0)]
DIAGRAMS = [(10, 6, m, 1) for m in (0, 1, 2)] + [(20, 12, m, 1) for m in (0, 1, 2)] + [(10, 6, 0, 11), (20, 12, 1, 9), (10, 6, 2, 0)]


def words(values):
    return " ".join(repr(v) if isinstance(v, float) else str(v) for v in values)


def main():
    lines = []
    for i, f, method, modus in DIAGRAMS:
        fmt = Fixed(i, f, modus)
        key = "%d %d %d %d" % (i, f, method, modus)
        for row in PID_ROWS + (PID_LIMIT_ROWS if fmt.check else []):
            factors, ys = pid_run(fmt, *row)
            lines.append("PID %s %s %s : %s" % (key, words(row), words(factors), words(ys)))
        for row in ADA_ROWS + (ADA_LIMIT_ROWS if fmt.check else []):
            alpha, ys = ada_run(fmt, *row)
            lines.append("ADA %s %s %d : %s" % (key, words(row), alpha, words(ys)))
        for row in DEAD_ROWS:
            length, ys = dead_run(fmt, *row)
            lines.append("DEAD %s %s %d : %s" % (key, words(row), length, words(ys)))
        for row in UNIT_ROWS:
            period, ys = unit_run(fmt, *row)
            lines.append("UNIT %s %s %d : %s" % (key, words(row), period, words(ys)))
        for row in VAR_ROWS:
            lines.append("VAR %s %s : %s" % (key, words(row), words(var_run(fmt, *row))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
