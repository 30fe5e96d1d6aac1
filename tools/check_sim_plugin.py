#!/usr/bin/python3
"""Checks the run of examples/PLUGIN.BSY with numpy: the sample plug-in (first-order lag with
limiter) must follow the exact zero-order-hold recurrence
    y[0] = 0,  y[n] = clip(a y[n-1] + (1 - a) K u[n-1], yMin, yMax),  a = exp(-h / T)
for the input u the run wrote beside it.

Usage: check_sim_plugin.py PLUGIN.SIM PLUGIN_U.SIM [K T YMIN YMAX]
Prints the number of lines and the largest deviation relative to the largest |y|; exits 1
when it exceeds 5e-15, the rounding of the 15 significant digits of the signal file's real text
(the recurrence is computed in extended precision from the input as written)."""
import sys

import numpy as np


def main():
    y_file, u_file = sys.argv[1], sys.argv[2]
    k, t_const, y_min, y_max = (np.longdouble(v) for v in (sys.argv[3:7] or ["1.5", "0.5", "-1.2", "1.2"]))
    y_data = np.loadtxt(y_file, comments="!", dtype=np.longdouble)
    u_data = np.loadtxt(u_file, comments="!", dtype=np.longdouble)
    t, y = y_data[:, 0], y_data[:, 1]
    u = u_data[:, 1]
    if not np.array_equal(t, u_data[:, 0]):
        print("the two files have different times")
        return 1
    h = t[1] - t[0]
    h = np.longdouble(np.round(float(h), 12))
    a = np.exp(-h / t_const)
    ref = np.zeros_like(y)
    for n in range(1, len(y)):
        ref[n] = min(max(a * ref[n - 1] + (1 - a) * k * u[n - 1], y_min), y_max)
    worst = float(np.max(np.abs(y - ref)) / np.max(np.abs(y)))
    limited = int(np.sum(np.abs(ref) >= y_max))
    print("%d lines, t from %g to %g, %d limited, largest relative deviation %.3g"
          % (len(t), t[0], t[-1], limited, worst))
    return 0 if worst < 5e-15 else 1


if __name__ == "__main__":
    sys.exit(main())
