#!/usr/bin/python3
"""Fixed-point lags and integrators with large gains and values: rows in the line format of
make_codegen_fixedpoint.py (PT1, PT2, INT), computed by its model, whose products of two signals
leave 32 bits. A controller built for a target whose long is 32 bits wide (gcc -m32) forms those
products in long long and must give the same integers.

Every row is checked twice: with the signal type as wide as on LP64 and as on ILP32 (long of
32 bits); both give the same integers because every result that passes RANGE stays within the
signal range. Each row must also form at least one product beyond 2^31 in the 32-bit format.

Writes tests/data/codegen/fixedpoint_wide_expected.txt.
Run: /usr/bin/python3 tools/codegen_fixed_wide.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_codegen_fixedpoint as fx  # noqa: E402

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "codegen",
                   "fixedpoint_wide_expected.txt")
FORMATS = ((10, 6), (20, 12))
STEPS = 20

# (K, T, y0) of the first-order lag.
LAGS = ((100.0, 0.5, -300.0), (-80.0, 0.25, 200.0))
# (K, omega, zeta, y0, yp0) of the second-order lag.
LAGS2 = ((100.0, 3.0, 0.375, 100.0, -50.0), (-80.0, 5.0, 1.25, -150.0, 200.0))
# Per format (Tn, ymax, ymin, y0) of the integrators: h/Tn of 3.2 and 1.6, of 102.4 and 204.8.
INTEGRATORS = {(10, 6): ((0.03125, 400.0, -350.0, 0.0), (0.0625, 300.0, -400.0, -100.0)),
               (20, 12): ((0.0009765625, 400.0, -350.0, 0.0), (0.00048828125, 300.0, -400.0, -100.0))}

_widest = [0]
_muldiv = fx.muldiv


def _recording_muldiv(variant, i, f, check, a, b):
    _widest[0] = max(_widest[0], abs(a * b))
    return _muldiv(variant, i, f, check, a, b)


def _ilp32_width(i, f):
    bits = i + f
    return 8 if bits <= 8 else 32


def run_both(fn, *args):
    """The run on LP64 and on ILP32; they must agree. Also the widest product of the run."""
    _widest[0] = 0
    fx.muldiv = _recording_muldiv
    lp64 = fn(*args)
    widest = _widest[0]
    lp64_width, fx.c_width = fx.c_width, _ilp32_width
    try:
        ilp32 = fn(*args)
    finally:
        fx.c_width, fx.muldiv = lp64_width, _muldiv
    if lp64 != ilp32:
        raise SystemExit("%s%r: LP64 and ILP32 differ" % (fn.__name__, args))
    return lp64, widest


def check_wide(kind, i, f, widest, outputs, in_long_long=False):
    """in_long_long: the block forms its products in long long whatever the signal type (the
    lag form's guard bits), so none needs to pass MUL beyond 2^31."""
    hi = fx.signal_max(i, f)
    if max(abs(v) for v in outputs) > hi:
        raise SystemExit("%s %d %d: an output leaves the signal range" % (kind, i, f))
    if i + f > 16 and widest < 1 << 31 and not in_long_long:
        raise SystemExit("%s %d %d: no product beyond 2^31 (%d)" % (kind, i, f, widest))


def main():
    lines = []
    for i, f in FORMATS:
        for method in (0, 1, 2):
            for k_gain, t_const, y0 in LAGS:
                (alpha, ys), widest = run_both(fx.lag_run, i, f, method, k_gain, t_const, y0, STEPS)
                check_wide("PT1", i, f, widest, ys, in_long_long=True)
                lines.append("PT1 %d %d %d %r %r %r %d : %s" % (i, f, method, k_gain, t_const, y0, alpha,
                                                                " ".join(map(str, ys))))
            for with_reset in (0, 1):
                for tn, ymax, ymin, y0 in INTEGRATORS[(i, f)]:
                    (alpha, ys), widest = run_both(fx.integrator_run, i, f, method, with_reset, tn, ymax, ymin, y0,
                                                   STEPS)
                    check_wide("INT", i, f, widest, ys, in_long_long=True)
                    lines.append("INT %d %d %d %d %r %r %r %r %d : %s" % (i, f, method, with_reset, tn, ymax, ymin,
                                                                         y0, alpha, " ".join(map(str, ys))))
            for k_gain, omega, zeta, y0, yp0 in LAGS2:
                ys, widest = run_both(fx.lag2_run, i, f, method, k_gain, omega, zeta, y0, yp0, STEPS)
                check_wide("PT2", i, f, widest, ys, in_long_long=True)
                lines.append("PT2 %d %d %d %r %r %r %r %r : %s" % (i, f, method, k_gain, omega, zeta, y0, yp0,
                                                                   " ".join(map(str, ys))))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
