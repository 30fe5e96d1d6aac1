#!/usr/bin/python3
"""Independent reference model of the soft PLC's operators and standard function blocks.

Written from the IEC 61131-3 definitions (IL operators LD/ST/S/R, AND/OR/XOR with N modifier,
ADD/SUB/MUL/DIV/MOD, GT/GE/EQ/NE/LE/LT, NEG/ABS, SQRT/LN/LOG/EXP/SIN/COS/TAN/ASIN/ACOS/ATAN,
SHL/SHR/ROL/ROR, the *_TO_* conversions, and the bodies of R_TRIG, F_TRIG, CTU, CTD, CTUD,
TP, TON, TOF). Where this PLC deliberately differs from the standard, the difference is listed
in DEVIATIONS and applied explicitly where it is marked with its key.

REAL is IEEE single precision (numpy.float32); intermediate real arithmetic is x87 extended
(numpy.longdouble), rounded once to single. Integer wrapping is Python integer masking.

Writes tests/data/plc_convert.txt, plc_alu.txt and plc_fb_traces.txt.
"""
import math
import os
import sys

import numpy as np

DEVIATIONS = {
    "common_type": "mixed operand types meet in an asymmetric common type decided by the "
                   "accumulator's type (BYTE accu with BOOL operand gives BYTE, BOOL accu with "
                   "BYTE operand gives BOOL; WORD with INT gives DINT, INT with WORD gives INT)",
    "implicit_conv": "operands are converted implicitly to the common type, checked (range "
                     "error) with the overflow check on, wrapping with it off",
    "real_to_int": "REAL to integer rounds to nearest with ties to even, then keeps the low bits",
    "mul_widen": "MUL widens the accumulator: BYTE*BYTE gives WORD, WORD gives DWORD, INT gives DINT",
    "time_mul": "TIME MUL integer scales the time (checked, whatever the overflow flag)",
    "time_div": "TIME DIV TIME gives the REAL ratio; TIME DIV integer stays TIME",
    "div_keep_accu": "DIV keeps the accumulator's type; the operand is not converted",
    "mod_back": "MOD converts the result back to the accumulator's original type",
    "bool_cmp": "comparisons of two BOOL values are refused (wrong type)",
    "shift_fill": "SHR fills with zeros also for INT and DINT; shift counts are taken mod 32",
    "neg_widen": "NEG of BYTE gives INT, of WORD/DWORD gives DINT",
    "no_bool_to_time": "BOOL_TO_TIME does not exist; conversions check the accumulator's type",
    "counter_bounds": "CV stops at PV counting up and at 0 counting down (not PVmax/PVmin); "
                      "the outputs are named QU and QD",
    "ctud_both": "CTUD with rising edges on CU and CD in one call counts up, then down",
    "et_leads": "timers advance ET inside the call in whole steps of the host step width, so ET "
                "reads one step ahead of the elapsed time; Q is judged before ET advances",
    "tof_init": "after Init a TOF reads ET = PT (Q off) until IN first turns on",
    "tp_fell": "a TP whose IN fell during the pulse returns ET to 0 at the pulse end even when IN "
               "is on again",
    "f_trig_init": "F_TRIG does not fire on the first call after Init when CLK is off",
}

BOOL, BYTE, WORD, DWORD, INT, DINT, REAL, TIME = range(1, 9)
NAMES = {BOOL: "BOOL", BYTE: "BYTE", WORD: "WORD", DWORD: "DWORD", INT: "INT", DINT: "DINT",
         REAL: "REAL", TIME: "TIME"}
RANGE = {BYTE: (0, 255), WORD: (0, 65535), DWORD: (0, 2**32 - 1), INT: (-2**15, 2**15 - 1),
         DINT: (-2**31, 2**31 - 1), TIME: (0, 2**32 - 1)}
WIDTH = {BOOL: 1, BYTE: 8, WORD: 16, INT: 16, DWORD: 32, DINT: 32, REAL: 32, TIME: 32}
INTS = (BYTE, WORD, DWORD, INT, DINT)
f32 = np.float32
LD = np.longdouble


class PlcError(Exception):
    pass


def err(kind):
    raise PlcError(kind)


def wrap(n, t):
    """Keeps the low bits of an integer as a value of type t."""
    lo, hi = RANGE[t]
    n &= (1 << WIDTH[t]) - 1
    if lo < 0 and n > hi:
        n -= 1 << WIDTH[t]
    return n


def raw(t, v):
    if t == BOOL:
        return 1 if v else 0
    if t == REAL:
        return int(np.array([v], dtype=np.float32).view(np.uint32)[0])
    return v & ((1 << WIDTH[t]) - 1)


