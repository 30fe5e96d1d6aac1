#!/usr/bin/python3
"""Expected fixed-point results of the industrial PID controller's library block, from the
rules of docs/codegen-runtime.md ("Industrial PID controller in fixed point"), with the
conversion and MUL helpers of make_codegen_fixedpoint.py; exp at 60 digits (mpmath).

Writes tests/data/codegen/fixed_indupid_expected.txt, one row per controller:
  INDUPID <I> <F> <POn IOn DOn Limit WInternal Manual AWMode> <KR TN TV TVz Y0 YMin YMax
          SliderKR SliderTN SliderTV SliderW WMax YManMax> : <y integers> : <w integers>
h = 0.125 (Euler), set point set_point(k) and actual value actual(k) at sample k (without P and
D part the block has a delay and reads those of sample k - 1), 20 steps, the shift variants
without range check.
"""
from fractions import Fraction
import os

import mpmath

import codegen_fixed_canonical as chains
from make_codegen_fixedpoint import Shifted, to_fixed, wrap

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixed_indupid_expected.txt")
STEPS = 20
H = Fraction(1, 8)
mpmath.mp.dps = 60


def set_point(k):
    return 0.0 if k < 4 else 2.5 if k < 12 else -1.25


def actual(k):
    return float(mpmath.sin(mpmath.mpf(0.4) * k) * 3 - mpmath.mpf(0.5))


def rounded(fmt, x):
    """x (a Fraction or mpf) * 2^F to the nearest, halves away from zero, held in the range."""
    s = Fraction(x) * (1 << fmt.f) if not isinstance(x, mpmath.mpf) else Fraction(str(x * (1 << fmt.f)))
    if s >= fmt.hi:
        return fmt.hi
    if s <= -fmt.hi:
        return -fmt.hi
    n = abs(s)
    q = int(n) + (1 if n - int(n) >= Fraction(1, 2) else 0)
    return q if s >= 0 else -q


