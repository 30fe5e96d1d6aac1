#!/usr/bin/python3
"""Expected results of the fixed-point signal sources of generated code, from an independent
model of docs/codegen-runtime.md ("Fixed-point signal sources"); the shared conversion and
MUL/DIV rules come from make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixedpoint_sources_expected.txt, one diagram per format ((10,6), (8,8),
(20,12) and (8,24); h = 0.1, shift variants, no range check), its blocks in the order of the rows:
  TIME <I> <F> <mode> <end time> : <output integer of sample 0> <sample 1> ...
  SINE <I> <F> <zero start> <amplitude> <offset> <delay> <omega> <phase degrees> : <outputs>
  PULSE <I> <F> <zero start> <amplitude> <offset> <delay> <width> <period> <rise> <fall> : <outputs>
  NOISE <I> <F> <zero start> <amplitude> <offset> <delay> : <outputs>
  DRIVE <I> <F> <amplitude> <run-up> <smoothing> : <outputs>
  VCO <I> <F> <linear 0/1> <base frequency> <amplitude> <offset> : <outputs>
The oscillators read vco_input(k) at sample k.
  FKGEN <I> <F> <TH> <TB> <TW> <TV1> <TV2> : <profile outputs>
  FKGENDY <I> <F> <TH> <TB> <TW> <TV1> <TV2> : <outputs of the change per step over h>
The controllable driving curve reads fk_target(k) and fk_trigger(k) at sample k (logic
threshold 2.5).
  FILEDATA <t0> <y0> <t1> <y1> ... :
  FILE <I> <F> <interpolate 0/1> : <outputs>
The file input reading fixed_sources_input.sim (written here: a head, "!" lines, comma
decimals and separators around the samples FILEDATA).
  TABDATA <columns> <t> <a> <b> <t> <a> <b> ... :
  TAB <I> <F> <column 1/2> : <outputs of that column>
The table-file input reading fixed_sources_table.txt (TAB separated, a header line, the time
in column 1; rows TABDATA); its two outputs are two rows.
The noise sources draw from the one shared generator in the order of the rows.

Run with --check to print the largest error of the sine against math.sin over every angle of
(10,6) and (8,8) and sweeps of (20,12) and (8,24), and that of 10^u (the figures the
documentation states).
"""
import math
import os
import sys

import numpy

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_codegen_fixedpoint import Shifted, to_fixed, trunc_div, wrap  # noqa: E402

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "codegen")
OUT = os.path.join(DATA, "fixedpoint_sources_expected.txt")
STEPS = 40
INV_STEP = 10  # 1/h


