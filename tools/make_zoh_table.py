#!/usr/bin/python3
"""Reference table for the matrix-exponential step of the dynamic blocks.

For random stable transfer functions of order 1..8 the controllable canonical form
(companion matrix with the normalised denominator in the last row, input vector e_n) is
discretised with scipy.signal.cont2discrete(..., method='zoh'). Each case is written as

    case <n> <h>
    a <a0> ... <an>            denominator coefficients, coefficient of s^i at position i
    phi <n*n values, row by row>
    gamma <n values>           discretised input vector

Numbers are Python reprs of doubles (round trip exact). Output: tests/data/zoh_table.txt.
"""
import os
import numpy as np
from scipy.signal import cont2discrete

rng = np.random.default_rng(20261212)


def random_stable_poly(n):
    poles = []
    while len(poles) < n:
        if n - len(poles) >= 2 and rng.random() < 0.5:
            re = -rng.uniform(0.2, 4.0)
            im = rng.uniform(0.1, 4.0)
            poles += [complex(re, im), complex(re, -im)]
        else:
            poles.append(-rng.uniform(0.2, 5.0))
    monic = np.real(np.poly(poles))          # highest power first
    lead = rng.choice([1.0, rng.uniform(0.5, 3.0)])
    return (monic * lead)[::-1]              # coefficient of s^i at i


def companion(a):
    n = len(a) - 1
    an = a[n]
    A = np.zeros((n, n))
    for t in range(n - 1):
        A[t, t + 1] = 1.0
    A[n - 1, :] = -np.asarray(a[:n]) / an
    B = np.zeros((n, 1))
    B[n - 1, 0] = 1.0
    return A, B


def main():
    out = os.path.join(os.path.dirname(__file__), '..', 'tests', 'data', 'zoh_table.txt')
    lines = ['# zero-order hold of companion forms, made by tools/make_zoh_table.py']
    for n in range(1, 9):
        for h in (0.001, 0.01, 0.1, 0.5, 2.0):
            a = random_stable_poly(n)
            A, B = companion(a)
            C = np.zeros((1, n))
            D = np.zeros((1, 1))
            phi, gamma, _, _, _ = cont2discrete((A, B, C, D), h, method='zoh')
            lines.append('case %d %r' % (n, h))
            lines.append('a ' + ' '.join(repr(float(x)) for x in a))
            lines.append('phi ' + ' '.join(repr(float(x)) for x in phi.ravel()))
            lines.append('gamma ' + ' '.join(repr(float(x)) for x in gamma.ravel()))
    with open(out, 'w') as f:
        f.write('\n'.join(lines) + '\n')


if __name__ == '__main__':
    main()
