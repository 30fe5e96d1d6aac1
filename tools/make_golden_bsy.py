#!/usr/bin/python3
"""Writes tests/data/shell/golden.bsy straight from the system-file layout: header with file
access and project information, block records (a text annotation, two exported gain blocks, a hardware-block record kept as it stands by the placeholder, a superblock with an export
parameter, one record of each signal source and of the junction), connections with automatic
and manual routes, simulation parameters, logic levels, a frame, optimisation rows, control parameters,
batch rows and message options. Reals use numpy's rendering of an 80-bit real in the
23-character form, so the file is made without the program's own number writer.

Run: /usr/bin/python3 tools/make_golden_bsy.py
"""
import os
import numpy as np


def real(x):
    s = np.format_float_scientific(np.longdouble(x), precision=14, exp_digits=4,
                                   unique=False).upper()
    assert len(s.lstrip('-')) == 22, s
    return s if s.startswith('-') else ' ' + s


def reals(*xs, seps=None):
    seps = seps or ['   '] * (len(xs) - 1)
    out = real(xs[0])
    for sep, x in zip(seps, xs[1:]):
        out += sep + real(x)
    return out


def base(index, type_id, type_name, name, x, y, w, h, nin, nout, rot=0, passive=0, gen=0,
         ident=0):
    return [f'[Block #{index}]', f'{type_id}   {type_name}', name,
            f'{x} {y} {x + w - 1} {y + h - 1}  100', str(nin), str(nout),
            f'{rot} {passive} {gen}   {ident}']


def connection(index, src, out, dst, inp, colour, mode, points=()):
    pts = list(points) + [(0, 0)] * (8 - len(points))
    tail = ''.join(f'{x} {y} ' for x, y in pts)
    return [f'[Connection #{index}]', f'{src}   {out}   {dst}   {inp}   {colour}   {mode}   {tail}']


def opt_row(block, type_id, par, index, amin, amax, start, lower, upper, step, active):
    return ['[Optimization Parameter]', block, str(type_id), par, str(index),
            reals(amin, amax), reals(start, lower, upper, step, seps=['   ', '    ', '   ']),
            str(active)]


def batch_row(block, type_id, par, index, amin, amax, lower, upper, step, active):
    return ['[Batch Parameter]', block, str(type_id), par, str(index), reals(amin, amax),
            reals(lower, upper, step, seps=['    ', '   ']), str(active)]


DAY = 36586  # 1 March 2000
lines = ['[Version]', '6.1.1.268', '[File Access]', '100   ', str(DAY + 100)]
info = ['Regelkreis mit Störgröße', 'zweite Zeile', '', '', '', 'Golden-Datei', 'Prüfer', 'Qualität']
lines += ['! ' + s for s in info]

lines += ['[Block Count]', '15']
lines += base(0, 0, 'Text', 'Text', 100, 40, 40, 20, 0, 0)
lines += ['Sollwert ändern\aZweite Zeile', '10   0   2   0   16777215   1', 'ARIAL']
lines += base(1, 313, 'P', 'Regler P', 200, 100, 72, 52, 1, 1)
lines += [real(2.5) + '  1']
lines += base(2, 401, 'HARDWARE', 'Strecke', 350, 100, 72, 52, 1, 1, gen=1, ident=7)
lines += [reals(1.0, 0.5), real(0.0)]
lines += base(3, 383, 'SUPERBLOCK', 'Teilsystem', 500, 100, 72, 52, 1, 1, passive=1)
lines += ['C:\\Sim\\TANK.SBL', '1', '[Export Parameter]', 'Ventil', '314', 'K', '1', 'F',
          reals(0.0, 10.0, 2.0)]
lines += base(4, 313, 'P', 'Vorfilter', 60, 100, 72, 52, 1, 1)
lines += [real(-20.0) + '  1']
# Signal sources and the junction, one record of each class built so far.
lines += base(5, 301, 'GENERATOR', 'Rechteck', 60, 200, 72, 52, 0, 1)
lines += ['1   1', reals(2.0, 0.5, 0.1), reals(6.283185307179586, 0.0),
          reals(0.5, 1.0, 0.01, 0.02), 'SIN(t)*2']
