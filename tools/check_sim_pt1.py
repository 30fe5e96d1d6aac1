#!/usr/bin/python3
"""Reads a *.SIM file written by the signal file output (lines "time   value", "!" lines are
comments) with numpy and compares it with the closed-form step response of a first-order lag,
y(t) = K * u * (1 - exp(-t / T)).

Usage: check_sim_pt1.py FILE K U T
Prints the number of lines and the largest relative deviation; exits 1 when it exceeds 5e-15
(the 15 significant digits of the 23-character real text)."""
import sys

import numpy as np


def main():
    name, k, u, t_const = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), float(sys.argv[4])
    data = np.loadtxt(name, comments="!")
    t, y = data[:, 0], data[:, 1]
    ref = k * u * (1.0 - np.exp(-t / t_const))
    worst = float(np.max(np.abs(y - ref)) / abs(k * u))
    print("%d lines, t from %g to %g, largest relative deviation %.3g" % (len(t), t[0], t[-1], worst))
    return 0 if worst < 5e-15 else 1


if __name__ == "__main__":
    sys.exit(main())
