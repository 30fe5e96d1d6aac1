#!/usr/bin/python3
"""Expected outputs of the fixed-point function blocks of generated controllers (switches,
multiple switch, sample-and-hold, triggered sample-and-hold, extreme value, the ten statistics
functions), from an independent model of docs/codegen-runtime.md ("Fixed-point function
blocks"), on the number rules of tools/make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixedpoint_functions_expected.txt, one line per block:
  <kind> <I> <F> <parameters> : <output integer of sample 0> <sample 1> ...
h = 0.1 (INVDELTAT = 10 One), logic levels 5 / 0, threshold 2.5; every block reads the present
inputs. Inputs: a triangle_input, b lag_input, c control_input, s selector_input, r reset_input.
  SWITCH1 <HIGH> (a, c)    SWITCH2 <HIGH> (a, c, b)    MULTISWITCH (s; a, b, c)
  SAMPLEHOLD <T> (b)       TRIGHOLD (b, c)             EXTREME <kind> (b, r)
  STAT <function> <T> (b, r)
A block row with real parameter lines is followed by them as G1's conversion writes them:
  LINE <I> <F> <member> <real> : <integer>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from codegen_fixed_statics import triangle_input, whole_quotient  # noqa: E402
from make_codegen_fixedpoint import Shifted, lag_input, trunc_div, wrap  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixedpoint_functions_expected.txt")
STEPS = 20


def control_input(k):
    """Low, on the threshold, high: the switches' control (>= THRESHOLD is high)."""
    return (0.0, 2.5, 5.0, 5.0, 0.0, 2.5, 0.0)[k % 7]


def selector_input(k):
    """-0.5 to 3.5 in halves: rounding to even and selectors naming no input."""
    return (k % 9) * 0.5 - 0.5


def reset_input(k):
    return 5.0 if k in (8, 9, 15) else 0.0


INPUTS = {"a": triangle_input, "b": lag_input, "c": control_input, "s": selector_input, "r": reset_input}


def isqrt(v):
    r = 0
    bit = 1 << 62
    while bit > v:
        bit >>= 2
    while bit:
        if v >= r + bit:
            v -= r + bit
            r = (r >> 1) + bit
        else:
            r >>= 1
        bit >>= 2
    return r


