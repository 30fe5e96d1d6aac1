#!/usr/bin/python3
"""Drawing calls of the process elements, computed from their formulas alone.

Writes tests/data/animation/process_geometry.txt: per case a line "CASE<TAB><element line>"
(keyword and fields as the picture file holds them, format 439), then the calls a recording
canvas must show when the element paints, one a line, then an empty line. The test also writes
each element line back and expects it byte for byte.

Inputs of every case: i1 = 5, i2 = -3 (field texts may name I1 and I2 in + - * expressions).
round() is halves to even like the program's rounding; truncating division is written out.
Run: /usr/bin/python3 tools/make_anx_geometry.py
"""
import math
import os
import struct

import numpy as np

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation",
                   "process_geometry.txt")
MOTION_OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "animation",
                          "process_motion.txt")
VARS = {"I1": 5, "I2": -3}


def val(text):
    return eval(text, {}, dict(VARS))  # only our own case texts


class Unfit(Exception):
    """A value that does not round into 32 bits ends the element's drawing."""


def rnd(x):
    r = int(round(x))
    if not -2**31 <= r < 2**31:
        raise Unfit()
    return r




def tdiv(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def colour(c):
    c &= 0xFFFFFFFF
    return "#%02X%02X%02X" % (c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF)


STYLES = {0: "clear", -1: "dash", -2: "dot", -3: "dashdot", -4: "dashdotdot"}
BRUSHES = ["solid", "clear", "horizontal", "vertical", "fdiagonal", "bdiagonal", "cross",
           "diagcross"]


class Canvas:
    """The tools as the element base prepares them, and the recorded calls."""

    def __init__(self, stroke, fill, ltype):
        s, f = rnd(val(stroke)), rnd(val(fill))
        self.pen = [s, 1, "solid"]
        if ltype in STYLES:
            self.pen[2] = STYLES[ltype]
        else:
            self.pen[1] = ltype
        self.brush = [f, "clear" if f < 0 else "solid"]
        self.out = []

    def brush_text(self):
        if self.brush[1] == "pattern":
            return " brush=pattern8x8"
        return " brush=%s/%s" % (colour(self.brush[0]), self.brush[1])

    def pen_text(self):
        return " pen=%s/%d/%s/copy" % (colour(self.pen[0]), self.pen[1], self.pen[2])

    def fill_text(self):
        return self.pen_text() + self.brush_text()

    def move(self, x, y):
        self.out.append("MoveTo(%d,%d)" % (x, y))

    def line(self, x, y):
        self.out.append("LineTo(%d,%d)" % (x, y) + self.pen_text())

    def polygon(self, pts):
        self.out.append("Polygon(%s)" % ",".join("(%d,%d)" % p for p in pts) + self.fill_text())

    def polyline(self, pts):
        self.out.append("Polyline(%s)" % ",".join("(%d,%d)" % p for p in pts) + self.pen_text())

    def arc(self, box, a, b):
        self.out.append("Arc(%d,%d,%d,%d,%d,%d,%d,%d)" % (box + a + b) + self.pen_text())

    def round_rect(self, box, w, h):
        self.out.append("RoundRect(%d,%d,%d,%d,%d,%d)" % (box + (w, h)) + self.fill_text())

    def flood(self, x, y):
        # no pixels behind the recording canvas: the seed colour reads as "invalid"
        self.out.append("FloodFill(%d,%d,#FFFFFF,surface) brush=%s/%s"
                        % (x, y, colour(self.brush[0]), self.brush[1]))

    def draw_text(self, text, r, font):
        """A single line centred both ways, as the canvas lays out DrawText."""
        name, size, col = font
        cw, lh = max(1, tdiv(size * 6 + 4, 8)), max(1, tdiv(size * 3 + 1, 2))
        w = cw * len(text)
        x, y = tdiv(r[0] + r[2] - w, 2), tdiv(r[1] + r[3] - lh, 2)
        cell = (max(x, r[0]), max(y, r[1]), min(x + w, r[2]), min(y + lh, r[3]))
        if not text or cell[2] <= cell[0] or cell[3] <= cell[1]:
            return
        self.out.append('TextRect(%d,%d,%d,%d,%d,%d,"%s") font=%s/%d/%s/-/0 brush=%s/%s'
                        % (cell + (x, y, text, name, size, colour(col), colour(self.brush[0]),
                                   self.brush[1])))

    def rect(self, x1, y1, x2, y2):
        self.out.append("Rectangle(%d,%d,%d,%d)" % (x1, y1, x2, y2) + self.fill_text())

    def chord(self, *c):
        self.out.append("Chord(%d,%d,%d,%d,%d,%d,%d,%d)" % c + self.fill_text())

    def text_out(self, x, y, text, font):
        name, size, col = font
        self.out.append('TextOut(%d,%d,"%s") font=%s/%d/%s/-/0 brush=%s/%s align=left/top'
                        % (x, y, text, name, size, colour(col), colour(self.brush[0]),
                           self.brush[1]))

    def ellipse(self, x1, y1, x2, y2):
        self.out.append("Ellipse(%d,%d,%d,%d)" % (x1, y1, x2, y2) + self.fill_text())


def base(keyword, stroke="0", fill="16777215", ltype=1, comment="c"):
    return [keyword, stroke, fill, str(ltype), "-1", "0", "0", comment]


# ---- lines ---------------------------------------------------------------------------------

def arrow(tip, a, s):
    c, n = math.cos(a), math.sin(a)
    p1 = (tip[0] - rnd(9 * s * c - 3 * s * n), tip[1] + rnd(9 * s * n + 3 * s * c))
    p2 = (tip[0] - rnd(9 * s * c + 3 * s * n), tip[1] - rnd(3 * s * c - 9 * s * n))
    return [tip, p1, p2]


def paint_arrows(cv, s, e, a, left, right):
    fill = cv.brush[0]
    cv.brush = [fill, "solid"]
    cv.pen[1] = 1
    cv.pen[0] = fill
    if right > 0:
        cv.polygon(arrow(e, a, right))
    if left > 0:
        cv.polygon(arrow(s, a - math.pi, left))


def line_case(stroke, fill, ltype, x, y, L, angle, left, right):
    fields = base("LINE", stroke, fill, ltype) + [x, y, L, angle, str(left), str(right)]
    cv = Canvas(stroke, fill, ltype)
    try:
        s = (rnd(val(x)), rnd(val(y)))
        ln, an = val(L), val(angle)
        e = (s[0] + rnd(ln * math.cos(an)), s[1] + rnd(ln * math.sin(an)))
        a = struct.unpack("f", struct.pack("f", -an))[0]
        cv.brush[1] = "clear"
        cv.move(*s)
        cv.line(*e)
        paint_arrows(cv, s, e, a, left, right)
    except Unfit:
        pass
    return fields, cv.out


def line2_dir(x1, y1, x2, y2):
    dx, dy = x2 - x1, y2 - y1
    if dx == 0:
        return -math.pi / 2 if dy > 0 else math.pi / 2
    if dx > 0:
        return -math.atan(dy / dx)
    return -math.atan(dy / dx) - math.pi


def line2_case(stroke, fill, ltype, x1, y1, x2, y2, left, right):
    fields = base("LINE2", stroke, fill, ltype) + [x1, y1, x2, y2, str(left), str(right)]
    cv = Canvas(stroke, fill, ltype)
    try:
        s = (rnd(val(x1)), rnd(val(y1)))
        e = (rnd(val(x2)), rnd(val(y2)))
        cv.brush[1] = "clear"
        cv.move(*s)
        cv.line(*e)
        paint_arrows(cv, s, e, line2_dir(*s, *e), left, right)
    except Unfit:
        pass
    return fields, cv.out


def dynline_case(on_c, off_c, lt_on, x1, y1, x2, y2, inp, on_value, lt_off, style3d):
    fields = base("DYNLINE", on_c, off_c, lt_on) + [x1, y1, x2, y2, inp, on_value, str(lt_off),
                                                    str(style3d)]
    cv = Canvas(on_c, off_c, lt_on)
    try:
        if inp == "-1":
            on = False
        else:
            v = VARS["I%d" % int(inp)] if inp.lstrip("-").isdigit() else val(inp)
            on = not (v < float(on_value))
        col = rnd(val(on_c if on else off_c))
        width = lt_on if on else lt_off
        width = (width + 0x8000) % 0x10000 - 0x8000
        cv.pen = [cv.pen[0], 1, "solid"]
        if width in STYLES:
            cv.pen[2] = STYLES[width]
        else:
            cv.pen[1] = width
        cv.pen[0] = col
        s = (rnd(val(x1)), rnd(val(y1)))
        e = (rnd(val(x2)), rnd(val(y2)))
        if style3d == 1 and width >= 3 and (s[1] == e[1] or s[0] == e[0]):
            u = 1 if width < 6 else 2 if width < 10 else 3
            v = width - 2 * u
            h = tdiv(v, 2)
            horiz = s[0] != e[0]

            def at(off, c):
                cv.pen[0] = c
                cv.pen[1] = 1
                if horiz:
                    cv.move(s[0], s[1] + off)
                    cv.line(e[0], e[1] + off)
                else:
                    cv.move(s[0] + off, s[1])
                    cv.line(e[0] + off, e[1])

            parts = [(col >> sh) & 0xFF for sh in (0, 8, 16)]
            light = sum(min(rnd(p * 1.4), 255) << sh for p, sh in zip(parts, (0, 8, 16)))
            dark = sum(min(rnd(p / 1.4), 255) << sh for p, sh in zip(parts, (0, 8, 16)))
            for k in range(v):
                at(k - h, col)
            for k in range(1, u + 1):
                at(-h - k, light)
            for k in range(u):
                at(v + k - h, dark)
        else:
            cv.move(*s)
            cv.line(*e)
    except Unfit:
        pass
    return fields, cv.out


LINE_CASES = [
    line_case("0", "0", 1, "30", "30", "50", "0", 0, 0),
    line_case("255", "65280", 1, "30", "30", "50", "0", 0, 1),      # head (80,30),(71,33),(71,27)
    line_case("0", "0", 1, "30", "30", "50", "1.5708", 2, 1),
    line_case("0", "0", 3, "I1*10", "40", "-40", "0.7", 1, 1),
    line_case("0", "0", -1, "100", "100", "0", "2.5", 0, 0),
    line_case("0", "-1", 1, "10", "10", "30", "-2", 1, 0),
    line_case("0", "0", 1, "30", "30", "1e12", "0", 0, 0),          # end does not fit: nothing
    line2_case("0", "0", 1, "30", "30", "50", "30", 0, 0),
    line2_case("0", "0", 1, "30", "30", "30", "80", 0, 1),          # points down
    line2_case("0", "0", 1, "30", "80", "30", "30", 1, 1),
    line2_case("0", "0", 2, "80", "40", "30", "10", 1, 1),          # dx < 0
    line2_case("128", "0", 1, "I2", "I1", "60", "70", 2, 1),
    line2_case("0", "0", 1, "0", "0", "0", "0", 1, 1),
    dynline_case("10485760", "8421504", 5, "100", "100", "100", "200", "-1", "5", 5, 1),
    dynline_case("10485760", "8421504", 5, "100", "100", "100", "200", "1", "5", 5, 1),
    dynline_case("10485760", "8421504", 10, "10", "50", "200", "50", "1", "5", 2, 1),
    dynline_case("255", "65280", 10, "10", "50", "200", "50", "1", "5.5", 7, 1),
    dynline_case("255", "65280", 6, "10", "50", "200", "50", "1", "2.5", 7, 1),
    dynline_case("200", "8421504", 10, "10", "50", "200", "90", "1", "5", 5, 1),
    dynline_case("200", "8421504", 10, "10", "50", "200", "50", "1", "5", 5, 0),
    dynline_case("200", "8421504", 3, "60", "10", "60", "100", "I1-2", "2.5", 0, 1),
    dynline_case("200", "8421504", 11, "60", "10", "60", "100", "2", "-3", -1, 1),
    dynline_case("16777215", "8421504", 4, "60", "10", "60", "100", "2", "-2.5", -1, 1),
]


# ---- circle and spring ---------------------------------------------------------------------

def circle_case(stroke, fill, ltype, xm, ym, r, pattern):
    fields = base("CIRCLE", stroke, fill, ltype) + [xm, ym, r, pattern]
    cv = Canvas(stroke, fill, ltype)
    try:
        X, Y, R = rnd(val(xm)), rnd(val(ym)), val(r)
        box = (rnd(X - R), rnd(Y - R), rnd(X + R), rnd(Y + R))
        cv.ellipse(*box)
        f = rnd(val(pattern))
        if 1 <= f <= 6:
            cv.brush = [cv.pen[0], ["bdiagonal", "fdiagonal", "cross", "diagcross", "horizontal",
                                    "vertical"][f - 1]]
            cv.ellipse(*box)
    except Unfit:
        pass
    return fields, cv.out


def spring_case(stroke, ltype, x, y, w, h, orient, sections, pin):
    fields = base("SPRING", stroke, "16777215", ltype) + [x, y, w, h, str(orient), str(sections),
                                                          str(pin)]
    cv = Canvas(stroke, "16777215", ltype)
    try:
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        n, p = max(sections, 1), pin
        if orient == 0:
            c = X + tdiv(W, 2)
            pts = [(c, Y), (c, Y - p)]
            for k in range(1, n + 2):
                px = X + W if k == 1 else (X if (k - 1) % 2 == 1 else X + W)
                pts.append((px, rnd(Y - p - (H - 2 * p) * k / (n + 2))))
            pts += [(c, Y - H + p), (c, Y - H)]
        else:
            c = Y - tdiv(H, 2)
            pts = [(X, c), (X + p, c)]
            for k in range(1, n + 2):
                py = Y - H if k == 1 else (Y if (k - 1) % 2 == 1 else Y - H)
                pts.append((rnd(X + p + (W - 2 * p) * k / (n + 2)), py))
            pts += [(X + W - p, c), (X + W, c)]
        cv.polyline(pts)
    except Unfit:
        pass
    return fields, cv.out


SHAPE_CASES = [
    circle_case("0", "16777215", 1, "50", "50", "20", "0"),          # (30,30)-(70,70)
    circle_case("255", "65280", 2, "50", "50", "20", "3"),           # cross hatch in pen colour
    circle_case("0", "65280", 1, "50", "50", "20", "7"),             # no hatch
    circle_case("0", "-1", 1, "I1*10", "40.5", "12.5", "I1-4"),
    circle_case("0", "0", 1, "50", "50", "-10", "6"),
    circle_case("0", "0", 1, "50", "50", "0", "2"),
    circle_case("0", "0", 1, "50", "50", "1e10", "0"),               # does not fit: nothing
    spring_case("0", 1, "50", "100", "20", "50", 0, 7, 0),           # first corner (70,94)
    spring_case("0", 1, "50", "100", "20", "50", 0, 0, 0),
    spring_case("0", 2, "50", "100", "20", "50", 1, 7, 5),
    spring_case("255", 1, "10", "200", "41", "-30", 0, 4, 3),
    spring_case("0", 1, "10", "200", "-31", "31", 1, 3, -2),
    spring_case("0", 1, "I1", "I1*12", "25", "60", 0, -5, 10),
]


# ---- heating -------------------------------------------------------------------------------

def heating_case(on_c, off_c, ltype, x, y, w, h, inp, on_value, orient):
    fields = base("HEATING", on_c, off_c, ltype) + [x, y, w, h, inp, on_value, str(orient)]
    cv = Canvas(on_c, off_c, ltype)
    try:
        if inp == "-1":
            off = False
        else:
            v = VARS["I%d" % int(inp)] if inp.lstrip("-").isdigit() else val(inp)
            off = v < float(on_value)
        cv.pen[0] = rnd(val(off_c if off else on_c))
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        d = [None] + [tdiv(k * H, 6) for k in range(1, 7)]
        e = [None] + [tdiv(k * W, 6) for k in range(1, 7)]
        wm, hm = tdiv(W, 2), tdiv(H, 2)
        pts = {
            0: [(X + W, Y), (X, Y), (X + wm, Y - d[1]), (X, Y - d[2]), (X + wm, Y - d[3]),
                (X, Y - d[4]), (X + wm, Y - d[5]), (X, Y - d[6]), (X + W, Y - d[6])],
            1: [(X, Y), (X, Y - H), (X + e[1], Y - hm), (X + e[2], Y - H), (X + e[3], Y - hm),
                (X + e[4], Y - H), (X + e[5], Y - hm), (X + e[6], Y - H), (X + e[6], Y)],
            2: [(X, Y), (X + W, Y), (X + wm, Y - d[1]), (X + W, Y - d[2]), (X + wm, Y - d[3]),
                (X + W, Y - d[4]), (X + wm, Y - d[5]), (X + W, Y - d[6]), (X, Y - d[6])],
            3: [(X, Y - H), (X, Y), (X + e[1], Y - hm), (X + e[2], Y), (X + e[3], Y - hm),
                (X + e[4], Y), (X + e[5], Y - hm), (X + e[6], Y), (X + e[6], Y - H)],
        }.get(orient, [])
        if pts:
            cv.move(*pts[0])
            for p in pts[1:]:
                cv.line(*p)
    except Unfit:
        pass
    return fields, cv.out


HEATING_CASES = [
    heating_case("200", "5263440", 4, "100", "100", "30", "70", "-1", "5", 0),  # the worked polyline
    heating_case("200", "5263440", 4, "100", "100", "30", "70", "1", "5", 1),   # i1 = 5: on
    heating_case("200", "5263440", 2, "100", "100", "-31", "-71", "1", "5.5", 2),  # off
    heating_case("200", "5263440", 1, "I1*3", "90", "41", "37", "I2+1", "-2.5", 3),
    heating_case("200", "5263440", 1, "10", "10", "40", "40", "-1", "0", 4),     # nothing
]


# ---- measuring points ----------------------------------------------------------------------

def measure_layout(vertical, X, Y, W, H, L, mode):
    top_modes = 0 <= mode <= 3
    d = {}
    if vertical:
        m, xm = tdiv(L, 2), X + tdiv(W, 2)
        d["round"] = L
        if top_modes:
            t = Y - H
            d["left"] = ((X, t, X + L, t + L), (X + m, t), (X + m, t + L))
            d["right"] = ((X + W - L, t, X + W, t + L), (X + W - m - 1, t + L), (X + W - m - 1, t))
            d["edges"] = [((X + m, t), (X + W - m, t)),
                          ((X + m - 1, t + L - 1), (X + W - m - 1, t + L - 1))] if L < W else []
            d["seed"] = (X + m, t + m)
            d["label"] = (X, t, X + W, t + L)
            d["divider"] = ((X, t + m), (X + W, t + m)) if mode in (0, 1) else None
            d["top"], d["bottom"] = (X, t, X + W, t + m), (X, t + m, X + W, t + L)
            d["lead"] = ((xm, t + L), (xm, Y))
            d["dot"] = (xm - 2, Y - 5, xm + 3, Y) if mode in (0, 2) else None
        else:
            d["left"] = ((X, Y - L, X + L, Y), (X + m + 1, Y - L), (X + m + 1, Y))
            d["right"] = ((X + W - L, Y - L, X + W, Y), (X + W - m, Y), (X + W - m, Y - L))
            d["edges"] = [((X + m, Y), (X + W - m, Y)),
                          ((X + m, Y - L - 1), (X + W - m, Y - L - 1))] if L < W else []
            d["seed"] = (X + m, Y - m)
            d["label"] = (X, Y - L, X + W, Y)
            d["divider"] = ((X, Y - m), (X + W, Y - m)) if mode in (4, 5) else None
            d["top"], d["bottom"] = (X, Y - L, X + W, Y - m), (X, Y - m, X + W, Y)
            d["lead"] = ((xm, Y - L - 1), (xm, Y - H))
            d["dot"] = (xm - 2, Y - H, xm + 3, Y - H + 5) if mode in (4, 6) else None
    else:
        n = tdiv(H, 2)
        d["round"] = H
        if top_modes:
            a = X + W - L
            d["left"] = ((a, Y - H, a + H, Y), (a + n + 1, Y - H), (a + n + 1, Y))
            d["right"] = ((X + W - H, Y - H, X + W, Y), (X + W - n, Y), (X + W - n, Y - H))
            d["edges"] = [((a + n, Y - H), (X + W - n, Y - H)),
                          ((a + n, Y - 1), (X + W - n, Y - 1))] if H < L else []
            d["seed"] = (X + W - tdiv(L, 2), Y - n)
            d["label"] = (a, Y - H, X + W, Y)
            d["divider"] = ((a, Y - n - 1), (X + W, Y - n - 1)) if mode in (0, 1) else None
            d["top"], d["bottom"] = (a, Y - H, X + W, Y - n), (a, Y - n, X + W, Y)
            d["lead"] = ((X, Y - n - 1), (a, Y - n - 1))
            d["dot"] = (X, Y - n - 3, X + 5, Y - n + 2) if mode in (0, 2) else None
        else:
            d["left"] = ((X, Y - H, X + H, Y), (X + n + 1, Y - H), (X + n + 1, Y))
            d["right"] = ((X + L - H, Y - H, X + L, Y), (X + L - n, Y), (X + L - n, Y - H))
            d["edges"] = [((X + n, Y - H), (X + L - n, Y - H)),
                          ((X + n, Y - 1), (X + L - n, Y - 1))] if H < L else []
            d["seed"] = (X + tdiv(L, 2), Y - n)
            d["label"] = (X, Y - H, X + L, Y)
            d["divider"] = ((X, Y - n - 1), (X + L, Y - n - 1)) if mode in (4, 5) else None
            d["top"], d["bottom"] = (X, Y - H, X + L, Y - n), (X, Y - n, X + L, Y)
            d["lead"] = ((X + L, Y - n - 1), (X + W, Y - n - 1))
            d["dot"] = (X + W - 5, Y - n - 3, X + W, Y - n + 2) if mode in (4, 6) else None
    return d


def measure_case(keyword, stroke, fill, ltype, x, y, w, h, top, bottom, size, label, mode):
    fields = base(keyword, stroke, fill, ltype) + [x, y, w, h, top, bottom, str(size), label,
                                                   str(mode)]
    cv = Canvas(stroke, fill, ltype)
    try:
        d = measure_layout(keyword == "VMEASURE", rnd(val(x)), rnd(val(y)), rnd(val(w)),
                           rnd(val(h)), rnd(val(label)), mode)
        font = ("Small Fonts" if size <= 7 else "ARIAL", size, rnd(val(stroke)))

        def seg(s):
            cv.move(*s[0])
            cv.line(*s[1])

        def fill_label():
            if ltype != 0:
                cv.flood(*d["seed"])
            else:
                pen = list(cv.pen)
                cv.pen[2] = "clear"
                cv.round_rect(d["label"], d["round"], d["round"])
                cv.pen = pen

        if ltype == 0:
            fill_label()
        cv.arc(*d["left"])
        cv.arc(*d["right"])
        for e in d["edges"]:
            seg(e)
        if ltype != 0:
            fill_label()
        if d["divider"]:
            seg(d["divider"])
        cv.brush[1] = "clear"
        cv.draw_text(top, d["top"], font)
        cv.draw_text(bottom, d["bottom"], font)
        seg(d["lead"])
        if d["dot"]:
            cv.brush = [0, "solid"]
            cv.ellipse(*d["dot"])
    except Unfit:
        pass
    return fields, cv.out


MEASURE_CASES = [
    measure_case("VMEASURE", "0", "16777215", 1, "50", "100", "25", "50", "xx", "0000", 6, "25", 0),
    measure_case("HMEASURE", "0", "16777215", 1, "50", "100", "50", "25", "xx", "0000", 6, "25", 0),
] + [
    measure_case(k, "255", "65535", lt, "40", "120", w, h, "TIC", "101", size, lab, mode)
    for k, w, h, lab in (("VMEASURE", "40", "70", "24"), ("HMEASURE", "80", "24", "41"))
    for mode, size, lt in ((1, 6, 1), (2, 8, 2), (3, 7, 0), (4, 9, -1), (5, 6, 1), (6, 6, 1),
                           (7, 6, 1), (8, 6, 1))
] + [
    measure_case("VMEASURE", "0", "16777215", 1, "I1*4", "90.5", "31", "61", "", "x", 6, "I1*5", 0),
    measure_case("HMEASURE", "0", "16777215", 1, "10", "60", "20", "30", "FIC", "7", 6, "10", 4),
]


# ---- ring sector ---------------------------------------------------------------------------

def arc_case(stroke, fill, ltype, x, y, r1, r2, alpha, beta, pattern):
    fields = base("ARC", stroke, fill, ltype) + [x, y, r1, r2, alpha, beta, pattern]
    cv = Canvas(stroke, fill, ltype)
    try:
        X, Y, R1, R2 = rnd(val(x)), rnd(val(y)), rnd(val(r1)), rnd(val(r2))
        A, B = val(alpha), val(beta)

        def at(a, r):
            return (X + rnd(math.cos(a) * r), Y - rnd(math.sin(a) * r))

        pts = [at(A, R1)] + [at(A + i * (B - A) * 0.01, R1) for i in range(1, 101)]
        pts += [at(B, R1), at(B, R2)] + [at(B - i * (B - A) * 0.01, R2) for i in range(1, 101)]
        pts.append(at(A, R2))
        assert len(pts) == 204
        cv.polygon(pts)
        f = rnd(val(pattern))
        if 1 <= f <= 6:
            # 1 lines rising to the left, 2 rising to the right
            cv.brush = [cv.pen[0], ["fdiagonal", "bdiagonal", "cross", "diagcross", "horizontal",
                                    "vertical"][f - 1]]
            cv.polygon(pts)
    except Unfit:
        pass
    return fields, cv.out


ARC_CASES = [
    arc_case("0", "16777215", 1, "40", "60", "20", "30", "0.0", "1.57", "1"),
    arc_case("0", "16777215", 1, "40", "60", "20", "30", "0.0", "1.57", "2"),
    arc_case("0", "16777215", 1, "40", "60", "20", "30", "0.0", "1.57", "0"),  # (60,60) .. (70,60)
    arc_case("255", "65280", 2, "40", "60", "20", "30", "0.0", "1.57", "3"),
    arc_case("0", "0", 1, "100", "100", "0", "50", "0", "6.2832", "0"),        # a full disc
    arc_case("0", "-1", 1, "I1*20", "80.5", "10.5", "40", "3", "-1", "I1"),     # clockwise
    arc_case("0", "0", 1, "50", "50", "10", "20", "1", "1", "7"),
    arc_case("0", "0", 1, "50", "50", "10", "1e10", "0", "1", "0"),
]


# ---- pointer instrument --------------------------------------------------------------------

def gfmt(v):
    return "%.12g" % v


SILVER, GREY, RED = 0xC0C0C0, 0x808080, 0x0000FF


def anadisp_case(stroke, fill, ltype, x, y, w, h, inp, lo, hi, red, caption, unit, border,
                 bwidth, scale_h, show):
    fields = base("ANADISP", stroke, fill, ltype) + [
        x, y, w, h, inp, gfmt(lo), gfmt(hi), gfmt(red), caption, unit, str(border), str(bwidth),
        str(scale_h), str(show)]
    cv = Canvas(stroke, fill, ltype)
    try:
        if inp.lstrip("-").isdigit():
            n = int(inp)
            v = VARS.get("I%d" % n, 0) if 1 <= n <= 56 else -99999
        else:
            v = val(inp)
        if v == -99999:
            v = lo
        raw = v
        vc = lo if v < lo else v
        vc = hi if vc > hi else vc
        cv.pen = [0, 1, "solid"]
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        st = rnd(val(stroke))
        # face
        if border != 0:
            cv.pen[1] = bwidth
            if border in (1, 2):
                cv.rect(X, Y - H, X + W, Y)
                cv.pen[1] = 1
                cv.brush = [0, "solid"]
                b = max(8, rnd(0.1 * H))
                cv.rect(rnd(X + 0.4 * W), Y - b, rnd(X + W - 0.4 * W), Y)
                if border == 2:
                    cv.pen[1] = 2
                    cv.pen[0] = SILVER
                    cv.move(X + 2, Y - 2)
                    cv.line(X + W - 2, Y - 2)
                    cv.line(X + W - 2, Y - H + 2)
                    cv.pen[0] = GREY
                    cv.line(X + 2, Y - H + 2)
                    cv.line(X + 2, Y - 2)
            else:
                cv.ellipse(X, Y - H, X + W, Y)
                cv.pen[1] = 1
                cv.brush = [0, "solid"]
                cv.chord(X, Y - H, X + W, Y, X, Y - tdiv(H, 20), X + W, Y - tdiv(H, 20) + 1)
                if border == 4:
                    cv.pen[1] = 2
                    cv.pen[0] = SILVER
                    box = (X + 2, Y - H + 1, X + W - 1, Y - 1)
                    cv.arc(box, (X, Y), (X + W, Y - H))
                    cv.pen[0] = GREY
                    cv.arc(box, (X + W, Y - H), (X, Y))
                    cv.pen[1] = bwidth
                    cv.pen[0] = 0
                    cv.brush[1] = "clear"
                    cv.ellipse(X, Y - H, X + W, Y)
        # scale
        cx = X + tdiv(W, 2)
        rs = rnd(scale_h * 0.01 * H)
        L = rnd(rs * (1.05 if show else 1.1))
        d = rnd(3 * H * 0.25)
        if W == 0:
            raise Unfit()
        a0 = math.atan(2 * d / W)
        k = 2 if H > 150 else 1 if H > 50 else 0

        def at(a, r):
            return (rnd(cx - r * math.cos(a)), rnd(Y - r * math.sin(a)))

        def angle(u):
            if hi == lo:
                raise Unfit()
            return a0 + (math.pi - 2 * a0) * (u - lo) / (hi - lo)

        def arcs(to):
            for r in (rs - k, rs + k):
                cv.arc((cx - r, Y - r, cx + r, Y + r), (X + W, Y - d), to)

        cv.pen[1] = 1
        cv.pen[0] = st
        arcs((X - 1, Y - d))
        if lo < red < hi:
            cv.pen[0] = RED
            arcs(at(angle(red), L))
        cv.pen[1] = 1
        cv.pen[0] = st
        t = tdiv(rs, 10)
        size = max(7, rnd(0.1 * rs))
        font = ("ARIAL", size, st)
        cw, lh = max(1, tdiv(size * 6 + 4, 8)), max(1, tdiv(size * 3 + 1, 2))
        cv.brush[1] = "clear"
        cv.text_out(X + tdiv(W - cw * len(unit), 2), Y - tdiv(H, 3) - tdiv(lh, 2), unit, font)
        if show:
            for i in range(1, 6):
                a = (math.pi - 2 * a0) * (i - 1) * 0.25 + a0
                p1, p2 = at(a, rs - t), at(a, rs + t)
                cv.move(*p1)
                cv.line(*p2)
                if H < 50 and i in (2, 4):
                    continue
                label = gfmt(lo + (i - 1) * (hi - lo) * 0.25)
                cv.text_out(p2[0] - tdiv(cw * len(label), 2), p2[1] - lh, label, font)
        cv.text_out(X + tdiv(W - cw * len(caption), 2), Y - H - rnd(1.05 * lh), caption, font)
        an = angle(vc)
        if raw < lo:
            an -= 0.1
        if raw > hi:
            an += 0.1
        cv.pen[1] = abs(ltype)
        cv.pen[0] = 0
        cv.move(cx, Y - 5)
        cv.line(*at(an, L))
    except Unfit:
        pass
    return fields, cv.out


ANADISP_CASES = [
    anadisp_case("5242880", "12648447", 2, "100", "150", "100", "60", "1", -1, 1, -10000,
                 "Caption", "U", 2, 1, 60, 1),                       # radius 36, needle 38
    anadisp_case("5242880", "12648447", 2, "100", "150", "100", "60", "I1*0.1", -1, 1, 0.25,
                 "Druck", "bar", 1, 2, 60, 1),                       # above the range, red zone
    anadisp_case("255", "-1", -3, "20", "200", "160", "40", "2", 0, 10, 10, "T", "K", 3, 1, 80, 1),
    anadisp_case("0", "65535", 1, "20", "400", "300", "200", "I2", 0, 100, 50, "Ebene", "m", 4, 3,
                 70, 0),                                             # below: 0.1 rad beyond
    anadisp_case("0", "65535", 1, "20", "400", "300", "200", "I1", 2, 2, 50, "c", "u", 0, 1, 60, 1),
    anadisp_case("0", "65535", 2, "20", "100", "90", "55", "77", 0.5, 2.5, 1.5, "X", "%", -2, 1,
                 60, 1),                                             # no signal: MinValue
]


# ---- valves --------------------------------------------------------------------------------

def input_value(inp):
    if inp.lstrip("-").isdigit():
        n = int(inp)
        return VARS.get("I%d" % n, 0) if 1 <= n <= 56 else -99999
    return val(inp)


def opening(v, on_value, full, limit):
    if on_value == 0:
        raise Unfit()
    return min(max(rnd(v / on_value * full), 0), max(limit, 0))


def stems(X, Y, W, H, o):
    if not 4 <= o <= 11:
        return []
    cx, cy, q, r = X + tdiv(W, 2), Y - tdiv(H, 2), tdiv(W, 4), tdiv(H, 4)
    ends = [(cx, Y - H), (X + W, cy), (cx, Y), (X, cy)]
    out = [((cx, cy), ends[o % 4])]
    if o >= 8:
        out.append([((X + q, Y - H), (X + W - q, Y - H)), ((X + W, Y - r), (X + W, Y - H + r)),
                    ((X + q, Y), (X + W - q, Y)), ((X, Y - r), (X, Y - H + r))][o % 4])
    return out


def valve_arm(X, Y, W, H, n):
    c = (X + tdiv(W, 2), Y - tdiv(H, 2))
    up, lo = rnd(Y - 0.5 * H - 0.25 * H), rnd(Y - 0.5 * H + 0.25 * H)
    ri, le = rnd(X + 0.5 * W + 0.25 * W), rnd(X + 0.5 * W - 0.25 * W)
    return {1: [c, (X, up), (X, lo)], 3: [c, (X + W, up), (X + W, lo)],
            2: [c, (ri, Y - H), (le, Y - H)], 4: [c, (ri, Y), (le, Y)]}[n]


def arm_opening(X, Y, W, H, n, d):
    cx, cy = X + tdiv(W, 2), Y - tdiv(H, 2)
    if n in (1, 3):
        if W == 0:
            raise Unfit()
        ex = cx - d if n == 1 else cx + d
        sl = 0.5 * H / W * d
        return [(cx, cy), (ex, rnd(Y - 0.5 * H - sl)), (ex, rnd(Y - 0.5 * H + sl))]
    if H == 0:
        raise Unfit()
    ey = cy - d if n == 2 else cy + d
    sl = 0.5 * W / H * d
    return [(cx, cy), (rnd(X + 0.5 * W + sl), ey), (rnd(X + 0.5 * W - sl), ey)]


ARMS = [[[1, 3, 4], [3, 1, 4], [4, 1, 3]], [[2, 4, 1], [4, 2, 1], [1, 2, 4]],
        [[3, 1, 2], [1, 3, 2], [2, 3, 1]], [[4, 2, 3], [2, 4, 3], [3, 4, 2]]]


def valve_case(three, stroke, fill, ltype, x, y, w, h, inp, on_value, rgb_open, rgb_closed,
               orient, mode, fix=1):
    fields = base("VALVE3" if three else "VALVE", stroke, fill, ltype) + [
        x, y, w, h, inp, gfmt(on_value), rgb_open, rgb_closed, str(orient), str(mode)]
    if three:
        fields.append(str(fix))
    cv = Canvas(stroke, fill, ltype)
    if not 0 <= orient <= 11:
        return fields, cv.out
    try:
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        st = rnd(val(stroke))
        cv.pen[2], cv.pen[0] = "solid", st
        if not three:
            has = inp != "-1"
            v = input_value(inp) if has else 0
            on = has and v >= on_value
            cv.brush = [rnd(val(fill if not has else rgb_open if on and mode != 1 else rgb_closed)),
                        "solid"]
            if orient % 2 == 0:
                outline = [(X, Y), (X, Y - H), (X + W, Y), (X + W, Y - H)]
            else:
                outline = [(X, Y), (X + W, Y - H), (X, Y - H), (X + W, Y)]
            cv.polygon(outline)
            if has and mode == 1:
                cx, cy = X + tdiv(W, 2), Y - tdiv(H, 2)
                if orient % 2 == 0:
                    s_ = opening(v, on_value, W * 0.5, tdiv(W, 2))
                    if W == 0:
                        raise Unfit()
                    e = (0.5 * W - s_) * H / W
                    pts = [(cx - s_, rnd(Y - e)), (cx - s_, rnd(e + Y - H)), (cx + s_, rnd(Y - e)),
                           (cx + s_, rnd(e + Y - H))]
                else:
                    s_ = opening(v, on_value, H * 0.5, tdiv(H, 2))
                    if H == 0:
                        raise Unfit()
                    f = (0.5 * H + s_) * W / H
                    pts = [(rnd(X + f), cy + s_), (rnd(X + W - f), cy + s_), (rnd(X + f), cy - s_),
                           (rnd(X + W - f), cy - s_)]
                cv.brush[0] = rnd(val(rgb_open))
                cv.pen[2] = "clear"
                cv.polygon(pts)
                cv.pen[2], cv.pen[0] = "solid", st
                cv.brush[1] = "clear"
                cv.polygon(outline)
        else:
            missing = [2, 3, 4, 1][orient % 4]

            def arm(n, col):
                cv.pen[2], cv.pen[0] = "solid", st
                if col is not None:
                    cv.brush[0] = col
                cv.polygon(valve_arm(X, Y, W, H, n))

            cv.brush[1] = "solid"
            if inp == "-1":
                fc = rnd(val(fill))
                for n in range(1, 5):
                    if n != missing:
                        arm(n, fc)
            else:
                v = input_value(inp)
                on = v >= on_value
                oc, closed = rnd(val(rgb_open)), rnd(val(rgb_closed))
                op = closed if mode == 1 else oc
                has_arms = 1 <= abs(fix) <= 3
                if has_arms:
                    F, A, B = ARMS[orient % 4][abs(fix) - 1]
                    arm(F, op)
                    if fix > 0:
                        arm(A, closed if on else op)
                        arm(B, op if on else closed)
                    else:
                        arm(B, closed if on else op)
                        arm(A, op if on else closed)
                if mode == 1:
                    if has_arms:
                        arm(F, oc)
                        m = tdiv(W, 2) if W < H else tdiv(H, 2)
                        s_ = opening(v, on_value, m, m)
                        cv.pen[2] = "clear"
                        cv.brush[0] = oc
                        first, second = (A, B) if fix > 0 else (B, A)
                        cv.polygon(arm_opening(X, Y, W, H, first, m - s_))
                        cv.polygon(arm_opening(X, Y, W, H, second, s_))
                    cv.brush[1] = "clear"
                    for n in range(1, 5):
                        if n != missing:
                            arm(n, None)
        cv.pen[2], cv.pen[0] = "solid", st
        for a, b in stems(X, Y, W, H, orient):
            cv.move(*a)
            cv.line(*b)
    except Unfit:
        pass
    return fields, cv.out


VALVE_CASES = [
    valve_case(False, "0", "12632256", 1, "40", "60", "50", "25", "-1", 5, "0", "16777215", o, 0)
    for o in range(0, 13)
] + [
    valve_case(False, "0", "12632256", 2, "40", "60", "50", "25", "1", 5, "65280", "255", 0, 0),
    valve_case(False, "0", "12632256", 1, "40", "60", "50", "25", "1", 5.5, "65280", "255", 1, 0),
    valve_case(False, "0", "12632256", 1, "40", "60", "50", "25", "2.5", 5, "65280", "255", 0, 1),
    valve_case(False, "0", "12632256", 1, "40", "60", "50", "25", "I1", 2, "65280", "255", 9, 1),
    valve_case(False, "0", "12632256", 1, "40", "60", "50", "25", "I2", 2, "65280", "255", 1, 1),
    valve_case(False, "0", "12632256", 1, "40", "60", "30", "60", "3", 4, "65280", "255", 5, 1),
    valve_case(False, "0", "12632256", 1, "40", "60", "30", "60", "3", 0, "65280", "255", 5, 1),
    valve_case(False, "0", "12632256", 0, "40", "60", "30", "60", "1", 5, "65280", "255", -1, 0),
] + [
    valve_case(True, "0", "12632256", 1, "40", "60", "48", "48", "-1", 5, "0", "16777215", o, 0)
    for o in (0, 1, 2, 3, 4, 9, 11)
] + [
    valve_case(True, "128", "12632256", 1, "40", "60", "48", "40", inp, 5, "65280", "255", o,
               mode, fix)
    for o in range(4)
    for fix in (1, 2, 3, -1, -2, -3, 0)
    for inp, mode in (("1", 0), ("4.9", 0), ("1.25", 1))
] + [
    valve_case(True, "0", "12632256", 1, "40", "60", "48", "40", "I2", 5, "65280", "255", 6, 1, 2),
    valve_case(True, "0", "12632256", 1, "40", "60", "48", "40", "9", 5, "65280", "255", 10, 1, -3),
    valve_case(True, "0", "12632256", 1, "40", "60", "48", "40", "1", 0, "65280", "255", 0, 1, 1),
]


# ---- pump and motor ------------------------------------------------------------------------

def pump_case(stroke, fill, ltype, x, y, w, inp, on_value, run_c, stop_c, orient):
    fields = base("PUMP", stroke, fill, ltype) + [x, y, w, inp, gfmt(on_value), run_c, stop_c,
                                                  str(orient)]
    cv = Canvas(stroke, fill, ltype)
    if not 0 <= orient <= 3:
        return fields, cv.out
    try:
        col = fill if inp == "-1" else run_c if input_value(inp) >= on_value else stop_c
        cv.brush = [rnd(val(col)), "solid"]
        X, Y, W = rnd(val(x)), rnd(val(y)), rnd(val(w))
        cv.ellipse(X, Y - W, X + W, Y)
        cx, cy = X + tdiv(W, 2), Y - tdiv(W, 2)
        k = rnd(math.sqrt(3) * 0.25 * W)
        q, q3 = tdiv(W, 4), tdiv(3 * W, 4)
        pts = [[(X + q, cy + k - 1), (X + W - 1, cy), (X + q, cy - k - 1)],
               [(cx - k, Y - q3), (cx, Y - 1), (cx + k, Y - q3)],
               [(X + q3, cy + k - 1), (X, cy), (X + q3, cy - k - 1)],
               [(cx - k, Y - q - 1), (cx, Y - W + 1), (cx + k, Y - q - 1)]][orient]
        cv.move(*pts[0])
        cv.line(*pts[1])
        cv.line(*pts[2])
    except Unfit:
        pass
    return fields, cv.out


def motor_case(stroke, fill, ltype, x, y, w, inp, run_c, stop_c, animated, delay):
    fields = base("MOTOR", stroke, fill, ltype) + [x, y, w, inp, run_c, stop_c, str(animated),
                                                   delay]
    cv = Canvas(stroke, fill, ltype)
    try:
        v = input_value(inp)
        running = v != 0
        col = fill if inp == "-1" else run_c if running else stop_c
        cv.brush = [rnd(val(col)), "solid"]
        X, Y, W = rnd(val(x)), rnd(val(y)), rnd(val(w))
        cv.ellipse(X, Y - W, X + W, Y)
        if animated != 1:
            size = max(7, tdiv(W, 3))
            cw, lh = max(1, tdiv(size * 6 + 4, 8)), max(1, tdiv(size * 3 + 1, 2))
            cv.brush[1] = "clear"
            cv.text_out(X + tdiv(W - cw, 2), Y - tdiv(lh + W, 2), "M", ("ARIAL", size, rnd(val(stroke))))
        else:
            cv.pen[1] = 1
            cx, cy, r = X + tdiv(W, 2), Y - tdiv(W, 2), tdiv(W, 2)
            # the phase of a picture not run; in extended precision like the program, because
            # r * cos(pi / 3) lies on a half
            pi_l = np.longdouble("3.14159265358979323846264338327950288")
            for a in (np.longdouble(0), pi_l / 3, 2 * pi_l / 3):
                sx, cy2 = int(np.rint(r * np.sin(a))), int(np.rint(r * np.cos(a)))
                cv.move(cx + sx, cy - cy2)
                cv.line(cx - sx, cy + cy2)
    except Unfit:
        pass
    return fields, cv.out


DRIVE_CASES = [
    pump_case("0", "12632256", 1, "40", "60", "50", "-1", 5, "65280", "255", o) for o in range(5)
] + [
    pump_case("0", "12632256", 2, "40", "60", "50", "1", 5, "65280", "255", 0),    # v = OnValue
    pump_case("0", "12632256", 1, "40", "60", "51", "1", 5.5, "65280", "255", 1),
    pump_case("0", "12632256", 1, "I1*3", "60.5", "33", "I2", -3, "65280", "255", 3),
    pump_case("0", "12632256", 1, "40", "60", "1e10", "1", 5, "65280", "255", 0),
    motor_case("0", "12632256", 2, "40", "60", "50", "-1", "65280", "255", 0, "50"),
    motor_case("255", "12632256", 2, "40", "60", "20", "0", "65280", "255", 0, "50"),
    motor_case("0", "12632256", 2, "40", "60", "50", "I1-5", "65280", "255", 0, "50"),
    motor_case("0", "12632256", 3, "40", "60", "50", "1", "65280", "255", 1, "30"),
    motor_case("0", "12632256", 1, "10", "90", "61", "2", "65280", "255", 1, "30"),
]


# ---- belts ---------------------------------------------------------------------------------

def spokes(cv, cx, cy, r):
    pi_l = np.longdouble("3.14159265358979323846264338327950288")
    for a in (np.longdouble(0), pi_l / 3, 2 * pi_l / 3):
        sx, cy2 = int(np.rint(r * np.sin(a))), int(np.rint(r * np.cos(a)))
        cv.move(cx + sx, cy - cy2)
        cv.line(cx - sx, cy + cy2)


def belt_case(stroke, fill, ltype, x, y, w, h, inp, animated, angle, direction, wheels, delay,
              color_rect, color_mode, written_wheels=None):
    fields = base("BELT", stroke, fill, ltype) + [
        x, y, w, h, inp, str(animated), angle, str(direction), str(wheels), delay,
        str(color_rect), str(color_mode)]
    cv = Canvas(stroke, fill, ltype)
    try:
        v = input_value(inp)
        running = v != 0
        cv.brush[1] = "solid"
        X, Y, W, H, A = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h)), val(angle)
        c, s_ = math.cos(A), math.sin(A)
        if color_rect == 1:
            if color_mode == 0:
                col = 0x008000 if running else 0x0000FF
            else:
                col = 0x00FFFF if v <= -1 else 0x0000FF if v < 1 else 0x008000
            cv.brush[0] = col
            q = 0.25 * H
            S = (rnd(X + W * c * 0.1), rnd(Y + W * s_ * 0.1))
            E = (rnd(X + W * c * 0.9), rnd(Y + W * s_ * 0.9))
            cv.polygon([(rnd(S[0] + q * s_), rnd(S[1] - q * c)), (rnd(S[0] - q * s_), rnd(S[1] + q * c)),
                        (rnd(E[0] - q * s_), rnd(E[1] + q * c)), (rnd(E[0] + q * s_), rnd(E[1] - q * c))])
        cv.brush[0] = rnd(val(fill))
        n = max(wheels, 2)
        r = tdiv(H, 2)
        for i in range(1, n + 1):
            C = (rnd(X + W * c / (n - 1) * (i - 1)), rnd(Y + W * s_ / (n - 1) * (i - 1)))
            cv.ellipse(C[0] - r, C[1] - r, C[0] + r, C[1] + r)
            width = cv.pen[1]
            cv.pen[1] = 1
            spokes(cv, C[0], C[1], r)
            cv.pen[1] = width
        for side in (1, -1):
            o = 0.5 * H * side
            cv.move(rnd(X + o * s_), rnd(Y - o * c))
            cv.line(rnd(X + W * c + o * s_), rnd(Y + W * s_ - o * c))
    except Unfit:
        pass
    return fields, cv.out