def round_even(x):
    """Nearest integer, ties to even, exact however large (a single of 2^63 or more is a
    multiple of 2^40, so its low 32 bits are 0); only NaN and infinity have none."""
    x = float(x)
    if math.isnan(x) or math.isinf(x):
        err("INVALID")
    return int(round(x))  # Python rounds halves to even


def to_single(x):
    """Extended result rounded once to single; leaving the single range is an overflow."""
    if np.isnan(x):
        err("INVALID")
    with np.errstate(over="ignore"):
        r = f32(x)
    if np.isinf(r):
        err("FOVERFLOW")
    return r


def convert(v, src, tgt, checked):
    """Type conversion [implicit_conv, real_to_int, no_bool_to_time]."""
    if src == tgt:
        return v
    if src == BOOL and tgt == TIME:
        err("CONV")
    if tgt == BOOL:
        return bool(v != 0)
    if src == BOOL:
        n = 1 if v else 0
    elif src == REAL:
        n = round_even(v)
    else:
        n = v
    if checked and src != BOOL and tgt in RANGE:
        lo, hi = RANGE[tgt]
        if not lo <= n <= hi:
            err("RANGE")
    if tgt == REAL:
        return f32(float(n)) if src != REAL else v
    return wrap(n, tgt)


def common_type(a, b):
    """[common_type]"""
    if a == b:
        return a
    if REAL in (a, b):
        return REAL
    if TIME in (a, b):
        return TIME
    if DINT in (a, b):
        return DINT
    table = {BOOL: {}, BYTE: {WORD: WORD, DWORD: DWORD, INT: INT}, WORD: {DWORD: DWORD, INT: DINT},
             DWORD: {INT: DINT}, INT: {DWORD: DINT}}
    default = {BOOL: BOOL, BYTE: BYTE, WORD: WORD, DWORD: DWORD, INT: INT}
    return table[a].get(b, default[a])


def checked_result(n, t):
    if t in RANGE:
        lo, hi = RANGE[t]
        if n > hi:
            err("E2")
        if n < lo:
            err("E3")
    return wrap(n, t) if t in RANGE else n


def int_result(n, t, chk):
    return checked_result(n, t) if chk else wrap(n, t)


def value_of(t, v):
    """The operand's value in extended precision."""
    if t == BOOL:
        return LD(1 if v else 0)
    return LD(float(v)) if t == REAL else LD(v)


# ---- binary operators: (accu type, accu value, operand type, operand value, check) -> (type, value)
def op_addsub(sub):
    def f(at, a, bt, b, chk):
        if (at == TIME) != (bt == TIME):
            err("E1")
        t = common_type(at, bt)
        b = convert(b, bt, t, chk)
        a = convert(a, at, t, chk)
        if t == BOOL:
            err("E1")
        if t == REAL:
            return t, to_single(LD(float(a)) - LD(float(b)) if sub else LD(float(a)) + LD(float(b)))
        return t, int_result(a - b if sub else a + b, t, chk)
    return f


def op_mul(at, a, bt, b, chk):
    if at == TIME and bt == TIME:
        err("E1")
    t = common_type(at, bt)
    if t == TIME:  # [time_mul]
        b = convert(b, bt, TIME, True)
        a = convert(a, at, TIME, True)
        wt = TIME
    else:
        b = convert(b, bt, t, chk)
        wt = {BYTE: WORD, WORD: DWORD, INT: DINT}.get(t, t)  # [mul_widen]
        a = convert(a, at, wt, False)
    if t == BOOL:
        err("E1")
    if t == REAL:
        return REAL, to_single(LD(float(a)) * LD(float(b)))
    return wt, int_result(a * b, wt, chk)


def op_div(at, a, bt, b, chk):
    if bt == TIME and at != TIME:
        err("E1")
    if at == BOOL:
        err("E1")
    y = value_of(bt, b)  # [div_keep_accu]
    if y == 0:
        err("ZERODIV")
    if at == REAL:
        return REAL, to_single(LD(float(a)) / y)
    if at == TIME and bt == TIME:  # [time_div]
        return REAL, to_single(LD(a) / y)
    if bt == REAL:
        q = LD(a) / y
        if abs(q) >= LD(2.0**63):
            err("INVALID")
        q = int(np.trunc(q))
    else:
        bi = 1 if (bt == BOOL and b) else (0 if bt == BOOL else b)
        q = abs(a) // abs(bi) * (1 if (a >= 0) == (bi > 0) else -1)
    return at, int_result(q, at, chk)


