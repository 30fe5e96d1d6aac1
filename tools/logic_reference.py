#!/usr/bin/python3
"""An independent model of the logic and switching blocks (gates, flip-flops, edge and pulse
blocks, counter, comparator, window discriminator, delays, pulse-width modulator, switches and
sample-and-holds), written from their descriptions, and the traces it computes for input
sequences: the documented edge cases, every gate's truth table and random sequences with values
exactly at the switching threshold.

Summed step sizes and the run time n x h are numpy.longdouble, the 80-bit real of x86-64.

Writes tests/data/static_logic/logic_traces.txt. One case per block:
  case <name>
  block <type id> <parameter>=<value> ...
  run <h> <steps> <L> <H> <T>
  in <pin> <value at step 0> ... | in <pin> -  (unwired)
  out <output after run start> <after step 1> ...
  end
Runs of equal values are written as <value>*<count>, runs of integers rising by one as
<first>..<last>.

Run: /usr/bin/python3 tools/logic_reference.py
"""
import os
import random

import numpy as np

LD = np.longdouble


def ld(x):
    return LD(str(x)) if not isinstance(x, np.longdouble) else x


class Run:
    def __init__(self, h, steps, L=0, H=5, T=2.5):
        self.h, self.steps = ld(h), steps
        self.L, self.H, self.T = ld(L), ld(H), ld(T)

    def level(self, b):
        return self.H if b else self.L

    def time(self, n):
        return LD(n) * self.h


# Each model gets the run and a function inp(pin, n, default) -> value; `wired(pin)` tells
# whether a pin has a source. It returns the output after run start and after every step.

def gate1(run, inp, wired, Mode):
    def sim(n):
        x = inp(1, n, LD(0))
        if Mode == 0:
            return run.level(x <= run.T)
        return run.level(Mode == 1)
    return [sim(n) for n in range(run.steps + 1)]


def gate2(run, inp, wired, Mode):
    def sim(n):
        a = inp(1, n, run.H) > run.T
        b = inp(2, n, run.H) > run.T
        r = [a and b, a or b, not (a and b), not (a or b), a == b, a != b][Mode] if Mode < 6 else False
        return run.level(r)
    return [sim(n) for n in range(run.steps + 1)]


def gate_n(run, inp, wired, Mode, Inputs):
    def sim(n):
        if Mode > 3:
            return run.L
        conj = Mode in (0, 2)
        r = conj
        i = 1
        while i <= Inputs and r == conj:
            r = inp(i, n, run.H) > run.T
            i += 1
        if Mode in (2, 3):
            r = not r
        return run.level(r)
    return [sim(n) for n in range(run.steps + 1)]


def flipflop(kind, run, inp, wired, InitialLevel=0, Triggering=0, Emulation=1, Rule=0):
    y = run.L if InitialLevel == 0 else run.H
    inputs = 3 if kind == 'JK' else 2

    def at_start(pin):
        return wired(pin) and inp(pin, 0, run.L) >= run.T
    if kind == 'RS':
        prev_s = (not Emulation) and at_start(1)
        prev_r = (not Emulation) and at_start(2)
    else:
        prev_c = (not Emulation) and at_start(2)
    out = [y]
    for n in range(1, run.steps + 1):
        # With emulation the inputs were latched at the start of the step: the previous step's
        # values; without it, the present ones.
        m = n - 1 if Emulation else n
        act = [inp(p, m, LD(0)) > run.T for p in range(1, inputs + 1)]
        if kind == 'RS':
            s, r = act
            st = s if Triggering == 0 else (s and not prev_s)
            rt = r if Triggering == 0 else (r and not prev_r)
            if st and not rt:
                y = run.H
            elif rt and not st:
                y = run.L
            elif st and rt:
                if Rule == 0:
                    y = run.L if y > run.T else run.H
                elif Rule == 1:
                    y = run.H
                elif Rule == 2:
                    y = run.L
            prev_s, prev_r = s, r
        elif kind == 'D':
            d, c = act
            if c and not prev_c:
                y = run.level(d)
            prev_c = c
        else:
            j, c, k = act
            if c and not prev_c:
                if j and not k:
                    y = run.H
                elif k and not j:
                    y = run.L
                elif j and k:
                    y = run.H if y < run.T else run.L
            prev_c = c
        out.append(y)
    return out


