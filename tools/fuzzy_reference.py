#!/usr/bin/python3
"""Reference model of the fuzzy controller and its rule-base files (*.FUZ).

Written from the textbook Mamdani definitions: piecewise-linear terms (trapezoid, triangle,
singleton) of height h, rules whose premise is the minimum of the input memberships (a
negated condition taking 1 - membership) times the rule weight, per output term the largest
degree of the rules concluding on it, and these crisp values:

  SP   centroid of the aggregated set (clipped at the degree under MAX_MIN, scaled under
       product) over 61 equidistant samples between the outer feet of the fired terms;
  SPM  the same with the first and the last term mirrored outward about their outer foot
       (31 samples each, weighted by their spacing relative to the main samples);
  SPN  mean of the terms' representative points (trapezoid: middle of its top, triangle:
       peak, singleton: position) weighted by their degrees;
  MH / MHR  representative point of the first / last term with the largest degree;
  LL / LR   left / right end of the first top term's cut at its degree.
A centroid or weighted mean needs some weight; without it (or without any fired term) the
output holds its previous value ("HOLD") or takes the default value.

Writes tests/data/fuzzy/<case>.FUZ and <case>.ref. A .ref file:
    inputs <n> outputs <m> range <width of output 1> ... <width of output m>
    <input 1> ... <input n> <expected output 1> ... <expected output m>     (one line per step)
The steps run in sequence as in a run: "HOLD" keeps the output of the previous line, and
before the first line every output is 0. The inputs are listed in the file order of the
input variables; the outputs in the file order of the output variables.

It also writes tests/data/fuzzy/loop.ref: the two-input controller loop.FUZ in a loop with a
PT1 (K = 2, T = 0.5, Euler, h = 0.01, 200 steps): input 1 is the PT1 output, input 2 the time.

Then it checks the model against fuzzylite (Debian package fuzzylite, its command-line
program) where a counterpart exists and writes the result to tests/data/fuzzy/fuzzylite.txt:
SP against Centroid with 61 midpoints over [lo - s/2, hi + s/2], LL/LR against
SmallestOfMaximum/LargestOfMaximum (resolution 400000), SPN against a Takagi-Sugeno engine
of constant terms and WeightedAverage.

Numbers are dyadic fractions with few digits, so "0.375" means exactly the same in Python's
doubles and in the controller's extended reals: comparisons at corners and ties behave
alike in both.

Run: /usr/bin/python3 tools/fuzzy_reference.py
"""
import math
import os
import random
import subprocess
import tempfile

SEED = 20261213
RANDOM_CASES = 200
STEPS = 24
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "fuzzy")

TRAPEZOID, TRIANGLE, SINGLETON = 0, 1, 2
METHODS = ["SP", "SPM", "SPN", "MH", "MHR", "LL", "LR"]


class Term:
    def __init__(self, name, shape, a, b, c, d, h=1.0, text=""):
        # a left foot, b left shoulder (triangle peak), c right shoulder, d right foot.
        self.name, self.shape, self.a, self.b, self.c, self.d, self.h = name, shape, a, b, c, d, h
        self.text = text

    def mu(self, x):
        a, b, c, d, h = self.a, self.b, self.c, self.d, self.h
        if self.shape == SINGLETON:
            return h if x == a else 0.0
        if x < a or x > d:
            return 0.0
        if self.shape == TRIANGLE:
            c = b
        if x < b:
            return (x - a) / max(1e-20, b - a) * h
        if x <= c:
            return h
        return (d - x) / max(1e-20, d - c) * h

    def point(self):
        if self.shape == TRAPEZOID:
            return (self.b + self.c) / 2
        if self.shape == TRIANGLE:
            return self.b
        return self.a

    def cut(self, y):
        if self.shape == SINGLETON:
            return self.a, self.a
        right = self.b if self.shape == TRIANGLE else self.c
        return y * (self.b - self.a) / self.h + self.a, self.d - y * (self.d - right) / self.h


class Var:
    def __init__(self, name, is_input, lo, hi, terms, default=None):
        self.name, self.is_input, self.lo, self.hi, self.terms = name, is_input, lo, hi, terms
        self.default = default  # written on the range line when not None