def op_mod(at, a, bt, b, chk):
    if (at == TIME) != (bt == TIME):
        err("E1")
    t = common_type(at, bt)
    b = convert(b, bt, t, chk)
    a = convert(a, at, t, chk)
    if t == BOOL:
        err("E1")
    if t == REAL:
        x, y = LD(float(a)), LD(float(b))
        if y == 0:
            err("ZERODIV")
        q = x / y
        if abs(q) >= LD(2.0**63):
            err("INVALID")
        r = to_single(x - LD(int(np.trunc(q))) * y)
    else:
        if b == 0:
            err("ZERODIV")
        r = int(math.fmod(a, b)) if abs(a) < 2**52 else a - int(a / b) * b
        r = int_result(r, t, chk)
    return at, convert(r, t, at, False)  # [mod_back]


def op_logic(kind, negate):
    def f(at, a, bt, b, chk):
        if at in (REAL, TIME) or bt in (REAL, TIME):
            err("E1")
        t = common_type(at, bt)
        b = convert(b, bt, t, False)
        a = convert(a, at, t, False)
        if t == BOOL:
            y = (not b) if negate else b
            return BOOL, {"AND": a and y, "OR": a or y, "XOR": a != y}[kind]
        mask = (1 << WIDTH[t]) - 1
        x, y = a & mask, b & mask
        if negate:
            y = ~y & mask
        r = {"AND": x & y, "OR": x | y, "XOR": x ^ y}[kind]
        return t, wrap(r, t)
    return f


def op_compare(rel):
    def f(at, a, bt, b, chk):
        if (at == TIME) != (bt == TIME):
            err("E1")
        t = common_type(at, bt)
        if t == BOOL:  # [bool_cmp]
            err("E1")
        b = convert(b, bt, t, chk)
        a = convert(a, at, t, chk)
        x, y = (float(a), float(b)) if t == REAL else (a, b)
        return BOOL, {"LT": x < y, "LE": x <= y, "EQ": x == y, "NE": x != y,
                      "GE": x >= y, "GT": x > y}[rel]
    return f


BINARY = {"ADD": op_addsub(False), "SUB": op_addsub(True), "MUL": op_mul, "DIV": op_div,
          "MOD": op_mod}
for k in ("AND", "OR", "XOR"):
    BINARY[k] = op_logic(k, False)
    BINARY[k + "N"] = op_logic(k, True)
for k in ("LT", "LE", "EQ", "NE", "GE", "GT"):
    BINARY[k] = op_compare(k)


# ---- unary operators ------------------------------------------------------------------------
def op_neg(at, a, chk):
    if at == BYTE:
        return INT, wrap(-a, INT)  # [neg_widen]
    if at in (WORD, DWORD):
        if at == DWORD and chk:
            a = convert(a, DWORD, DINT, True)
        return DINT, wrap(-a, DINT)
    if at in (INT, DINT):
        return at, wrap(-a, at)
    if at == REAL:
        return REAL, f32(-a)
    err("E1")


def op_abs(at, a, chk):
    if at in (BYTE, WORD, DWORD):
        return at, a
    if at in (INT, DINT):
        return at, wrap(abs(a), at)
    if at == REAL:
        return REAL, f32(abs(a))
    err("E1")


def real_fn(fn):
    def f(at, a, chk):
        if at in (BOOL, TIME):
            err("E1")
        with np.errstate(over="ignore"):
            return REAL, to_single(fn(value_of(at, a)))
    return f


def domain(pred, kind, fn):
    def g(x):
        if pred(x):
            err(kind)
        return fn(x)
    return g


def _ln(fn):
    return lambda x: err("ZERODIV") if x == 0 else (err("INVALID") if x < 0 else fn(x))


UNARY = {
    "NEG": op_neg, "ABS": op_abs,
    "SQRT": real_fn(domain(lambda x: x < 0, "INVALID", np.sqrt)),
    "LN": real_fn(_ln(np.log)), "LOG": real_fn(_ln(np.log10)),
    "EXP": real_fn(np.exp), "SIN": real_fn(np.sin), "COS": real_fn(np.cos), "TAN": real_fn(np.tan),
    "ASIN": real_fn(domain(lambda x: abs(x) > 1, "INVALID",
                           lambda x: np.arctan2(x, np.sqrt(LD(1) - x * x)))),
    "ACOS": real_fn(domain(lambda x: abs(x) > 1, "INVALID",
                           lambda x: np.arctan2(np.sqrt(LD(1) - x * x), x))),
    "ATAN": real_fn(np.arctan),
}