def zero_detect(run, inp, wired, Mode=2):
    prev = inp(1, 0, LD(0))
    out = [run.L]
    for n in range(1, run.steps + 1):
        x = inp(1, n, LD(0))
        down = prev > 0 and x <= 0
        up = prev < 0 and x >= 0
        pulse = (Mode == 0 and down) or (Mode == 1 and up) or (Mode == 2 and (down or up))
        out.append(run.level(pulse))
        prev = x
    return out


def log_change(run, inp, wired, Mode=0, InitialLevel=0):
    prev = inp(1, 0, run.H) >= run.T
    out = [run.level(InitialLevel == 1)]
    for n in range(1, run.steps + 1):
        x = inp(1, n, run.H)
        r = False
        if Mode in (0, 1) and not prev and x >= run.T:
            r = True
        if Mode in (0, 2) and not r and prev and x <= run.T:
            r = True
        prev = x > run.T
        out.append(run.level(r))
    return out


def monoflop(run, inp, wired, T=1):
    T = ld(T)
    prev = wired(1) and inp(1, 0, run.L) >= run.T
    y = run.L
    elapsed = LD(0)
    out = [y]
    for n in range(1, run.steps + 1):
        i = wired(1) and inp(1, n, run.L) > run.T
        if y >= run.T:
            elapsed = elapsed + run.h
            if elapsed > T:
                y = run.L
        elif not prev and i:
            elapsed = LD(0)
            y = run.H
        prev = i
        out.append(y)
    return out


def counter(run, inp, wired, InitialValue=0, Direction=1):
    pc = wired(1) and inp(1, 0, run.L) >= run.T
    pr = wired(2) and inp(2, 0, run.L) >= run.T
    y = LD(InitialValue)
    out = [y]
    for n in range(1, run.steps + 1):
        c = wired(1) and inp(1, n, run.L) > run.T
        r = wired(2) and inp(2, n, run.L) > run.T
        if r and not pr:
            y = LD(InitialValue)
        elif c and not pc:
            up = Direction == 1 or (Direction == 0 and inp(3, n, run.L) > run.T)
            y = y + (1 if up else -1)
        pc, pr = c, r
        out.append(y)
    return out


def comparator(run, inp, wired, Mode=0):
    def sim(n):
        a, b = inp(1, n, LD(0)), inp(2, n, LD(0))
        return run.level([a < b, a <= b, a == b, a >= b, a > b][Mode])
    return [sim(n) for n in range(run.steps + 1)]


def discriminator(run, inp, wired, Mode=0, xMin=0, xMax=1, TMin=0):
    xMin, xMax, TMin = ld(xMin), ld(xMax), ld(TMin)
    elapsed = LD(0)
    out = []
    for n in range(run.steps + 1):  # the step at time 0 counts
        x = inp(1, n, LD(0))
        holds = (xMin <= x <= xMax) if Mode == 0 else (x < xMin or x > xMax)
        if holds:
            elapsed = elapsed + run.h
            out.append(run.level(elapsed > TMin))
        else:
            elapsed = LD(0)
            out.append(run.L)
    return out


def delay(kind, run, inp, wired, T1=1, T2=1, RetriggerMode=0, TriggerMode=0):
    T1, T2 = ld(T1), ld(T2)
    prev = LD(0)
    level = run.L
    switch = on_time = off_time = LD(0)
    pending = kind == 'OFF'
    on_p = off_p = True
    out = []
    for n in range(run.steps + 1):  # the step at time 0 comes from the run start
        t = run.time(n)
        x = inp(1, n, LD(0))
        rising = x > run.T and prev < run.T
        falling = x < run.T and prev > run.T
        if kind == 'ON':
            if rising:
                switch, pending = t + T1, True
            if t >= switch and pending:
                level, pending = run.H, False
            if falling:
                level, pending = run.L, False
        elif kind == 'OFF':
            if falling:
                switch, pending = t + T1, True
            if rising:
                level, pending = run.H, False
            if t >= switch and pending:
                level, pending = run.L, False
        else:
            if rising:
                on_time, on_p = t + T1, True
                if RetriggerMode:
                    off_p = False
            if falling and not off_p:
                off_time, off_p = t + T2, True
                if TriggerMode:
                    on_p = False
            if t >= on_time and on_p:
                level, on_p = run.H, False
            if t >= off_time and off_p:
                level, off_p = run.L, False
        out.append(level)
        prev = x
    return out


