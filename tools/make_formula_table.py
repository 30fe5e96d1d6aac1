#!/usr/bin/python3
"""Reference table for the formula evaluator: random formulas with their values.

Writes tests/data/formula_table.txt. Each line holds, separated by TABs:
    formula    values of x1 x2 x3 u1 u2 (blank-separated)    expected value (25 digits)

The formulas stay inside the part of the language where ordinary mathematics, Python's
`math` module and the evaluator agree: numbers, + - * /, powers with positive bases, the
built-in and the registered functions, unary minus, brackets, blanks and any letter case.
Precedence follows the evaluator (+ - below * / below ^, all left-associative), and the
printer writes only the brackets that precedence needs, so the table also checks precedence.

A zero base follows the evaluator's own rule rather than ordinary mathematics: 0 to any
power is 0 (0^0 and 0^-1 too). A
fixed set of such formulas, with zero bases made from the variables, ends the table; their
expected column is the value or "error <code>".

The expected value is computed with mpmath at 60 digits. A formula is kept only when it is
well-conditioned, i.e. when evaluating it with every operation rounded to 53 bits agrees with
the exact value to 1e-13 and with 64 bits to 5e-17, so that a correct 80-bit evaluator is
far inside the test's relative tolerance of 1e-15. Python's `math` (doubles) must agree
to 1e-11 as well, a check of this script itself.
Run: /usr/bin/python3 tools/make_formula_table.py
"""
import math
import os
import random

import mpmath

NAMES = ["x1", "x2", "x3", "u1", "u2"]
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "formula_table.txt")
COUNT = 400


class Reject(Exception):
    pass


# name: (mpmath function, math function, domain check on the exact argument)
def _trunc(m, a):
    return m.floor(a) if a >= 0 else m.ceil(a)


def _far_from_integer(a, offset=0):
    return abs(a - offset - mpmath.nint(a - offset)) > 1e-6


FUNCTIONS = {
    "LN": (lambda m, a: m.log(a), math.log, lambda a: a > 1e-6),
    "SQR": (lambda m, a: a * a, lambda a: a * a, lambda a: True),
    "EXP": (lambda m, a: m.exp(a), math.exp, lambda a: abs(a) < 60),
    "SIN": (lambda m, a: m.sin(a), math.sin, lambda a: abs(a) < 1e4),
    "COS": (lambda m, a: m.cos(a), math.cos, lambda a: abs(a) < 1e4),
    "TAN": (lambda m, a: m.tan(a), math.tan, lambda a: abs(a) < 1e4 and abs(mpmath.cos(a)) > 1e-3),
    "LOG": (lambda m, a: m.log10(a), math.log10, lambda a: a > 1e-6),
    "ABS": (lambda m, a: abs(a), math.fabs, lambda a: True),
    "INT": (_trunc, math.trunc, _far_from_integer),
    "SQRT": (lambda m, a: m.sqrt(a), math.sqrt, lambda a: a > 1e-6),
    "ASIN": (lambda m, a: m.asin(a), math.asin, lambda a: abs(a) < 0.999),
    "ACOS": (lambda m, a: m.acos(a), math.acos, lambda a: abs(a) < 0.999),
    "ATAN": (lambda m, a: m.atan(a), math.atan, lambda a: True),
    "SINH": (lambda m, a: m.sinh(a), math.sinh, lambda a: abs(a) < 60),
    "COSH": (lambda m, a: m.cosh(a), math.cosh, lambda a: abs(a) < 60),
    "TANH": (lambda m, a: m.tanh(a), math.tanh, lambda a: abs(a) < 20),
    "FRAC": (lambda m, a: a - _trunc(m, a), lambda a: a - math.trunc(a), _far_from_integer),
    "SIGN": (lambda m, a: m.sign(a), lambda a: (a > 0) - (a < 0), lambda a: abs(a) > 1e-6),
    "Step": (lambda m, a: 1 if a >= 0 else 0, lambda a: 1.0 if a >= 0 else 0.0, lambda a: abs(a) > 1e-6),
    "Deg": (lambda m, a: a * 180 / m.pi, math.degrees, lambda a: True),
    "Rad": (lambda m, a: a * m.pi / 180, math.radians, lambda a: True),
    "Round": (lambda m, a: m.nint(a), round, lambda a: abs(a) < 1e9 and _far_from_integer(a, 0.5)),
}