def op_shift(kind):
    def f(at, a, n, chk):
        if at not in INTS:
            err("E1")
        w = WIDTH[at]
        mask = (1 << w) - 1
        v = a & mask
        if kind in ("SHL", "SHR"):  # [shift_fill]
            s = n % 32
            r = 0 if s >= w else ((v << s) & mask if kind == "SHL" else v >> s)
        else:
            s = n % w
            left = s if kind == "ROL" else (w - s) % w
            r = v if left == 0 else ((v << left) | (v >> (w - left))) & mask
        return at, wrap(r, at)
    return f


def op_x_to_y(x, y):
    def f(at, a, chk):
        if at != x:
            err("E4")
        return y, convert(a, at, y, False)
    return f


SAMPLES = {
    BOOL: [False, True],
    BYTE: [0, 7, 200, 255],
    WORD: [0, 1, 40000, 65535],
    DWORD: [0, 5, 3000000000, 4294967295],
    INT: [-32768, -7, 2, 32767],
    DINT: [-2147483648, -7, 100000, 2147483647],
    REAL: [f32(0.0), f32(-2.5), f32(3.5), f32(1e10), f32(0.1), f32(3e38)],
    TIME: [0, 500, 1500, 4294967295],
}
CONVERT_EXTRA = {
    REAL: [f32(2.5), f32(-0.0), f32(0.5), f32(-1.5), f32(3e9), f32(-3e9), f32(65535.5), f32(1e20),
           f32(-70000.7), f32(1e19), f32(2.0**63), f32(-2.0**63), f32(math.inf), f32(-math.inf)],
}


def fmt(t, v):
    return "%s %08X" % (NAMES[t], raw(t, v))


def run(fn, *args):
    try:
        t, v = fn(*args)
        return fmt(t, v)
    except PlcError as e:
        return "E:" + e.args[0]


def write_convert(path):
    with open(path, "w") as out:
        out.write("# src value -> target : wrapping | checked   (values as type + raw storage bits)\n")
        for src in NAMES:
            for v in SAMPLES[src] + CONVERT_EXTRA.get(src, []):
                for tgt in NAMES:
                    if tgt == src:
                        continue
                    w = run(lambda: (tgt, convert(v, src, tgt, False)))
                    c = run(lambda: (tgt, convert(v, src, tgt, True)))
                    out.write("%s %s | %s | %s\n" % (fmt(src, v), NAMES[tgt], w, c))


def write_alu(path):
    with open(path, "w") as out:
        out.write("# OP CHECK accu operand -> result (type + raw storage bits, or E:kind)\n")
        for name, fn in BINARY.items():
            for chk in (0, 1):
                for at in NAMES:
                    for a in SAMPLES[at]:
                        for bt in NAMES:
                            for b in SAMPLES[bt]:
                                out.write("%s %d %s %s -> %s\n" % (name, chk, fmt(at, a), fmt(bt, b),
                                                                   run(fn, at, a, bt, b, chk)))
        unary = dict(UNARY)
        for x in NAMES:
            for y in NAMES:
                if x != y and not (x == BOOL and y == TIME):
                    unary["%s_TO_%s" % (NAMES[x], NAMES[y])] = op_x_to_y(x, y)
        for name, fn in unary.items():
            for chk in (0, 1):
                for at in NAMES:
                    for a in SAMPLES[at]:
                        out.write("%s %d %s -> %s\n" % (name, chk, fmt(at, a), run(fn, at, a, chk)))
        for name in ("SHL", "SHR", "ROL", "ROR"):
            for at in NAMES:
                for a in SAMPLES[at]:
                    for n in (0, 1, 7, 9, 16, 33):
                        out.write("%s 0 %s %s -> %s\n" % (name, fmt(at, a), fmt(BYTE, n),
                                                         run(op_shift(name), at, a, n, 0)))


# ---- standard function blocks ---------------------------------------------------------------
def r_trig_trace(clks):
    m = False  # IEC: Q := CLK AND NOT M; M := CLK
    out = []
    for clk in clks:
        q = clk and not m
        m = clk
        out.append((q,))
    return out


def f_trig_trace(clks):
    m = False  # IEC: Q := NOT CLK AND NOT M; M := NOT CLK
    m = True   # [f_trig_init]: the detector starts as if CLK had been off already
    out = []
    for clk in clks:
        q = (not clk) and not m
        m = not clk
        out.append((q,))
    return out


