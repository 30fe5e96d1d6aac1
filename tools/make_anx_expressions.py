#!/usr/bin/python3
"""Reference table for the animation plug-in's property expressions.

Writes tests/data/animation/anx_expressions.txt, one case per line, fields separated by TABs:
    text    assignments ("I7=2.5 E200=-1", blank-separated, the rest of the 326 variables 0)
    expected token bytes in hex ("-" when the compile fails)
    outcome: "value <25 digits>", "compile <code>" or "eval <code>"

The script has its own model of the compiler (token classes, the table of allowed successors,
literal widths, the name rule over the 326 names with two-byte indexes) and of the evaluator
(priorities 4*depth + 0..3 with a stack of at most 20 pending operators). Values are computed
with mpmath at 200 bits; a case is kept only when the same walk with every operation rounded
to 64 bits agrees to 1e-17 relative (well-conditioned), so a correct 80-bit evaluator lies far
inside the test's 1e-15. Expressions are printed from random trees with the brackets that
precedence needs, with random blanks and letter case; the tree's own value must equal the walk
(a check of precedence and of this script). A share of the texts is damaged on purpose and
keeps whatever the model says (mostly compile errors).
Run: /usr/bin/python3 tools/make_anx_expressions.py
"""
import os
import random
import struct

import mpmath
from mpmath import mp, mpf

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation",
                   "anx_expressions.txt")
COUNT = 2000

NAMES = ([f"I{i}" for i in range(1, 55)] + ["CW", "CH"] + [f"O{i}" for i in range(1, 51)] +
         [f"C{i}" for i in range(1, 21)] + [f"E{i}" for i in range(1, 201)])
INDEX = {n: k + 1 for k, n in enumerate(NAMES)}
BUILTIN3 = ["SQR", "EXP", "SIN", "COS", "TAN", "LOG", "ABS", "INT"]
BUILTIN4 = ["SQRT", "ASIN", "ACOS", "ATAN", "SINH", "COSH", "TANH", "FRAC", "SIGN"]
CODES = {"LN": "A"}
CODES.update({n: chr(ord("B") + i) for i, n in enumerate(BUILTIN3)})
CODES.update({n: chr(ord("J") + i) for i, n in enumerate(BUILTIN4)})
REGISTRY = ["STEP", "DEG", "RAD", "ROUND", "RANDOM"]
MAXLDBL = mpf("1.18e4932")


class Fail(Exception):
    def __init__(self, code):
        self.code = code


class Reject(Exception):
    pass


# ---- compiler model ---------------------------------------------------------------------
NUM, VAL, FUN, OP, OPEN, CLOSE, NEG = range(7)
ALLOWED = {NUM: {OP, CLOSE}, VAL: {OP, CLOSE}, CLOSE: {OP, CLOSE}, FUN: {OPEN},
           OP: {NUM, VAL, FUN, OPEN}, NEG: {NUM, VAL, FUN, OPEN},
           OPEN: {NUM, VAL, FUN, OPEN, NEG}}


def ext_bytes(text):
    with mp.workprec(64):
        v = mpf(text)
    if v == 0:
        return bytes(10)
    sign = 0x8000 if v < 0 else 0
    with mp.workprec(256):
        m, e = mpmath.frexp(abs(v))  # 0.5 <= m < 1
        mant = int(mpmath.ldexp(m, 64))
    exp = int(e) - 1 + 16383
    if not 0 < exp < 0x7FFF:
        raise Reject()  # outside the normal 80-bit range: left to the C++ table tests
    return struct.pack("<QH", mant, sign | exp)


def literal_token(text, is_int):
    if is_int:
        v = int(text)
        if -128 <= v <= 127:
            return b"a" + struct.pack("<b", v)
        if 0 <= v <= 255:
            return b"b" + struct.pack("<B", v)
        if -2147483648 <= v < 2147483647:
            return b"c" + struct.pack("<i", v)
    return b"f" + ext_bytes(text)


