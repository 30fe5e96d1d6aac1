#!/usr/bin/python3
"""Writes tests/data/data_blocks/data_blocks.bsy straight from the system-file layout: one record
of each of the table input, parameter value and modifier, state output and input, label,
multiplexer (3 inputs) wired to a demultiplexer (3 outputs), controlled driving curve, variable
dead time, quantizer and linear scaling, each with values other than the defaults. Reals use
numpy's rendering of an 80-bit real in the 23-character form, so the file is made without the
program's own number writer. The program must read it and write it back byte for byte.

Run: /usr/bin/python3 tools/make_data_blocks_bsy.py
"""
import os

import numpy as np


def real(x):
    s = np.format_float_scientific(np.longdouble(x), precision=14, exp_digits=4, unique=False).upper()
    assert len(s.lstrip('-')) == 22, s
    return s if s.startswith('-') else ' ' + s


def base(index, type_id, type_name, name, x, y, w, h, nin, nout):
    return [f'[Block #{index}]', f'{type_id}   {type_name}', name,
            f'{x} {y} {x + w - 1} {y + h - 1}  100', str(nin), str(nout), '0 0 0   0']


def connection(index, src, out, dst, inp):
    tail = '0 0 ' * 8
    return [f'[Connection #{index}]', f'{src}   {out}   {dst}   {inp}   16711680   -1   {tail}']


def reals(*xs, seps=None):
    seps = seps or ['   '] * (len(xs) - 1)
    out = real(xs[0])
    for sep, x in zip(seps, xs[1:]):
        out += sep + real(x)
    return out


def opt_row(block, type_id, par, index, amin, amax, start, lower, upper, step, active):
    return ['[Optimization Parameter]', block, str(type_id), par, str(index),
            reals(amin, amax), reals(start, lower, upper, step, seps=['   ', '    ', '   ']),
            str(active)]


def batch_row(block, type_id, par, index, amin, amax, lower, upper, step, active):
    return ['[Batch Parameter]', block, str(type_id), par, str(index), reals(amin, amax),
            reals(lower, upper, step, seps=['    ', '   ']), str(active)]


DAY = 36586
lines = ['[Version]', '6.1.1.268', '[File Access]', '100   ', str(DAY + 100)]
lines += ['! ' + s for s in ['Datenblöcke', '', '', '', '', 'Golden-Datei', 'Prüfer', 'Qualität']]

blocks = []
blocks.append(base(0, 422, 'TABFILEINPUT', 'Messtabelle', 50, 50, 72, 52, 0, 2)
              + ['C:\\Daten\\Tabelle;1.txt', '2   3   1', '|'])
blocks.append(base(1, 412, 'PARVAL', 'Wert von a', 150, 50, 72, 52, 0, 1)
              + ['Skalierer', 'LINSKAL', 'a', 'F', '403', '0'])
blocks.append(base(2, 406, 'PARMOD', 'Setze a', 250, 50, 72, 52, 2, 0)
              + ['Skalierer', 'LINSKAL', 'a', 'F', '403', '1'])
blocks.append(base(3, 420, 'STATE2FILE', 'Zustand aus', 350, 50, 72, 52, 0, 0)
              + ['C:\\Sim\\Ende.bsf', '1'])
blocks.append(base(4, 421, 'FILE2STATE', 'Zustand ein', 450, 50, 72, 52, 0, 0)
              + ['Anfang.bsf'])
blocks.append(base(5, 384, 'LABEL', 'Messpunkt', 50, 150, 72, 34, 1, 1))
blocks.append(base(6, 386, 'MUX', 'Bündel', 150, 150, 72, 52, 3, 1))
blocks.append(base(7, 387, 'DEMUX', 'Entbündeln', 250, 150, 72, 52, 1, 3))
blocks.append(base(8, 410, 'FKGEN', 'Fahrprofil', 350, 150, 72, 52, 2, 2)
              + [' '.join(real(v) for v in (0.5, 4.0, 2.0, 0.25, 3.0))])
blocks.append(base(9, 409, 'VARDELAY', 'Transport', 450, 150, 72, 52, 2, 1)
              + [''.join(real(0) + '  ' for _ in range(8)), real(2.5) + '   ' + real(-1.25)])
blocks.append(base(10, 417, 'QUANTIZER', 'AD-Wandler', 50, 250, 72, 52, 1, 1)
              + ['1 1 10 ' + ' '.join(real(v) for v in (0.01, -5.0, 5.0))])
blocks.append(base(11, 403, 'LINSKAL', 'Skalierer', 150, 250, 72, 52, 1, 1)
              + [real(1.5) + '   ' + real(-0.5) + '   1'])

lines += ['[Block Count]', str(len(blocks))]
for b in blocks:
    lines += b
lines += ['[Connection Count]', '4']
lines += connection(0, 5, 1, 6, 1)
lines += connection(1, 11, 1, 6, 2)
lines += connection(2, 6, 1, 7, 1)
lines += connection(3, 7, 1, 10, 1)
lines += ['[Simulation Parameters]',
          real(20.0) + '   ' + real(0.05) + '   1   1   0  1   1   0   3   1   5']
lines += ['[Logical Levels]', '   '.join(real(v) for v in (0.0, 24.0, 12.0))]
lines += ['[Frame Count]', '0']
# The exported parameters of the linear scaling stand in the optimisation and batch rows.
lines += ['[Optimization Parameters Count]', '2']
lines += opt_row('Skalierer', 403, 'a', 1, -1e30, 1e30, 1.5, -1e30, 1e30, 0.15, 1)
lines += opt_row('Skalierer', 403, 'b', 2, -1e30, 1e30, -0.5, -1e30, 1e30, 0.05, 1)
lines += ['[Optimization Control Parameters]', '30   8   200   2   5   2   20   2   4711',
          '   '.join(real(v) for v in (0.5, 0.1, 0.001)), 'C:\\Sim\\OPT.DAT', '1', '0']
lines += ['[Batch Parameters Count]', '2']
lines += batch_row('Skalierer', 403, 'a', 1, -1e30, 1e30, -1e30, 1e30, 0.1, 0)
lines += batch_row('Skalierer', 403, 'b', 2, -1e30, 1e30, -1e30, 1e30, 0.1, 0)
lines += ['[Message Options]', 'Meldungen.LOG']

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, '..', 'tests', 'data', 'data_blocks', 'data_blocks.bsy')
with open(target, 'wb') as f:
    f.write(('\r\n'.join(lines) + '\r\n').encode('cp1252'))
print('wrote', os.path.normpath(target))