class Controller:
    def __init__(self, variables, rules, mode="MAX_MIN", method="SP", hold=True, default=0.0,
                 version=False, tail=True, weights_text=None):
        self.vars = variables
        self.rules = rules  # list of (entries per variable in file order, weight percent or None)
        self.mode, self.method, self.hold, self.default = mode, method, hold, default
        self.version, self.tail = version, tail

    def inputs(self):
        return [v for v in self.vars if v.is_input]

    def outputs(self):
        return [v for v in self.vars if not v.is_input]


def num(x):
    text = repr(float(x))
    return text[:-2] if text.endswith(".0") else text


def write_fuz(ctrl):
    lines = []
    if ctrl.version:
        lines += ["[Version]", "1.0"]
    lines += ["! Fuzzy-Regler", "! Testfall"]
    lines.append(str(len(ctrl.vars)))
    for v in ctrl.vars:
        lines.append(v.name)
        lines.append("E" if v.is_input else "A")
        rng = num(v.lo) + " " + num(v.hi)
        if v.default is not None:
            rng += " " + num(v.default)
        lines.append(rng)
        lines.append(str(len(v.terms)))
        for t in v.terms:
            lines += [t.name, t.text, str(t.shape)]
            right_shoulder = t.c if t.shape == TRAPEZOID else 0.0
            lines.append(" ".join(num(x) for x in (t.a, t.d, t.h, t.b, right_shoulder)))
    lines.append(str(len(ctrl.rules)))
    for entries, weight in ctrl.rules:
        line = " ".join(str(e) for e in entries)
        if weight is not None:
            line += " " + num(weight / 100.0)
        lines.append(line)
    if ctrl.tail:
        lines += [ctrl.mode, ctrl.method, "HOLD" if ctrl.hold else "DEFAULT", num(ctrl.default)]
    return "\r\n".join(lines) + "\r\n"


def parse_fuz(text):
    """A controller from a file as write_fuz writes it (used by the design-program stand-in
    of the tests, tests/peers/tolv.py)."""
    lines = text.replace("\r\n", "\n").split("\n")
    at = 0
    version = bool(lines) and "[Version]" in lines[0]
    if version:
        at = 2
    if at < len(lines) and lines[at].startswith("[File Access]"):
        at += 3
    while at < len(lines) and lines[at].startswith("!"):
        at += 1

    def take():
        nonlocal at
        at += 1
        return lines[at - 1]

    variables = []
    for _ in range(int(take())):
        name, kind = take(), take()
        rng = [float(x) for x in take().split()]
        terms = []
        for _ in range(int(take())):
            tname, ttext, shape = take(), take(), int(take())
            a, d, h, b, c = (float(x) for x in take().split())
            terms.append(Term(tname, shape, a, b, c if shape == TRAPEZOID else b, d, h, ttext))
        variables.append(Var(name, kind == "E", rng[0], rng[1], terms, rng[2] if len(rng) > 2 else None))
    rules = []
    for _ in range(int(take())):
        items = take().split()
        entries = [int(x) for x in items[:len(variables)]]
        weight = round(float(items[len(variables)]) * 100) if len(items) > len(variables) else None
        rules.append((entries, weight))
    tail = [line for line in lines[at:] if line.strip()]
    ctrl = Controller(variables, rules, version=version, tail=bool(tail))
    if tail:
        ctrl.mode, ctrl.method = tail[0], tail[1]
        ctrl.hold = tail[2] == "HOLD"
        ctrl.default = float(tail[3])
    return ctrl


def firing(ctrl, values, entries, weight):
    f = 1.0
    for v, t in zip(ctrl.vars, entries):
        if t == 0 or not v.is_input:
            continue
        m = v.terms[abs(t) - 1].mu(values[v.name])
        f = min(f, 1.0 - m if t < 0 else m)
    return f * (100 if weight is None else weight) * 0.01


def term_degrees(ctrl, values, index):
    var = ctrl.vars[index]
    deg = [0.0] * len(var.terms)
    for entries, weight in ctrl.rules:
        t = abs(entries[index])
        if t:
            deg[t - 1] = max(deg[t - 1], firing(ctrl, values, entries, weight))
    return deg


def implied(m, degree, mode):
    return min(m, degree) if mode == "MAX_MIN" else m * degree


