#!/usr/bin/python3
"""Writes a whole system for an unattended run, straight from the record layouts (never through
the program's own writer), with the traces its signal file outputs must hold:

A pulse generator (period 1, width 0.45, amplitude 5) and two file inputs in hold mode (a logic
sequence and an analog one) feed an AND gate, an RS flip-flop whose reset comes back from its
own output through a second AND gate (a loop that only run-time emulation makes legal), a
monoflop, a counter, an on/off-delay, a pulse-width modulator and a sample-and-hold; each of
them writes a signal file. Step size 0.125, so every time is exact.

The expected traces come from the block models of tools/logic_reference.py.
Writes tests/data/static_logic/system/: LOGIC.BSY, LOGIN.SIM, ANAIN.SIM and <output>.EXP.

Run: /usr/bin/python3 tools/make_logic_system.py
"""
import os
import random
import sys

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import logic_reference as ref  # noqa: E402

LD = np.longdouble
H = LD('0.125')
STEPS = 80  # end time 10


def real(x):
    s = np.format_float_scientific(LD(x), precision=14, exp_digits=4, unique=False).upper()
    return s if s.startswith('-') else ' ' + s


def reals(*xs):
    return '   '.join(real(x) for x in xs)


def base(index, type_id, type_name, name, nin, nout, h=52):
    x, y = 40 + 100 * (index % 6), 40 + 120 * (index // 6)
    return [f'[Block #{index}]', f'{type_id}   {type_name}', name,
            f'{x} {y} {x + 71} {y + h - 1}  100', str(nin), str(nout), '0 0 0   0']


rng = random.Random(268)
run = ref.Run(H, STEPS)
t = [LD(n) * H for n in range(STEPS + 1)]
pulse = [LD(5) if np.fmod(tn, LD(1)) < LD('0.45') else LD(0) for tn in t]
# The file inputs hold each value from its time on; their samples fall on some of the steps.
logic_times = sorted(rng.sample(range(1, STEPS), 30))
logic_samples = [(0, LD(0))] + [(k, LD(rng.choice([0, 5, 2.5, 4]))) for k in logic_times]
analog_times = sorted(rng.sample(range(1, STEPS), 20))
analog_samples = [(0, LD('1.25'))] + [(k, LD(rng.choice(['-1', '0', '0.5', '1.25', '2.5', '3.75', '5', '6'])))
                                       for k in analog_times]


def held(samples):
    out, j = [], 0
    for n in range(STEPS + 1):
        while j + 1 < len(samples) and samples[j + 1][0] <= n:
            j += 1
        out.append(samples[j][1])
    return out


f1, f2 = held(logic_samples), held(analog_samples)


def model(type_id, params, pins):
    return ref.MODELS[type_id](run, lambda p, n, d: pins[p][n] if p in pins else d, lambda p: p in pins, **params)


def rs_loop():
    """RS flip-flop (static, toggle, emulation on) with S = pulse and R = AND(Q, f1)."""
    def gate(q, x):
        return run.level(q > run.T and x > run.T)
    q = run.L
    g = [gate(q, f1[0])]
    out = [q]
    for n in range(1, STEPS + 1):
        s, r = pulse[n - 1] > run.T, g[n - 1] > run.T
        if s and not r:
            q = run.H
        elif r and not s:
            q = run.L
        elif s and r:
            q = run.L if q > run.T else run.H
        out.append(q)
        g.append(gate(q, f1[n]))
    return out


OUTPUTS = {
    'GATE': model(355, {'Mode': 0}, {1: pulse, 2: f1}),
    'RSFF': rs_loop(),
    'MONO': model(359, {'T': '0.3'}, {1: f1}),
    'COUNT': model(360, {'InitialValue': 0, 'Direction': 1}, {1: pulse, 2: f1}),
    'ONOFF': model(415, {'T1': '0.25', 'T2': '0.5'}, {1: f1}),
    'PWM': model(423, {'T0': '0.5', 'x0': 5}, {1: f2}),
    'HOLD': model(350, {'T': '0.375'}, {1: f2}),
}

# Blocks: index, records; connections: (source, output, destination, input).
blocks = []
blocks += [base(0, 301, 'GENERATOR', 'Takt', 0, 1) + ['1   0', reals(5, 0, 0), reals(1, 0), reals('0.45', 1, 0, 0),
                                                          'SIN(t)']]
blocks += [base(1, 305, 'FILEINPUT', 'Logik', 0, 1) + ['LOGIN.SIM', '0']]
blocks += [base(2, 305, 'FILEINPUT', 'Analog', 0, 1) + ['ANAIN.SIM', '0']]
blocks += [base(3, 355, 'LOGIK2', 'Und', 2, 1) + ['0']]
blocks += [base(4, 356, 'RSFLIPFLOP', 'Speicher', 2, 1) + ['0   0   1', '0']]
blocks += [base(5, 355, 'LOGIK2', 'Rueckfuehrung', 2, 1) + ['0']]
blocks += [base(6, 359, 'MONOFLOP', 'Impuls', 1, 1) + [real('0.3')]]
blocks += [base(7, 360, 'ZAEHLER', 'Zähler', 3, 1, 77) + ['0   1']]
blocks += [base(8, 415, 'ONOFFDELAY', 'Verzögerung', 1, 1) + [real('0.25') + ' ' + real('0.5') + ' 0 0 0']]
blocks += [base(9, 423, 'PWM', 'Modulator', 1, 1) + [reals('0.5', 5)]]
blocks += [base(10, 350, 'AH', 'Halten', 1, 1) + [real('0.375')]]
wires = [(0, 1, 3, 1), (1, 1, 3, 2), (0, 1, 4, 1), (5, 1, 4, 2), (4, 1, 5, 1), (1, 1, 5, 2), (1, 1, 6, 1),
         (0, 1, 7, 1), (1, 1, 7, 2), (1, 1, 8, 1), (2, 1, 9, 1), (2, 1, 10, 1)]
for k, (name, source) in enumerate([('GATE', 3), ('RSFF', 4), ('MONO', 6), ('COUNT', 7), ('ONOFF', 8),
                                    ('PWM', 9), ('HOLD', 10)]):
    index = 11 + k
    blocks += [base(index, 373, 'FILEOUTPUT', 'Datei ' + name, 1, 0) + [name + '.SIM', real(0) + '   0']]
    wires.append((source, 1, index, 1))

lines = ['[Version]', '6.1.1.268', '[File Access]', '100   ', '46100']
lines += ['! Logik-Gesamtsystem'] + ['! '] * 7
lines += ['[Block Count]', str(len(blocks))]
for b in blocks:
    lines += b
lines += ['[Connection Count]', str(len(wires))]
for i, (s, o, d, p) in enumerate(wires):
    lines += [f'[Connection #{i}]', f'{s}   {o}   {d}   {p}   16711680   -1   ' + '0 ' * 16]
lines += ['[Simulation Parameters]', reals(LD(STEPS) * H, H) + '   0   0   0  1   0   1   0   0   4',
          '[Logical Levels]', reals(0, 5, 2.5), '[Frame Count]', '0', '[Optimization Parameters Count]', '0',
          '[Optimization Control Parameters]', '20   5   100   3   10   1   10   1   12345', reals(1, 0, 0),
          'OPT.DAT', '1', '0', '[Batch Parameters Count]', '0', '[Message Options]', 'Meldungen.LOG']

here = os.path.dirname(os.path.abspath(__file__))
folder = os.path.join(here, '..', 'tests', 'data', 'static_logic', 'system')
os.makedirs(folder, exist_ok=True)


def write(name, text_lines):
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(('\r\n'.join(text_lines) + '\r\n').encode('cp1252'))


write('LOGIC.BSY', lines)
for name, samples in (('LOGIN.SIM', logic_samples), ('ANAIN.SIM', analog_samples)):
    write(name, ['! '] * 8 + [f'{real(LD(k) * H).strip()} {real(v).strip()}' for k, v in samples])
for name, values in OUTPUTS.items():
    write(name + '.EXP', [real(t[n]) + '   ' + real(values[n]) for n in range(STEPS + 1)])
print('wrote the system and', len(OUTPUTS), 'traces in', os.path.normpath(folder))