def band_case(stroke, fill, ltype, x, y, w, h, inp, direction, delay):
    fields = base("BELT2", stroke, fill, ltype) + [x, y, w, h, inp, str(direction), delay]
    cv = Canvas(stroke, fill, ltype)
    try:
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        cv.rect(X, Y - H, X + W, Y)
        style = {0: "vertical", 1: "vertical", 2: "horizontal", 3: "horizontal"}.get(direction,
                                                                                     "solid")
        cv.brush = [cv.pen[0], style]
        cv.rect(X, Y - H, X + W, Y)
    except Unfit:
        pass
    return fields, cv.out


BELT_CASES = [
    belt_case("0", "12632256", 1, "40", "60", "200", "20", "-1", 0, "0", 0, 2, "50", 0, 0),
    belt_case("0", "12632256", 2, "40", "60", "200", "20", "-1", 1, "1.5708", 0, 3, "50", 1, 0),
    belt_case("0", "12632256", 1, "40", "60", "150", "21", "I1-5", 1, "0.3", 1, 4, "30", 1, 0),
    belt_case("0", "12632256", 1, "40", "60", "150", "21", "I2", 1, "-0.5", 2, 2, "30", 1, 1),
    belt_case("0", "12632256", 1, "40", "60", "150", "21", "0.5", 1, "3", 2, 2, "30", 1, 1),
    belt_case("0", "12632256", 1, "40", "60", "150", "21", "1", 1, "0", 2, 2, "30", 1, 1),
    belt_case("0", "-1", 1, "10", "10", "0", "10", "1", 0, "0", 0, 2, "30", 0, 0),
    belt_case("0", "12632256", 1, "10", "10", "50", "1e10", "1", 0, "0", 0, 2, "30", 0, 0),
    band_case("0", "12632256", 1, "40", "60", "50", "30", "1", 0, "50"),
    band_case("255", "12632256", 2, "40", "60", "50", "30", "1", 2, "50"),
    band_case("255", "65280", 1, "I1", "60", "51", "31", "0", 5, "50"),
]