def centroid(var, deg, mode, mirrored):
    fired = [k for k, g in enumerate(deg) if g > 0]
    lo = min(var.terms[k].a for k in fired)
    hi = max(var.terms[k].d for k in fired)
    step = (hi - lo) / 60
    sxw = sw = 0.0
    for i in range(61):
        x = lo + i * step
        agg = 0.0
        for k in fired:
            m = var.terms[k].mu(x)
            if m > 0:
                agg = max(agg, implied(m, deg[k], mode))
        sxw += x * agg
        sw += agg
    if mirrored:
        for k, left in ((0, True), (len(var.terms) - 1, False)):
            t = var.terms[k]
            if deg[k] <= 0 or t.shape == SINGLETON:
                continue
            e = (t.d - t.a) / 30
            for i in range(31):
                m = t.mu(t.a + i * e if left else t.d - i * e)
                w = implied(m, deg[k], mode)
                x = t.a - i * e if left else t.d + i * e
                sxw += w * (e / step) * x
                sw += w * (e / step)
    return None if sw <= 0 else sxw / sw


def top_term(deg, last):
    best = 0
    for k in range(1, len(deg)):
        if deg[k] > deg[best] or (last and deg[k] == deg[best]):
            best = k
    return best


def defuzzify(var, deg, ctrl):
    method = METHODS.index(ctrl.method) if ctrl.method in METHODS else -1
    if ctrl.method == "MHL":
        method = 3
    if method in (0, 1) and any(t.shape == SINGLETON for t in var.terms):
        method = 2
    if method in (0, 1):
        return centroid(var, deg, ctrl.mode, method == 1)
    if method == 2:
        sw = sum(deg)
        return None if sw <= 0 else sum(t.point() * g for t, g in zip(var.terms, deg)) / sw
    k = top_term(deg, method == 4)
    if method in (3, 4):
        return var.terms[k].point()
    left, right = var.terms[k].cut(deg[k])
    return left if method == 5 else right


def evaluate(ctrl, inputs, previous):
    """One step: inputs in file order of the input variables, previous outputs likewise."""
    values = {v.name: x for v, x in zip(ctrl.inputs(), inputs)}
    result = []
    j = 0
    for index, var in enumerate(ctrl.vars):
        if var.is_input:
            continue
        deg = term_degrees(ctrl, values, index)
        y = defuzzify(var, deg, ctrl) if any(g > 0 for g in deg) else None
        if y is None:
            # Without "[Version]" the tail's default replaces every variable's own.
            if ctrl.version:
                default = 0.0 if var.default is None else var.default
            else:
                default = ctrl.default
            y = previous[j] if ctrl.hold else default
        result.append(y)
        j += 1
    return result


# ---- cases ---------------------------------------------------------------------------------

def tri(name, a, b, d, h=1.0):
    return Term(name, TRIANGLE, a, b, b, d, h)


def trap(name, a, b, c, d, h=1.0):
    return Term(name, TRAPEZOID, a, b, c, d, h)


def single(name, a, h=1.0):
    return Term(name, SINGLETON, a, a, a, a, h)


def three_terms(lo, hi):
    m = (lo + hi) / 2
    return [tri("N", lo, lo, m), tri("Z", lo, m, hi), tri("P", m, hi, hi)]