def compile_model(text):
    """Returns the token bytes or raises Fail(code)."""
    if len(text) > 255:
        raise Fail(404)  # refused as typed, never cut to a shorter (different) expression
    s = text.replace(" ", "")
    if not s:
        raise Fail(401)
    s = "".join(c.upper() if "a" <= c <= "z" else c for c in s)
    out = b""
    if s[0] in "*/^)":
        raise Fail(401)
    if s[0] == "-":
        out, pos, prev = b"_", 1, NEG
    else:
        if s[0] == "+":
            s = s[1:]
        pos, prev = 0, OP
    depth, read = 0, False

    def length(extra):
        return len(out) + extra + len(s) - pos

    while pos < len(s):
        c = s[pos]
        token = c.encode("latin-1", "replace")
        if c == "(":
            depth, cls, step = depth + 1, OPEN, 1
        elif c == ")":
            depth -= 1
            if depth < 0:
                raise Fail(405)
            cls, step = CLOSE, 1
        elif c in "*/^":
            cls, step = OP, 1
        elif c == "+":
            if prev in (OPEN, FUN):
                s = s[:pos] + s[pos + 1:]
                continue
            cls, step = OP, 1
        elif c == "-":
            if prev in (OPEN, FUN):
                cls, token = NEG, b"_"
            else:
                cls = OP
            step = 1
        elif c.isdigit() or c == ".":
            end = pos
            while end < len(s) and (s[end].isdigit() or s[end] == "."):
                end += 1
            if end < len(s) and s[end] == "E":
                end += 1
                if end < len(s) and s[end] in "+-":
                    end += 1
                while end < len(s) and s[end].isdigit():
                    end += 1
            lit = s[pos:end]
            is_int = "." not in lit and "E" not in lit
            if prev == NEG:
                out, lit = out[:-1], "-" + lit
            import re
            if not re.fullmatch(r"-?(\d+\.?\d*|\.\d+)(E[+-]?\d+)?", lit):
                raise Fail(406)
            tok = literal_token(lit, is_int)
            pos = end
            if length(len(tok)) > 255:
                raise Fail(404)
            if NUM not in ALLOWED[prev]:
                raise Fail(401)
            out += tok
            prev, read = NUM, True
            continue
        elif "A" <= c <= "Z":
            end = pos
            while end < len(s) and "A" <= s[end] <= "Z":
                end += 1
            word = s[pos:end]
            if word == "PI":
                cls, tok = VAL, b"\xe3"
            elif word in CODES:
                cls, tok = FUN, CODES[word].encode()
            elif word in REGISTRY:
                cls, tok = FUN, b"Z" + struct.pack("<I", REGISTRY.index(word))
            else:
                if len(word) > 4:
                    raise Fail(403)
                while end < len(s) and (s[end].isdigit() or "A" <= s[end] <= "Z"):
                    end += 1
                name = s[pos:end]
                if name not in INDEX:
                    raise Fail(403)
                pos = end
                if length(0) > 253:
                    raise Fail(403)
                if length(3) > 255:
                    raise Fail(404)
                if VAL not in ALLOWED[prev]:
                    raise Fail(401)
                out += b"#" + struct.pack("<H", INDEX[name])
                prev, read = VAL, True
                continue
            pos = end
            if length(len(tok)) > 255:
                raise Fail(404)
            if cls not in ALLOWED[prev]:
                raise Fail(401)
            out += tok
            prev, read = cls, True
            continue
        else:
            raise Fail(402)
        if cls not in ALLOWED[prev]:
            raise Fail(401)
        if prev != FUN:
            out += token
        pos += step
        prev, read = cls, True
    if depth != 0:
        raise Fail(405)
    if not read or prev not in (NUM, VAL, CLOSE):
        raise Fail(401)
    return out


# ---- evaluator model -------------------------------------------------------------------
def trunc(x):
    return mpmath.floor(x) if x >= 0 else mpmath.ceil(x)


def near(x, edge):
    return abs(x - edge) < mpf("1e-9") * max(1, abs(edge))


