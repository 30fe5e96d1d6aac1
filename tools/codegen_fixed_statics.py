#!/usr/bin/python3
"""Expected outputs of the fixed-point static nonlinear blocks of generated controllers, from an
independent model of docs/codegen-runtime.md ("Fixed-point static nonlinear blocks"), on the
number rules of tools/make_codegen_fixedpoint.py (conversion, MUL, DIV, RANGE).

Writes tests/data/codegen/fixedpoint_statics_expected.txt, one line per block:
  <kind> <I> <F> <check> <input> <parameters as repr of doubles> : <output integer of sample 0> ...
Every block reads the present input (sample k sees input(k), k = 0 the init call); the formats
use the shift variants (Modus 1), with check 1 also the range check (Modus 9: RANGE, MUL and DIV
saturate), logic levels 5 / 0. Input "a" is
triangle_input, "b" lag_input; the map (input "ab") reads a as x and b as y and lists its value
samples, then its outside flags. The controlling elements: ACT1 <ymin> <ymax> <vneg> <vpos> <y0>
<y0 from input>, ACT2 the same with the dead zone before y0. Each block row is followed by its
parameter lines as G1's conversion (nearest, halves to even) writes them:
  LINE <I> <F> <check> <member> <real> : <integer>
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_codegen_fixedpoint import Shifted, lag_input, muldiv, trunc_div, wrap  # noqa: E402

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixedpoint_statics_expected.txt")
STEPS = 20


def triangle_input(k):
    """Up from -1.875 in steps of 0.375 to 1.875 at k = 10, then down again (dyadic)."""
    return -1.875 + 0.375 * k if k <= 10 else 1.875 - 0.375 * (k - 10)


INPUTS = {"a": triangle_input, "b": lag_input}


class Statics:
    """The library functions of the static blocks on integers of the format (I, F), with or
    without the range check."""

    def __init__(self, i, f, check=0):
        self.fmt = Shifted(i, f)
        self.check = check
        self.conv = self.fmt.conv

    def mul(self, a, b):
        return muldiv(self.fmt.variant, self.fmt.i, self.fmt.f, self.check, a, b)[0]

    def div(self, a, b):
        return muldiv(self.fmt.variant, self.fmt.i, self.fmt.f, self.check, a, b)[1]

    def rng(self, x):
        hi = self.fmt.hi
        return max(-hi, min(hi, x)) if self.check else wrap(x, self.fmt.width)

    def limiter(self, x, ymin, ymax):
        return min(ymax, max(x, ymin))

    def preload(self, x, yn, yp, k):
        return self.rng(self.mul(k, x) + (yp if x > 0 else yn))

    def dead_zone(self, x, xmin, xmax, ki, ka):
        # YN and YP are the generator's values of (KI - KA) XMIN and (KI - KA) XMAX.
        yn, yp = self.conv((ki - ka) * xmin), self.conv((ki - ka) * xmax)
        ki, ka, xmin, xmax = self.conv(ki), self.conv(ka), self.conv(xmin), self.conv(xmax)
        if x < xmin:
            return self.rng(self.mul(ka, x) + yn)
        if x <= xmax:
            return self.mul(ki, x)
        return self.rng(self.mul(ka, x) + yp)

    def hysteresis(self, x, state, c, k, ymin, ymax):
        b = self.div(state, k)
        if x > b + c:
            y = self.mul(x - c, k)
        elif x >= b - c:
            y = state
        else:
            y = self.mul(x + c, k)
        return max(ymin, min(ymax, y))

    def quantizer(self, x, last, mode, rounded, bits, res, lo, hi):
        if mode == 0:
            return last if res == 0 else self.rng(whole_quotient(x, res, rounded) * res)
        if mode != 1 or hi == lo or bits < 1:
            return last
        d = hi - lo
        if d < 0:
            return hi
        if x <= lo:
            return lo
        if x >= hi:
            return hi
        levels = (1 << bits) - 1
        if bits >= 40 or levels > d:
            return x
        n = whole_quotient((x - lo) * levels, d, rounded)
        return lo + (n * d) // levels

    def curve(self, x, points, interpolate, mode):
        n = len(points) - 1
        if x <= points[0][0]:
            k = 1
        elif x >= points[n][0]:
            k = n
        else:
            k = 1
            while x >= points[k][0]:
                k += 1
        (xa, ya), (xb, yb) = points[k - 1], points[k]
        if mode == 0:
            return self.div(yb - ya, xb - xa)
        if interpolate:
            return self.rng(self.mul(self.div(x - xa, xb - xa), yb - ya) + ya)
        return points[0][1] if x <= points[0][0] else points[n][1] if x >= points[n][0] else ya

    def actuator(self, second, xs, ymin, ymax, vneg, vpos, dx, y0, from_input):
        """The controlling element I (second False) or II over the input samples."""
        c = self.conv
        ymin, ymax, dx = c(ymin), c(ymax), c(dx)
        # The move of a step v h and the output z carry the lag form's guard bits (bits).
        f = self.fmt.f
        bits = f + 20
        bound = 1 << (bits + max(self.fmt.i - 1, 25 - 2 * f))
        most = min(self.fmt.hi << (bits - f), bound) if self.check else bound
        inv = 10 << f

        def hold(v):
            return max(-most, min(most, v))

        def widen(v):
            m = most >> (bits - f)
            return max(-m, min(m, v)) << (bits - f)

        def narrow(z):
            s = bits - f
            return self.rng(z if s == 0 else (z + (1 << (s - 1))) >> s)

        def rate(v):
            a = v << bits
            return hold(trunc_div(a + inv // 2 if a >= 0 else a - inv // 2, inv))

        up, down = rate(c(vpos)), rate(c(vneg))

        def limit(v):
            return ymax if max(v, ymin) > ymax else max(v, ymin)

        v = xs[0] if from_input else c(y0)
        if second and from_input and -dx < v < dx:
            v = 0
        y = limit(v)
        z = widen(y)
        out = [y]
        for x in xs[1:]:
            if second:
                z = hold(z + down) if x < -dx else hold(z + up) if x > dx else z
            else:
                w = widen(x)
                z = hold(z + up) if w - z > up else hold(z + down) if w - z < down else w
            z = max(widen(ymin), min(widen(ymax), z))
            y = narrow(z)
            out.append(y)
        return out

    def map(self, x, y, grid, interpolate, xmin, xmax, ymin, ymax, dx, dy):
        nx, ny = len(grid), len(grid[0])
        if interpolate != 1:
            v = grid[map_index(x - xmin, dx, nx) - 1][map_index(y - ymin, dy, ny) - 1]
        else:
            i, j = map_index(x - xmin, dx, nx - 1), map_index(y - ymin, dy, ny - 1)
            x1, y1 = self.rng(xmin + (i - 1) * dx), self.rng(ymin + (j - 1) * dy)
            r, s = grid[i - 1], grid[i]

            def part(d, diff, step):
                return self.mul(self.div(d, step), diff)

            za = self.rng(r[j - 1] + part(x - x1, s[j - 1] - r[j - 1], dx))
            zb = self.rng(r[j] + part(x - x1, s[j] - r[j], dx))
            v = self.rng(za + part(y - y1, zb - za, dy))
        outside = x < xmin or x > xmax or y < ymin or y > ymax
        return v, self.conv(5.0) if outside else self.conv(0.0)


def whole_quotient(n, d, rounded):
    """The whole part of n / d: towards zero, or to the nearest with halves to even."""
    q = trunc_div(n, d)
    r = n - q * d
    if rounded == 1 and r != 0:
        if 2 * abs(r) > abs(d) or (2 * abs(r) == abs(d) and q % 2 != 0):
            q += -1 if (r < 0) != (d < 0) else 1
    return q


def map_index(d, step, last):
    if step == 0:
        return 1 if d < 0 else last
    if d != 0 and (d < 0) != (step < 0):
        return 1
    return min(trunc_div(d, step) + 1, last)


# Block rows: kind, input, real parameters (in the order the test sets them).
BLOCKS = [
    ("LIMITER", "a", (-0.75, 1.25)),
    ("PRELOAD", "a", (1.3, -0.25, 0.5)),
    ("DEADZONE", "a", (-0.5, 0.75, 0.25, 2.0)),
    ("TWOPOINT", "a", (-3.0, 2.0)),
    ("THREEPOINT", "a", (-0.75, 1.125, -1.0, 0.25, 3.0)),
    ("HYST", "b", (0.5, 2.0, -2.5, 3.0, 0.5)),
    ("HYST", "b", (0.5, 1.5, -2.0, 2.5, -1.0)),
    ("TPHYST", "b", (0.75, 0.5, 1.5, -1.5)),
    ("LINSCALE", "b", (-1.2, 0.375)),
    ("QUANT", "b", (0, 0, 3, 0.25, -1.0, 2.5)),
    ("QUANT", "b", (0, 1, 3, 0.25, -1.0, 2.5)),
    ("QUANT", "b", (1, 0, 3, 0.25, -1.0, 2.5)),
    ("QUANT", "b", (1, 1, 3, 0.25, -1.0, 2.5)),
    ("QUANT", "b", (1, 1, 4, 0.25, -1.5, 1.75)),
    ("QUANT", "b", (1, 1, 16, 0.25, -1.5, 1.75)),
    ("QUANT", "b", (1, 0, 3, 0.25, 1.0, -1.0)),
    ("CURVE", "a", (1, 1)),
    ("CURVE", "a", (0, 1)),
    ("CURVE", "a", (1, 0)),
    ("MAP", "ab", (1,)),
    ("MAP", "ab", (0,)),
    ("ACT1", "a", (-1.5, 1.75, -2.0, 3.0, 0.5, 0)),
    ("ACT1", "b", (-1.0, 1.25, -1.5, 2.5, -0.75, 1)),
    ("ACT2", "b", (-1.0, 1.25, -1.5, 2.5, 0.5, 0.25, 0)),
    ("ACT2", "a", (-1.5, 1.5, -2.0, 3.0, 0.5, 0.25, 1)),
]
CURVE_POINTS = [(-1.0, 0.5), (-0.5, -1.0), (0.25, 2.0), (1.5, 1.25)]
MAP_GRID = (3, 4, -1.0, 1.0, -1.5, 1.5)


def map_value(x, y):
    """The grid value z[x][y] (1-based) of the map rows."""
    return 0.25 * x * x - 0.5 * y + (1.5 if (x, y) == (2, 3) else 0.0)


def run(m, kind, inp, params):
    c = m.conv
    xs = [c(INPUTS[inp[0]](k)) for k in range(STEPS + 1)]
    out = []
    if kind in ("HYST", "TPHYST"):
        state = c(params[-1])
    last = 0
    for k, x in enumerate(xs):
        if kind == "LIMITER":
            y = m.limiter(x, c(params[0]), c(params[1]))
        elif kind == "PRELOAD":
            y = m.preload(x, c(params[1]), c(params[2]), c(params[0]))
        elif kind == "DEADZONE":
            y = m.dead_zone(x, *params)
        elif kind == "TWOPOINT":
            y = c(params[1]) if x >= 0 else c(params[0])
        elif kind == "THREEPOINT":
            xmin, xmax, ymin, ymid, ymax = (c(p) for p in params)
            y = ymin if x < xmin else ymid if x <= xmax else ymax
        elif kind == "HYST":
            h, gain, ymin, ymax, _ = params
            y = state = m.hysteresis(x, state, c(h * 0.5), c(gain), c(ymin), c(ymax))
        elif kind == "TPHYST":
            x0, dx, ya, _ = params
            d = dx * 0.5
            xnmin, xnmax, xpmin, xpmax = c(-x0 - d), c(d - x0), c(x0 - d), c(d + x0)
            ya = c(ya)
            y = ya if x > xpmax else -ya if x < xnmin else state if (x < xnmax or x > xpmin) else 0
            state = y
        elif kind == "LINSCALE":
            y = m.rng(m.mul(c(params[0]), x) + c(params[1]))
        elif kind == "QUANT":
            mode, rounded, bits, res, lo, hi = params
            y = last = m.quantizer(x, last, mode, rounded, bits, c(res), c(lo), c(hi))
        elif kind == "CURVE":
            y = m.curve(x, [(c(px), c(py)) for px, py in CURVE_POINTS], params[0], params[1])
        else:
            continue
        out.append(y)
    if kind in ("ACT1", "ACT2"):
        p = list(params)
        if kind == "ACT1":
            p.insert(4, 0.0)  # no dead zone
        out = m.actuator(kind == "ACT2", xs, *p)
    if kind == "MAP":
        nx, ny, xmin, xmax, ymin, ymax = MAP_GRID
        grid = [[c(map_value(i, j)) for j in range(1, ny + 1)] for i in range(1, nx + 1)]
        ys = [c(INPUTS[inp[1]](k)) for k in range(STEPS + 1)]
        pairs = [m.map(x, y, grid, params[0], c(xmin), c(xmax), c(ymin), c(ymax), c((xmax - xmin) / (nx - 1)),
                       c((ymax - ymin) / (ny - 1))) for x, y in zip(xs, ys)]
        out = [v for v, _ in pairs] + [flag for _, flag in pairs]
    return out


# Blocks whose sums leave the (10,6) range: with the range check they saturate.
SATURATING = [
    ("PRELOAD", "a", (280.0, -0.25, 2.0)),
    ("DEADZONE", "a", (-0.5, 0.75, 0.25, 400.0)),
    ("LINSCALE", "a", (300.0, 0.375)),
]


def param_lines(kind, params):
    """The real parameter lines the generator writes for a block row: (member, real)."""
    p = params
    if kind in ("LIMITER", "TWOPOINT"):
        return [("YMIN", p[0]), ("YMAX", p[1])]
    if kind == "PRELOAD":
        return [("YN", p[1]), ("YP", p[2]), ("K", p[0])]
    if kind == "DEADZONE":
        return [("XMIN", p[0]), ("XMAX", p[1]), ("YN", (p[2] - p[3]) * p[0]), ("YP", (p[2] - p[3]) * p[1]),
                ("KI", p[2]), ("KA", p[3])]
    if kind == "THREEPOINT":
        return [("XMIN", p[0]), ("XMAX", p[1]), ("YMIN", p[2]), ("YMAX", p[4]), ("YMID", p[3])]
    if kind == "HYST":
        return [("H_DIV_2", p[0] * 0.5), ("K", p[1]), ("YMIN", p[2]), ("YMAX", p[3]), ("Y0_DIV_K", p[4] / p[1]),
                ("Y0", p[4])]
    if kind == "TPHYST":
        d = p[1] * 0.5
        return [("XNMIN", -p[0] - d), ("XNMAX", d - p[0]), ("XPMIN", p[0] - d), ("XPMAX", d + p[0]), ("YA", p[2]),
                ("Y0", p[3])]
    if kind == "LINSCALE":
        return [("slope", p[0]), ("offset", p[1])]
    if kind == "QUANT":
        return [("Res", p[3]), ("Min", p[4]), ("Max", p[5])]
    if kind == "CURVE":
        return [("P[%d].%s" % (k, "xy"[n]), pt[n]) for k, pt in enumerate(CURVE_POINTS) for n in (0, 1)]
    if kind == "MAP":
        nx, ny, xmin, xmax, ymin, ymax = MAP_GRID
        return [("xMin", xmin), ("xMax", xmax), ("yMin", ymin), ("yMax", ymax), ("dx", (xmax - xmin) / (nx - 1)),
                ("dy", (ymax - ymin) / (ny - 1))]
    if kind in ("ACT1", "ACT2"):
        dead = [("DX", p[4])] if kind == "ACT2" else []
        return [("YMIN", p[0]), ("YMAX", p[1]), ("VNEG", p[2]), ("VPOS", p[3])] + dead + [("Y1", p[-2])]
    return []


def line_rows(m, i, f, check, kind, params):
    """LINE rows after a block row: the member and the integer of G1's conversion."""
    return ["LINE %d %d %d %s %r : %d" % (i, f, check, member, x, m.conv(x)) for member, x in param_lines(kind, params)]


def main():
    lines = []
    for i, f, check, blocks in ((10, 6, 0, BLOCKS), (20, 12, 0, BLOCKS), (10, 6, 1, BLOCKS + SATURATING)):
        m = Statics(i, f, check)
        for kind, inp, params in blocks:
            ys = run(m, kind, inp, params)
            lines.append("%s %d %d %d %s %s : %s" % (kind, i, f, check, inp, " ".join(repr(p) for p in params),
                                                      " ".join(map(str, ys))))
            lines += line_rows(m, i, f, check, kind, params)
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
