#!/usr/bin/python3
"""Reference tables for the static characteristic blocks, computed with numpy and scipy.

Writes under tests/data/static_logic/:
  user_curve.txt  curves with value (linear, held) and slope at query points
  map.txt         grids with bilinear value (extrapolated) and staircase value
  statistics.txt  running and moving statistics of a fixed test signal
  functions.txt   standard functions of one and two inputs in numpy.longdouble
  fktn.txt        random formulas of x1..x5 with their Python value

Run with /usr/bin/python3 from the repository root.
"""
import math
import os
import random

import numpy as np
from numpy.lib.stride_tricks import sliding_window_view
from scipy.interpolate import RegularGridInterpolator, interp1d

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "static_logic")
rng = np.random.default_rng(20261212)


def r(v):
    return repr(float(v))


def user_curves(f):
    for n in (2, 3, 7, 40, 1000):
        x = np.sort(rng.choice(np.arange(-5000, 5000), size=n, replace=False)) / 64.0
        y = rng.uniform(-10, 10, n)
        lin = interp1d(x, y, kind="linear", fill_value="extrapolate")
        prev = interp1d(x, y, kind="previous", bounds_error=False, fill_value=(y[0], y[-1]))
        slopes = np.diff(y) / np.diff(x)
        q = np.concatenate([rng.uniform(x[0] - 20, x[-1] + 20, 1000 // 5), x[: min(n, 40)],
                            [x[0] - 1e3, x[-1] + 1e3]])
        f.write("C %d %d\n" % (n, len(q)))
        for a, b in zip(x, y):
            f.write("%s %s\n" % (r(a), r(b)))
        for v in q:
            seg = int(np.clip(np.searchsorted(x, v, side="right"), 1, n - 1))
            held = y[0] if v <= x[0] else float(prev(v))
            f.write("%s %s %s %s\n" % (r(v), r(lin(v)), r(held), r(slopes[seg - 1])))


def maps(f):
    for nx, ny in ((2, 2), (3, 4), (10, 10), (2, 100), (100, 2), (37, 53), (100, 100)):
        # Pitches that are sums of powers of two, so grid points are exact in every precision.
        dx = rng.integers(1, 64) / 16.0
        dy = rng.integers(1, 64) / 32.0
        x0 = float(rng.integers(-40, 40))
        y0 = float(rng.integers(-40, 40))
        xs = x0 + dx * np.arange(nx)
        ys = y0 + dy * np.arange(ny)
        z = rng.uniform(-100, 100, (nx, ny))
        rgi = RegularGridInterpolator((xs, ys), z, method="linear", bounds_error=False, fill_value=None)
        pts = [(rng.uniform(xs[0] - 3 * dx, xs[-1] + 3 * dx), rng.uniform(ys[0] - 3 * dy, ys[-1] + 3 * dy))
               for _ in range(150)]
        pts += [(xs[i], ys[j]) for i in (0, nx // 2, nx - 1) for j in (0, ny // 2, ny - 1)]
        pts += [(xs[0] - 1e6, ys[0] - 1e6), (xs[-1] + 1e6, ys[-1] + 1e6), (xs[-1] + 1e6, ys[0])]
        f.write("M %d %d %s %s %s %s %d\n" % (nx, ny, r(xs[0]), r(xs[-1]), r(ys[0]), r(ys[-1]), len(pts)))
        for j in range(ny):
            for i in range(nx):
                f.write(r(z[i, j]) + "\n")
        for px, py in pts:
            i = int(np.clip(math.floor((px - xs[0]) / dx), 0, nx - 1))
            j = int(np.clip(math.floor((py - ys[0]) / dy), 0, ny - 1))
            f.write("%s %s %s %s\n" % (r(px), r(py), r(rgi([[px, py]])[0]), r(z[i, j])))


def signal(k):
    return 3.0 * math.sin(0.37 * k) + 0.5 * math.cos(1.3 * k) + 1.25


def statistics(f):
    steps = 10000
    x = np.array([signal(k) for k in range(steps + 1)])  # the sample at time 0 included
    n = np.arange(1, len(x) + 1)
    running = {
        0: np.cumsum(x) / n,
        1: np.cumsum(np.abs(x)) / n,
        2: np.sqrt(np.maximum(np.cumsum(x * x) / n - (np.cumsum(x) / n) ** 2, 0)),
        7: n.astype(float),
        8: np.sqrt(np.cumsum(x * x) / n),
    }
    picks = list(range(0, 60)) + list(range(60, len(x), 97)) + [len(x) - 1]
    for mode, ys in running.items():
        f.write("S %d 0 %d\n" % (mode, len(picks)))
        for k in picks:
            f.write("%d %s\n" % (k, r(ys[k])))
    for win in (2, 3, 10, 1000):
        padded = np.concatenate([np.full(win - 1, np.nan), x])
        w = sliding_window_view(padded, win)
        cols = {
            3: np.nanmean(w, axis=1),
            4: np.nanstd(w, axis=1, ddof=0),
            5: np.nansum(w, axis=1),
            6: np.nansum(w * w, axis=1),
            9: np.sqrt(np.nanmean(w * w, axis=1)),
        }
        for mode, ys in cols.items():
            f.write("S %d %d %d\n" % (mode, win, len(picks)))
            for k in picks:
                f.write("%d %s\n" % (k, r(ys[k])))


def ld(v):
    return np.format_float_scientific(np.longdouble(v), precision=21, unique=False)


def real_power(b, e):
    b = np.longdouble(b)
    e = np.longdouble(e)
    if b > 0:
        return np.exp(e * np.log(b))
    if b == 0:
        return np.longdouble(1) if e == 0 else np.longdouble(0)
    p = np.exp(e * np.log(-b))
    return -p if int(np.rint(e)) % 2 else p


def functions(f):
    L = np.longdouble
    rows = []
    xs = [L(v) for v in (-7.5, -2, -1, -0.25, 0, 0.3, 1, 2.5, 11.75)]
    for x in xs:
        c = np.cos(x)
        rows.append((1, 0, x, 0, np.sin(x)))
        rows.append((1, 1, x, 0, np.cos(x)))
        rows.append((1, 2, x, 0, L(1.7e38) if abs(c) <= L(1e-10) else np.sin(x) / c))
        rows.append((1, 3, x, 0, np.exp(x)))
        rows.append((1, 4, x, 0, np.log(x) if x > 0 else L(0)))
        rows.append((1, 5, x, 0, x * x))
        rows.append((1, 6, x, 0, x * x * x))
        rows.append((1, 7, x, 0, np.sqrt(x) if x > 0 else L(0)))
        rows.append((1, 9, x, 0, abs(x)))
    pairs = [(L(a), L(b)) for a in (-3, -0.5, 0, 2, 7.25) for b in (-2.5, -1, 0, 0.5, 3)]
    for x, y in pairs:
        rows.append((2, 0, x, y, x + y))
        rows.append((2, 1, x, y, x - y))
        rows.append((2, 2, x, y, x * y))
        rows.append((2, 3, x, y, x * L(1e20) if abs(y) <= L(1e-20) else x / y))
        rows.append((2, 4, x, y, real_power(x, y)))
        rows.append((2, 5, x, y, (L(1e20) if x > 0 else L(-1e20)) if y == 0 else real_power(x, L(1) / y)))
        rows.append((2, 6, x, y, np.sqrt(y * y + x * x)))
        if x == 0:
            a = np.pi / 2 if y > 0 else -np.pi / 2
            rows.append((2, 7, x, y, L(a) if abs(a) != np.pi / 2 else (np.arctan(L(1e4000)) if y > 0 else -np.arctan(L(1e4000)))))
        else:
            rows.append((2, 7, x, y, np.arctan(y / x)))
        rows.append((2, 9, x, y, max(x, y)))
        rows.append((2, 10, x, y, min(x, y)))
    for kind, t, x, y, v in rows:
        f.write("%d %d %s %s %s\n" % (kind, t, ld(x), ld(y), ld(v)))


def random_formula(depth, nvars):
    if depth == 0 or random.random() < 0.25:
        if random.random() < 0.5:
            return "x%d" % random.randint(1, nvars)
        return str(random.choice([random.randint(1, 20), round(random.uniform(0.1, 9.9), 2)]))
    op = random.choice("+-*/")
    a = random_formula(depth - 1, nvars)
    b = random_formula(depth - 1, nvars)
    return "(%s%s%s)" % (a, op, b) if random.random() < 0.6 else "%s%s%s" % (a, op, b)


def fktn(f):
    random.seed(42)
    count = 0
    while count < 1000:
        n = random.randint(1, 5)
        text = random_formula(random.randint(1, 4), n)
        values = [round(random.uniform(-9, 9), 3) for _ in range(n)]
        env = {"x%d" % (i + 1): values[i] for i in range(n)}
        try:
            v = eval(text, {}, env)
        except ZeroDivisionError:
            continue
        if abs(v) > 1e12 or len(text) > 200:
            continue
        f.write("%d %s %s %s\n" % (n, " ".join(r(a) for a in values), r(v), text))
        count += 1


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, fn in (("user_curve.txt", user_curves), ("map.txt", maps), ("statistics.txt", statistics),
                     ("functions.txt", functions), ("fktn.txt", fktn)):
        with open(os.path.join(OUT, name), "w") as f:
            fn(f)


if __name__ == "__main__":
    main()