def func(code, x):
    pi = +mpmath.pi
    if code == "A" or code == "G":
        if near(x, 0):
            raise Reject()
        if x <= 0:
            raise Fail(207)
        return mpmath.log(x) if code == "A" else mpmath.log10(x)
    if code == "B":
        return x * x
    if code == "C":
        if near(x, 1400):
            raise Reject()
        if x > 1400:
            raise Fail(205)
        return mpmath.exp(x)
    if code in "DEF":
        if abs(x) > 2 ** 62:
            raise Reject()
        if code == "D":
            return mpmath.sin(x)
        if code == "E":
            return mpmath.cos(x)
        if abs(mpmath.cos(x)) < mpf("1e-9"):
            raise Reject()
        return mpmath.tan(x)
    if code == "H":
        return abs(x)
    if code in "IQ":
        if near(x, mpmath.nint(x)) and x != mpmath.nint(x):
            raise Reject()
        return trunc(x) if code == "I" else x - trunc(x)
    if code == "J":
        if near(x, 0) and x != 0:
            raise Reject()
        if x < 0:
            raise Fail(207)
        return mpmath.sqrt(x)
    if code in "KL":
        if (near(abs(x), 1) and abs(x) != 1) or near(x, 0) and x != 0:
            raise Reject()
        if abs(x) > 1:
            raise Fail(207)
        return mpmath.asin(x) if code == "K" else mpmath.acos(x)
    if code == "M":
        return mpmath.atan(x)
    if code in "NOP":
        if near(abs(x), 1400):
            raise Reject()
        if abs(x) > 1400:
            raise Fail(205)
        return {"N": mpmath.sinh, "O": mpmath.cosh, "P": mpmath.tanh}[code](x)
    if code == "R":
        return mpf(1) if x > 0 else mpf(-1) if x < 0 else mpf(0)
    raise AssertionError(code)


def registered(index, x):
    pi = +mpmath.pi
    if index == 0:
        return mpf(0) if x < 0 else mpf(1)
    if index == 1:
        return x * (1 / pi) * 180
    if index == 2:
        return x * (mpf(1) / 180) * pi
    if index == 3:
        if abs(x - mpmath.floor(x) - mpf("0.5")) < mpf("1e-9") and x != mpmath.floor(x) + mpf("0.5"):
            raise Reject()
        r = mpmath.nint(x)  # halves to even
        if abs(r) > 2 ** 31 - 1:
            raise Reject()
        return r
    raise Reject()  # Random is checked by its own test


def power(L, r):
    if r == trunc(r) and L != 0:
        n = int(r)
        y = n * mpmath.log(abs(L))
        if near(y, 1400):
            raise Reject()
        if y > 1400:
            raise Fail(207)
        v = mpmath.exp(y)
        return -v if L < 0 and n % 2 else v
    if abs(r - mpmath.nint(r)) < mpf("1e-9"):
        raise Reject()
    if L > 0:
        y = r * mpmath.log(L)
        if near(y, 1400):
            raise Reject()
        if y > 1400:
            raise Fail(207)
        return mpmath.exp(y)
    if L == 0:
        return mpf(0)
    raise Fail(207)


def apply(entry, r):
    op, L, fn = entry[0], entry[2], entry[3]
    if op == "+":
        return L + r
    if op == "-":
        return L - r
    if op == "*":
        return L * r
    if op == "/":
        if r == 0:
            raise Fail(200)
        if abs(r) < mpf("1e-30"):
            raise Reject()
        return L / r
    if op == "^":
        return power(L, r)
    if op == "_":
        return -r
    if op == "Z":
        return registered(fn, r)
    return func(op, r)