def pwm(run, inp, wired, T0=1, x0=5):
    T0, x0 = ld(T0), ld(x0)

    def start(n):
        duty = inp(1, n, LD(0)) * T0 / x0
        return LD(0), duty, run.level(duty > 0)
    elapsed, duty, y = start(0)
    out = [y]
    for n in range(1, run.steps + 1):
        elapsed = elapsed + run.h
        if elapsed > T0:
            elapsed, duty, y = start(n)
        elif elapsed > duty:
            y = run.L
        out.append(y)
    return out


def ana_switch(run, inp, wired, SwitchOnHigh=1, changeover=False):
    def sim(n):
        on = (inp(2, n, LD(0)) >= run.T) == (SwitchOnHigh == 1)
        if on:
            return inp(1, n, LD(0))
        return inp(3, n, LD(0)) if changeover else LD(0)
    return [sim(n) for n in range(run.steps + 1)]


def multi_switch(run, inp, wired, Data=2):
    def sim(n):
        s = inp(1, n, LD(1))
        y = inp(2, n, LD(0))
        if np.isfinite(s) and abs(s) < LD(2147483647):
            k = int(np.rint(s))  # halves to even
            if 0 < k < Data + 1:
                y = inp(k + 1, n, LD(0))
        return y
    return [sim(n) for n in range(run.steps + 1)]


def sample_hold(run, inp, wired, T=1):
    T = ld(T)
    tol = max(LD('1e-15'), LD('1e-6') * run.h)
    elapsed = LD(0)
    y = inp(1, 0, LD(0))
    out = [y]
    for n in range(1, run.steps + 1):
        elapsed = elapsed + run.h
        if elapsed > T or abs(elapsed - T) < tol:
            y, elapsed = inp(1, n, LD(0)), LD(0)
        out.append(y)
    return out


def trig_sample_hold(run, inp, wired):
    prev = inp(2, 0, LD(0)) > run.T
    y = LD(0)
    out = [y]
    for n in range(1, run.steps + 1):
        c = inp(2, n, LD(0)) > run.T
        if c and not prev:
            y = inp(1, n, LD(0))
        prev = c
        out.append(y)
    return out


MODELS = {
    354: gate1, 355: gate2, 396: gate_n,
    356: lambda *a, **k: flipflop('RS', *a, **k),
    357: lambda *a, **k: flipflop('D', *a, **k),
    358: lambda *a, **k: flipflop('JK', *a, **k),
    363: zero_detect, 404: log_change, 359: monoflop, 360: counter,
    362: comparator, 361: discriminator,
    413: lambda *a, **k: delay('ON', *a, **k),
    414: lambda *a, **k: delay('OFF', *a, **k),
    415: lambda *a, **k: delay('ONOFF', *a, **k),
    423: pwm,
    352: ana_switch, 353: lambda *a, **k: ana_switch(*a, changeover=True, **k),
    405: multi_switch, 350: sample_hold, 351: trig_sample_hold,
}

# Pins per type (the n-input gate and the multiple switch take theirs from the parameters).
PINS = {354: 1, 355: 2, 356: 2, 357: 2, 358: 3, 363: 1, 404: 1, 359: 1, 360: 3, 362: 2, 361: 1,
        413: 1, 414: 1, 415: 1, 423: 1, 352: 2, 353: 3, 350: 1, 351: 2}


def text(x):
    x = LD(x)
    if x == int(x) and abs(x) < 1e15:
        return str(int(x))
    return np.format_float_positional(x, unique=True, trim='-')


def rle(values):
    parts, i = [], 0
    while i < len(values):
        j = i
        # Consecutive integers rising by 1 as <first>..<last>.
        while (j + 1 < len(values) and values[j] == int(values[j]) and abs(values[j]) < 1e15
               and values[j + 1] == values[j] + 1):
            j += 1
        if j - i >= 3:
            parts.append(f'{text(values[i])}..{text(values[j])}')
            i = j + 1
            continue
        j = i
        while j + 1 < len(values) and values[j + 1] == values[i]:
            j += 1
        t = text(values[i])
        parts.append(t if j == i else f'{t}*{j - i + 1}')
        i = j + 1
    return ' '.join(parts)


CASES = []


