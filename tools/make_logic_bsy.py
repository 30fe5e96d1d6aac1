#!/usr/bin/python3
"""Writes two system files straight from the record layouts of the logic and switching blocks:

tests/data/static_logic/logic.bsy (version 268): one record of every logic, flip-flop, edge,
comparator, timer and switch block with parameters away from their defaults, an on-delay record
whose line ends after T1 (no export flag) and one with the flag, a 5-input gate and a multiple
switch with 12 data inputs.
tests/data/static_logic/rs228.bsy (version 228): an RS flip-flop record without the rule line.

Reals use numpy's rendering of an 80-bit real in the 23-character form; the files are cp1252
with CR LF. Run: /usr/bin/python3 tools/make_logic_bsy.py
"""
import os
import numpy as np


def real(x):
    s = np.format_float_scientific(np.longdouble(x), precision=14, exp_digits=4,
                                   unique=False).upper()
    assert len(s.lstrip('-')) == 22, s
    return s if s.startswith('-') else ' ' + s


def base(index, type_id, type_name, name, x, y, w, h, nin, nout):
    return [f'[Block #{index}]', f'{type_id}   {type_name}', name,
            f'{x} {y} {x + w - 1} {y + h - 1}  100', str(nin), str(nout), '0 0 0   0']


def reals(*xs, seps=None):
    seps = seps or ['   '] * (len(xs) - 1)
    out = real(xs[0])
    for sep, x in zip(seps, xs[1:]):
        out += sep + real(x)
    return out


# The optimisation and batch rows of the exported delay times, as the program keeps them.
EXPORTS = [('Ein', 413, 'T1', 1, 1.25), ('EinAus', 415, 'T1', 1, 1.0), ('EinAus', 415, 'T2', 2, 2.0)]


def opt_rows():
    lines = ['[Optimization Parameters Count]', str(len(EXPORTS))]
    for block, tid, par, idx, v in EXPORTS:
        lines += ['[Optimization Parameter]', block, str(tid), par, str(idx), reals(0.0, 1e30),
                  reals(v, 0.0, 1e30, v / 10, seps=['   ', '    ', '   ']), '1']
    return lines


def batch_rows():
    lines = ['[Batch Parameters Count]', str(len(EXPORTS))]
    for block, tid, par, idx, v in EXPORTS:
        lines += ['[Batch Parameter]', block, str(tid), par, str(idx), reals(0.0, 1e30),
                  reals(0.0, 1e30, 0.1, seps=['    ', '   ']), '0']
    return lines


def tail(exports):
    return ['[Connection Count]', '0',
            '[Simulation Parameters]', real(10.0) + '   ' + real(0.1) + '   1   1   0  1   1   0   3   1   5',
            '[Logical Levels]', real(0.0) + '   ' + real(5.0) + '   ' + real(2.5),
            '[Frame Count]', '0',
            ] + (opt_rows() if exports else ['[Optimization Parameters Count]', '0']) + [
            '[Optimization Control Parameters]', '30   8   200   2   5   2   20   2   4711',
            real(0.5) + '   ' + real(0.1) + '   ' + real(0.001), 'OPT.DAT', '1', '0',
            ] + (batch_rows() if exports else ['[Batch Parameters Count]', '0']) + [
            '[Message Options]', 'Meldungen.LOG']


# (type id, type name, block name, inputs, height, record lines)
RECORDS = [
    (354, 'LOGIK1', 'Inverter', 1, 52, ['2']),
    (355, 'LOGIK2', 'Äquivalenz', 2, 52, ['4']),
    (396, 'LOGIK', 'Oder5', 5, 103, ['1']),
    (356, 'RSFLIPFLOP', 'Speicher', 2, 52, ['1   1   0', '2']),
    (357, 'DFLIPFLOP', 'Daten', 2, 52, ['1   0   0']),
    (358, 'JKFLIPFLOP', 'Teiler', 3, 67, ['0   0   1']),
    (363, 'NULLDURCHGANG', 'Nullstelle', 1, 52, ['1']),
    (404, 'LOGCHANGE', 'Flanke', 1, 52, ['2   1']),
    (359, 'MONOFLOP', 'Impuls', 1, 52, [real(0.3)]),
    (360, 'ZAEHLER', 'Zähler', 3, 77, ['-7   0']),
    (362, 'VERGLEICHER', 'Vergleich', 2, 52, ['3']),
    (361, 'KOMPARATOR', 'Fenster', 1, 52, ['1   ' + real(-0.25) + '   ' + real(1.5) + '   ' + real(0.5)]),
    (413, 'ONDELAY', 'Ein alt', 1, 52, [real(2.0)]),
    (413, 'ONDELAY', 'Ein', 1, 52, [real(1.25) + '  1']),
    (414, 'OFFDELAY', 'Aus', 1, 52, [real(0.75) + '  0']),
    (415, 'ONOFFDELAY', 'EinAus', 1, 52, [real(1.0) + ' ' + real(2.0) + ' 1 0 1']),
    (423, 'PWM', 'Modulator', 1, 52, [real(1.0) + '   ' + real(10.0)]),
    (352, 'ANASWITCH', 'Relais', 2, 52, ['0']),
    (353, 'ANASWITCH2', 'Umschalter', 3, 77, ['1']),
    (405, 'MULTISWITCH', 'Wahl', 13, 247, []),
    (350, 'AH', 'Halten', 1, 52, [real(1000.0)]),
    (351, 'EXTERNAH', 'Trigger', 2, 52, []),
]


def system(version, records):
    lines = ['[Version]', f'6.1.1.{version}', '[File Access]', '100   ', '36686']
    lines += ['! '] * 8
    lines += ['[Block Count]', str(len(records))]
    for i, (tid, tname, name, nin, h, rec) in enumerate(records):
        lines += base(i, tid, tname, name, 40 + 90 * (i % 8), 40 + 120 * (i // 8), 72, h, nin, 1)
        lines += rec
    lines += tail(version >= 268)
    return ('\r\n'.join(lines) + '\r\n').encode('cp1252')


here = os.path.dirname(os.path.abspath(__file__))
folder = os.path.join(here, '..', 'tests', 'data', 'static_logic')
os.makedirs(folder, exist_ok=True)
with open(os.path.join(folder, 'logic.bsy'), 'wb') as f:
    f.write(system(268, RECORDS))
with open(os.path.join(folder, 'rs228.bsy'), 'wb') as f:
    f.write(system(228, [(356, 'RSFLIPFLOP', 'Alt', 2, 52, ['0   1   1'])]))
print('wrote logic.bsy and rs228.bsy in', os.path.normpath(folder))