def walk(code, values):
    r, d, stack = mpf(0), 0, []

    def push(op, prio, fn=None):
        nonlocal r
        while stack and stack[-1][1] >= prio:
            r = apply(stack.pop(), r)
        if len(stack) == 20:
            raise Fail(450)
        stack.append((op, prio, r, fn))

    i = 0
    while i < len(code):
        c = chr(code[i])
        i += 1
        if c in "abcdef":
            size = {"a": 1, "b": 1, "c": 4, "d": 2, "e": 4, "f": 10}[c]
            raw = code[i:i + size]
            i += size
            if c == "f":
                mant, se = struct.unpack("<QH", raw)
                r = mpmath.ldexp(mant, (se & 0x7FFF) - 16383 - 63) * (-1 if se & 0x8000 else 1)
            else:
                r = mpf(struct.unpack({"a": "<b", "b": "<B", "c": "<i", "d": "<H", "e": "<i"}[c], raw)[0])
        elif c == "#":
            r = values[struct.unpack("<H", code[i:i + 2])[0]]
            i += 2
        elif c == "\xe3":
            r = +mpmath.pi
        elif c in "+-":
            push(c, 4 * d)
        elif c in "*/_":
            push(c, 4 * d + 1)
        elif c == "^":
            push(c, 4 * d + 2)
        elif c == "Z":
            push(c, 4 * d + 3, struct.unpack("<I", code[i:i + 4])[0])
            i += 4
            d += 1
        elif "A" <= c <= "R":
            push(c, 4 * d + 3)
            d += 1
        elif c == "(":
            d += 1
        elif c == ")":
            while stack and stack[-1][1] >= 4 * d:
                r = apply(stack.pop(), r)
            d -= 1
        if abs(r) > MAXLDBL:
            raise Reject()
    while stack:
        r = apply(stack.pop(), r)
        if abs(r) > MAXLDBL:
            raise Reject()
    return r


# ---- random expressions ----------------------------------------------------------------
def rand_literal(rng):
    k = rng.random()
    if k < 0.35:
        return str(rng.randint(0, 127))
    if k < 0.45:
        return str(rng.randint(128, 255))
    if k < 0.55:
        return str(rng.choice([rng.randint(256, 70000), rng.randint(70000, 2147483646),
                               2147483647, 99999999999]))
    if k < 0.8:
        return f"{rng.uniform(0, 100):.{rng.randint(1, 6)}f}"
    return f"{rng.uniform(1, 9):.3f}E{rng.choice(['', '+', '-'])}{rng.randint(0, 12)}"


PREC = {"+": 0, "-": 0, "*": 1, "/": 1, "^": 2}


def gen(rng, depth, used):
    if depth <= 0 or rng.random() < 0.25:
        k = rng.random()
        if k < 0.45:
            return ("lit", rand_literal(rng))
        if k < 0.93:
            name = rng.choice(NAMES)
            used.add(name)
            return ("var", name)
        return ("pi",)
    k = rng.random()
    if k < 0.6:
        return ("bin", rng.choice("+-*/^" if rng.random() < 0.85 else "+-*/"),
                gen(rng, depth - 1, used), gen(rng, depth - 1, used))
    if k < 0.75:
        return ("neg", gen(rng, depth - 1, used))
    if k < 0.93:
        return ("fn", rng.choice(list(CODES)), gen(rng, depth - 1, used))
    return ("reg", rng.choice(REGISTRY[:4]), gen(rng, depth - 1, used))


def show(t, rng):
    kind = t[0]
    if kind == "lit":
        return t[1]
    if kind == "var":
        return t[1]
    if kind == "pi":
        return "PI"
    if kind == "neg":
        inner = show(t[1], rng)
        if t[1][0] not in ("lit", "var", "pi"):
            inner = "(" + inner + ")"
        return "(-" + inner + ")"
    if kind in ("fn", "reg"):
        name = t[1] if kind == "fn" else t[1].capitalize()
        return name + "(" + show(t[2], rng) + ")"
    op, a, b = t[1], t[2], t[3]
    sa, sb = show(a, rng), show(b, rng)
    if a[0] == "bin" and PREC[a[1]] < PREC[op]:
        sa = "(" + sa + ")"
    if b[0] == "bin" and PREC[b[1]] <= PREC[op]:
        sb = "(" + sb + ")"
    return sa + op + sb


