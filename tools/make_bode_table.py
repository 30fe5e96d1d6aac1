#!/usr/bin/python3
"""Reference frequency responses for the frequency-response plotter, from scipy.signal.

PT1 K=2, T=0.5: 2 / (0.5 s + 1); PT2 w0=2, D=0.5: 4 / (s^2 + 2 s + 4), each at 12 angular
frequencies from 0.1 to 20 rad/s (logarithmic); a dead time of 1 s at 0.5 .. 8 rad/s in steps
of 0.5 (gain 1, phase -w tau, continued past -360 degrees).

Output: tests/data/display/bode_table.txt, lines "plant w gain_dB phase_deg".
"""
import os

import numpy as np
from scipy import signal


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "display", "bode_table.txt")
    w = np.logspace(-1, np.log10(20), 12)
    plants = {"PT1": signal.lti([2.0], [0.5, 1.0]), "PT2": signal.lti([4.0], [1.0, 2.0, 4.0])}
    with open(out, "w") as f:
        for name, sys in plants.items():
            _, h = signal.freqresp(sys, w)
            phase = np.degrees(np.unwrap(np.angle(h)))
            for wi, hi, pi in zip(w, h, phase):
                f.write(f"{name} {wi:.12g} {20 * np.log10(abs(hi)):.9f} {pi:.9f}\n")
        for wi in np.arange(0.5, 8.01, 0.5):
            f.write(f"DEAD {wi:.12g} {0.0:.9f} {np.degrees(-wi * 1.0):.9f}\n")


if __name__ == "__main__":
    main()
