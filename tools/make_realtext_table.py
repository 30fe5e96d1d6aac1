#!/usr/bin/python3
"""Reference table of real texts for the run-time library tests.

Each line holds the bit pattern of an 80-bit extended real (sign/exponent word and the 64-bit
significand, in hex) and the texts the system must produce for it, computed here with exact
rational arithmetic on the value of those bits (fractions.Fraction), rounding halves away from
zero at the last digit written:

  bits <TAB> 23-character record form <TAB> general text P=15 <TAB> general text P=12
       <TAB> "%.6e" <TAB> "%.3f"

Values come from numpy.longdouble (the same x87 80-bit type) and from chosen bit patterns.
Run:  /usr/bin/python3 tools/make_realtext_table.py > tests/data/realtext_table.txt
"""
from fractions import Fraction
import random
import sys

import numpy as np

sys.set_int_max_str_digits(0)

LD = np.longdouble
assert np.finfo(LD).nmant == 63, "needs the x87 80-bit extended type"


def bits_of(x):
    b = LD(x).tobytes()
    mant = int.from_bytes(b[0:8], "little")
    se = int.from_bytes(b[8:10], "little")
    return se, mant


def from_bits(se, mant):
    return np.frombuffer(mant.to_bytes(8, "little") + se.to_bytes(2, "little") + bytes(6),
                         dtype=LD)[0]


def exact(se, mant):
    """The exact rational value of the bits, or None for NaN/Inf."""
    exp = se & 0x7FFF
    if exp == 0x7FFF:
        return None
    e = (1 if exp == 0 else exp) - 16383 - 63
    v = Fraction(mant) * (Fraction(2) ** e)
    return -v if se & 0x8000 else v


def round_sig(v, p):
    """(negative, digit string of length p, e) with |v| ~ 0.digits * 10^e; halves away."""
    neg = v < 0
    a = abs(v)
    if a == 0:
        return neg, "0" * p, 0
    e = len(str(a.numerator)) - len(str(a.denominator))
    while Fraction(10) ** (e - 1) > a:  # ensure 10^(e-1) <= a < 10^e
        e -= 1
    while Fraction(10) ** e <= a:
        e += 1
    scaled = a * Fraction(10) ** (p - e)
    n = (scaled + Fraction(1, 2)).__floor__()
    if n == 10 ** p:
        n //= 10
        e += 1
    return neg, str(n), e


def special(se, mant):
    if (se & 0x7FFF) != 0x7FFF:
        return None
    if mant & ((1 << 63) - 1):
        return "NAN"
    return "-INF" if se & 0x8000 else "INF"


def text23(v):
    neg, d, e = round_sig(v, 15)
    if int(d) == 0:
        return " 0.00000000000000E+0000"
    x = e - 1
    return ("-" if neg else " ") + d[0] + "." + d[1:] + "E" + ("-" if x < 0 else "+") + "%04d" % abs(x)


def general(v, p):
    neg, d, e = round_sig(v, p)
    d = d.rstrip("0")
    if not d:
        return "0"
    s = "-" if neg else ""
    if e < -3 or e > p:
        return s + d[0] + ("." + d[1:] if len(d) > 1 else "") + "E" + str(e - 1)
    if e <= 0:
        return s + "0." + "0" * (-e) + d
    if len(d) <= e:
        return s + d + "0" * (e - len(d))
    return s + d[:e] + "." + d[e:]


def scientific(v, p):
    neg, d, e = round_sig(v, p)
    x = 0 if int(d) == 0 else e - 1
    return ("-" if neg else "") + d[0] + "." + d[1:] + "E" + ("-" if x < 0 else "+") + "%03d" % abs(x)


def fixed(v, p):
    if v != 0 and abs(v) >= 10 ** 18:
        return general(v, 18)
    n = (abs(v) * 10 ** p + Fraction(1, 2)).__floor__()
    s = str(n).rjust(p + 1, "0")
    body = s[:len(s) - p] + ("." + s[len(s) - p:] if p else "")
    return ("-" if v < 0 and n != 0 else "") + body


def values():
    one = LD(1)
    out = [LD(0), one, -one, LD(0.5), LD(-2.5e-3), LD(1e30), one / LD(3), LD(2) / LD(3),
           -LD(2) / LD(3), LD(1) / LD(7), LD("0.1"), LD("12345.678"), LD("1e15"), LD("1e-5"),
           LD("0.0001"), LD("0.001"), LD("0.00001234"), LD("1e11"), LD("1e12"), LD("999999999999"),
           LD("123.456"), LD("-98765.4321"), LD("3.14159265358979323846"),
           LD("2.71828182845904523536"), LD("1e-30"), LD("1e100"), LD("1e-100")]
    out += [LD(10) ** k for k in (4000, -4000, -4940)] + [-(LD(10) ** -4945)]
    out += [LD(10) ** k for k in range(-20, 28)]
    out += [-LD(10) ** k for k in (-7, 3, 19)]
    fi = np.finfo(LD)
    out += [fi.max, -fi.max, np.nextafter(fi.max, LD(0)), fi.smallest_normal,
            np.nextafter(fi.smallest_normal, LD(0)), fi.smallest_subnormal,
            -fi.smallest_subnormal, fi.smallest_subnormal * 3, np.ldexp(one, -16400),
            np.ldexp(one, 16383), np.ldexp(one, 63), np.ldexp(one, 64), np.ldexp(one, -64)]
    # Exact binary values whose decimal expansion has a tie after the 15th, 12th or 6th digit.
    ties = [LD(123456789012344.5), LD(123456789012345.5), LD(-123456789012344.5),
            LD(999999999999999.5), LD(12345678901234.25), LD(1234567890123.125),
            LD(12345678901.5), LD(1.25e-1), LD(0.03125), LD(999999.5), LD(1234565.0),
            LD(2.5), LD(-2.5), LD(0.0625), LD(1.5)]
    for j in range(1, 7):  # 16-digit integers ending in 5 and divisible by 5^j, divided by 10^j
        t = (10 ** 15 // 5 ** j) * 7 + 1
        t += 1 - t % 2
        d = t * 5 ** j
        ties.append(LD(t) / LD(2 ** j))
        assert Fraction(d, 10 ** j) == Fraction(t, 2 ** j)
    for t in list(ties):
        ties += [np.nextafter(t, LD("inf")), np.nextafter(t, LD("-inf"))]
    out += ties
    rng = random.Random(20261212)
    for _ in range(150):  # random normal values over the whole range
        se = rng.randrange(1, 0x7FFF) | (0x8000 if rng.random() < 0.3 else 0)
        out.append(from_bits(se, (1 << 63) | rng.getrandbits(63)))
    for _ in range(150):  # random values of ordinary size
        se = rng.randrange(16383 - 60, 16383 + 60)
        out.append(from_bits(se, (1 << 63) | rng.getrandbits(63)))
    for _ in range(10):
        out.append(from_bits(0, rng.getrandbits(63)))
    out += [LD("nan"), LD("inf"), -LD("inf")]
    return out


def main():
    w = sys.stdout
    w.write("# bits\ttext23\tgeneral15\tgeneral12\te6\tf3 (made by tools/make_realtext_table.py)\n")
    for x in values():
        se, mant = bits_of(x)
        sp = special(se, mant)
        if sp is not None:
            cols = [" " * (23 - len(sp)) + sp, sp, sp, sp, sp]
        else:
            v = exact(se, mant)
            cols = [text23(v), general(v, 15), general(v, 12), scientific(v, 6), fixed(v, 3)]
        w.write("%04X%016X\t%s\n" % (se, mant, "\t".join(cols)))


if __name__ == "__main__":
    main()
