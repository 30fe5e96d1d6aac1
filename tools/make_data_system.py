#!/usr/bin/python3
"""A whole system of the table, routing, parameter, state-file, driving-curve, dead-time,
quantizer and scaling blocks, made from the record layouts (never by the program), and what its
signal files must hold, from a model of each block in numpy.longdouble (the x87 80-bit type).

A.BSY (matrix exponential, h = 0.1, 10 s): a table input (";" and decimal commas) with columns
u, d and e; u and d through a multiplexer into a demultiplexer; u into a quantizer (rounding,
resolution 0.25); d into a linear scaling (a = 2, b = 1, exported) whose a a modifier sets to
-1.5 from the step at t = 5 (its enable is column e), and a value block that reads a; a
variable dead time (K 2, y0 0.5) on u delayed by d; a controlled driving curve to x = 2; a
constant 1 into a PT1 (K 1, T 2); six signal file outputs and a state output "A.bsf".
B.BSY is A with a state input of "A.bsf" appended: its PT1 continues where A's ended.

Writes tests/data/data_blocks/system/: A.BSY, B.BSY, A_tab.txt and one <output>.ref per signal
file (A_*.ref for A, B_pt1.ref for B's PT1): lines of time and value.

Run: /usr/bin/python3 tools/make_data_system.py
"""
import math
import os

import numpy as np

L = np.longdouble
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "data_blocks", "system")
H = L("0.1")
STEPS = 100


def real(x):
    s = np.format_float_scientific(L(x), precision=14, exp_digits=4, unique=False).upper()
    assert len(s.lstrip('-')) == 22, s
    return s if s.startswith('-') else ' ' + s


def ld_text(x):
    return np.format_float_scientific(L(x), unique=True, trim='0')


def base(index, type_id, type_name, name, nin, nout, x, y, h=52):
    return [f'[Block #{index}]', f'{type_id}   {type_name}', name, f'{x} {y} {x + 71} {y + h - 1}  100',
            str(nin), str(nout), '0 0 0   0']


def connection(index, src, out, dst, inp):
    return [f'[Connection #{index}]', f'{src}   {out}   {dst}   {inp}   16711680   -1   ' + '0 0 ' * 8]


# ---- the table and its input block -------------------------------------------------------------

TABLE = [  # t, u, d, e as written (decimal commas)
    ("0", "0", "0,3", "0"), ("2", "0,74", "0,3", "0"), ("3", "1,11", "0,3", "0"), ("3", "1,11", "0,8", "0"),
    ("5", "1,85", "0,8", "0"), ("5", "1,85", "0,8", "5"), ("7", "0,3", "0,8", "5"), ("7", "0,3", "0,5", "5"),
    ("10", "1,2", "0,5", "5"), ("12", "2", "0,5", "5"),
]
ROWS = [[float(f.replace(",", ".")) for f in row] for row in TABLE]