lines += base(6, 305, 'FILEINPUT', 'Messreihe', 160, 200, 72, 52, 0, 1)
lines += ['C:\\Daten\\Messung.sim', '1']
lines += base(7, 306, 'CONST', 'Sollwert', 260, 200, 72, 52, 0, 1)
lines += [real(1.5) + '  1']
lines += base(8, 307, 'FAHRKURVE', 'Anfahren', 360, 200, 72, 52, 0, 1)
lines += [reals(3.0, 0.5, 4.0)]
lines += base(9, 308, 'VCO', 'Oszillator', 460, 200, 72, 52, 1, 1)
lines += [reals(10.0, 1.0, 0.0) + '   1   1   ' + real(0.02)]
lines += base(10, 309, 'SIMTIME', 'Zeit', 560, 200, 72, 52, 0, 1)
lines += ['2']
lines += base(11, 310, 'QUELLE', 'Signal', 60, 300, 34, 34, 0, 1)
lines += ['0']
lines += base(12, 312, 'CLOCK', 'Uhr', 160, 300, 72, 102, 0, 4)
lines += ['7   5   9  1']
lines += base(13, 343, 'VERKNUEPFER', 'Summe', 260, 300, 72, 52, 2, 1)
lines += ['0', '0   1   ']
lines += base(14, 376, 'SENKE', 'Signal', 360, 300, 34, 34, 1, 0)
lines += ['0']

lines += ['[Connection Count]', '7']
lines += connection(0, 1, 1, 2, 1, 16711680, -1)
lines += connection(1, 2, 1, 3, 1, 255, 2, [(450, 126), (450, 180)])
lines += connection(2, 4, 1, 1, 1, 0, -1)
lines += connection(3, 5, 1, 13, 1, 16711680, -1)
lines += connection(4, 7, 1, 13, 2, 16711680, -1)
lines += connection(5, 13, 1, 14, 1, 32768, -1)
lines += connection(6, 10, 1, 9, 1, 16711680, -1)

lines += ['[Simulation Parameters]',
          reals(20.0, 0.05) + '   1   1   0  1   1   0   3   1   5']
lines += ['[Logical Levels]', reals(0.0, 24.0, 12.0)]
lines += ['[Frame Count]', '1', '[Frame #0]', '90   80   600   170', '2 0 16777215 10 1 0 1']

lines += ['[Optimization Parameters Count]', '3']
lines += opt_row('Regler P', 313, 'K', 1, -1e30, 1e30, 2.5, 0.5, 10.0, 0.25, 0)
lines += opt_row('Vorfilter', 313, 'K', 1, -1e30, 1e30, -20.0, -100.0, 100.0, 2.0, 1)
lines += opt_row('Sollwert', 306, 'c', 1, -1e30, 1e30, 1.5, 0.0, 5.0, 0.25, 1)
lines += ['[Optimization Control Parameters]', '30   8   200   2   5   2   20   2   4711',
          reals(0.5, 0.1, 0.001), 'C:\\Sim\\OPT.DAT', '1', '0']
lines += ['[Batch Parameters Count]', '3']
lines += batch_row('Regler P', 313, 'K', 1, -1e30, 1e30, 1.0, 3.0, 0.5, 1)
lines += batch_row('Vorfilter', 313, 'K', 1, -1e30, 1e30, -1e6, 1e6, 0.1, 0)
lines += batch_row('Sollwert', 306, 'c', 1, -1e30, 1e30, 0.0, 3.0, 0.5, 0)
lines += ['[Message Options]', 'Meldungen.LOG']

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, '..', 'tests', 'data', 'shell', 'golden.bsy')
with open(target, 'wb') as f:
    f.write(('\r\n'.join(lines) + '\r\n').encode('cp1252'))
print('wrote', os.path.normpath(target))
