#!/usr/bin/python3
"""Expected fixed-point results of the operator blocks' library (button, slider, rotary knob,
spin edit), from the rules of docs/codegen-runtime.md ("Operator blocks in fixed point"), with
the conversion and MUL/DIV helpers of make_codegen_fixedpoint.py.

Writes tests/data/codegen/fixed_actions_expected.txt, one row per block:
  <KIND> <I> <F> <reals...> : <parameter integers...> : <output integer of sample 0> <sample 1> ...
  BUTTON  pressed(0/1)                  parameters: pressed
  SLIDER  gain position input(0/1)      parameters: gain position
  KNOB    min max angle                 parameters: min max position
  SPIN    min max inc value input(0/1)  parameters: min max inc value
Blocks with an input read action_input(k) at sample k (the shift variants, no range check).
"""
import os

from make_codegen_fixedpoint import Shifted, wrap

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "codegen", "fixed_actions_expected.txt")
STEPS = 20


def action_input(k):
    return ((k * 7) % 13 - 6) * 0.8125


def button(fmt, pressed):
    p = fmt.conv(pressed)
    return [p], [fmt.conv(action_input(k)) if p != 0 else 0 for k in range(STEPS + 1)]


def slider(fmt, gain, position, with_input):
    g, p = fmt.conv(gain), fmt.conv(position)
    one = 1 << fmt.f
    xs = [fmt.conv(action_input(k)) if with_input else one for k in range(STEPS + 1)]
    return [g, p], [fmt.mul(fmt.mul(x, p), g) for x in xs]


def knob(fmt, lo, hi, angle):
    a, b, pos = fmt.conv(lo), fmt.conv(hi), fmt.conv(angle)
    one = 1 << fmt.f
    turned = fmt.div(225 * one - pos, 270 * one)
    v = wrap(a + fmt.mul(turned, wrap(b - a, fmt.width)), fmt.width)
    return [a, b, pos], [v] * (STEPS + 1)


def spin(fmt, lo, hi, inc, value, with_input):
    params = [fmt.conv(x) for x in (lo, hi, inc, value)]
    v = params[3]
    return params, [fmt.mul(fmt.conv(action_input(k)), v) if with_input else v for k in range(STEPS + 1)]


def row(kind, fmt, reals, result):
    params, outputs = result
    return "%s %d %d %s : %s : %s" % (kind, fmt.i, fmt.f, " ".join(repr(float(r)) for r in reals),
                                      " ".join(map(str, params)), " ".join(map(str, outputs)))


def main():
    lines = []
    for i, f in ((10, 6), (20, 12)):
        fmt = Shifted(i, f)
        for pressed in (0, 1):
            lines.append(row("BUTTON", fmt, [pressed], button(fmt, pressed)))
        for gain, position, with_input in ((2.5, 0.37, 1), (-7.3, 0.81, 1), (3.1, 0.6, 0)):
            lines.append(row("SLIDER", fmt, [gain, position, with_input], slider(fmt, gain, position, with_input)))
        for lo, hi, angle in ((-10.0, 30.0, 100.0), (5.0, -2.5, -33.3), (0.0, 1.0, 225.0), (0.0, 1.0, -45.0)):
            lines.append(row("KNOB", fmt, [lo, hi, angle], knob(fmt, lo, hi, angle)))
        for lo, hi, inc, value, with_input in ((-5.0, 5.0, 0.1, 1.3, 1), (0.0, 100.0, 2.0, 42.7, 0)):
            lines.append(row("SPIN", fmt, [lo, hi, inc, value, with_input], spin(fmt, lo, hi, inc, value, with_input)))
    with open(OUT, "w") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