def tree_value(t, values):
    kind = t[0]
    if kind == "lit":  # literals are stored as 80-bit reals
        with mp.workprec(64):
            return +mpf(t[1])
    if kind == "var":
        return values[INDEX[t[1]]]
    if kind == "pi":
        return +mpmath.pi
    if kind == "neg":
        return -tree_value(t[1], values)
    if kind == "fn":
        return func(CODES[t[1]], tree_value(t[2], values))
    if kind == "reg":
        return registered(REGISTRY.index(t[1]), tree_value(t[2], values))
    a, b = tree_value(t[2], values), tree_value(t[3], values)
    return apply((t[1], 0, a, None), b)


def decorate(text, rng):
    out = []
    for c in text:
        if rng.random() < 0.05:
            out.append(" ")
        out.append(c.lower() if c.isalpha() and rng.random() < 0.3 else c)
    return "".join(out)


def damage(text, rng):
    k = rng.random()
    pos = rng.randrange(len(text) + 1)
    if k < 0.3:
        return text[:pos] + rng.choice("()+-*/^,;_.E$#") + text[pos:]
    if k < 0.6 and text:
        return text[:pos] + text[pos + 1:]
    if k < 0.8:
        return text[:pos] + rng.choice(["I99", "FOO", "SINUS", "2PI", "1.2.3", "1E", "--"]) + text[pos:]
    return text * rng.randint(2, 12)


def outcome(text, values, tree):
    try:
        code = compile_model(text)
    except Fail as f:
        return "-", f"compile {f.code}"
    try:
        with mp.workprec(200):
            exact = walk(code, values)
            if tree is not None:
                tv = tree_value(tree, values)
                if abs(tv - exact) > mpf("1e-40") * max(1, abs(exact)):
                    raise AssertionError(f"precedence model differs for {text}: {tv} {exact}")
        with mp.workprec(64):
            rounded = walk(code, values)
    except Fail as f:
        return code.hex(), f"eval {f.code}"
    if abs(rounded - exact) > mpf("1e-17") * abs(exact) and abs(rounded - exact) > mpf("1e-300"):
        raise Reject()
    return code.hex(), "value " + mpmath.nstr(exact, 25, min_fixed=1, max_fixed=0)


def main():
    rng = random.Random(20261213)
    lines = []
    while len(lines) < COUNT:
        used = set()
        tree = gen(rng, rng.randint(1, 5), used)
        text = decorate(show(tree, rng), rng)
        damaged = rng.random() < 0.25
        if damaged:
            text = damage(text, rng)
        if len(text) > 300:
            continue
        values = {}
        for name in NAMES:
            if name in used or damaged:
                values[INDEX[name]] = mpf(0)
        texts = {}
        for name in used:
            texts[name] = rng.choice([str(rng.randint(-20, 20)), f"{rng.uniform(-50, 50):.3f}"])
            with mp.workprec(64):  # the value the C++ side reads from the same text
                values[INDEX[name]] = +mpf(texts[name])
        full = [mpf(0)] * (len(NAMES) + 1)
        for k, v in values.items():
            full[k] = v
        try:
            code_hex, result = outcome(text, full, None if damaged else tree)
        except Reject:
            continue
        assign = " ".join(f"{n}={texts[n]}" for n in sorted(used) if full[INDEX[n]] != 0) or "-"
        lines.append(f"{text}\t{assign}\t{code_hex}\t{result}")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "w", encoding="latin-1", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
    print(f"wrote {len(lines)} cases to {OUT}")
    write_random_table()


def write_random_table():
    """Random(n) from a freshly loaded plug-in (seed 0): seed := seed * 134775813 + 1 mod 2^32,
    result := upper 32 bits of (n as unsigned 32-bit) * seed, read as signed 32-bit."""
    seed, rows = 0, []
    for n in [10, 1, 0, 100, 2 ** 31 - 1, -1, -7, 6, 1000000, 3] * 4:
        seed = (seed * 134775813 + 1) % 2 ** 32
        r = ((n % 2 ** 32) * seed) >> 32
        rows.append(f"{n}\t{r - 2 ** 32 if r >= 2 ** 31 else r}")
    path = os.path.join(os.path.dirname(OUT), "anx_random.txt")
    with open(path, "w", newline="\n") as f:
        f.write("\n".join(rows) + "\n")


if __name__ == "__main__":
    main()