def find_row(t, x):
    lo, hi = 0, len(t) - 1
    mid = (lo + hi) // 2
    while lo != hi:
        step = max((hi - lo) // 2, 1)
        if t[mid] > x:
            hi = lo + step
        else:
            lo = lo + step
        mid = (lo + hi) // 2
    return mid - 1 if t[mid] > x else mid


def table_outputs(T):
    t = [r[0] for r in ROWS]
    if T <= L(t[0]):
        b = 0
    elif T > L(t[-1]):
        b = len(t) - 2
    else:
        b = find_row(t, float(T))
    b = max(b, 0)
    span = np.float64(t[b + 1]) - np.float64(t[b]) if b + 1 < len(t) else 0.0
    out = []
    for k in (1, 2, 3):
        vb = L(ROWS[b][k])
        if b + 1 < len(t) and span != 0:
            out.append((T - L(t[b])) / L(span) * (L(ROWS[b + 1][k]) - vb) + vb)
        else:
            out.append(vb)
    return out


# ---- the other blocks ----------------------------------------------------------------------------

def quantize(x):
    q = x / L("0.25")
    frac = abs(q - np.trunc(q))
    assert abs(frac - L(0.5)) > 1e-9, "a quantizer input too near a half step: %r" % x
    return np.rint(q) * L("0.25")


TV1, TH, TW, TV2, TB = L(1), L(4), L(1), L("0.5"), L(2)


def profile(x, T):
    a1 = x * TV1 / (2 * (TH - TV1))
    b1 = x * (TH - 2 * TV1) / (TH - TV1)
    a2 = x * TV2 / (2 * (TB - TV2))
    b2 = x * (TB - 2 * TV2) / (TB - TV2)
    if T < TV1:
        return x * T * T / (2 * (TH - TV1) * TV1)
    if T < TH - TV1:
        return a1 + x * (T - TV1) / (TH - TV1)
    if T < TH:
        r = T - TH
        return (1 - r * r / (TV1 * TV1)) * a1 + a1 + b1
    if T < TH + TW:
        return x
    t = T - TH - TW
    if t < TV2:
        return x - x * t * t / (2 * (TB - TV2) * TV2)
    if t < TB - TV2:
        return x - (a2 + x * (t - TV2) / (TB - TV2))
    if t < TB:
        r = t - TB
        return x - ((1 - r * r / (TV2 * TV2)) * a2 + a2 + b2)
    return L(0)


class VarDelay:
    def __init__(self, k, y0):
        self.k, self.y0, self.buf, self.n = k, y0, [], 0

    def step(self, latched_input, latched_delay):
        buf, n = self.buf, self.n
        for i in range(n - 1, -1, -1):
            buf[i + 1] = buf[i]
        if latched_delay < H:
            latched_delay = H
        ratio = latched_delay / H
        assert abs(ratio - np.floor(ratio) - L(0.5)) > 1e-9
        c = max(int(np.rint(ratio)), 1)
        if n == 0:
            buf = buf + [self.y0] * (c + 1)
        buf[0] = latched_input
        new = [L(0)] * (c + 1)
        d = 0
        if c <= n:
            for i in range(1, n + 1):
                e = (i * c) // n
                if e > d:
                    d = e
                    new[e] = buf[i]
        else:
            for e in range(1, c + 1):
                f = int((e * n - 1) / c)
                if f > d:
                    d = f
                new[e] = buf[d + 1]
        new[0] = buf[0]
        self.buf, self.n = new, c
        return self.k * new[c - 1]


def run_a():
    a, b = L(2), L(1)
    files = {name: [] for name in ("quant", "skal", "wert", "tot", "fahr", "pt1")}
    u, d, e = table_outputs(L(0))
    files["quant"].append((L(0), quantize(u)))
    files["skal"].append((L(0), a * d + b))
    files["wert"].append((L(0), a))
    files["tot"].append((L(0), L("0.5")))
    files["fahr"].append((L(0), L(0)))
    files["pt1"].append((L(0), L(0)))
    delay = VarDelay(L(2), L("0.5"))
    tau = L(0)
    for k in range(1, STEPS + 1):
        latched_u, latched_d = u, d
        T = L(k) * H
        u, d, e = table_outputs(T)
        files["quant"].append((T, quantize(u)))
        files["skal"].append((T, a * d + b))
        files["wert"].append((T, a))
        files["tot"].append((T, delay.step(latched_u, latched_d)))
        tau += H
        files["fahr"].append((T, profile(L(2), tau)))
        files["pt1"].append((T, L(1) - L(math.exp(-float(T) / 2))))
        if e >= L("2.5"):
            a = L("-1.5")
    return files


# ---- the system files ------------------------------------------------------------------------------

OUTPUTS = [("quant", 3), ("skal", 4), ("wert", 7), ("tot", 8), ("fahr", 10), ("pt1", 12)]


def system(with_state_input):
    blocks = []
    blocks += [base(0, 422, 'TABFILEINPUT', 'Tabelle', 0, 3, 20, 20) + ['A_tab.txt', '1   2   1', ':']]
    blocks += [base(1, 386, 'MUX', 'Bündel', 2, 1, 120, 20)]
    blocks += [base(2, 387, 'DEMUX', 'Entbündeln', 1, 2, 220, 20)]
    blocks += [base(3, 417, 'QUANTIZER', 'Quant', 1, 1, 320, 20) + ['0 1 12 ' + ' '.join(real(v) for v in ("0.25", 0, 10))]]
    blocks += [base(4, 403, 'LINSKAL', 'Skalierer', 1, 1, 320, 100) + [real(2) + '   ' + real(1) + '   1']]
    blocks += [base(5, 306, 'CONST', 'MinusEinsFünf', 0, 1, 20, 180) + [real("-1.5") + '  0']]
    blocks += [base(6, 406, 'PARMOD', 'Setze a', 2, 0, 120, 180) + ['Skalierer', 'LINSKAL', 'a', 'F', '403', '0']]
    blocks += [base(7, 412, 'PARVAL', 'Wert a', 0, 1, 220, 180) + ['Skalierer', 'LINSKAL', 'a', 'F', '403', '0']]
    blocks += [base(8, 409, 'VARDELAY', 'Transport', 2, 1, 320, 180) + ['  '.join(real(0) for _ in range(8)) + '  ',
                                                                            real(2) + '   ' + real("0.5")]]
    blocks += [base(9, 306, 'CONST', 'Zwei', 0, 1, 20, 260) + [real(2) + '  0']]
    blocks += [base(10, 410, 'FKGEN', 'Profil', 2, 2, 120, 260) + [' '.join(real(v) for v in (1, 4, 1, "0.5", 2))]]
    blocks += [base(11, 306, 'CONST', 'Eins', 0, 1, 20, 340) + [real(1) + '  0']]
    blocks += [base(12, 314, 'PT1', 'Strecke', 1, 1, 120, 340) + ['  '.join(real(0) for _ in range(8)) + '  ',
                                                                      real(1) + '   ' + real(2) + '   ' + real(0) + '   0']]
    for i, (name, _) in enumerate(OUTPUTS):
        blocks += [base(13 + i, 373, 'FILEOUTPUT', 'Datei ' + name, 1, 0, 420, 20 + 80 * i) +
                   ['A_%s.sim' % name, real(0) + '   0']]
    blocks += [base(19, 420, 'STATE2FILE', 'Zustand', 0, 0, 520, 20) + ['A.bsf', '1']]
    if with_state_input:
        blocks += [base(20, 421, 'FILE2STATE', 'Anfang', 0, 0, 520, 100) + ['A.bsf']]
    wires = [(0, 1, 1, 1), (0, 2, 1, 2), (1, 1, 2, 1), (2, 1, 3, 1), (2, 2, 4, 1), (5, 1, 6, 1), (0, 3, 6, 2),
             (0, 1, 8, 1), (0, 2, 8, 2), (9, 1, 10, 1), (11, 1, 12, 1)]
    wires += [(src, 1, 13 + i, 1) for i, (_, src) in enumerate(OUTPUTS)]
    lines = ['[Version]', '6.1.1.268', '[File Access]', '100   ', '36686']
    lines += ['! ' + s for s in ['Gesamtsystem der Datenblöcke', '', '', '', '', '', '', '']]
    lines += ['[Block Count]', str(len(blocks))]
    for b in blocks:
        lines += b
    lines += ['[Connection Count]', str(len(wires))]
    for i, w in enumerate(wires):
        lines += connection(i, *w)
    lines += ['[Simulation Parameters]', real(10) + '   ' + real("0.1") + '   0   1   1  1   2   1   0   0   3']
    lines += ['[Logical Levels]', '   '.join(real(v) for v in (0, 5, "2.5"))]
    lines += ['[Frame Count]', '0', '[Optimization Parameters Count]', '0',
              '[Optimization Control Parameters]', '30   8   200   2   5   2   20   2   4711',
              '   '.join(real(v) for v in ("0.5", "0.1", "0.001")), 'OPT.DAT', '1', '0',
              '[Batch Parameters Count]', '0', '[Message Options]', '']
    return ('\r\n'.join(lines) + '\r\n').encode('cp1252')


def main():
    os.makedirs(OUT, exist_ok=True)
    with open(os.path.join(OUT, 'A.BSY'), 'wb') as f:
        f.write(system(False))
    with open(os.path.join(OUT, 'B.BSY'), 'wb') as f:
        f.write(system(True))
    with open(os.path.join(OUT, 'A_tab.txt'), 'wb') as f:
        f.write(('Zeit;u;d;e\r\n' + ''.join(';'.join(r) + '\r\n' for r in TABLE)).encode('cp1252'))
    for name, values in run_a().items():
        with open(os.path.join(OUT, 'A_%s.ref' % name), 'w') as f:
            for t, v in values:
                f.write('%s %s\n' % (ld_text(t), ld_text(v)))
    with open(os.path.join(OUT, 'B_pt1.ref'), 'w') as f:
        for k in range(STEPS + 1):
            t = L(k) * H
            f.write('%s %s\n' % (ld_text(t), ld_text(L(1) - L(math.exp(-(10 + float(t)) / 2)))))


if __name__ == '__main__':
    main()
