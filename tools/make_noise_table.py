#!/usr/bin/python3
"""Reference for the noise signal: the process-wide random generator
s := s * 134775813 + 1 (mod 2^32), value s / 2^32, seed 0 at program start,
computed here with Python's unbounded integers, and the chi-square bound the
uniformity test uses.

Writes tests/data/sources/noise_sequence.csv (draw number, seed after the draw,
value) and tests/data/sources/noise_chi2.txt.
"""
import os
from fractions import Fraction

from scipy.stats import chi2

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "tests", "data", "sources")

DRAWS = 2000
CHI_DRAWS = 100000
CHI_BINS = 50
CHI_LEVEL = 0.999


def sequence(count, seed=0):
    s = seed
    for _ in range(count):
        s = (s * 134775813 + 1) % (1 << 32)
        yield s


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, "noise_sequence.csv"), "w", newline="\n") as f:
        f.write("# draw,seed,value (seed / 2^32 to 17 significant digits)\n")
        for n, s in enumerate(sequence(DRAWS), start=1):
            value = Fraction(s, 1 << 32)
            # s / 2^32 has at most 32 binary digits: 17 significant decimals are plenty to
            # identify it, and the test compares seeds exactly.
            f.write(f"{n},{s},{float(value):.17g}\n")
    # The chi-square statistic of the sequence itself, so the C++ test checks the same number.
    counts = [0] * CHI_BINS
    for s in sequence(CHI_DRAWS):
        counts[(s * CHI_BINS) >> 32] += 1
    expected = CHI_DRAWS / CHI_BINS
    statistic = sum((c - expected) ** 2 / expected for c in counts)
    bound = chi2.ppf(CHI_LEVEL, CHI_BINS - 1)
    with open(os.path.join(OUT, "noise_chi2.txt"), "w", newline="\n") as f:
        f.write("# draws bins level critical_value statistic_of_the_sequence\n")
        f.write(f"{CHI_DRAWS} {CHI_BINS} {CHI_LEVEL} {bound:.10f} {statistic:.10f}\n")


if __name__ == "__main__":
    main()