class Format(Shifted):
    def __init__(self, i, f):
        super().__init__(i, f)
        self.one = 1 << f
        self.invdt = self.conv(INV_STEP)
        s = 28 - 2 * f
        self.turn = (1686629713 + (1 << (s - 1))) >> s if s > 0 else 1686629713 << -s
        self.table = [to_fixed(math.sin(k * math.pi / 20), f, 0, -self.hi, self.hi)[1] for k in range(20)]

    def rng(self, x):
        return wrap(x, self.width)

    def time(self, k):
        return trunc_div(k * self.one * self.one, self.invdt)

    def sub(self):
        # The parts of a unit the sources hold their time to: 2^f up to 16 fraction bits in all
        # beyond the format's, 2^(32 - f) above.
        g = self.f if self.f <= 16 else 32 - self.f
        return 1 << max(g, 0)

    def time_fine(self, k):
        return trunc_div(k * self.sub() * self.one * self.one, self.invdt)

    def time_ordered(self, k):
        # The fine time as the simulator's long double product k h orders it: a part less where
        # the fine time is exact and the product (h = 1/10 in long double) lies below it.
        fine = self.time_fine(k)
        exact = (k * self.sub() * self.one * self.one) % self.invdt == 0
        step = numpy.longdouble(1) / numpy.longdouble(INV_STEP)
        if fine > 0 and exact and numpy.longdouble(k) * step < numpy.longdouble(fine) / numpy.longdouble(self.sub() * self.one):
            fine -= 1
        return fine

    def fmul(self, a, b):
        return trunc_div(a * b, self.one)

    def entry(self, k):
        return self.table[k] if k < 20 else -self.table[k - 20]

    def pow10(self, u):
        """10^u as (M, n) with 10^u = M 2^(n - 30), M in [2^30, 2^31)."""
        f = self.f
        y, scale = u * 891723283, 1 << (28 + f)
        n = y // scale
        rest = y - n * scale
        z = (rest >> (f - 2) if f >= 2 else rest << (2 - f)) * 744261118 >> 30
        total = term = 1 << 30
        k = 1
        while term != 0 and k <= 30:
            term = term * z // (1 << 30) // k
            total += term
            k += 1
        return total, n

    def vco_product(self, q, m, s):
        """q m 2^-s truncated towards zero as the library forms it (m in [0, 2^31))."""
        a = abs(q)
        hi, lo, limit = a * (m >> 16), a * (m & 0xFFFF), 1 << 62
        if s >= 16:
            r = 0 if s - 16 >= 62 else (hi + (lo >> 16)) >> (s - 16)
        elif s <= 16 - 62 or hi >= limit >> (16 - s):
            r = limit
        else:
            r = (hi << (16 - s)) + (lo >> s if s >= 0 else lo << -s)
        return -r if q < 0 else r

    def sin(self, x):
        r = x % self.turn
        k = r * 40 // self.turn
        d = (r * 40 - k * self.turn) // (40 * self.one)
        d2 = self.fmul(d, d)
        d4 = self.fmul(d2, d2)
        return (self.fmul(self.entry(k), self.one - d2 // 2 + d4 // 24) +
                self.fmul(self.entry((k + 10) % 40), d - self.fmul(d2, d) // 6 + self.fmul(d4, d) // 120))


def time_run(fmt, mode, end):
    out = []
    for k in range(STEPS + 1):
        t = fmt.time(k)
        out.append(fmt.rng(fmt.time(1)) if mode == 1 else fmt.conv(end) if mode == 2 else fmt.rng(t))
    return out


def source_run(fmt, zero_start, delay, value):
    """Samples of a generator: 0 first with zero start, the offset before the delay."""
    D = fmt.conv(delay)
    out = []
    for k in range(STEPS + 1):
        t = fmt.time(k)
        if zero_start and k == 0:
            out.append(None)
        else:
            out.append(value(t, t < D, t - D))
    return out


def sine_run(fmt, zero_start, amp, off, delay, omega, phase):
    """The angle from the time in parts of a unit: W (t - D) + W rest / sub + P One."""
    A, O, W, P, D = fmt.conv(amp), fmt.conv(off), fmt.conv(omega), fmt.conv(phase * math.pi / 180), fmt.conv(delay)
    sub = fmt.sub()
    out = []
    for k in range(STEPS + 1):
        fine = fmt.time_ordered(k)
        t, rest = fine // sub, fine % sub
        if zero_start and k == 0:
            out.append(0)
        elif fine < D * sub:
            out.append(O)
        else:
            out.append(fmt.rng(fmt.mul(A, fmt.sin(W * (t - D) + trunc_div(W * rest, sub) + P * fmt.one)) + O))
    return out


def pulse_run(fmt, zero_start, amp, off, delay, width, period, rise, fall):
    """The time since the delay in parts of a unit; the ramps from its whole units and parts."""
    A, O, D = fmt.conv(amp), fmt.conv(off), fmt.conv(delay)
    Wd, Tp, Tr, Tf = fmt.conv(width), fmt.conv(period), fmt.conv(rise), fmt.conv(fall)
    sub = fmt.sub()
    out = []
    for k in range(STEPS + 1):
        fine = fmt.time_ordered(k)
        # A time held a part below its sample's standing on the top's end lies beyond it.
        exact = (k * sub * fmt.one * fmt.one) % fmt.invdt == 0
        if zero_start and k == 0:
            out.append(0)
            continue
        if fine < D * sub or Tp <= 0:
            out.append(O)
            continue
        f = fine - D * sub
        if f >= Tp * sub:
            f %= Tp * sub
        c, r = f // sub, f % sub
        if f < Tr * sub and Tr != 0:
            out.append(fmt.rng(trunc_div(c * A, Tr) + trunc_div(r * A, Tr * sub) + O))
        elif Tr * sub <= f and (f < (Wd - Tf) * sub or (exact and f == (Wd - Tf) * sub)):
            out.append(fmt.rng(A + O))
        elif f < Wd * sub and Tf != 0:
            out.append(fmt.rng(trunc_div(A * (Wd - c), Tf) - trunc_div(r * A, Tf * sub) + O))
        else:
            out.append(O)
    return out


class Seed:
    def __init__(self):
        self.s = 0

    def next(self):
        self.s = (self.s * 134775813 + 1) % (1 << 32)
        return self.s


def noise_runs(fmt, noises):
    """The noise sources together: at every sample each draws in the order of the list."""
    seed = Seed()
    outs = [[] for _ in noises]
    for k in range(STEPS + 1):
        fine = fmt.time_ordered(k)
        for out, (zero_start, amp, off, delay) in zip(outs, noises):
            A, O = fmt.conv(amp), fmt.conv(off)
            if zero_start and k == 0:
                out.append(0)
            elif fine < fmt.conv(delay) * fmt.sub():
                out.append(O)
            else:
                out.append(fmt.rng(trunc_div((seed.next() >> 16) * 2 * A, 65536) - A + O))
    return outs


def drive_run(fmt, amp, th_, tv_):
    A, TH, TV = fmt.conv(amp), fmt.conv(th_), fmt.conv(tv_)
    sub = fmt.sub()
    out = []
    for k in range(STEPS + 1):
        fine = fmt.time_ordered(k)
        t, rest = fine // sub, fine % sub
        if not (TV > 0 and TH > 2 * TV):
            out.append(A if fine >= TH * sub else 0)
            continue
        d = TH - TV
        half = trunc_div(A * TV, 2 * d)
        if fine < TV * sub:
            q = trunc_div(fine * (fmt.one // sub), TV)
            out.append(fmt.rng(fmt.fmul(half, fmt.fmul(q, q))))
        elif fine < (TH - TV) * sub:
            out.append(fmt.rng(half + trunc_div(A * (t - TV), d) + trunc_div(A * rest, d * sub)))
        elif fine < TH * sub:
            q = trunc_div((fine - TH * sub) * (fmt.one // sub), TV)
            out.append(fmt.rng(fmt.fmul(fmt.one - fmt.fmul(q, q), half) + half + trunc_div(A * (TH - 2 * TV), d)))
        else:
            out.append(A)
    return out


def vco_input(k):
    """A dyadic input, exact in every format of the tables."""
    return ((k * 3) % 7 - 3) * 0.25


def vco_guard(fmt):
    """The angle's guard bits beyond 2F: at most 16, h W 2^(2F + G) below 2^46 at h = 1."""
    return max(0, min(16, 46 - (fmt.i - 1 + 2 * fmt.f)))


def vco_run(fmt, linear, base, amp, off):
    W, AM, O = fmt.conv(base), fmt.conv(amp), fmt.conv(off)
    g = vco_guard(fmt)
    s = 28 - 2 * fmt.f - g
    turn = (1686629713 + (1 << (s - 1))) >> s if s > 0 else 1686629713 << -s
    q = trunc_div(W * fmt.one * fmt.one * (1 << g), fmt.invdt)  # h W in units of the angle
    angle, out = 0, [O]
    for k in range(1, STEPS + 1):
        u = fmt.conv(vco_input(k))
        if linear:
            step = fmt.vco_product(-q if u < 0 else q, abs(u), fmt.f)
        else:
            m, n = fmt.pow10(u)
            step = fmt.vco_product(q, m, 30 - n)
        angle = (angle + c_mod(step, turn)) % turn
        out.append(fmt.rng(fmt.mul(fmt.sin(angle >> g), AM) + O))
    return out


def step_sum(n):
    """The simulator's timer after n steps: h = 1/10 summed n times in long double."""
    h, total = numpy.longdouble(1) / numpy.longdouble(INV_STEP), numpy.longdouble(0)
    for _ in range(n):
        total += h
    return total


def c_mod(a, b):
    """a % b as C computes it (the sign of a)."""
    return a - b * trunc_div(a, b)


def fk_target(k):
    return 2.0 if k < 10 else -1.5


def fk_trigger(k):
    return 5.0 if k in (14, 15, 31) else 0.0


def fk_ramp(fmt, x, f, T1, TV):
    """The ramp at the time f in parts of a unit (fmt.sub()): the quotients from the parts, the
    linear piece from the whole units and the parts apart."""
    sub = fmt.sub()
    t, rest = f // sub, f % sub
    d = T1 - TV
    a = trunc_div(x * TV, 2 * d) if d != 0 else 0
    b = trunc_div(x * (T1 - 2 * TV), d) if d != 0 else 0
    if f < TV * sub:
        q = trunc_div(f * (fmt.one // sub), TV)
        return fmt.fmul(a, fmt.fmul(q, q))
    if f < (T1 - TV) * sub:
        return a + trunc_div(x * (t - TV), d) + trunc_div(x * rest, d * sub)
    if f < T1 * sub:
        q = trunc_div((f - T1 * sub) * (fmt.one // sub), TV)
        return fmt.fmul(fmt.one - fmt.fmul(q, q), a) + a + b
    return x


def fk_run(fmt, th_, tb_, tw_, tv1_, tv2_):
    TH, TB, TW, TV1, TV2 = (fmt.conv(v) for v in (th_, tb_, tw_, tv1_, tv2_))
    threshold = fmt.conv(2.5)
    sub = fmt.sub()
    steps, trigger_prev, y_prev = 0, 0, 0
    ys, dys = [0], [0]
    for k in range(1, STEPS + 1):
        x, r = fmt.conv(fk_target(k)), fmt.conv(fk_trigger(k))
        steps += 1
        if trigger_prev < threshold <= r:
            steps = 0
        f = fmt.time_fine(steps)
        # The simulator sums the step since the start: an exact fine time its long double sum
        # lies below is a part less.
        if f > 0 and (steps * sub * fmt.one * fmt.one) % fmt.invdt == 0 and \
                step_sum(steps) < numpy.longdouble(f) / numpy.longdouble(sub * fmt.one):
            f -= 1
        end = (TH + TW) * sub
        v = fk_ramp(fmt, x, f, TH, TV1) if f < end else \
            (x - fk_ramp(fmt, x, f - end, TB, TV2) if f - end < TB * sub else 0)
        v = fmt.rng(v)
        ys.append(v)
        dys.append(fmt.rng(trunc_div((v - y_prev) * fmt.invdt, fmt.one)))
        trigger_prev, y_prev = r, v
    return ys, dys


# Equal times, a value between two units of (10,6) (rounded to even), file times on sample
# times only where k h is exact.
FILE_SAMPLES = [(0.0, 1.0), (0.25, 2.0), (0.5, -1.5), (0.5, 3.0), (1.0, 0.5), (1.625, -2.0), (2.5, 4.0),
                (2.75, 0.0390625), (3.0, 0.3), (4.0, -0.7)]
TABLE_ROWS = [(0.0, 1.5, -2.0), (0.5, 0.3, 2.0), (1.25, -1.0, 4.0), (2.0, 0.25, 1.0), (4.0, 3.0, -0.0390625)]


def write_data_files():
    body = "[Version]\n2.0\n! fixed-point sources\n!\n"
    for n, (t, y) in enumerate(FILE_SAMPLES):
        line = "%r %r" % (t, y)
        body += (line.replace(".", ",").replace(" ", ";") if n % 3 == 1 else line) + "\n"
    with open(os.path.join(DATA, "fixed_sources_input.sim"), "w") as out:
        out.write(body)
    with open(os.path.join(DATA, "fixed_sources_table.txt"), "w") as out:
        out.write("Zeit\tA\tB\n" + "".join("%r\t%r\t%r\n" % row for row in TABLE_ROWS))


def run_time(fmt, k):
    """The file inputs' time of sample k: the ordered fine time, held at the signal range's end."""
    return min(fmt.time_ordered(k), fmt.hi * fmt.sub())


def file_run(fmt, interpolate):
    """Line times and the run's time in parts of a unit; a value between lines at the parts."""
    ts = [fmt.conv(t) * fmt.sub() for t, _ in FILE_SAMPLES]
    ys = [fmt.conv(y) for _, y in FILE_SAMPLES]
    n = len(ts)
    st = {"T1": ts[0], "T2": ts[1], "Y1": ys[0], "Y2": ys[1], "next": 2, "end": n < 2}

    def between(time):
        if not st["T2"] > st["T1"]:
            return st["Y2"]
        return fmt.rng(trunc_div((time - st["T1"]) * (st["Y2"] - st["Y1"]), st["T2"] - st["T1"]) + st["Y1"])

    def step(time):
        if time < st["T2"]:
            return between(time) if interpolate else st["Y1"]
        while not st["end"] and time >= st["T2"]:
            st["end"] = st["next"] >= n
            if st["end"]:
                break
            st["T1"], st["Y1"] = st["T2"], st["Y2"]
            st["T2"], st["Y2"] = ts[st["next"]], ys[st["next"]]
            st["next"] += 1
        if not interpolate:
            return st["Y2"] if st["end"] else st["Y1"]
        return between(time)

    return [step(run_time(fmt, k)) for k in range(STEPS + 1)]


def table_run(fmt, column):
    rows = [[fmt.conv(v) for v in row] for row in TABLE_ROWS]
    out = []
    sub = fmt.sub()
    for k in range(STEPS + 1):
        time = run_time(fmt, k)
        if time <= rows[0][0] * sub:
            b = 0
        elif time > rows[-1][0] * sub:
            b = len(rows) - 2
        else:
            b = max(j for j, row in enumerate(rows) if row[0] <= time // sub)
        vb = rows[b][column]
        if b + 1 < len(rows) and rows[b + 1][0] != rows[b][0]:
            out.append(fmt.rng(trunc_div((time - rows[b][0] * sub) * (rows[b + 1][column] - vb),
                                         (rows[b + 1][0] - rows[b][0]) * sub) + vb))
        else:
            out.append(vb)
    return out


TIMES = [(0, 4.0), (1, 4.0), (2, 4.0)]
SINES = [(0, 1.5, 0.25, 0.0, 2.0, 0.0), (1, -2.0, 0.5, 0.25, 7.5, 90.0), (0, 0.75, -1.0, 0.0, 31.0, -30.0)]
PULSES = [(0, 2.0, -0.5, 0.25, 0.75, 1.25, 0.25, 0.125), (1, -1.5, 0.0, 0.0625, 0.5, 1.0, 0.0, 0.0),
          (0, 1.0, 0.5, 1.125, 5.0, 8.0, 0.0, 0.375), (0, 1.0, 0.0, 0.0, 0.5, 0.75, 0.0, 0.0)]
NOISES = [(0, 1.5, 0.25, 0.0), (1, 3.0, -1.0, 0.25)]
VCOS = [(1, 3.0, 0.75, 0.125), (0, 2.0, -1.5, 0.5), (1, -5.5, 2.0, 0.0)]
FKGENS = [(1.0, 0.75, 0.5, 0.25, 0.125), (0.5, 1.5, 0.0, 0.125, 0.5)]
DRIVES = [(2.5, 1.5, 0.5), (-1.75, 3.0, 0.375), (1.0, 0.75, 0.3125)]


def rows(i, f):
    fmt = Format(i, f)
    lines = []

    def line(words, outs):
        lines.append("%s : %s" % (" ".join(words), " ".join(map(str, outs))))

    for mode, end in TIMES:
        line(["TIME", str(i), str(f), str(mode), repr(end)], time_run(fmt, mode, end))
    for z, amp, off, delay, omega, phase in SINES:
        line(["SINE", str(i), str(f)] + [repr(v) for v in (z, amp, off, delay, omega, phase)],
             sine_run(fmt, z, amp, off, delay, omega, phase))
    for p in PULSES:
        line(["PULSE", str(i), str(f)] + [repr(v) for v in p], pulse_run(fmt, *p))
    for noise, outs in zip(NOISES, noise_runs(fmt, NOISES)):
        line(["NOISE", str(i), str(f)] + [repr(v) for v in noise], outs)
    for amp, th_, tv_ in DRIVES:
        line(["DRIVE", str(i), str(f), repr(amp), repr(th_), repr(tv_)], drive_run(fmt, amp, th_, tv_))
    for v in VCOS:
        line(["VCO", str(i), str(f)] + [repr(x) for x in v], vco_run(fmt, *v))
    for p in FKGENS:
        ys, dys = fk_run(fmt, *p)
        line(["FKGEN", str(i), str(f)] + [repr(x) for x in p], ys)
        line(["FKGENDY", str(i), str(f)] + [repr(x) for x in p], dys)
    for interpolate in (0, 1):
        line(["FILE", str(i), str(f), str(interpolate)], file_run(fmt, interpolate))
    for column in (1, 2):
        line(["TAB", str(i), str(f), str(column)], table_run(fmt, column))
    return lines


def check_sine():
    for i, f in ((10, 6), (8, 8), (20, 12), (8, 24)):
        fmt = Format(i, f)
        step = max(1, fmt.turn // 150000) | 1  # every angle, or an odd sweep of some 300000
        worst = 0.0
        for x in range(0, 2 * fmt.turn, step):
            exact = math.sin(x / (1 << (2 * f))) * fmt.one
            worst = max(worst, abs(fmt.sin(x) - exact))
        print("(%d,%d): largest sine error %.3f units" % (i, f, worst))
        worst = 0.0
        for u in range(-3 * fmt.one, 2 * fmt.one + 1, max(1, fmt.one // 20000) | 1):
            m, n = fmt.pow10(u)
            exact = 10 ** (u / fmt.one)
            worst = max(worst, abs(m * 2.0 ** (n - 30) / exact - 1) * 2 ** 30)
        print("(%d,%d): largest relative error of 10^u for u in [-3, 2]: %.3f parts in 2^30" % (i, f, worst))

def main():
    if "--check" in sys.argv:
        check_sine()
        return
    write_data_files()
    lines = ["FILEDATA %s :" % " ".join("%r %r" % s for s in FILE_SAMPLES),
             "TABDATA 3 %s :" % " ".join("%r %r %r" % row for row in TABLE_ROWS)]
    for i, f in ((10, 6), (8, 8), (20, 12), (8, 24)):
        lines += rows(i, f)
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
