#!/usr/bin/python3
"""Reference values of the signal generator (sine, pulse), the driving curve and the VCO,
computed from their defining properties rather than from the block's formulas:

- sine: numpy's sine of the phase;
- pulse: the phase reduced with the exact math.fmod, then rise, high level, fall, low level;
- driving curve: the integral (scipy.integrate.quad) of the speed profile whose slope is
  +a0 for TV, 0, then -a0 for the last TV before TH, with a0 chosen so that the end value is A;
  the speed itself is written too, for the smoothness test at the joins;
- VCO with a constant input: A sin(n h w) + offset, the phase n h w taken in one product
  instead of step by step.

Each CSV row holds the parameters and one sample, so a test can rebuild the block per row.
"""
import math
import os

import numpy as np
from scipy.integrate import quad

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "sources")


def g(x):
    return repr(float(x))


def sine_rows():
    cases = [  # A, offset, omega, phase in degrees, delay
        (1.0, 0.0, 1.0, 0.0, 0.0),
        (2.0, 0.5, 3.0, 90.0, 2.0),
        (0.75, -1.0, 0.5, -45.0, 1.25),
    ]
    for a, off, w, phi, td in cases:
        for t in np.arange(0.0, 10.0, 0.25):
            y = off if t < td else a * math.sin(w * (t - td) + math.radians(phi)) + off
            yield (a, off, w, phi, td, t, y)


def pulse_value(c, a, off, tw, tp, tr, tf):
    c = math.fmod(c, tp)
    if tr != 0 and c < tr:
        return a * c / tr + off
    if c <= tw - tf:
        return a + off
    if tf != 0 and c < tw:
        return a * (tw - c) / tf + off
    return off


def pulse_rows():
    cases = [  # A, offset, TW, TP, TR, TF, delay; sample times
        ((1.0, 0.0, 1e5, 1e5, 0.0, 0.0, 0.0), np.arange(0.0, 20.0, 0.5)),
        ((2.0, 1.0, 3.0, 5.0, 0.0, 0.0, 0.0), np.arange(0.0, 20.0, 0.25)),
        ((1.0, 0.0, 4.0, 10.0, 1.0, 1.0, 0.0), np.arange(0.0, 30.0, 0.125)),
        ((-2.0, 0.5, 2.5, 4.0, 0.5, 1.0, 1.5), np.arange(0.0, 20.0, 0.125)),
        # A tiny period at large times: 2^-20, width 2^-21, ramps 2^-23; t = 1e6 + k 2^-24.
        ((1.0, 0.0, 2.0**-21, 2.0**-20, 2.0**-23, 2.0**-23, 0.0),
         [1e6 + k * 2.0**-24 for k in range(0, 40)]),
    ]
    for (a, off, tw, tp, tr, tf, td), times in cases:
        for t in times:
            y = off if t < td else pulse_value(t - td, a, off, tw, tp, tr, tf)
            yield (a, off, tw, tp, tr, tf, td, t, y)


def curve_rows():
    cases = [(1.0, 1.0, 10.0), (2.5, 0.5, 4.0), (-3.0, 2.0, 5.0)]  # A, TV, TH
    for a, tv, th in cases:
        a0 = a / (tv * (th - tv))  # the end value is a0 tv (th - tv)

        def speed(t):
            if t <= 0:
                return 0.0
            up = a0 * min(t, tv)
            down = a0 * min(max(t - (th - tv), 0.0), tv)
            return up - down

        breaks = [0.0, tv, th - tv, th]
        for t in np.arange(0.0, th + 2.0, 0.125):
            pts = [b for b in breaks if 0 < b < t]
            y, _ = quad(speed, 0.0, t, points=pts or None, epsabs=1e-14, epsrel=1e-13, limit=200)
            yield (a, tv, th, t, y, speed(t))


def vco_rows():
    cases = [  # omega0, A, offset, exponential, input u, step h
        (1.0, 1.0, 0.0, 0, 1.0, 0.01),
        (1.0, 2.0, 1.0, 0, 2 * math.pi * 0.5, 0.005),
        (0.5, 1.0, 0.0, 1, 1.0, 0.002),
        (2.0, 1.5, -0.5, 0, -0.5, 0.01),
        (3.0, 1.0, 0.0, 1, -0.3, 0.01),
    ]
    for w0, a, off, expo, u, h in cases:
        w = (10.0**u) * w0 if expo else u * w0
        for n in range(0, 2001, 25):
            phi = math.fmod(n * h * w, 2 * math.pi)
            yield (w0, a, off, expo, u, h, n, a * math.sin(phi) + off)


def write(name, header, rows):
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write("# " + header + "\n")
        for row in rows:
            f.write(",".join(g(x) if isinstance(x, float) else str(x) for x in row) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    write("generator_sine.csv", "A,offset,omega,phase_deg,delay,t,y", sine_rows())
    write("generator_pulse.csv", "A,offset,TW,TP,TR,TF,delay,t,y", pulse_rows())
    write("driving_curve.csv", "A,TV,TH,t,y,speed", curve_rows())
    write("vco.csv", "omega0,A,offset,exponential,u,h,step,y", vco_rows())


if __name__ == "__main__":
    main()