class Functions:
    def __init__(self, i, f):
        self.fmt = Shifted(i, f)
        self.conv = self.fmt.conv
        self.one = 1 << f
        self.invdt = 10 << f
        self.threshold = self.conv(2.5)

    def rng(self, x):
        return wrap(x, self.fmt.width)

    def series(self, name):
        return [self.conv(INPUTS[name](k)) for k in range(STEPS + 1)]

    def switch(self, high, xs, cs, others):
        return [x if high == (c >= self.threshold) else o for x, c, o in zip(xs, cs, others)]

    def multi_switch(self, sel, data):
        out = []
        for k, s in enumerate(sel):
            v = s / self.one
            n = round(v) if abs(v) < 2147483647.0 else 0  # Python rounds halves to even
            out.append(data[n - 1][k] if 1 <= n <= len(data) else data[0][k])
        return out

    def sample_hold(self, t, xs):
        # The first step whose summed time reaches T as the format holds it, at least 1.
        num, den = self.conv(t) * self.invdt, self.one * self.one
        period = max(1, -(-num // den)) if num > 0 else 1
        out, steps = [xs[0]], 0
        for x in xs[1:]:
            steps += 1
            if steps >= period:
                out.append(x)
                steps = 0
            else:
                out.append(out[-1])
        return out

    def trig_hold(self, xs, cs):
        out, c0, y = [0], cs[0], 0
        for x, c in zip(xs[1:], cs[1:]):
            if c > self.threshold and not c0 > self.threshold:
                y = x
            c0 = c
            out.append(y)
        return out

    def extreme(self, kind, xs, rs):
        hi = self.fmt.hi
        x0 = (hi, -hi, hi, 0)[kind]
        y, reset_high, out = x0, False, []
        for x, r in zip(xs, rs):
            a = abs(x)
            if not reset_high and r > self.threshold:
                y = x0
            if (kind == 0 and x < y) or (kind == 1 and x > y):
                y = x
            if (kind == 2 and a < y) or (kind == 3 and a > y):
                y = a
            reset_high = r > self.threshold
            out.append(y)
        return out

    def statistics(self, f, t, xs, rs):
        num, den = self.conv(t) * self.invdt, self.one * self.one
        n = whole_quotient(num, den, 1)
        window = n if f in (3, 4, 5, 6, 9) and 1 <= n <= (1 << 25) else 0
        samples, s, sq, count, ring, y = [], 0, 0, 0, 0, 0
        prev = rs[0]
        out = []
        for x, r in zip(xs, rs):
            if prev <= self.threshold and r >= self.threshold:
                samples, s, sq, count, ring = [], 0, 0, 0, 0
            prev = r
            if f in (0, 1, 2, 7, 8):
                v = abs(x) if f == 1 else x
                count += 1
                s, sq = s + v, sq + v * v
            elif window > 0:
                if count < window:
                    samples.append(x)
                    count += 1
                else:
                    ring = ring + 1 if ring + 1 <= count else 1
                    old = samples[ring - 1]
                    s, sq = s - old, sq - old * old
                    samples[ring - 1] = x
                s, sq = s + x, sq + x * x
            if count > 0:
                if f in (0, 1, 3):
                    y = self.rng(trunc_div(s, count))
                elif f in (2, 4, 8, 9):
                    rad = trunc_div(sq - trunc_div(s * s, count), count) if f in (2, 4) else trunc_div(sq, count)
                    if rad >= 0:
                        y = self.rng(isqrt(rad))
                elif f == 5:
                    y = self.rng(s)
                elif f == 6:
                    y = self.rng(trunc_div(sq, self.one))
                elif f == 7:
                    y = self.rng(count * self.one)
            out.append(y)
        return out


ROWS = [("SWITCH1", (1,)), ("SWITCH1", (0,)), ("SWITCH2", (1,)), ("SWITCH2", (0,)), ("MULTISWITCH", ()),
        ("SAMPLEHOLD", (0.3,)), ("SAMPLEHOLD", (0.2,)), ("TRIGHOLD", ())] + \
       [("EXTREME", (kind,)) for kind in range(4)] + \
       [("STAT", (f, 0.4 if f % 2 == 0 else 0.7)) for f in range(10)]


def run(m, kind, params):
    a, b, c, s, r = (m.series(n) for n in "abcsr")
    if kind == "SWITCH1":
        return m.switch(params[0], a, c, [0] * len(a))
    if kind == "SWITCH2":
        return m.switch(params[0], a, c, b)
    if kind == "MULTISWITCH":
        return m.multi_switch(s, [a, b, c])
    if kind == "SAMPLEHOLD":
        return m.sample_hold(params[0], b)
    if kind == "TRIGHOLD":
        return m.trig_hold(b, c)
    if kind == "EXTREME":
        return m.extreme(params[0], b, r)
    return m.statistics(params[0], params[1], b, r)


def main():
    lines = []
    for i, f in ((10, 6), (20, 12)):
        m = Functions(i, f)
        for kind, params in ROWS:
            lines.append("%s %d %d %s : %s" % (kind, i, f, " ".join(repr(p) for p in params),
                                               " ".join(map(str, run(m, kind, params)))))
            members = [("ET", 0.0), ("T", params[0])] if kind == "SAMPLEHOLD" else [("T", params[1])] if kind == "STAT" else []
            lines += ["LINE %d %d %s %r : %d" % (i, f, member, x, m.conv(x)) for member, x in members]
    with open(OUT, "w") as out:
        out.write("\n".join(lines).replace("  :", " :") + "\n")


if __name__ == "__main__":
    main()