# ---- hydraulic cylinder --------------------------------------------------------------------

def cylinder_case(stroke, fill, ltype, x, y, w, h, pos, back, orient, slider, size):
    fields = base("HYDCYL", stroke, fill, ltype) + [x, y, w, h, pos, back, str(orient), slider,
                                                    str(size)]
    cv = Canvas(stroke, fill, ltype)
    try:
        fc, bc, sc, st = rnd(val(fill)), rnd(val(back)), rnd(val(slider)), rnd(val(stroke))
        lw = ltype if ltype > 0 else 1
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        up = orient in (0, 2)
        Wd, Hd = (W, H) if up else (H, W)
        travel = Hd if up else Wd
        cv.brush = [bc, "solid"]
        cv.pen[2] = "clear"
        cv.rect(X + 1, Y + 1, X + Wd + 2, Y - Hd)
        p = min(max(rnd(val(pos) * travel * 0.01), 0), max(travel, 0))
        fluid = {0: (X + 1, Y + 1, X + Wd + 1, Y - p), 1: (X + 1, Y + 1, X + p + 1, Y - Hd),
                 2: (X + 1, Y - Hd, X + Wd + 1, Y - Hd + p + 1),
                 3: (X + Wd - p, Y + 1, X + Wd + 2, Y - Hd)}.get(orient)
        if fluid:
            cv.brush[0] = fc
            cv.rect(*fluid)
        cv.pen = [st, lw, "solid"]
        e = 1 if lw == 1 else 0
        if up:
            pts = [(X, Y - Hd), (X, Y), (X + Wd, Y), (X + Wd, Y - Hd - e), (X - e, Y - Hd - e)]
        else:
            pts = [(X, Y - Hd), (X, Y), (X + Wd + e, Y), (X + Wd + e, Y - Hd), (X - e, Y - Hd)]
        cv.move(*pts[0])
        for q in pts[1:]:
            cv.line(*q)
        if 0 <= orient <= 3:
            p = max(2, min(p, travel - 1))
            half = tdiv(size, 2)
            if orient == 0:
                e0 = Y - p - Hd + lw + 2
                segs = [((X + 2 + tdiv(lw - 1, 2), Y - p), (X + Wd - 2 - tdiv(lw, 2), Y - p)),
                        ((X + tdiv(Wd, 2), Y - p), (X + tdiv(Wd, 2), e0)),
                        ((X + tdiv(Wd, 2) - half, e0), (X + tdiv(Wd, 2) + half + 1, e0))]
            elif orient == 1:
                m, e1 = Y - tdiv(Hd, 2) - tdiv(lw, 2), X + p + Wd - 1 - lw
                segs = [((X + p, Y - 2 - tdiv(lw, 2)), (X + p, Y - Hd + 2 + tdiv(lw - 1, 2))),
                        ((X + p, m), (X + p + Wd - 3 - lw, m)),
                        ((e1, Y - tdiv(Hd, 2) + half), (e1, Y - tdiv(Hd, 2) - half + 1))]
            elif orient == 2:
                e2 = Y + p - lw - 2
                segs = [((X + 2 + tdiv(lw - 1, 2), Y - Hd + p - 1), (X + Wd - 2 - tdiv(lw, 2), Y - Hd + p - 1)),
                        ((X + tdiv(Wd, 2), Y - Hd + p), (X + tdiv(Wd, 2), Y + p - lw - 3)),
                        ((X + tdiv(Wd, 2) - half, e2), (X + tdiv(Wd, 2) + half + 1, e2))]
            else:
                k, m, e3 = X + Wd - p + 1 - tdiv(lw, 2), Y - tdiv(Hd, 2) - tdiv(lw, 2), X - p + lw + 3
                segs = [((k, Y - 2 - tdiv(lw, 2)), (k, Y - Hd + 2 + tdiv(lw - 1, 2))),
                        ((X + Wd - p, m), (X - p + lw + 3, m)),
                        ((e3, Y - tdiv(Hd, 2) + half), (e3, Y - tdiv(Hd, 2) - half + 1))]
            cv.pen = [sc, 3, "solid"]
            for a, b in segs[:2]:
                cv.move(*a)
                cv.line(*b)
            if size > 4:
                cv.pen[1] = 2
                cv.move(*segs[2][0])
                cv.line(*segs[2][1])
    except Unfit:
        pass
    return fields, cv.out