# Exact rational value of a literal is what mpmath parses; the test reads the same text.
def random_literal(rng):
    kind = rng.randrange(7)
    if kind == 0:
        return str(rng.randint(0, 9))
    if kind == 1:
        return str(rng.choice([rng.randint(10, 255), rng.randint(256, 99999), rng.randint(10**9, 10**12)]))
    if kind == 2:
        return "%d.%d" % (rng.randint(0, 99), rng.randint(0, 999))
    if kind == 3:
        return ".%d" % rng.randint(1, 9999)
    if kind == 4:
        return "%d." % rng.randint(1, 50)
    if kind == 5:
        e = rng.choice(["E", "e"]) + rng.choice(["", "+", "-"]) + str(rng.randint(0, 12))
        return "%d.%d%s" % (rng.randint(1, 9), rng.randint(0, 99), e)
    return "%dE%d" % (rng.randint(1, 9), rng.randint(0, 4))


class Node:
    prec = 4  # atom


class Num(Node):
    def __init__(self, text):
        self.text = text

    def value(self, m, env):
        return m.mpf(self.text)

    def fvalue(self, env):
        return float(self.text)

    def show(self, rng):
        return self.text


class Var(Node):
    def __init__(self, index):
        self.index = index

    def value(self, m, env):
        return m.mpf(env[self.index])

    def fvalue(self, env):
        return float(env[self.index])

    def show(self, rng):
        name = NAMES[self.index]
        return name.upper() if rng.random() < 0.5 else name


class Pi(Node):
    def value(self, m, env):
        return +m.pi

    def fvalue(self, env):
        return math.pi

    def show(self, rng):
        return rng.choice(["PI", "pi", "Pi"])


class Fn(Node):
    def __init__(self, name, arg):
        self.name, self.arg = name, arg

    def value(self, m, env):
        f, _, ok = FUNCTIONS[self.name]
        a = self.arg.value(m, env)
        with mpmath.workdps(60):
            if not ok(self.arg.value(mpmath.mp, env)):
                raise Reject()
        return f(m, a)

    def fvalue(self, env):
        return float(FUNCTIONS[self.name][1](self.arg.fvalue(env)))

    def show(self, rng):
        name = self.name if rng.random() < 0.5 else rng.choice([self.name.upper(), self.name.lower()])
        plus = "+" if rng.random() < 0.1 else ""
        return name + "(" + plus + self.arg.show(rng) + ")"


class Neg(Node):
    def __init__(self, arg):
        self.arg = arg

    def value(self, m, env):
        return -self.arg.value(m, env)

    def fvalue(self, env):
        return -self.arg.fvalue(env)

    def inner(self, rng):
        s = self.arg.show(rng)
        # A minus directly before a literal joins the literal, so wrap anything beyond one.
        if isinstance(self.arg, (Num, Var, Pi, Fn)):
            return s
        return "(" + s + ")"

    def show(self, rng):
        return "(-" + self.inner(rng) + ")"


class Bin(Node):
    PREC = {"+": 1, "-": 1, "*": 2, "/": 2, "^": 3}
    zero_bases = False  # the random formulas keep away from them

    def __init__(self, op, a, b):
        self.op, self.a, self.b = op, a, b
        self.prec = Bin.PREC[op]

    def value(self, m, env):
        a, b = self.a.value(m, env), self.b.value(m, env)
        if self.op == "+":
            return a + b
        if self.op == "-":
            return a - b
        if self.op == "*":
            return a * b
        if self.op == "/":
            if abs(b) < 1e-12:
                raise Reject()
            return a / b
        if a == 0 and Bin.zero_bases:
            return zero_power(b)
        if a <= 1e-6 or abs(b * m.log(a)) > 300:
            raise Reject()
        return m.power(a, b)

    def fvalue(self, env):
        a, b = self.a.fvalue(env), self.b.fvalue(env)
        return {"+": a + b, "-": a - b, "*": a * b, "/": a / b if b else math.inf,
                "^": math.pow(a, b) if a > 0 else math.nan}[self.op]

    def show(self, rng):
        left, right = self.a.show(rng), self.b.show(rng)
        if self.a.prec < self.prec:
            left = "(" + left + ")"
        if self.b.prec <= self.prec:  # left-associative: a-(b-c), a^(b^c) need brackets
            right = "(" + right + ")"
        sp = lambda: " " if rng.random() < 0.15 else ""
        return left + sp() + self.op + sp() + right


class FormulaError(Exception):
    def __init__(self, code):
        super().__init__(code)
        self.code = code


