#!/usr/bin/python3
"""Reference spectra of the FFT block, from numpy's FFT.

The resampling rule of the block (the straight line from the previous sample at its instant
to the current input at the current time, taken at the next sample instant; samples stored in
single precision) is transcribed here and run on the step values of
0.2 + sin(3 w0 t) + 0.5 cos(7 w0 t), w0 = 2 pi / Period. The first completed window is
transformed by numpy.fft.fft and scaled as the block shows it: 2|X|/N, the first line |X|/N.

Output: tests/data/display/fft_table.txt, per case a line "case N Period h steps" followed by
N/2 lines "k amplitude".
"""
import math
import os

import numpy as np

PERIOD = 2.0
H = 0.0037  # divides no sample spacing 2 / (N - 1)


def signal(t):
    w0 = 2 * math.pi / PERIOD
    return 0.2 + math.sin(3 * w0 * t) + 0.5 * math.cos(7 * w0 * t)


def first_window(n, period, h):
    dt = period / (n - 1)
    samples = [np.float32(signal(0.0))]
    clock = 0.0
    step = 0
    while True:
        step += 1
        clock += h
        if clock < len(samples) * dt - 1e-10:
            continue
        u = signal(step * h)
        while True:
            k = len(samples) + 1
            g = clock - (k - 2) * dt
            prev = float(samples[-1])
            samples.append(np.float32(prev + dt * (u - prev) / g) if g > 0 else np.float32(u))
            if clock < k * dt - 1e-10 or k == n:
                break
        if len(samples) == n:
            return np.array(samples, dtype=np.float64), step


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "display", "fft_table.txt")
    with open(out, "w") as f:
        for n in (32, 64, 128, 256, 512, 1024):
            x, steps = first_window(n, PERIOD, H)
            a = 2 * np.abs(np.fft.fft(x)) / n
            a[0] *= 0.5
            f.write(f"case {n} {PERIOD!r} {H!r} {steps}\n")
            for k in range(n // 2):
                f.write(f"{k} {a[k]:.9e}\n")


if __name__ == "__main__":
    main()
