#!/usr/bin/python3
"""Expected outputs of the fixed-point transcendental functions of generated controllers (the
function blocks of one and two variables: sine, cosine, tangent, exponential, logarithm, square
root, x^y, x^(1/y), sqrt(x^2 + y^2), arctan), from an independent model of docs/codegen-runtime.md
("Fixed-point transcendental functions"), on the number rules of tools/make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixedpoint_math_expected.txt:
  SINE <I> <F> : <the 20 entries of the sine table>
  FCT1 <I> <F> <function> : <output integer of sample 0> <sample 1> ...
  FCT2 <I> <F> <function> : <outputs as above>
The inputs of sample k are the functions below (exact in every format of the file): FCT1 reads
fct1_input(function, k), FCT2 reads x = fct2_x(function, k) and y = fct2_y(function, k).
  EDGE1 <I> <F> <function> : <outputs>     EDGE2 <I> <F> <function> : <outputs>
The same functions at the ends of the format (8, 16, 20 and 32 bits): the inputs are integers of
the format, x = edge(k) and, of two variables, y = edge_y(function, k).
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_codegen_fixedpoint import Shifted, trunc_div  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixedpoint_math_expected.txt")
STEPS = 20
Q = 30
Q_ONE = 1 << Q
LN2 = 744261118            # round(ln 2 2^30)
PI_4 = 843314857           # round(pi/4 2^30)
PI_2 = 1686629713          # round(pi/2 2^30)
PI_20 = 168662971          # round(pi/20 2^30)
PI_2_Q61 = 3622009729038561421  # round(pi/2 2^61)
TAN_PI_8 = 444758426       # round(tan(pi/8) 2^30)
HELD = 1 << 62


def fct1_input(function, k):
    if function in (0, 1):
        return (k - 10) * 0.71875
    if function == 2:
        return (k - 10) * 0.140625
    if function == 3:
        return (k - 13) * 0.75 if k < 20 else 8.0
    return -0.5 if k == 0 else (k - 1) ** 3 / 16.0  # log, square root


def fct2_x(function, k):
    if function == 6:
        return (k - 10) * 37.5
    if function == 7:
        return (k % 7 - 3) * 0.5
    return ((3 * k) % 13 - 4) * 0.75  # powers and roots


def fct2_y(function, k):
    if function == 6:
        return ((7 * k) % 11 - 5) * 80.0
    if function == 7:
        return ((5 * k) % 9 - 4) * 0.625
    return ((5 * k) % 9 - 4) * (0.5 if function == 4 else 0.75)


def edge(hi, one, k):
    return (-hi, -hi + 1, -(hi // 2), -3 * one, -one, -(one // 2), -3, -1, 0, 1, 2, 3, one // 4, one // 2,
            one - 1, one, one + 1, 3 * one, hi // 3, hi - 1, hi)[k]


def edge_y(hi, one, function, k):
    """Extremes for sqrt(x^2 + y^2) and arctan; exponents of at most 3 for the powers and roots."""
    if function >= 6:
        return edge(hi, one, (8 * k) % 21)
    return (-3 * one, -2 * one, -(3 * one // 2), -one, -(one // 2), -(one // 3), -1, 0, 1, one // 3, one // 2,
            one - 1, one, one + 1, 3 * one // 2, 2 * one, 3 * one, one // 4, 1, -one, 5 * one // 2)[k]


def umulshr(a, b, s):
    return min((a * b) >> s, HELD)


def mulq(a, b):
    p = umulshr(abs(a), abs(b), Q)
    return -p if (a < 0) != (b < 0) else p


def isqrt_round(v):
    r = math.isqrt(v)
    return r + 1 if v - r * r > r else r


def nearest_odd(a, b):
    q, r = divmod(a, b)
    if 2 * r > b or (2 * r == b and q % 2 == 1):
        q += 1
    return q % 2 == 1


class Math:
    def __init__(self, i, f):
        self.fmt = Shifted(i, f)
        self.f = f
        self.hi = self.fmt.hi
        self.one = 1 << f
        self.table = [self.fmt.conv(math.sin(n * math.pi / 20)) for n in range(20)]
        self.pi_div_2 = self.fmt.conv(math.pi / 2)

    def to_q(self, x):
        return x * (1 << (Q - self.f)) if self.f <= Q else x >> (self.f - Q)

    def from_q(self, v, e):
        s = Q - self.f - e
        if s > 0:
            v = 0 if s >= 62 else (v + (1 << (s - 1))) >> s
        elif s < 0:
            if v != 0 and (-s >= 62 or abs(v) > (self.hi >> -s)):
                return self.hi if v > 0 else -self.hi
            v <<= -s
        return max(-self.hi, min(self.hi, v))

    def sincos(self, x):
        r, k = abs(x), 0
        for _ in range(61 - self.f):
            r, k = r << 1, k << 1
            if r >= PI_2_Q61:
                r, k = r - PI_2_Q61, k + 1
        rq = r >> (61 - Q)
        i = min(rq // PI_20, 9)
        d = rq - i * PI_20
        d2 = mulq(d, d)
        d3 = mulq(d2, d)
        sd = d - d3 // 6 + mulq(d3, d2) // 120
        cd = Q_ONE - d2 // 2 + mulq(d2, d2) // 24
        ti, tc = self.to_q(self.table[i]), self.to_q(self.table[10 - i])
        s = mulq(ti, cd) + mulq(tc, sd)
        c = mulq(tc, cd) - mulq(ti, sd)
        s, c = ((s, c), (c, -s), (-s, -c), (-c, s))[k & 3]
        return (-s if x < 0 else s), c

    def exp_q(self, v):
        k = v // LN2
        r = v - k * LN2
        term = total = Q_ONE
        j = 1
        while j <= 30 and term != 0:
            term = mulq(term, r) // j
            total += term
            j += 1
        return total, k

    def ln_q(self, x):
        m, p = x, Q - self.f
        while m >= 2 << Q:
            m, p = m >> 1, p + 1
        while m < 1 << Q:
            m, p = m << 1, p - 1
        s = ((m - Q_ONE) << Q) // (m + Q_ONE)
        s2 = mulq(s, s)
        t = total = s
        for j in range(3, 80, 2):
            t = mulq(t, s2)
            if t // j == 0:
                break
            total += t // j
        return 2 * total + p * LN2

    def exp_signal(self, v):
        if v > 64 * Q_ONE:
            return self.hi
        if v < -64 * Q_ONE:
            return 0
        m, e = self.exp_q(v)
        return self.from_q(m, e)

    def power(self, v, negative, odd):
        y = self.exp_signal(-min(v, 1 << 36) if negative else min(v, 1 << 36))
        return -y if odd else y

    def fct1(self, function, x):
        if function <= 2:
            s, c = self.sincos(x)
            if function == 0:
                return self.from_q(s, 0)
            if function == 1:
                return self.from_q(c, 0)
            return self.hi if c == 0 else self.from_q(trunc_div(s * Q_ONE, c), 0)
        if function == 3:
            return self.exp_signal(self.to_q(x))
        if function == 4:
            return self.from_q(self.ln_q(x), 0) if x > 0 else 0
        return isqrt_round(x << self.f) if x > 0 else 0

    def arctan(self, x, y):
        if x == 0:
            return self.pi_div_2 if y > 0 else -self.pi_div_2
        a, b = abs(y), abs(x)
        t = (a << Q) // b if a <= b else (b << Q) // a
        angle = 0
        if t > TAN_PI_8:
            u, angle = trunc_div((t - Q_ONE) * Q_ONE, t + Q_ONE), PI_4
        else:
            u = t
        negative, u = u < 0, abs(u)
        u2 = mulq(u, u)
        term = total = u
        for j in range(3, 100, 2):
            term = mulq(term, u2)
            if term // j == 0:
                break
            total += -(term // j) if j & 2 else term // j
        angle += -total if negative else total
        if a > b:
            angle = PI_2 - angle
        return self.from_q(-angle if (x < 0) != (y < 0) else angle, 0)

    def fct2(self, function, x, y):
        if function == 6:
            return min(isqrt_round(x * x + y * y), self.hi)
        if function == 7:
            return self.arctan(x, y)
        if function == 4:
            if x == 0:
                return self.one if y == 0 else 0
            l = self.ln_q(abs(x))
            odd = x < 0 and y != 0 and nearest_odd(abs(y), self.one)
            return self.power(umulshr(abs(l), abs(y), self.f), (l < 0) != (y < 0), odd)
        if y == 0:
            return self.hi if x > 0 else -self.hi
        if x == 0:
            return 0
        l = self.ln_q(abs(x))
        la, ay = abs(l), abs(y)
        q = la // ay
        v = 1 << 36 if q >= (1 << 36) >> self.f else q * self.one + ((la % ay) << self.f) // ay
        return self.power(v, (l < 0) != (y < 0), x < 0 and nearest_odd(self.one, ay))


def main():
    lines = []
    for i, f in ((10, 6), (20, 12)):
        m = Math(i, f)
        conv = m.fmt.conv
        lines.append("SINE %d %d : %s" % (i, f, " ".join(map(str, m.table))))
        for function in (0, 1, 2, 3, 4, 7):
            out = [m.fct1(function, conv(fct1_input(function, k))) for k in range(STEPS + 1)]
            lines.append("FCT1 %d %d %d : %s" % (i, f, function, " ".join(map(str, out))))
        for function in (4, 5, 6, 7):
            out = [m.fct2(function, conv(fct2_x(function, k)), conv(fct2_y(function, k))) for k in range(STEPS + 1)]
            lines.append("FCT2 %d %d %d : %s" % (i, f, function, " ".join(map(str, out))))
    for i, f in ((4, 4), (10, 6), (20, 12), (16, 16)):
        m = Math(i, f)
        hi, one = m.hi, m.one
        for function in (0, 1, 2, 3, 4, 7):
            out = [m.fct1(function, edge(hi, one, k)) for k in range(STEPS + 1)]
            lines.append("EDGE1 %d %d %d : %s" % (i, f, function, " ".join(map(str, out))))
        for function in (4, 5, 6, 7):
            out = [m.fct2(function, edge(hi, one, k), edge_y(hi, one, function, k)) for k in range(STEPS + 1)]
            lines.append("EDGE2 %d %d %d : %s" % (i, f, function, " ".join(map(str, out))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