CYLINDER_CASES = [
    cylinder_case("0", "8421376", 1, "100", "150", "30", "80", pos, "8421504", o, "0", size)
    for o in (0, 1, 2, 3, 4)
    for pos, size in (("50", 11), ("0", 4), ("100", 5), ("-20", 12), ("150", 7))
] + [
    cylinder_case("255", "8421376", 3, "100", "150", "31", "81", "I1*10", "8421504", 0, "65280", 9),
    cylinder_case("255", "8421376", 2, "100", "150", "31", "81", "33.3", "8421504", 3, "65280", 9),
    cylinder_case("255", "8421376", 0, "100", "150", "31", "81", "66", "8421504", 1, "65280", 9),
]


# ---- pipes ---------------------------------------------------------------------------------

def pipe_case(vertical, stroke, fill, ltype, x, y, w, h, inp, direction, pattern, first, second,
              delay, fill_minus):
    fields = base("VPIPE" if vertical else "HPIPE", stroke, fill, ltype) + [
        x, y, w, h, inp, str(direction), str(pattern), str(first), str(second), delay, fill_minus]
    cv = Canvas(stroke, fill, ltype)
    try:
        v = input_value(inp)
        is_pattern = 0 <= pattern <= 4
        if is_pattern:
            code = int(inp) if inp.lstrip("-").isdigit() else 99999
            v = {-3: 0, 0: 0, -1: 1}.get(code, v)   # -2 and -4 are random, not used here
            if direction != 0:
                v = -v
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        st, fc = rnd(val(stroke)), rnd(val(fill))
        if is_pattern:
            cv.brush = [fc, "pattern"]
        else:
            cv.brush = [rnd(val(fill_minus)) if v <= 0 else fc, "solid"]
        cut1 = lambda c: c in (2, 4, 5)
        cut2 = lambda c: c in (3, 4, 5)
        ends = lambda c: 1 <= c <= 4
        if not vertical:
            content = (X, Y + 1, X + W + 1, Y - H)
            xa, xc = X + (H + 1 if cut1(first) else 0), X + (H + 1 if cut2(first) else 0)
            xb, xd = X + W - (H if cut1(second) else 0), X + W - (H if cut2(second) else 0)
            lines = [((xa, Y), (xb, Y)), ((xc, Y - H - 1), (xd, Y - H - 1))]
            if ends(first):
                lines.append(((X, Y), (X, Y - H - 2)))
            if ends(second):
                lines.append(((X + W, Y), (X + W, Y - H - 2)))
        else:
            content = (X + 1, Y + 1, X + W + 2, Y - H + 1)
            ya, yc = Y - 1 - (W if cut1(second) else 0), Y - 1 - (W if cut2(second) else 0)
            yb, yd = Y - H + (W if cut1(first) else 0), Y - H + (W if cut2(first) else 0)
            lines = [((X, ya), (X, yb)), ((X + W + 1, yc), (X + W + 1, yd))]
            if ends(second):
                lines.append(((X, Y), (X + W + 2, Y)))
            if ends(first):
                lines.append(((X, Y - H), (X + W + 2, Y - H)))
        cv.pen[2] = "clear"
        cv.rect(*content)
        if ltype != 0:
            cv.pen = [st, abs(ltype), "solid"]
            for a, b in lines:
                cv.move(*a)
                cv.line(*b)
    except Unfit:
        pass
    return fields, cv.out


