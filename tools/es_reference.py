#!/usr/bin/python3
"""Reference draws of the evolution strategy's two random streams, written from the
generator's definition (not from our C++): state := (round_half_even(state - 0.5) * 41475557)
mod 2^28, draw := a + (b - a) * state * 2^-28.

Precision as decided in studies/EsRandom.h: the state is an 80-bit real (numpy longdouble),
the draw is computed in 80 bits and rounded to a 32-bit float once. A state that becomes 0
(seed 1 in stream 1; seeds 1..10 in stream 2, which starts at seed * 0.1) stays 0: every
draw is then the lower bound.

Writes tests/data/studies/es_streams.txt: for each seed and stream a header line
"seed <s> stream <1|2>" and 1000 draws of Uniform(0, 1) as float32 bit patterns in hex,
ten per line.
"""
import os
import numpy as np

SCALE = np.longdouble(2) ** -28


class Stream:
    def __init__(self, start):
        self.state = np.longdouble(start)

    def uniform(self, a, b):
        n = int(np.rint(self.state - np.longdouble(0.5)))
        self.state = np.longdouble(((n * 41475557) & 0xFFFFFFFF) & 0x0FFFFFFF)
        a = np.longdouble(np.float32(a))
        b = np.longdouble(np.float32(b))
        return np.float32(a + (b - a) * self.state * SCALE)


def starts(seed):
    return np.longdouble(seed), np.longdouble(seed) * np.longdouble("0.1")


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "studies", "es_streams.txt")
    seeds = [12345, 2, 999999, 1000000] + list(range(1, 11))
    lines = []
    for seed in seeds:
        for number, start in enumerate(starts(seed), 1):
            s = Stream(start)
            lines.append(f"seed {seed} stream {number}")
            draws = [s.uniform(0, 1).view(np.uint32) for _ in range(1000)]
            for j in range(0, 1000, 10):
                lines.append(" ".join(f"{int(d):08X}" for d in draws[j:j + 10]))
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