def run(fmt, flags, reals, xs, ws):
    p_on, i_on, d_on, lim, internal, manual, aw_mode = flags
    kr, tn, tv, tvz, y0, ymin, ymax, s_kr, s_tn, s_tv, s_w, wmax, yman = reals
    one = 1 << fmt.f
    c = fmt.conv
    Kr, Tn, Tv, INV = c(kr), c(tn), c(tv), c(1 / tvz if tvz != 0 else 1e30)
    Ymax, Ymin, Y0, MaxSP, MaxY = c(ymax), c(ymin), c(y0), c(wmax), c(yman)
    AKr, ATn, ATv, AW = c(s_kr), c(s_tn), c(s_tv), c(s_w)
    aw = 1 if aw_mode == 0 else 2
    real = lambda v: Fraction(v, one)
    k_eff = real(Kr) * real(AKr)
    t_n = max(Fraction(1, 1000), real(Tn) * real(ATn))
    t_v = real(Tv) * real(ATv)
    a = H * real(INV)
    alpha = mpmath.exp(-mpmath.mpf(a.numerator) / a.denominator) if a < 88 else mpmath.mpf(0)
    alpha_f = Fraction(str(alpha))
    KrEff = rounded(fmt, k_eff)
    # The integral part zi and its factor Kr h/Tn carry the lag form's guard bits: the factor
    # rounded to the nearest (halves away from zero) in the chain's bits, held at its limit.
    chain = chains.Chain(fmt, 0, [], [])
    gci = Fraction(k_eff * H / t_n) * (1 << chain.bits)
    GCI = chain.hold(int(abs(gci) + Fraction(1, 2)) * (1 if gci >= 0 else -1))

    # The derivative part zd and its factors Alpha and CD carry the guard bits too: rounded to the
    # nearest (halves away from zero) in the chain's bits, CD held at 2^45.
    half_away = lambda x: int(abs(x) + Fraction(1, 2)) * (1 if x >= 0 else -1)
    GAlpha = half_away(alpha_f * (1 << chain.bits))
    most = 1 << (61 if chains.lag_wide(fmt) else 45)
    GCD = max(-most, min(most, half_away(k_eff * t_v / H * (1 - alpha_f) * (1 << chain.bits))))

    def derivative(galpha, d):
        st["ZD"] = chain.hold(chain.product(galpha, st["ZD"]) + chains.guard_times(chain, d, GCD))
        st["YD"] = rng(chains.narrow(chain, st["ZD"]))
    rng = lambda v: wrap(v, fmt.width)
    clamp = lambda v: Ymax if v > Ymax else Ymin if v < Ymin else v
    mul = fmt.mul
    st = {}

    def out(sp):
        s = rng(st["YP"] + st["YI"] + st["YD"])
        if lim:
            py = clamp(st["YP"] + st["YI"])
            if i_on:
                yi = st["YI"]
                st["YI"] = clamp(st["YI"]) if aw == 1 else rng(py - st["YP"])
                if st["YI"] != yi:  # set anew by the anti-windup: the guard bits start there
                    st["ZI"] = chains.widen(chain, st["YI"], fmt.f)
            s = clamp(py + st["YD"])
        return (mul(AW, MaxY) if manual else s), sp

    ys, wo = [], []
    # Without P and D part the block has a delay: sample k reads the signals of sample k - 1.
    late = 1 if not p_on and not d_on else 0
    for k in range(STEPS + 1):
        w, x = ws[max(k - late, 0)], xs[max(k - late, 0)]
        sp = mul(AW, MaxSP) if internal else w
        e = rng(sp - x)
        if k == 0:
            st["YP"] = mul(KrEff, e) if p_on else 0
            st["YI"] = Y0 if i_on else 0
            st["ZI"] = chains.widen(chain, st["YI"], fmt.f)
            st["ZD"] = st["YD"] = 0
            if d_on:
                derivative(0, e)
        else:
            e_prev = e if not p_on and not d_on else st["e"]
            if p_on:
                st["YP"] = mul(e, KrEff)
            st["ZI"] = chain.hold(st["ZI"] + chains.guard_times(chain, e_prev, GCI)) if i_on else 0
            st["YI"] = rng(chains.narrow(chain, st["ZI"])) if i_on else 0
            if d_on:
                derivative(GAlpha, rng(e - e_prev))
        st["e"] = e
        y, w_out = out(sp)
        ys.append(y)
        wo.append(w_out)
    return ys, wo


# POn IOn DOn Limit WInternal Manual AWMode | KR TN TV TVz Y0 YMin YMax SliderKR SliderTN SliderTV SliderW WMax YManMax
BASE = [1.5, 2.0, 0.25, 0.125, 0.5, -4.0, 4.0, 1.0, 1.0, 1.0, 0.5, 10.0, 100.0]
CASES = [
    ([1, 1, 1, 0, 0, 0, 0], BASE),
    ([1, 1, 1, 1, 0, 0, 0], BASE),
    ([1, 1, 1, 1, 0, 0, 1], BASE[:7] + [0.5, 0.25] + BASE[9:]),
    ([1, 1, 1, 0, 1, 0, 0], BASE[:9] + [2.0, 0.75, 8.0, 100.0]),
    ([1, 1, 1, 0, 0, 1, 0], BASE[:10] + [0.25, 10.0, 12.0]),
    ([1, 1, 1, 0, 0, 0, 0], BASE[:1] + [0.0] + BASE[2:]),
    ([0, 1, 0, 0, 0, 0, 0], [0.75] + BASE[1:]),
]


def main():
    lines = []
    for i, f in ((10, 6), (20, 12)):
        fmt = Shifted(i, f)
        xs = [to_fixed(actual(k), f, 0, -fmt.hi, fmt.hi)[1] for k in range(STEPS + 1)]
        ws = [to_fixed(set_point(k), f, 0, -fmt.hi, fmt.hi)[1] for k in range(STEPS + 1)]
        for flags, reals in CASES:
            ys, wo = run(fmt, flags, reals, xs, ws)
            lines.append("INDUPID %d %d %s %s : %s : %s" % (i, f, " ".join(map(str, flags)),
                                                            " ".join(repr(float(r)) for r in reals),
                                                            " ".join(map(str, ys)), " ".join(map(str, wo))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