def edge_cases():
    cases = {}
    x = Var("x", True, 0, 2, [tri("A", 0, 1, 2), tri("B", 1, 2, 3), trap("C", 0, 0, 0.5, 1)])
    y = Var("y", False, 0, 8, [tri("L", 0, 2, 4), tri("M", 2, 4, 6), tri("H", 4, 6, 8)])
    ramp = [i / 8 for i in range(-2, 19)]
    # Negation, a weight of 0.5 and a rule without conditions.
    cases["negation_weight"] = (Controller(
        [x, y], [([-1, 3], None), ([2, 1], 50), ([0, 2], 25)], method="SP"), [[v] for v in ramp])
    # Vertical edges: C has its left shoulder on its foot.
    cases["vertical_edges"] = (Controller([x, y], [([3, 1], None), ([1, 3], None)], method="SPN"),
                               [[v] for v in ramp])
    # Two symmetric triangles fired alike give their common centre.
    cases["symmetric_sp"] = (Controller([x, y], [([1, 1], None), ([1, 3], None)], method="SP"), [[0.5], [1]])
    # SPM: only the first term fires, the output range starts at its left foot.
    cases["spm_first_term"] = (Controller([x, y], [([1, 1], None)], method="SPM"), [[0.5], [1], [1.5]])
    # A singleton output term turns SP into SPN.
    ys = Var("y", False, 0, 8, [single("L", 1), tri("M", 2, 4, 6), single("H", 7, 0.5)])
    for method in ("SP", "SPM"):
        cases["singleton_" + method.lower()] = (Controller(
            [x, ys], [([1, 1], None), ([2, 2], None), ([3, 3], None)], method=method), [[v] for v in ramp])
    # Ties: two terms reach the same degree.
    for method in ("MH", "MHL", "MHR", "LL", "LR"):
        cases["tie_" + method.lower()] = (Controller(
            [x, y], [([1, 1], None), ([1, 3], None), ([2, 2], 50)], method=method), [[0.5], [1], [1.5], [2]])
    # HOLD against the default, without "[Version]": every variable takes the default 3.5.
    for hold in (True, False):
        cases["no_rule_" + ("hold" if hold else "default")] = (Controller(
            [x, Var("y", False, 0, 8, y.terms, default=1.25)], [([1, 2], None)], hold=hold, default=3.5),
            [[-1], [1], [2.5], [3], [0.5], [2.25]])
    # With "[Version]" the per-variable default stands.
    cases["version_default"] = (Controller(
        [x, Var("y", False, 0, 8, y.terms, default=1.25)], [([1, 2], None)], hold=False, default=3.5,
        version=True), [[-1], [1], [2.5]])
    # Without a tail: SP, HOLD and default 0.
    cases["no_tail"] = (Controller([x, y], [([1, 2], None)], tail=False), [[-1], [1], [2.5]])
    # Product inference and outputs standing before inputs in the file.
    z = Var("z", True, -1, 1, three_terms(-1, 1))
    cases["product_order"] = (Controller(
        [y, Var("u", False, -4, 4, three_terms(-4, 4)), x, z],
        [([1, 3, 1, 1], None), ([2, 2, 2, 2], 75), ([3, 1, 1, -3], None), ([0, 2, 3, 0], None)],
        mode="PRODUCT", method="SPM"), [[a / 4, b / 4] for a in range(-1, 10, 3) for b in range(-5, 6, 5)])
    return cases


def dyadic(rng, lo, hi, bits=5):
    n = 1 << bits
    return lo + (hi - lo) * rng.randint(0, n) / n


def random_terms(rng, lo, hi, count, singletons):
    # Distinct corners: every term has width, so the centroid always has a sample spacing.
    grid = [lo + (hi - lo) * i / 32 for i in range(33)]
    points = sorted(rng.sample(grid, count * 2 + 2))
    terms = []
    for k in range(count):
        name = "T%d" % (k + 1)
        a, d = points[2 * k], points[2 * k + 3]
        h = rng.choice([1.0, 1.0, 0.75, 0.5]) if singletons is not None else 1.0
        if singletons and rng.random() < 0.3:
            terms.append(single(name, points[2 * k + 1], h))
        elif rng.random() < 0.5:
            terms.append(Term(name, TRIANGLE, a, points[2 * k + 1], points[2 * k + 1], d, h))
        else:
            terms.append(Term(name, TRAPEZOID, a, points[2 * k + 1], points[2 * k + 2], d, h))
    return terms