PIPE_CASES = [
    pipe_case(vert, "0", "16760445", lt, "40", "60", w, h, "1", 0, pat, e1, e2, "50", "16760445")
    for vert, w, h in ((False, "100", "7"), (True, "7", "100"))
    for e1, e2 in ((0, 0), (1, 1), (2, 3), (4, 5), (3, 2), (5, 9), (-1, 4))
    for pat, lt in ((0, 1), (5, 2))
] + [
    pipe_case(False, "0", "16760445", 1, "40", "60", "100", "7", "-1", 0, 5, 0, 0, "50", "255"),
    pipe_case(False, "0", "16760445", 0, "40", "60", "100", "7", "2", 0, 7, 1, 1, "50", "255"),
    pipe_case(True, "128", "65535", -2, "I1", "150.5", "9", "80", "I1-5", 1, 5, 2, 2, "50", "255"),
    pipe_case(True, "128", "65535", 3, "I1", "150.5", "9", "80", "-3", 1, 2, 2, 2, "50", "255"),
]


# ---- tank ----------------------------------------------------------------------------------

def tank_case(stroke, fill, ltype, x, y, w, h, height, pattern, delay, shape, back, move, agitator):
    fields = base("TANK", stroke, fill, ltype) + [x, y, w, h, height, str(pattern), delay,
                                                  str(shape), back, str(move), str(agitator)]
    cv = Canvas(stroke, fill, ltype)
    try:
        bc, fc, st = rnd(val(back)), rnd(val(fill)), rnd(val(stroke))
        rnd(val(delay))
        is_pattern = 0 <= pattern <= 4
        pen_width = cv.pen[1]
        X, Y, W, H = rnd(val(x)), rnd(val(y)), rnd(val(w)), rnd(val(h))
        L = min(max(rnd(val(height) * H * 0.01), 0), max(H, 0))
        cx, half = X + tdiv(W, 2), tdiv(W, 2)

        def use(kind):
            if kind == "back":
                cv.brush = [bc, "solid"]
            elif kind == "liquid":
                cv.brush = [fc, "pattern" if is_pattern else "solid"]

        def chord(kind, box, a, b):
            use(kind)
            cv.chord(*(box + a + b))

        def rect(kind, *r):
            use(kind)
            cv.rect(*r)

        def poly(kind, pts):
            use(kind)
            cv.polygon(pts)

        def half_chord(m):
            r = 0.5 * W
            q = r * r - (r - m) ** 2
            if q < 0:
                raise Unfit()
            return rnd(math.sqrt(q))

        def lines(pts):
            cv.move(*pts[0])
            for q in pts[1:]:
                cv.line(*q)

        cv.pen[2] = "clear"
        # empty vessel
        if shape in (0, 1):
            rect("back", X + 1, Y + 1, X + W + 1, Y - H)
        elif shape in (2, 3):
            chord("back", (X, Y, X + W + 1, Y - W), (X, Y - half), (X + W + 1, Y - half))
            if W <= H:
                rect("back", X, Y - half + 1, X + W + 1, Y - H + half - 1)
            if shape == 3:
                chord("back", (X, Y - H, X + W + 1, Y - H + W), (X + W + 1, Y - H + half),
                      (X, Y - H + half))
            else:
                rect("back", X, Y - H + 1, X + W + 1, Y - H + half)
        elif shape in (4, 5):
            poly("back", [(cx, Y), (X, Y - half), (X, Y - H), (X + W, Y - H), (X + W, Y - half)])
        # liquid
        if shape in (0, 1):
            rect("liquid", X + 1, Y + 1, X + W + 1, Y - L)
        elif shape in (2, 3):
            m = min(half, L)
            c = half_chord(m)
            if c != 0:
                chord("liquid", (X, Y - W, X + W + 1, Y), (cx - c, Y - m), (cx + c, Y - m))
            top = H - half < L
            n = H - W if top else L - half
            if n > 0:
                rect("liquid", X, Y - half + 1, X + W + 1, Y - half - n - 1)
            if top:
                d = H - L
                if shape == 3:
                    box = (X, Y - H, X + W + 1, Y - H + W)
                    chord("liquid", box, (X + W + 1, Y - H + half), (X, Y - H + half))
                    c2 = half_chord(d)
                    if c2 != 0:
                        chord("back", box, (cx + c2, Y - H + d), (cx - c2, Y - H + d))
                else:
                    rect("liquid", X, Y - H + half + 1, X + W + 1, Y - H + d + 1)
        elif shape in (4, 5):
            m = min(half, L)
            if m > 0:
                poly("liquid", [(cx, Y), (cx - m, Y - m), (cx + m, Y - m)])
            if half < L:
                rect("liquid", X, Y - half + 1, X + W + 1, Y - half - (L - half) - 1)
        # outline
        if cv.brush[1] == "pattern":
            cv.brush[1] = "solid"
        cv.pen = [st, pen_width, "clear" if ltype == 0 else "solid"]
        e = 1 if pen_width == 1 else 0
        if shape in (0, 1):
            pts = [(X, Y - H), (X, Y), (X + W, Y), (X + W, Y - H - e)]
            if shape == 1:
                pts.append((X - e, Y - H - e))
            lines(pts)
        elif shape in (2, 3):
            cv.arc((X, Y, X + W + 1, Y - W), (X, Y - half), (X + W + 1, Y - half))
            if W <= H:
                lines([(X, Y - half + 1), (X, Y - H + half - 1)])
                lines([(X + W, Y - half + 1), (X + W, Y - H + half - 1)])
            if shape == 3:
                cv.arc((X, Y - H, X + W + 1, Y - H + W), (X + W + 1, Y - H + half), (X, Y - H + half))
            else:
                lines([(X, Y - H + half + 1), (X, Y - H)])
                lines([(X + W, Y - H + half + 1), (X + W, Y - H)])
        elif shape in (4, 5):
            p0, p1, p2, p3, p4 = (cx, Y), (X, Y - half), (X, Y - H), (X + W, Y - H), (X + W, Y - half)
            if shape == 5:
                lines([p0, p1, (p2[0], p2[1] - e), (p3[0], p3[1] - e), p4, p0])
            else:
                lines([p0, p1, (p2[0], p2[1] - e)])
                lines([p3, p4, p0])
        if agitator != 0:
            cv.pen[2], cv.pen[0] = "solid", 0
            y0, q, t = Y - tdiv(2 * H, 9), tdiv(W, 4), tdiv(H, 20)
            lines([(cx, y0), (cx, Y - tdiv(7 * H, 8))])
            lines([(cx - q, y0 - t), (cx - q, y0 + t), (cx + q, y0 - t), (cx + q, y0 + t)])
    except Unfit:
        pass
    return fields, cv.out