def case(name, type_id, params, run, inputs):
    """inputs: {pin: list of values per step (0..steps) or None for unwired}"""
    seqs = {p: (None if v is None else [ld(x) for x in v]) for p, v in inputs.items()}
    for p, v in seqs.items():
        assert v is None or len(v) == run.steps + 1, (name, p, len(v))

    def inp(pin, n, default):
        v = seqs.get(pin)
        return default if v is None else v[n]

    def wired(pin):
        return seqs.get(pin) is not None
    out = MODELS[type_id](run, inp, wired, **params)
    CASES.append((name, type_id, params, run, seqs, out))


def steps_from(n, changes, first=0):
    """A sequence of n + 1 values: `first`, then value v from step k on for each (k, v)."""
    seq, v = [], first
    changes = dict(changes)
    for k in range(n + 1):
        v = changes.get(k, v)
        seq.append(v)
    return seq


def constant(n, v):
    return [v] * (n + 1)


def square(n, half, low=0, high=5, start_high=False):
    return [high if ((k // half) % 2 == 0) == start_high else low for k in range(n + 1)]


def build():
    rng = random.Random(4711)
    logic_values = ['0', '5', '2.5', '2.4999999', '2.5000001', '1', '4']

    def rand_logic(n):
        return [rng.choice(logic_values) for _ in range(n + 1)]

    def rand_analog(n):
        return [rng.choice(['-1', '-0.5', '0', '0.5', '1', '2.5', '3', '1.0000001', '-3'])
                for _ in range(n + 1)]

    truth = ['0', '2.5', '2.51', '5', '0', '5', '5', '0', '2.5', '5']
    other = ['0', '0', '0', '0', '5', '5', '2.5', '2.51', '5', '2.5']
    r = Run(0.1, 9)
    for mode in range(3):
        case(f'LOGIK1 mode {mode}', 354, {'Mode': mode}, r, {1: truth})
        case(f'LOGIK1 mode {mode} unwired', 354, {'Mode': mode}, r, {1: None})
    for mode in range(6):
        case(f'LOGIK2 mode {mode}', 355, {'Mode': mode}, r, {1: truth, 2: other})
        case(f'LOGIK2 mode {mode} second unwired', 355, {'Mode': mode}, r, {1: truth, 2: None})
        case(f'LOGIK2 mode {mode} unwired', 355, {'Mode': mode}, r, {1: None, 2: None})
    for mode in range(4):
        case(f'LOGIK mode {mode} five inputs, only the first wired', 396,
             {'Mode': mode, 'Inputs': 5}, r, {1: truth, 2: None, 3: None, 4: None, 5: None})
        ins = {i: rand_logic(30) for i in range(1, 5)}
        case(f'LOGIK mode {mode} four random inputs', 396, {'Mode': mode, 'Inputs': 4},
             Run(0.25, 30), ins)
    case('LOGIK1 levels 1 4 3', 354, {'Mode': 0}, Run(0.1, 9, 1, 4, 3), {1: truth})

    # Flip-flops: S and R patterns that set, reset, hold, and overlap.
    n = 16
    s = steps_from(n, {1: 5, 3: 0, 6: 5, 9: 0, 12: 5})
    rr = steps_from(n, {2: 5, 4: 0, 7: 5, 10: 0, 13: 5, 15: 0})
    for trig in (0, 1):
        for emu in (0, 1):
            for rule in (0, 1, 2):
                case(f'RS trig {trig} emulation {emu} rule {rule}', 356,
                     {'Triggering': trig, 'Emulation': emu, 'Rule': rule}, Run(0.1, n),
                     {1: s, 2: rr})
            case(f'RS trig {trig} emulation {emu} S high from start', 356,
                 {'Triggering': trig, 'Emulation': emu}, Run(0.1, 5), {1: constant(5, 5), 2: None})
            case(f'RS trig {trig} emulation {emu} both high', 356,
                 {'Triggering': trig, 'Emulation': emu, 'Rule': 0, 'InitialLevel': 1},
                 Run(0.1, 6), {1: constant(6, 5), 2: constant(6, 5)})
            case(f'RS trig {trig} emulation {emu} random', 356,
                 {'Triggering': trig, 'Emulation': emu, 'Rule': rng.choice([0, 1, 2])},
                 Run(0.3, 40), {1: rand_logic(40), 2: rand_logic(40)})
    for emu in (0, 1):
        d = steps_from(12, {2: 5, 5: 0, 8: 5})
        c = steps_from(12, {1: 5, 2: 0, 3: 5, 4: 0, 6: 5, 7: 0, 9: 5, 11: 0})
        case(f'D emulation {emu}', 357, {'Emulation': emu}, Run(0.1, 12), {1: d, 2: c})
        case(f'D emulation {emu} random', 357, {'Emulation': emu, 'InitialLevel': 1}, Run(0.25, 40),
             {1: rand_logic(40), 2: rand_logic(40)})
        case(f'D emulation {emu} clock high at start', 357, {'Emulation': emu}, Run(0.1, 4),
             {1: constant(4, 5), 2: constant(4, 5)})
        case(f'JK emulation {emu} toggles', 358, {'Emulation': emu}, Run(0.1, 12),
             {1: constant(12, 5), 2: square(12, 1), 3: constant(12, 5)})
        case(f'JK emulation {emu} clock unwired', 358, {'Emulation': emu, 'InitialLevel': 1},
             Run(0.1, 5), {1: constant(5, 5), 2: None, 3: None})
        case(f'JK emulation {emu} random', 358, {'Emulation': emu}, Run(0.3, 40),
             {1: rand_logic(40), 2: rand_logic(40), 3: rand_logic(40)})
    case('JK toggle at output equal to threshold', 358, {'Emulation': 0}, Run(0.1, 4, 2.5, 5, 2.5),
         {1: constant(4, 5), 2: square(4, 1), 3: constant(4, 5)})
    case('RS toggle at output equal to threshold', 356, {'Emulation': 0}, Run(0.1, 3, 2.5, 5, 2.5),
         {1: constant(3, 5), 2: constant(3, 5)})

    # Edge and pulse blocks.
    for mode in range(3):
        case(f'NULLDURCHGANG mode {mode}', 363, {'Mode': mode}, Run(0.1, 10),
             {1: ['1', '0', '0', '-1', '0', '1', '0', '-1', '-1', '2', '0']})
        case(f'NULLDURCHGANG mode {mode} random', 363, {'Mode': mode}, Run(0.3, 40), {1: rand_analog(40)})
        sine = [np.sin(LD(k) * LD('0.25')) for k in range(41)]
        case(f'NULLDURCHGANG mode {mode} sine', 363, {'Mode': mode}, Run(0.25, 40), {1: sine})
    for mode in range(3):
        for init in (0, 1):
            case(f'LOGCHANGE mode {mode} initial {init}', 404, {'Mode': mode, 'InitialLevel': init},
                 Run(0.1, 9), {1: ['0', '0', '5', '5', '0', '2.5', '2.5', '5', '2.5', '2.5']})
        case(f'LOGCHANGE mode {mode} random', 404, {'Mode': mode}, Run(0.25, 40), {1: rand_logic(40)})
    case('LOGCHANGE unwired initial 1', 404, {'Mode': 0, 'InitialLevel': 1}, Run(0.1, 4), {1: None})
    for T, h in (('1', '0.1'), ('0.3', '0.1'), ('0', '0.1'), ('1', '0.25'), ('1', '0.3')):
        n = 60
        x = steps_from(n, {20: 5, 25: 0, 26: 5, 28: 0, 45: 5})
        case(f'MONOFLOP T {T} h {h}', 359, {'T': T}, Run(h, n), {1: x})
    case('MONOFLOP high from start', 359, {'T': '0.3'}, Run(0.1, 10), {1: constant(10, 5)})
    case('MONOFLOP unwired', 359, {'T': '0.3'}, Run(0.1, 5), {1: None})
    for direction in (1, -1, 0):
        c = square(30, 2)
        rs = steps_from(30, {10: 5, 12: 0, 20: 5, 26: 0})
        case(f'ZAEHLER direction {direction}', 360, {'InitialValue': 5, 'Direction': direction},
             Run(0.1, 30), {1: c, 2: rs, 3: steps_from(30, {15: 5})})
        case(f'ZAEHLER direction {direction} D unwired', 360, {'InitialValue': -2, 'Direction': direction},
             Run(0.1, 12), {1: square(12, 1), 2: None, 3: None})
        case(f'ZAEHLER direction {direction} random', 360, {'Direction': direction}, Run(0.3, 40),
             {1: rand_logic(40), 2: rand_logic(40), 3: rand_logic(40)})
    case('ZAEHLER C high at start, C and R rising together', 360, {'InitialValue': 5}, Run(0.1, 8),
         {1: ['5', '5', '0', '5', '0', '5', '0', '5', '0'], 2: ['0', '0', '0', '0', '0', '5', '5', '0', '0'], 3: None})

    # Comparator and window discriminator.
    for mode in range(5):
        e1 = ['0', '1', '2', '2.5', '-1', '3', '0.1', '0.30000000000000000001']
        e2 = ['0', '2', '1', '2.5', '-1', '-3', '0.1', '0.3']
        case(f'VERGLEICHER mode {mode}', 362, {'Mode': mode}, Run(0.1, 7), {1: e1, 2: e2})
        case(f'VERGLEICHER mode {mode} unwired', 362, {'Mode': mode}, Run(0.1, 2), {1: None, 2: None})
    case('KOMPARATOR defaults unwired', 361, {}, Run(0.1, 5), {1: None})
    case('KOMPARATOR inside TMin 0.5', 361, {'TMin': '0.5'}, Run(0.1, 12), {1: constant(12, '0.5')})
    case('KOMPARATOR inside TMin 0.5 interrupted', 361, {'TMin': '0.5'}, Run(0.1, 20),
         {1: steps_from(20, {4: 2, 5: '0.25', 14: 1, 15: '1.0000001', 16: 0})})
    case('KOMPARATOR outside edges', 361, {'Mode': 1}, Run(0.1, 5),
         {1: ['1', '1.0000001', '0', '-0.0000001', '0.5', '2']})
    case('KOMPARATOR outside TMin 0.3 h 0.1', 361, {'Mode': 1, 'xMin': -1, 'xMax': 1, 'TMin': '0.3'},
         Run(0.1, 30), {1: rand_analog(30)})
    case('KOMPARATOR reversed range', 361, {'Mode': 0, 'xMin': 2, 'xMax': 1}, Run(0.1, 3),
         {1: ['1.5', '2', '1', '0']})

    # Delays, with the documented examples.
    case('ONDELAY T1 2 h 0.5', 413, {'T1': 2}, Run(0.5, 12), {1: steps_from(12, {2: 5})})
    case('ONDELAY T1 2 short pulse', 413, {'T1': 2}, Run(0.5, 12), {1: steps_from(12, {2: 5, 5: 0})})
    case('ONDELAY high from start', 413, {'T1': '0.75'}, Run(0.25, 8), {1: constant(8, 5)})
    case('ONDELAY T1 0', 413, {'T1': 0}, Run(0.25, 8), {1: steps_from(8, {2: 5, 5: 0, 6: '2.5', 7: 5})})
    case('OFFDELAY T1 1', 414, {'T1': 1}, Run(0.5, 16), {1: steps_from(16, {10: 0}, first=5)})
    case('OFFDELAY retriggered', 414, {'T1': 1}, Run(0.5, 16),
         {1: steps_from(16, {0: 5, 10: 0, 11: 5, 12: 0})})
    for trig in (0, 1):
        for retrig in (0, 1):
            p = {'T1': 1, 'T2': 1, 'TriggerMode': trig, 'RetriggerMode': retrig}
            case(f'ONOFFDELAY short pulse trigger {trig} retrigger {retrig}', 415, p, Run(0.5, 10),
                 {1: steps_from(10, {4: 5, 5: 0})})
            p2 = dict(p, T2=2)
            case(f'ONOFFDELAY falling then rising trigger {trig} retrigger {retrig}', 415, p2, Run(0.5, 20),
                 {1: steps_from(20, {2: 5, 8: 0, 10: 5})})
            case(f'ONOFFDELAY random trigger {trig} retrigger {retrig}', 415,
                 dict(p, T1='0.6', T2='0.9'), Run(0.3, 40), {1: rand_logic(40)})
    case('ONOFFDELAY high from start T1 0', 415, {'T1': 0, 'T2': 1}, Run(0.5, 6), {1: constant(6, 5)})
    for h in ('0.1', '0.25', '0.3'):
        case(f'ONDELAY random h {h}', 413, {'T1': '0.5'}, Run(h, 40), {1: rand_logic(40)})
        case(f'OFFDELAY random h {h}', 414, {'T1': '0.5'}, Run(h, 40), {1: rand_logic(40)})

    # Pulse-width modulator.
    case('PWM T0 1 h 0.3', 423, {'T0': 1, 'x0': 5}, Run(0.3, 24), {1: constant(24, '2.5')})
    case('PWM T0 1 x0 5 u 2.5 h 0.25', 423, {'T0': 1, 'x0': 5}, Run(0.25, 20), {1: constant(20, '2.5')})
    case('PWM full and empty', 423, {'T0': 1, 'x0': 5}, Run(0.25, 20),
         {1: steps_from(20, {0: 6, 5: 0, 10: -1, 15: 5})})
    case('PWM ramp h 0.1', 423, {'T0': '0.5', 'x0': 2}, Run(0.1, 40), {1: [LD(k) / 20 for k in range(41)]})
    # A negative x0 turns the characteristic round: negative inputs give pulses, positive ones Low.
    case('PWM negative x0', 423, {'T0': 1, 'x0': -5}, Run(0.25, 20),
         {1: steps_from(20, {0: '-2.5', 5: '2.5', 10: -6, 15: 0})})

    # Switches and sample-and-holds.
    ctrl = ['0', '2.5', '2.4999999', '5', '2.5000001', '-1']
    sig = ['1', '2', '3', '4', '5', '6']
    sig2 = ['-1', '-2', '-3', '-4', '-5', '-6']
    for on_high in (1, 0):
        case(f'ANASWITCH on high {on_high}', 352, {'SwitchOnHigh': on_high}, Run(0.1, 5), {1: sig, 2: ctrl})
        case(f'ANASWITCH on high {on_high} control unwired', 352, {'SwitchOnHigh': on_high}, Run(0.1, 5),
             {1: sig, 2: None})
        case(f'ANASWITCH2 on high {on_high}', 353, {'SwitchOnHigh': on_high}, Run(0.1, 5),
             {1: sig, 2: ctrl, 3: sig2})
        case(f'ANASWITCH2 on high {on_high} control unwired', 353, {'SwitchOnHigh': on_high}, Run(0.1, 5),
             {1: sig, 2: None, 3: sig2})
    sel = ['2.4', '2.5', '3.5', '4.6', '-1', '0', '1', '4', '4.5', '0.5', '1.5', '1e19', '-1e19', '3']
    data = {k + 2: [str(10 * (k + 1) + j) for j in range(len(sel))] for k in range(4)}
    case('MULTISWITCH four data inputs', 405, {'Data': 4}, Run(0.1, len(sel) - 1), {1: sel, **data})
    case('MULTISWITCH selector unwired', 405, {'Data': 4}, Run(0.1, 2),
         {1: None, **{k: v[:3] for k, v in data.items()}})
    ramp = [LD(k) for k in range(31)]
    case('AH T 1 h 0.1', 350, {'T': 1}, Run(0.1, 30), {1: ramp})
    case('AH T 0.25 h 0.1', 350, {'T': '0.25'}, Run(0.1, 30), {1: ramp})
    case('AH T 0', 350, {'T': 0}, Run(0.1, 5), {1: ramp[:6]})
    case('AH T 0.75 h 0.25', 350, {'T': '0.75'}, Run(0.25, 30), {1: ramp})
    long_ramp = [LD(k) for k in range(30001)]
    case('AH T 1000 h 0.1', 350, {'T': 1000}, Run(0.1, 30000), {1: long_ramp})
    trig = ['5', '5', '0', '0', '5', '5', '2.5', '5', '0', '5', '5']
    case('EXTERNAH trigger high at start', 351, {}, Run(0.1, 10), {1: [str(k) for k in range(11)], 2: trig})
    case('EXTERNAH random', 351, {}, Run(0.25, 40), {1: [str(k) for k in range(41)], 2: rand_logic(40)})


def main():
    build()
    here = os.path.dirname(os.path.abspath(__file__))
    target = os.path.join(here, '..', 'tests', 'data', 'static_logic', 'logic_traces.txt')
    os.makedirs(os.path.dirname(target), exist_ok=True)
    with open(target, 'w') as f:
        f.write('# Made by tools/logic_reference.py; do not edit.\n')
        for name, type_id, params, run, seqs, out in CASES:
            f.write(f'case {name}\n')
            f.write(f'block {type_id}' + ''.join(f' {k}={v}' for k, v in params.items()) + '\n')
            f.write(f'run {text(run.h)} {run.steps} {text(run.L)} {text(run.H)} {text(run.T)}\n')
            pins = max([PINS.get(type_id, 0)] + list(seqs))
            for p in range(1, pins + 1):
                v = seqs.get(p)
                f.write(f'in {p} ' + ('-' if v is None else rle(v)) + '\n')
            f.write('out ' + rle(out) + '\nend\n')
    print('wrote', os.path.normpath(target), len(CASES), 'cases')


if __name__ == '__main__':
    main()
