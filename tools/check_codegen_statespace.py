#!/usr/bin/python3
"""Checks a state-space model the C-code generator wrote (balanced layout of the matrix
exponential) against the transfer function it came from, with scipy:

    check_codegen_statespace.py FILE.c STRUCT N b0,b1,... a0,a1,...

FILE.c holds the lines STRUCT.A[i*STRUCT.n+j]=..., STRUCT.B[i]=..., STRUCT.CT[i]=...,
STRUCT.d=...; the coefficients are given by rising powers of s. Checks that
scipy.signal.ss2tf of (A, B, CT, d) gives b/a normalised to a monic denominator, that the
eigenvalues of A are the roots of a, and that A is a diagonal similarity of the companion matrix
by powers of two (the balancing scales). Prints "ok" and exits 0, else prints what differs.
"""
import math
import re
import sys

import numpy as np
from scipy import signal


def values(text, struct, member, count, two_d=False):
    out = np.zeros((count, count)) if two_d else np.zeros(count)
    for i in range(count):
        for j in range(count if two_d else 1):
            key = f"{struct}.{member}[{i}*{struct}.n+{j}]=" if two_d else f"{struct}.{member}[{i}]="
            m = re.search(re.escape(key) + r"([^;]+);", text)
            if not m:
                raise SystemExit(f"missing {key}")
            if two_d:
                out[i, j] = float(m.group(1))
            else:
                out[i] = float(m.group(1))
    return out


def main():
    path, struct, n = sys.argv[1], sys.argv[2], int(sys.argv[3])
    b = [float(v) for v in sys.argv[4].split(",")]
    a = [float(v) for v in sys.argv[5].split(",")]
    text = open(path, encoding="latin-1").read()
    A = values(text, struct, "A", n, True)
    B = values(text, struct, "B", n)
    C = values(text, struct, "CT", n)
    d = float(re.search(re.escape(f"{struct}.d=") + r"([^;]+);", text).group(1))
    num, den = signal.ss2tf(A, B.reshape(n, 1), C.reshape(1, n), np.array([[d]]))
    # descending powers, monic
    want_den = np.array(a[::-1]) / a[-1]
    want_num = np.zeros(n + 1)
    bb = np.array(b[::-1]) / a[-1]
    want_num[n + 1 - len(bb):] = bb
    problems = []
    if not np.allclose(den, want_den, rtol=1e-9, atol=1e-9):
        problems.append(f"denominator {den} != {want_den}")
    if not np.allclose(num[0], want_num, rtol=1e-9, atol=1e-9):
        problems.append(f"numerator {num[0]} != {want_num}")
    eig = np.sort_complex(np.linalg.eigvals(A))
    roots = np.sort_complex(np.roots(want_den))
    if not np.allclose(eig, roots, rtol=1e-9, atol=1e-9):
        problems.append(f"eigenvalues {eig} != {roots}")
    # A = S^-1 Ac S with S diagonal: A[i][j] = Ac[i][j] * s_j / s_i; the ratios are powers of two
    comp = np.zeros((n, n))
    for i in range(n - 1):
        comp[i, i + 1] = 1
    comp[n - 1, :] = -want_den[::-1][:n]
    for i in range(n):
        for j in range(n):
            if comp[i, j] == 0:
                if A[i, j] != 0:
                    problems.append(f"A[{i}][{j}] = {A[i, j]} where the companion matrix has 0")
                continue
            ratio = A[i, j] / comp[i, j]
            exponent = math.log2(abs(ratio))
            if ratio <= 0 or abs(exponent - round(exponent)) > 1e-9:
                problems.append(f"A[{i}][{j}] / companion = {ratio} is not a power of two")
    if problems:
        print("\n".join(problems))
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