TANK_CASES = [
    tank_case("0", "16760445", lt, "100", "150", w, h, level, pat, "50", shape, "16777215", 0, ag)
    for shape in range(7)
    for w, h in (("50", "80"), ("60", "40"))
    for level, pat, lt, ag in (("0", 5, 1, 0), ("50", 0, 2, 1), ("90", 7, 1, 0),
                               ("100", 3, 0, 0), ("-10", 1, 1, 1), ("I1*15", 9, 3, 0))
]


# ---- random motion -------------------------------------------------------------------------

class Generator:
    """The plug-in's one pseudo-random generator: a 32-bit linear congruence from seed 0."""

    def __init__(self):
        self.seed = 0

    def _step(self):
        self.seed = (self.seed * 134775813 + 1) & 0xFFFFFFFF

    def uniform(self):
        self._step()
        return self.seed / 2 ** 32

    def next(self, n):
        self._step()
        return (n * self.seed) >> 32


def pipe_motion(code, direction, paints=24):
    """Phases of a patterned pipe with a special code, one step at every paint."""
    g, phase, out = Generator(), 0, []
    for _ in range(paints):
        v = {-3: 0, -1: 1, 0: 0}.get(code)
        if code in (-2, -4):
            v = g.uniform() - 0.5
        if direction:
            v = -v
        if code in (-3, -4):
            g.next(8)  # the jitter across the pipe
        phase += 1 if v > 0 else -1 if v < 0 else 0
        phase = 0 if phase > 7 else 7 if phase < 0 else phase
        out.append(phase)
    return "PIPE %d %d %s seed=%d" % (code, direction, " ".join(map(str, out)), g.seed)