def random_controller(rng, index):
    n_in, n_out = rng.randint(1, 3), rng.randint(1, 2)
    method = METHODS[index % len(METHODS)]
    mode = "MAX_MIN" if (index // len(METHODS)) % 2 == 0 else "PRODUCT"
    variables = []
    for i in range(n_in):
        lo = rng.choice([-8, -2, 0, 1])
        variables.append(Var("e%d" % (i + 1), True, lo, lo + rng.choice([2, 4, 8]),
                             random_terms(rng, lo, lo + 4, rng.randint(2, 7), None)))
    for i in range(n_out):
        lo = rng.choice([-4, 0, 2])
        hi = lo + rng.choice([4, 8, 16])
        variables.append(Var("a%d" % (i + 1), False, lo, hi,
                             random_terms(rng, lo, hi, rng.randint(2, 7), rng.random() < 0.2)))
    rng.shuffle(variables)
    rules = []
    for _ in range(rng.randint(1, 60)):
        entries = []
        for v in variables:
            if rng.random() < (0.25 if v.is_input else 0.2):
                entries.append(0)
            else:
                t = rng.randint(1, len(v.terms))
                entries.append(-t if v.is_input and rng.random() < 0.1 else t)
        weight = rng.choice([None, None, None, 100, 75, 50, 12])
        rules.append((entries, weight))
    return Controller(variables, rules, mode=mode, method=method, hold=rng.random() < 0.5,
                      default=dyadic(rng, -1, 1), version=rng.random() < 0.3)


def degrees_well_apart(ctrl, inputs):
    """Top degrees of a maximum method must differ clearly, or the two number types may pick
    different terms; a degree just above 0 would decide fired/not fired by rounding."""
    values = {v.name: x for v, x in zip(ctrl.inputs(), inputs)}
    for index, var in enumerate(ctrl.vars):
        if var.is_input:
            continue
        deg = term_degrees(ctrl, values, index)
        if any(0 < g < 1e-9 for g in deg):
            return False
        if ctrl.method in ("MH", "MHR", "LL", "LR"):
            top = sorted(deg, reverse=True)
            if len(top) > 1 and top[0] > 0 and top[0] - top[1] <= 1e-9:
                return False
    return True


def random_inputs(rng, ctrl):
    """Inputs whose top degrees are well apart; None when the rule base ties too often (two
    rules with one premise concluding on different terms tie everywhere)."""
    steps = []
    for _ in range(STEPS * 20):
        x = [dyadic(rng, v.lo - 1, v.hi + 1, 7) for v in ctrl.inputs()]
        if degrees_well_apart(ctrl, x):
            steps.append(x)
            if len(steps) == STEPS:
                return steps
    return None


def run(ctrl, steps):
    previous = [0.0] * len(ctrl.outputs())
    rows = []
    for x in steps:
        previous = evaluate(ctrl, x, previous)
        rows.append((x, previous))
    return rows


def write_case(name, ctrl, steps):
    with open(os.path.join(OUT, name + ".FUZ"), "w", newline="", encoding="cp1252") as f:
        f.write(write_fuz(ctrl))
    with open(os.path.join(OUT, name + ".ref"), "w") as f:
        widths = " ".join(num(v.hi - v.lo) for v in ctrl.outputs())
        f.write("inputs %d outputs %d range %s\n" % (len(ctrl.inputs()), len(ctrl.outputs()), widths))
        for x, y in run(ctrl, steps):
            f.write(" ".join(num(v) for v in x + y) + "\n")


def loop_case():
    e = Var("y", True, 0, 4, three_terms(0, 4))
    t = Var("t", True, 0, 2, [trap("früh", 0, 0, 0.5, 1.5), trap("spät", 0.5, 1.5, 2, 2)])
    u = Var("u", False, -2, 6, [tri("ab", -2, 0, 2), tri("halten", 0, 2, 4), tri("auf", 2, 4, 6)])
    rules = [([1, 1, 3], None), ([2, 1, 2], None), ([3, 1, 1], None), ([1, 2, 2], None), ([3, 2, 1], 50)]
    ctrl = Controller([e, t, u], rules, method="SP")
    h, k, tau = 0.01, 2.0, 0.5
    x = 0.0  # PT1 state: y = k/tau * x, x' = -x/tau + u
    y = 0.0
    out = evaluate(ctrl, [y, 0.0], [0.0])
    rows = [(0.0, y, out[0])]
    for n in range(1, 201):
        x = x + h * (-x / tau + out[0])
        y = k / tau * x
        time = n * h
        out = evaluate(ctrl, [y, time], out)
        rows.append((time, y, out[0]))
    return ctrl, rows


# ---- fuzzylite -----------------------------------------------------------------------------

def fll_term(t):
    h = num(t.h)
    if t.shape == TRIANGLE:
        return "Triangle %s %s %s %s" % (num(t.a), num(t.b), num(t.d), h)
    return "Trapezoid %s %s %s %s %s" % (num(t.a), num(t.b), num(t.c), num(t.d), h)


def fll_engine(ctrl, out_index, out_range, defuzzifier, sugeno):
    lines = ["Engine: check"]
    for v in ctrl.inputs():
        lines += ["InputVariable: %s" % v.name, "  enabled: true",
                  "  range: %s %s" % (num(v.lo - 2), num(v.hi + 2)), "  lock-range: false"]
        lines += ["  term: %s %s" % (t.name, fll_term(t)) for t in v.terms]
    var = ctrl.vars[out_index]
    lines += ["OutputVariable: %s" % var.name, "  enabled: true",
              "  range: %.17g %.17g" % out_range, "  lock-range: false",
              "  aggregation: %s" % ("none" if sugeno else "Maximum"),
              "  defuzzifier: %s" % defuzzifier, "  default: nan", "  lock-previous: false"]
    for t in var.terms:
        body = "Constant %s" % num(t.point()) if sugeno else fll_term(t)
        lines.append("  term: %s %s" % (t.name, body))
    lines += ["RuleBlock: rules", "  enabled: true", "  conjunction: Minimum", "  disjunction: none",
              "  implication: %s" % ("none" if sugeno else
                                     ("Minimum" if ctrl.mode == "MAX_MIN" else "AlgebraicProduct")),
              "  activation: General"]
    for entries, weight in ctrl.rules:
        if entries[out_index] == 0:
            continue
        premise = []
        for v, t in zip(ctrl.vars, entries):
            if v.is_input and t != 0:
                premise.append("%s is %s%s" % (v.name, "not " if t < 0 else "", v.terms[abs(t) - 1].name))
        rule = "  rule: if %s then %s is %s" % (" and ".join(premise), var.name,
                                                 var.terms[abs(entries[out_index]) - 1].name)
        if weight is not None:
            rule += " with %s" % num(weight / 100.0)
        lines.append(rule)
    return "\n".join(lines) + "\n"


def fuzzylite_value(engine, inputs, tmp):
    fll, fld, out = (os.path.join(tmp, n) for n in ("e.fll", "in.fld", "out.fld"))
    with open(fll, "w") as f:
        f.write(engine)
    with open(fld, "w") as f:
        f.write(" ".join("%.17g" % x for x in inputs) + "\n")
    subprocess.run(["fuzzylite", "-i", fll, "-of", "fld", "-o", out, "-d", fld, "-dheader", "false",
                    "-dinputs", "false", "-decimals", "15"], check=True, capture_output=True)
    with open(out) as f:
        return float(f.read().split()[0])


def near_corner(ctrl, inputs, out_index, samples):
    corners = []
    for v in ctrl.inputs():
        corners.append([(x, p) for x in [inputs[ctrl.inputs().index(v)]]
                        for t in v.terms for p in (t.a, t.b, t.c, t.d)])
    for pairs in corners:
        if any(0 < abs(x - p) < 1e-6 for x, p in pairs):
            return True
    var = ctrl.vars[out_index]
    for x in samples:
        if any(0 < abs(x - p) < 1e-6 for t in var.terms for p in (t.a, t.b, t.c, t.d)):
            return True
    return False


def compatible(ctrl, out_index):
    """fuzzylite needs a premise in every rule and has no singleton terms here."""
    var = ctrl.vars[out_index]
    if any(t.shape == SINGLETON for v in ctrl.vars for t in v.terms):
        return False
    for entries, _ in ctrl.rules:
        if entries[out_index] and not any(t for v, t in zip(ctrl.vars, entries) if v.is_input):
            return False
    return var is not None


def check_with_fuzzylite(cases):
    report = {"SP": [0, 0.0], "LL/LR": [0, 0.0], "SPN": [0, 0.0]}
    with tempfile.TemporaryDirectory() as tmp:
        for name, (ctrl, steps) in cases:
            for out_index, var in enumerate(ctrl.vars):
                if var.is_input or not compatible(ctrl, out_index):
                    continue
                for x in steps:
                    values = {v.name: xi for v, xi in zip(ctrl.inputs(), x)}
                    deg = term_degrees(ctrl, values, out_index)
                    if not any(g > 0 for g in deg):
                        continue
                    check_one(ctrl, out_index, var, deg, x, report, tmp)
    return report


def check_one(ctrl, out_index, var, deg, x, report, tmp):
    if ctrl.method == "SP":
        fired = [k for k, g in enumerate(deg) if g > 0]
        lo, hi = min(var.terms[k].a for k in fired), max(var.terms[k].d for k in fired)
        s = (hi - lo) / 60
        if s <= 0 or near_corner(ctrl, x, out_index, [lo + i * s for i in range(61)]):
            return
        ours = centroid(var, deg, ctrl.mode, False)
        theirs = fuzzylite_value(fll_engine(ctrl, out_index, (lo - s / 2, hi + s / 2), "Centroid 61", False), x, tmp)
        record(report, "SP", ours, theirs, 1e-9, (ctrl, x))
    elif ctrl.method in ("LL", "LR") and ctrl.mode == "MAX_MIN" and \
            all(t.h == 1 for t in var.terms) and all(w is None or w <= 100 for _, w in ctrl.rules):
        top = max(deg)
        if sum(1 for g in deg if g == top) != 1 or near_corner(ctrl, x, out_index, []):
            return
        k = top_term(deg, False)
        ours = var.terms[k].cut(deg[k])[0 if ctrl.method == "LL" else 1]
        fl = "SmallestOfMaximum 400000" if ctrl.method == "LL" else "LargestOfMaximum 400000"
        theirs = fuzzylite_value(fll_engine(ctrl, out_index, (var.lo, var.hi), fl, False), x, tmp)
        # fuzzylite finds the plateau on its own grid of the range.
        record(report, "LL/LR", ours, theirs, (var.hi - var.lo) / 400000 * 1.01, (ctrl, x))
    elif ctrl.method == "SPN" and one_rule_per_term(ctrl, out_index) and not near_corner(ctrl, x, out_index, []):
        ours = sum(t.point() * g for t, g in zip(var.terms, deg)) / sum(deg)
        theirs = fuzzylite_value(fll_engine(ctrl, out_index, (var.lo, var.hi), "WeightedAverage", True), x, tmp)
        record(report, "SPN", ours, theirs, 1e-9, (ctrl, x))


def one_rule_per_term(ctrl, out_index):
    seen = [abs(e[out_index]) for e, _ in ctrl.rules if e[out_index]]
    return len(seen) == len(set(seen))


def record(report, key, ours, theirs, tolerance, where):
    diff = abs(ours - theirs)
    report[key][0] += 1
    report[key][1] = max(report[key][1], diff)
    if not diff <= tolerance:
        raise SystemExit("%s differs from fuzzylite: %r against %r at inputs %r" % (key, ours, theirs, where[1]))


def checking_cases(rng):
    """More controllers for the comparison only, shaped to what fuzzylite has a counterpart
    for: maximum methods with unit heights, weighted means with one rule per output term."""
    cases = []
    for i in range(120):
        ctrl = random_controller(rng, 5 + i % 2)  # LL or LR under MAX_MIN
        ctrl.method = "SPN" if i % 3 == 2 else ctrl.method
        for v in ctrl.outputs():
            for t in v.terms:
                t.h = 1.0
                if t.shape == SINGLETON:
                    t.shape, t.a, t.d = TRIANGLE, t.a - 0.25, t.d + 0.25
        if ctrl.method == "SPN":
            out = next(k for k, v in enumerate(ctrl.vars) if not v.is_input)
            seen, rules = set(), []
            for entries, w in ctrl.rules:
                if entries[out] and abs(entries[out]) not in seen:
                    seen.add(abs(entries[out]))
                    rules.append((entries, w))
            ctrl.rules = rules
        steps = random_inputs(rng, ctrl)
        if steps:
            cases.append(("check_%d" % i, (ctrl, steps)))
    return cases


def main():
    os.makedirs(OUT, exist_ok=True)
    all_cases = []
    for name, (ctrl, steps) in edge_cases().items():
        write_case(name, ctrl, steps)
        all_cases.append((name, (ctrl, steps)))
    rng = random.Random(SEED)
    for i in range(RANDOM_CASES):
        steps = None
        while steps is None:
            ctrl = random_controller(rng, i)
            steps = random_inputs(rng, ctrl)
        name = "random_%03d" % i
        write_case(name, ctrl, steps)
        all_cases.append((name, (ctrl, steps)))
    ctrl, rows = loop_case()
    with open(os.path.join(OUT, "loop.FUZ"), "w", newline="", encoding="cp1252") as f:
        f.write(write_fuz(ctrl))
    with open(os.path.join(OUT, "loop.ref"), "w") as f:
        f.write("time y u\n")
        for row in rows:
            f.write(" ".join(num(v) for v in row) + "\n")
    report = check_with_fuzzylite(all_cases + checking_cases(rng))
    with open(os.path.join(OUT, "fuzzylite.txt"), "w") as f:
        for key, (count, worst) in report.items():
            f.write("%s: %d evaluations agree with fuzzylite, largest difference %.3g\n" % (key, count, worst))
    print(open(os.path.join(OUT, "fuzzylite.txt")).read(), end="")


if __name__ == "__main__":
    main()