def counter_trace(kind, pv, calls):
    """calls: tuples (CU, CD, R, LD); IEC bodies with [counter_bounds] and [ctud_both]."""
    cv, m_cu, m_cd = 0, False, False
    out = []
    for cu, cd, r, ld in calls:
        cu_r, cd_r = cu and not m_cu, cd and not m_cd  # the R_TRIG instances of the IEC body
        m_cu, m_cd = cu, cd
        if kind in ("CTU", "CTUD") and r:
            cv = 0
        elif kind in ("CTD", "CTUD") and ld:
            cv = pv
        else:
            if kind != "CTD" and cu_r and cv < pv:
                cv += 1
            if kind != "CTU" and cd_r and cv > 0:
                cv -= 1
        out.append((cv, cv >= pv, cv <= 0))
    return out


def timer_trace(kind, pt, d, ins):
    """IEC timers on the call clock t = k*d, then [et_leads], [tof_init], [tp_fell]."""
    out = []
    prev_in = False
    start = None          # time of the rising (TON, TP) or falling (TOF) edge
    pulse = False
    fell_in_pulse = False
    tp_et = 0
    ever_on = False
    roundup = lambda e: -(-e // d) * d
    for k, i in enumerate(ins):
        t = k * d
        if kind == "TON":
            if i and not prev_in:
                start = t
            elapsed = min(pt, t - start) if i else 0
            q = i and elapsed >= pt
            et = roundup(min(pt, elapsed + d)) if i else 0
        elif kind == "TOF":
            ever_on = ever_on or i
            if not i and prev_in:
                start = t
            if i:
                q, et = True, 0
            elif not ever_on:
                q, et = False, pt
            else:
                elapsed = min(pt, t - start)
                q = elapsed < pt
                # [et_leads]: whole steps while the delay runs, then ET rests at PT itself
                et = roundup(min(pt, elapsed + d)) if q else pt
        else:  # TP
            if i and not prev_in and not pulse:
                pulse, start, fell_in_pulse = True, t, False
            if pulse and not i:
                fell_in_pulse = True
            if pulse and t - start >= pt:
                pulse = False
                if fell_in_pulse or not i:
                    tp_et = 0
            if not pulse and not i:
                tp_et = 0
            if pulse:
                tp_et = roundup(min(pt, (t - start) + d))
            q = pulse
            et = tp_et
        prev_in = i
        out.append((q, et))
    return out


def b(x):
    return "1" if x else "0"


def write_fb(path):
    pattern = lambda s: [c == "1" for c in s]
    lines = ["# kind params | per call: inputs => outputs"]
    for kind in ("TON", "TP", "TOF"):
        for pt, d, ins in ((100, 10, "1" * 14 + "0" * 3 + "1" * 4 + "0" * 12),
                           (100, 10, "0011100000000000011111111111100000000000"),
                           (30, 10, "1101011100110000111100001"),
                           (15, 10, "111110000011100"),
                           (40, 20, "0" * 4 + "1" * 6 + "01" * 5 + "0" * 5)):
            ins = pattern(ins)
            trace = timer_trace(kind, pt, d, ins)
            lines.append("%s PT=%d D=%d | %s" % (kind, pt, d, " ".join(
                "%s=>%s,%d" % (b(i), b(q), et) for i, (q, et) in zip(ins, trace))))
    for kind, pv, calls in (
            ("CTU", 3, "1000 0000 1000 0000 1000 0000 1000 0000 1010 0010 1000 0000 1000"),
            ("CTD", 2, "0001 0000 0100 0000 0100 0000 0100 0000 0101 0000 0100"),
            ("CTUD", 2, "1000 0000 1000 1100 0000 1100 0100 0000 0100 0000 0100 1010 0001 0000 1100"),
            ("CTUD", 3, "0001 0000 1000 0100 1100 0000 1100 0010 1000 1000")):
        calls = [tuple(c == "1" for c in word) for word in calls.split()]
        trace = counter_trace(kind, pv, calls)
        lines.append("%s PV=%d | %s" % (kind, pv, " ".join(
            "%s=>%d,%s,%s" % ("".join(b(x) for x in c), cv, b(qu), b(qd))
            for c, (cv, qu, qd) in zip(calls, trace))))
    for kind, fn in (("R_TRIG", r_trig_trace), ("F_TRIG", f_trig_trace)):
        for s in ("0110100111", "1100101100", "0001111000"):
            ins = pattern(s)
            lines.append("%s | %s" % (kind, " ".join(
                "%s=>%s" % (b(i), b(q[0])) for i, q in zip(ins, fn(ins)))))
    with open(path, "w") as out:
        out.write("\n".join(lines) + "\n")


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data")
    os.makedirs(root, exist_ok=True)
    write_convert(os.path.join(root, "plc_convert.txt"))
    write_alu(os.path.join(root, "plc_alu.txt"))
    write_fb(os.path.join(root, "plc_fb_traces.txt"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