def tank_motion(move, paints=24):
    g, px, py, out = Generator(), 0, 0, []
    for _ in range(paints):
        by = 2 if move in (5, 6) else 1
        if move == 1:
            px += 1
        elif move == 2:
            px -= 1
        elif move in (3, 5):
            px += by if g.uniform() < 0.5 else -by
        elif move in (4, 6):
            px += by if g.uniform() < 0.5 else -by
            py += by if g.uniform() < 0.5 else -by
        px, py = px % 8, py % 8
        out.append("%d,%d" % (px, py))
    return "TANK %d %s seed=%d" % (move, " ".join(out), g.seed)


def main():
    with open(MOTION_OUT, "w", newline="\n") as f:
        f.write("# made by tools/make_anx_geometry.py\n")
        for code in (-4, -3, -2, -1, 0):
            for direction in (0, 1):
                f.write(pipe_motion(code, direction) + "\n")
        for move in range(8):
            f.write(tank_motion(move) + "\n")
    with open(OUT, "w", newline="\n") as f:
        f.write("# made by tools/make_anx_geometry.py\n")
        for fields, calls in LINE_CASES + SHAPE_CASES + HEATING_CASES + MEASURE_CASES + ARC_CASES + ANADISP_CASES + VALVE_CASES + DRIVE_CASES + BELT_CASES + CYLINDER_CASES + PIPE_CASES + TANK_CASES:
            f.write("CASE\t" + "\t".join(fields) + "\n")
            for c in calls:
                f.write(c + "\n")
            f.write("\n")


if __name__ == "__main__":
    main()
