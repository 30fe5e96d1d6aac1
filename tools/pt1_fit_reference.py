#!/usr/bin/python3
"""Goal index of the PT1 fit system for random (K, T), by numerical quadrature.

The system: a unit step at t = 0 drives a reference PT1 (K = 2, T = 0.5) and a PT1 with gain K
and time constant T; the squared difference is integrated up to the end time 5 s:

    Q(K, T) = integral_0^5 (2 (1 - exp(-t / 0.5)) - K (1 - exp(-t / T)))^2 dt

Writes tests/data/studies/pt1_fit_q.txt: "K T Q" per line, 20 points drawn with numpy's
default_rng(20261213) from K in [0.5, 4], T in [0.1, 2].
"""
import os
import numpy as np
from scipy.integrate import quad

END = 5.0


def goal(k, t):
    e = lambda s: 2.0 * (1.0 - np.exp(-s / 0.5)) - k * (1.0 - np.exp(-s / t))
    value, _ = quad(lambda s: e(s) ** 2, 0.0, END, epsabs=1e-13, epsrel=1e-12, limit=200)
    return value


def main():
    rng = np.random.default_rng(20261213)
    ks = rng.uniform(0.5, 4.0, 20)
    ts = rng.uniform(0.1, 2.0, 20)
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "studies", "pt1_fit_q.txt")
    with open(out, "w") as f:
        for k, t in zip(ks, ts):
            f.write(f"{k:.17g} {t:.17g} {goal(k, t):.17g}\n")


if __name__ == "__main__":
    main()
