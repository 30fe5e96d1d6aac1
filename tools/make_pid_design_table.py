#!/usr/bin/python3
"""Reference table for the controller design from a recorded step response.

Takes scipy.signal.step of PT2, PT3, PT4 (K 1.5, T 0.8), I-PT1 and I-PT2, samples them as the
time plot records them (float32 values at t = k h), and runs the plant analysis (type rule,
five-point slope, inflection tangent) and the tuning table, written here independently of
the C++ code. Writes tests/data/pid_design/step_responses.txt:

  case <name> <n>
  <t> <y>            n lines, float32 values as shortest double text
  plant <type> <K> <Tu> <Tg>      type 0 self-regulating, 1 integrating
  tuning <overshoot> <disturbance> <kind> <KR> <TN or -> <TV or ->   12 lines
"""
import os

import numpy as np
from scipy import signal

K, T = 1.5, 0.8
H = T / 100


def cases():
    for n in (2, 3, 4):
        den = np.poly1d([T, 1]) ** n
        yield "PT%d" % n, (K * np.array([1.0]), den.coeffs), 12.0
    for n in (1, 2):
        den = np.poly1d([1, 0]) * np.poly1d([T, 1]) ** n
        yield "IPT%d" % n, (K * np.array([1.0]), den.coeffs), 8.0


def plant_type(y):
    n = len(y)
    last = y[n - 1] - y[n - 2]
    settled = abs(y[n - 1] - y[n - 6]) <= abs(y[n - 5] - y[n - 10])
    if settled and y[n - 1] != 0 and abs(last / y[n - 1]) <= 0.001:
        return 0
    d = max(1e-10, abs(last))
    if (abs(last) - abs(y[n - 2] - y[n - 3])) / d < 0.01:
        return 1
    return None


def inflection(y, h):
    smax, tw, w = -1.0, 0.0, 0
    for k in range(3, len(y) - 1):
        s = abs(y[k - 3] - 8 * y[k - 2] + 8 * y[k] - y[k + 1]) / (12 * h)
        if s < smax:
            break
        smax, tw, w = s, (k - 1) * h, k - 1
    if smax <= 0:
        smax = 1e-10
    return smax, tw, w


def analyse(t, y):
    h = t[1] - t[0]
    kind = plant_type(y)
    smax, tw, w = inflection(y, h)
    if kind == 0:
        ks = (y[-1] + y[-2] + y[-3]) / 3
        tu = tw - abs(y[w] / smax)
        if tu < 0:
            tu = 1e-10
        return kind, ks, tu, abs(ks / smax)
    kis = (y[-1] - y[-2]) / h
    tu = tw - abs(y[w] / kis) if kis != 0 else 1e10
    return kind, kis, tu, 0.0


# (overshoot, disturbance, kind) -> c, TN rule, TV factor; TN rule: ("Tu", f) or ("Tg", f)
TABLE = {
    (1, 1, 0): (0.71, None, None), (1, 1, 1): (0.71, ("Tu", 2.3), None), (1, 1, 2): (1.2, ("Tu", 2.0), 0.42),
    (1, 0, 0): (0.71, None, None), (1, 0, 1): (0.59, ("Tg", 1.0), None), (1, 0, 2): (0.95, ("Tg", 1.35), 0.47),
    (0, 1, 0): (0.3, None, None), (0, 1, 1): (0.59, ("Tu", 4.0), None), (0, 1, 2): (0.95, ("Tu", 2.4), 0.42),
    (0, 0, 0): (0.3, None, None), (0, 0, 1): (0.34, ("Tg", 1.2), None), (0, 0, 2): (0.59, ("Tg", 1.0), 0.5),
}


def tuning(with_comp, k, tu, tg, key):
    c, tn_rule, tv = TABLE[key]
    k = max(k, 1e-10)
    tu = max(tu, 1e-10)
    kr = c * tg / (k * tu) if with_comp else c / (k * tu)
    tn = None
    if tn_rule is not None:
        base, f = tn_rule
        tn = f * tu if base == "Tu" else (f * tg if with_comp else 100000.0)
    return kr, tn, (tv * tu if tv is not None else None)


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out = os.path.join(root, "tests", "data", "pid_design", "step_responses.txt")
    lines = []
    for name, sys_, end in cases():
        n = int(round(end / H)) + 1
        t_exact = np.arange(n) * H
        _, y = signal.step(sys_, T=t_exact)
        t32 = [float(np.float32(v)) for v in t_exact]
        y32 = [float(np.float32(v)) for v in y]
        kind, k, tu, tg = analyse(t32, y32)
        lines.append("case %s %d" % (name, n))
        lines += ["%r %r" % (a, b) for a, b in zip(t32, y32)]
        lines.append("plant %d %r %r %r" % (kind, k, tu, tg))
        for key in sorted(TABLE):
            kr, tn, tv = tuning(kind == 0, k, tu, tg, key)
            lines.append("tuning %d %d %d %r %s %s" % (key + (kr, "-" if tn is None else repr(tn),
                                                          "-" if tv is None else repr(tv))))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