def zero_power(exponent):
    """0 ^ exponent as the evaluator defines it: 0 for every exponent."""
    return mpmath.mpf(0)


def random_tree(rng, depth):
    if depth == 0 or rng.random() < 0.15:
        r = rng.random()
        if r < 0.45:
            return Num(random_literal(rng))
        if r < 0.9:
            return Var(rng.randrange(len(NAMES)))
        return Pi()
    r = rng.random()
    if r < 0.6:
        return Bin(rng.choice("+-*/^"), random_tree(rng, depth - 1), random_tree(rng, depth - 1))
    if r < 0.9:
        return Fn(rng.choice(list(FUNCTIONS)), random_tree(rng, depth - 1))
    return Neg(random_tree(rng, depth - 1))


def size(node):
    return 1 + sum(size(c) for c in (getattr(node, k, None) for k in ("a", "b", "arg")) if c)


def random_values(rng):
    values = []
    for _ in NAMES:
        digits = rng.randint(0, 2)
        text = "%d.%0*d" % (rng.randint(0, 5), 3 + digits, rng.randint(0, 10 ** (3 + digits) - 1))
        values.append(("-" if rng.random() < 0.3 else "") + text)
    return values


def evaluate(tree, env, prec=None, dps=None):
    ctx = mpmath.workprec(prec) if prec else mpmath.workdps(dps)
    with ctx:
        return tree.value(mpmath.mp, env)


def close(a, b, tol):
    return abs(a - b) <= tol * abs(b)


def accept(tree, env):
    try:
        with mpmath.workdps(60):
            exact = mpmath.mpf(evaluate(tree, env, dps=60))
        if not (mpmath.mpf("1e-20") < abs(exact) < mpmath.mpf("1e30")):
            return None
        if not close(evaluate(tree, env, prec=53), exact, 1e-13):
            return None
        if not close(evaluate(tree, env, prec=64), exact, 5e-17):
            return None
        if not close(mpmath.mpf(tree.fvalue(env)), exact, 1e-11):
            return None
    except (Reject, ValueError, ZeroDivisionError, OverflowError):
        return None
    return exact


# Zero bases made from the variables (x1 - x1, u2 * 0, ...) with exponents of every sign.
ZERO_BASE_ENV = ["1.5", "-2.25", "0.000", "3.125", "-0.5"]
ZERO_BASE_CASES = [
    Bin("^", Num("0"), Num("0")),
    Bin("^", Bin("-", Var(0), Var(0)), Num("0")),
    Bin("^", Var(2), Bin("-", Var(1), Var(1))),
    Bin("+", Bin("^", Var(2), Var(0)), Num("2")),
    Bin("*", Num("3"), Bin("^", Bin("*", Var(3), Num("0")), Pi())),
    Bin("^", Var(2), Var(1)),
    Bin("^", Num("0"), Neg(Num("1"))),
    Bin("+", Num("1"), Bin("^", Bin("-", Var(4), Var(4)), Var(4))),
    Bin("^", Num("5"), Bin("^", Var(2), Num("0"))),
]


def zero_base_lines(rng):
    Bin.zero_bases = True
    lines = []
    for tree in ZERO_BASE_CASES:
        try:
            with mpmath.workdps(60):
                expected = mpmath.nstr(evaluate(tree, ZERO_BASE_ENV, dps=60), 25, min_fixed=1, max_fixed=0,
                                       strip_zeros=False)
        except FormulaError as e:
            expected = "error %d" % e.code
        lines.append("%s\t%s\t%s" % (tree.show(rng), " ".join(ZERO_BASE_ENV), expected))
    return lines


def main():
    rng = random.Random(20261212)
    lines = []
    while len(lines) < COUNT:
        tree = random_tree(rng, rng.randint(2, 6))
        if size(tree) < 4:
            continue
        env = random_values(rng)
        exact = accept(tree, env)
        if exact is None:
            continue
        text = tree.show(rng)
        if isinstance(tree, Neg) and rng.random() < 0.5:
            text = "-" + tree.inner(rng)  # a minus at the very start
        if len(text) > 200:
            continue
        with mpmath.workdps(60):
            expected = mpmath.nstr(exact, 25, min_fixed=1, max_fixed=0, strip_zeros=False)
        lines.append("%s\t%s\t%s" % (text, " ".join(env), expected))
    lines += zero_base_lines(random.Random(0))
    with open(OUT, "w", newline="\n") as f:
        f.write("# formula\tx1 x2 x3 u1 u2\texpected; made by tools/make_formula_table.py\n")
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
