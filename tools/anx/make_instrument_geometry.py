#!/usr/bin/python3
"""Drawing calls of the lamp elements (LED, RECTLED, PHOTOSENSOR), computed from their formulas.

Writes tests/data/animation/instrument_geometry.txt in the form of process_geometry.txt: per case
"CASE<TAB><element line>" (format 439), then the calls a recording canvas shows when the element
paints, then an empty line. Picture variables: i1 = 5, i2 = -3, every other value 0. An integer
input text names a signal (1..56, 100..150), any other integer gives -99999; other texts are
expressions over I1 and I2.
nint() halves to even (python's round); H div 2 truncates towards zero.
Run: /usr/bin/python3 tools/anx/make_instrument_geometry.py
"""
import math
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "animation",
                   "instrument_geometry.txt")
VARS = {"I1": 5, "I2": -3}
GREY = 8421504


def val(text):
    return eval(text, {}, dict(VARS))  # only our own case texts


def signal_or_expression(text):
    try:
        n = int(text)
    except ValueError:
        return val(text)
    if 1 <= n <= 2:
        return VARS["I%d" % n]
    if 1 <= n <= 56 or 100 <= n <= 150:
        return 0
    return -99999


def nint(v):
    return round(v)


def div(a, b):
    q = abs(a) // abs(b)
    return q if (a >= 0) == (b > 0) else -q


def colour(c):
    return "#%02X%02X%02X" % (c & 255, (c >> 8) & 255, (c >> 16) & 255)


def pen(c, width=1):
    return "pen=%s/%d/solid/copy" % (colour(c), width)


def brush(c):
    return "brush=%s/solid" % colour(c)


def base_line(keyword, stroke, fill):
    return [keyword, stroke, fill, "1", "-1", "0", "0", "c"]


def state(inp, on_value, fill):
    return nint(val(fill)) if signal_or_expression(inp) >= val(on_value) else GREY


def led(keyword, x, y, on_value, inp, fill="65280", stroke="0", off_at_end="0"):
    line = base_line(keyword, stroke, fill) + [x, y, on_value, inp, off_at_end]
    X, Y = nint(val(x)), nint(val(y))
    calls = ["Draw(%d,%d,bitmap 18x18 transparent=#FFA0FF)" % (X, nint(val(y) - 18))]
    seed = (X + 5, Y - 5) if keyword == "LED" else (X + 3, Y - 7)
    calls.append("FloodFill(%d,%d,#FFFFFF,surface) %s" % (seed[0], seed[1],
                                                         brush(state(inp, on_value, fill))))
    return line, calls


def photo(x, y, w, h, on_value, inp, direction, fill="52479", stroke="0"):
    line = base_line("PHOTOSENSOR", stroke, fill) + [x, y, w, h, on_value, inp, str(direction)]
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    r = div(H, 2)
    F, S = nint(val(fill)), nint(val(stroke))
    st = state(inp, on_value, fill)
    if direction == 0:
        chord = (X - r, Y, X + r, Y - H, X, Y, X, Y - H)
        rec = (X + W - r, Y, X + W, Y - H)
    elif direction == 1:
        chord = (X + W - r, Y, X + W + r, Y - H, X + W, Y - H, X + W, Y)
        rec = (X, Y, X + r, Y - H)
    elif direction == 2:
        chord = (X, Y + r, X + H, Y - r, X + H, Y, X, Y)
        rec = (X, Y - W, X + H, Y - W + r)
    else:
        chord = (X, Y - W + r, X + H, Y - W - r, X, Y - W, X + H, Y - W)
        rec = (X, Y, X + H, Y - r)
    if direction in (0, 1):
        beam = ((X + r + 2, Y - r), (X + W - r - 3, Y - r))
    else:
        beam = ((X + r, Y - r - 3), (X + r, Y - W + r + 2))
    calls = [
        "Chord(%d,%d,%d,%d,%d,%d,%d,%d) %s %s" % (chord + (pen(S), brush(F))),
        "Rectangle(%d,%d,%d,%d) %s %s" % (rec + (pen(S), brush(st))),
        "MoveTo(%d,%d)" % beam[0],
        "LineTo(%d,%d) %s" % (beam[1] + (pen(st, 2),)),
    ]
    return line, calls


def frame(x, y, w, h, back, fill):
    """The sunken frame; leaves the pen clear and the brush in the fill colour."""
    X, Y = nint(val(x)), nint(val(y))
    right, top = nint(val(x) + val(w)), nint(val(y) - val(h))
    light = 16777215 if back == 12632256 else 12632256
    return [
        "Rectangle(%d,%d,%d,%d) %s %s" % (X, top, right, Y, pen(0), brush(back)),
        "MoveTo(%d,%d)" % (X + 1, nint(val(y) - 2)),
        "LineTo(%d,%d) %s" % (right - 2, nint(val(y) - 2), pen(light)),
        "LineTo(%d,%d) %s" % (right - 2, nint(val(y) - val(h) + 1), pen(light)),
        "MoveTo(%d,%d)" % (right - 2, top + 1),
        "LineTo(%d,%d) %s" % (X + 1, top + 1, pen(GREY)),
        "LineTo(%d,%d) %s" % (X + 1, Y - 1, pen(GREY)),
    ]


def clear_fill(fill):
    return "pen=%s/1/clear/copy %s" % (colour(GREY), brush(fill))  # the dark edge's pen, cleared


def bar(keyword, x, y, w, h, mn, mx, inp, back="16777215", fill="8421376"):
    line = base_line(keyword, back, fill) + [x, y, w, h, mn, mx, inp]
    B, F = nint(val(back)), nint(val(fill))
    calls = frame(x, y, w, h, B, F)
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    v = signal_or_expression(inp)
    if v == -99999:
        v = val(mn)
    rng = val(mx) - val(mn)
    if rng == 0:
        return line, calls  # the drawing stops after the frame
    if keyword == "HBAR":
        n = max(0, min(nint(val(w) * (v - val(mn)) / rng) - 3, W - 3))
        rect = (X + 2, Y - 1, X + 2 + n, Y - 2 - (H - 4))
    else:
        n = max(0, min(nint(val(h) * (v - val(mn)) / rng) - 4, H - 4))
        rect = (X + 2, Y - 1, X + 2 + (W - 3), Y - 2 - n)
    calls.append("Rectangle(%d,%d,%d,%d) %s" % (rect + (clear_fill(F),)))
    return line, calls


def char_width(size):
    return max(1, (size * 6 + 4) // 8)  # the headless canvases' fixed metrics


def text_height(size):
    return max(1, (size * 3 + 1) // 2)


def label(value):
    return ("%6.3g" % value).strip()


def scale(keyword, x, y, w, h, mn, mx, ticks, small, font, align, ltype="1", stroke="0"):
    line = [keyword, stroke, "16777215", ltype, "-1", "0", "0", "c",
            x, y, w, h, mn, mx, str(ticks), str(small), str(font), str(align)]
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    S = nint(val(stroke))
    lt = int(ltype)
    p = lt if lt >= 1 else 1
    calls = []

    def seg(x1, y1, x2, y2, width):
        calls.append("MoveTo(%d,%d)" % (x1, y1))
        calls.append("LineTo(%d,%d) %s" % (x2, y2, pen(S, width)))

    first = align in (0, 2)
    if keyword == "VSCALE":
        s = X + W - 1 + p if first else X
        seg(s, Y - H + 2, s, Y - 2, 2 * p)
    elif first:
        seg(X, Y - H, X + W - 1, Y - H, 2 * p)
    else:
        seg(X, Y, X + W - 1, Y, 2 * p)
    if ticks <= 1:
        return line, calls
    steps = ticks - 1
    for i in range(1, ticks + 1):
        if keyword == "VSCALE":
            yi = Y - nint((i - 1) * (H - 3) / steps) - 2
            seg(X, yi, X + W, yi, p)
        else:
            xi = X + nint((i - 1) * W / steps - 1)
            seg(xi, Y, xi, Y - H, p)
        if small <= 0 or i >= ticks:
            continue
        for j in range(1, small + 1):
            if keyword == "VSCALE":
                yij = yi - nint((H - 3) * j / steps / (small + 1))
                if first:
                    seg(X + W, yij, X + W - div(W, 2), yij, p)
                else:
                    seg(X, yij, X + div(W, 2), yij, p)
            else:
                xij = X + nint((i - 1) * W / steps - 1 + W * j / steps / (small + 1))
                if first:
                    seg(xij, Y - div(H, 2), xij, Y - H, p)
                else:
                    seg(xij, Y, xij, Y - div(H, 2), p)
    if align not in (0, 1):
        return line, calls
    name = "Small Fonts" if font < 8 else "ARIAL"
    th = text_height(font)
    for i in range(1, ticks + 1):
        text = label((i - 1) * (val(mx) - val(mn)) / steps + val(mn))
        tw = char_width(font) * len(text)
        if keyword == "VSCALE":
            top = Y - nint(0.5 * th + (i - 1) * (H - 2) / steps + 1)
            left = X - div(W, 4) - tw - 3 if align == 0 else X + W + div(W, 4) + 3
        else:
            left = X + nint((i - 1) * W / steps - 0.5 * tw)
            top = Y + 3 if align == 0 else Y - H - th - 3
        calls.append('TextOut(%d,%d,"%s") font=%s/%d/%s/-/0 brush=#FFFFFF/clear align=left/top'
                     % (left, top, text, name, font, colour(S)))
    return line, calls


def caption_text(fmt, v):
    if "%" not in fmt:
        return fmt
    try:
        return fmt % v
    except (TypeError, ValueError):
        return None


def bargraph(keyword, x, y, w, h, mn, mx, symm, inp, t2=0.5, t3=0.75, ticks=6, font=8,
             labels=1, caption="Caption", zero=0, fill="65280", fill2="65535", fill3="255"):
    vert = keyword == "VBARGRAPH"
    line = base_line(keyword, "16777215", fill) + [
        x, y, w, h, mn, mx, str(symm), inp, fill2, fill3, repr(t2), repr(t3), str(ticks),
        str(font), str(labels), caption, str(zero)]
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    F, F2, F3 = nint(val(fill)), nint(val(fill2)), nint(val(fill3))
    calls = []

    def seg(x1, y1, x2, y2, c, width=1):
        calls.append("MoveTo(%d,%d)" % (x1, y1))
        calls.append("LineTo(%d,%d) %s" % (x2, y2, pen(c, width)))

    if ticks > 1:
        for i in range(1, ticks + 1):
            if vert:
                t = nint((i - 1) * (H - 3) / (ticks - 1))
                seg(X - div(W, 6), Y - t - 2, X + W + div(W, 6), Y - t - 2, 0)
            else:
                t = nint((i - 1) * (W - 3) / (ticks - 1))
                seg(X + t + 1, Y, X + t + 1, Y + div(H, 4), 0)
    calls += frame(x, y, w, h, 16777215, F)
    v = signal_or_expression(inp)
    if v == -99999:
        v = val(mn)
    Min, Max = val(mn), val(mx)
    rng = Max - Min
    if rng == 0:
        return line, calls
    L = H - 2 if vert else W - 2

    def d(u):
        return nint(L * u / rng)

    pen_state = {"colour": GREY, "style": "clear"}

    def zone(a, b, c):
        rect = (X + 2, a, X + 2 + (W - 3), b) if vert else (a, Y - 1, b, Y - 1 - (H - 3))
        calls.append("Rectangle(%d,%d,%d,%d) pen=%s/1/%s/copy %s" % (
            rect + (colour(pen_state["colour"]), pen_state["style"], brush(c))))

    symmetric = symm in (1, 2) and Min < 0 and Max > 0
    if symmetric:
        B = 0
        P0 = Y - 1 + d(Min) if vert else X + 3 - d(Min)
    else:
        B = Min
        P0 = Y - 1 if vert else X + 2
    if symmetric and (symm == 1 or zero == 1):
        if symm == 1:
            if vert:
                seg(X + 3, P0, X + W - 4, P0, F, 3)
            else:
                seg(P0 - 2, Y - 4, P0 - 2, Y - H + 3, F, 3)
        else:
            if vert:
                seg(X + 2, P0, X + W - 2, P0, F)
            else:
                seg(P0 - 2, Y - 3, P0 - 2, Y - H + 1, F)
        pen_state["colour"] = 0
    if not symmetric or v > 0:
        T2, T3 = t2, t3
        if vert:
            lo = Y - H + 2
            e = T2 if (v >= T2 and T2 > B and symm != 2) else v
            P1 = min(max(P0 - d(e - B), lo), P0)
            zone(P0 + 1 if symm == 2 else P0, P1, F)
            last = P1
            if v > T2 and T2 > B and symm != 2:
                e = T3 if (v >= T3 and T3 > B) else v
                S = P1 + 1
                P2 = max(S - d(e - T2) - 1, lo)
                zone(S, P2, F2)
                last = P2
            if v > T3 and T3 > B and symm != 2:
                S = last + 1
                zone(S, max(S - d(v - T3) - 1, lo), F3)
        else:
            hi = X + W - 1
            e = T2 if (v >= T2 and T2 > B and symm != 2) else v
            P1 = max(min(P0 + d(e - B), hi), P0)
            zone(P0 - 1 if symm == 2 else P0, P1, F)
            last = P1
            if v > T2 and T2 > B and symm != 2:
                e = T3 if (v >= T3 and T3 > B) else v
                S = P1 - 1
                P2 = min(S + d(e - T2) + 2, hi)
                zone(S, P2, F2)
                last = P2
            if v > T3 and T3 > B and symm != 2:
                S = last - 1
                zone(S, min(S + d(v - T3) + 2, hi), F3)
    else:
        T2, T3 = -t2, -t3
        if vert:
            lo = Y - 1
            S1 = P0 + 2
            e = T2 if (v <= T2 and T2 < 0 and symm != 2) else v
            P1 = max(min(S1 - d(e), lo), S1)
            zone(S1 if symm == 1 else S1 - 1, P1, F if symm == 1 else F2)
            last = P1
            if v < T2 and T2 < 0 and symm == 1:
                e = T3 if (v <= T3 and T3 < 0) else v
                S = P1 - 1
                end = min(S - d(e - T2) + 1, lo)
                zone(S, end, F2)
                last = end
            if v < T3 and T3 < 0 and symm == 1:
                S = last - 1
                zone(S, min(S - d(v - T3) + 1, lo), F3)
        else:
            lo = X + 2
            S1 = P0 - 2
            e = T2 if (v <= T2 and T2 < 0 and symm != 2) else v
            P1 = min(max(S1 + d(e), lo), S1)
            zone(S1 if symm == 1 else S1 + 1, P1, F if symm == 1 else F2)
            last = P1
            if v < T2 and T2 < 0 and symm == 1:
                e = T3 if (v <= T3 and T3 < 0) else v
                S = P1 + 1
                end = max(S + d(e - T2) - 1, lo)
                zone(S, end, F2)
                last = end
            if v < T3 and T3 < 0 and symm == 1:
                S = last + 1
                zone(S, max(S + d(v - T3) - 1, lo), F3)
    text = caption_text(caption, v)
    if text is None:
        return line, calls
    name = "Small Fonts" if font < 8 else "ARIAL"
    th, cw = text_height(font), char_width(font)
    last_fill = calls[-1].split("brush=")[1].split("/")[0]

    def out(px, py, t):
        calls.append('TextOut(%d,%d,"%s") font=%s/%d/#000000/-/0 brush=%s/clear align=left/top'
                     % (px, py, t, name, font, last_fill))

    out(X + div(W - cw * len(text), 2), Y - H - div(3 * th, 2), text)
    if labels != 0 and ticks > 1:
        for i in range(1, ticks + 1):
            t = label((i - 1) * rng / (ticks - 1) + Min)
            tw = cw * len(t)
            if vert:
                top = Y - nint(0.5 * th + (i - 1) * (H - 2) / (ticks - 1) + 1)
                out(X - div(W, 4) - tw if labels == 1 else X + W + div(W, 4), top, t)
            else:
                out(X + nint((i - 1) * (W - 2) / (ticks - 1) - 0.5 * tw + 2), Y + div(H, 4), t)
    return line, calls


def thermometer(x, y, w, h, mn, mx, inp, shadow=1, ticks=6, font=8, align=1, caption="Caption",
                back="16777215", fill="16711680"):
    """Painted on a picture of client size 0 x 0: the element lies outside, so no rim."""
    line = base_line("THMETER", back, fill) + [x, y, w, h, mn, mx, inp, str(shadow), str(ticks),
                                               str(font), str(align), caption]
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    Bk, F = nint(val(back)), nint(val(fill))
    T = div(H, 10)
    S = H - W - T
    calls = []
    if ticks > 1:
        for i in range(1, ticks + 1):
            t = nint((i - 1) * S / (ticks - 1))
            calls.append("MoveTo(%d,%d)" % (X + div(W, 8), Y - W - t))
            calls.append("LineTo(%d,%d) %s" % (X + W - div(W, 8), Y - W - t, pen(0)))
    calls.append("Rectangle(%d,%d,%d,%d) %s %s" % (X + div(W, 4), Y - H, X + div(3 * W, 4),
                                                   Y - div(4 * W, 5), pen(0), brush(Bk)))
    calls.append("Ellipse(%d,%d,%d,%d) %s %s" % (X, Y, X + W, Y - W, pen(0), brush(F)))
    clear = "pen=#000000/1/clear/copy " + brush(F)
    calls.append("Rectangle(%d,%d,%d,%d) %s" % (X + div(W, 4) + 1, Y - W, X + div(3 * W, 4),
                                                Y - div(W, 2), clear))
    v = signal_or_expression(inp)
    if v == -99999:
        v = val(mn)
    rng = val(mx) - val(mn)
    if rng == 0:
        return line, calls
    n = max(0, min(nint(S * (v - val(mn)) / rng), H - W - 1))
    sh = 1 if shadow in (1, 2) else 0
    calls.append("Rectangle(%d,%d,%d,%d) %s" % (X + div(W, 4) + 1 + sh, Y - div(W, 2),
                                                X + div(3 * W, 4) - sh, Y - W - n, clear))
    text = caption_text(caption, v)
    if text is None:
        return line, calls
    name = "Small Fonts" if font < 8 else "ARIAL"
    th, cw = text_height(font), char_width(font)

    def out(px, py, t):
        calls.append('TextOut(%d,%d,"%s") font=%s/%d/#000000/-/0 %s/clear align=left/top'
                     % (px, py, t, name, font, brush(F).rsplit("/", 1)[0]))

    out(X + div(W - cw * len(text), 2), Y - H - div(4 * th, 3), text)
    if align != 0 and ticks > 1:
        for i in range(1, ticks + 1):
            t = label((i - 1) * rng / (ticks - 1) + val(mn))
            tw = cw * len(t)
            top = Y - W - nint(0.5 * th + (i - 1) * S / (ticks - 1))
            out(X - tw if align == 1 else X + W, top, t)
    return line, calls


def pts(points):
    return ",".join("(%d,%d)" % p for p in points)


def turn_value(inp, direction):
    v = 0 if inp.strip() == "0" else signal_or_expression(inp)
    return -v if direction else v


def roll(x, y, w, h, alpha, inp, direction=0, delay="50", axis=0, stroke="0", fill="15917768"):
    """A fresh roller (phase 0) painted outside a run."""
    line = base_line("ROLL", stroke, fill) + [x, y, w, h, alpha, inp, str(direction), delay,
                                             str(axis)]
    X, Y, W, H = nint(val(x)), nint(val(y)), nint(val(w)), nint(val(h))
    S, F = nint(val(stroke)), nint(val(fill))
    a = val(alpha)
    c, s_, c2, s2 = math.cos(a), math.sin(a), math.cos(a + math.pi / 2), math.sin(a + math.pi / 2)
    v = turn_value(inp, direction)

    def shifted(p, cs, sn, length):
        return (p[0] + nint(cs * length), p[1] - nint(sn * length))

    P0 = (X, Y)
    P1 = shifted(P0, c, s_, W)
    P2 = shifted(P1, c2, s2, H)
    P3 = shifted(P0, c2, s2, H)
    P = [P0, P1, P2, P3]
    calls = []
    if axis > 0:
        r = nint(H * (1 / 12))
        M1 = (nint((P1[0] - P0[0]) * 0.5 + P0[0]), nint((P1[1] - P0[1]) * 0.5 + P0[1]))
        M2 = (nint((P2[0] - P3[0]) * 0.5 + P3[0]), nint((P2[1] - P3[1]) * 0.5 + P3[1]))
        b = math.pi / 2 - a
        calls.append("MoveTo(%d,%d)" % (nint(math.cos(b) * r + M1[0]), nint(math.sin(b) * r + M1[1])))
        calls.append("LineTo(%d,%d) %s" % (nint(M2[0] - math.cos(b) * r),
                                           nint(M2[1] - math.sin(b) * r), pen(0, axis)))
    calls.append("Polygon(%s) %s %s" % (pts(P), pen(S), brush(F)))
    Q0 = (X + 1, Y - 1)
    Q1 = shifted(Q0, c, s_, W - 2)
    Q2 = shifted(Q1, c2, s2, H - 2)
    Q3 = shifted(Q0, c2, s2, H - 2)
    calls.append("Polyline(%s) %s" % (pts([Q0, Q3, Q2]), pen(16777215)))
    if v != 0:
        R0 = (X, Y - 2)
        R1 = shifted(R0, c, s_, W - 2)
        R2 = shifted(R1, c2, s2, H - 3)
        R3 = shifted(R0, c2, s2, H - 3)
        calls.append("MoveTo(%d,%d)" % R0)  # phase 0: the stripe lies on the first edge
        calls.append("LineTo(%d,%d) %s" % (R3[0], R3[1], pen(GREY)))
    calls.append("Polygon(%s) %s brush=%s/clear" % (pts(P), pen(S), colour(F)))
    calls += ["SetPixel(%d,%d,#FFFFFF)" % p for p in P]
    return line, calls


def rollbelt(keyword, x, y, w, h, rolls, inp="1", axis=0, stroke="0", fill="15917768"):
    line = base_line(keyword, stroke, fill) + [x, y, w, h, str(rolls), inp, "0", "50", str(axis)]
    S, F = nint(val(stroke)), nint(val(fill))
    calls = []
    for i in range(1, rolls + 1):
        W, H = nint(val(w)), nint(val(h))
        if keyword == "HROLLBELT":
            L, T = nint(val(x) + (i - 1) * 1.5 * W), nint(val(y))
        else:
            L, T = nint(val(x)), nint(val(y) - (i - 1) * 1.5 * H)
        if axis > 0:
            if keyword == "HROLLBELT":
                r = nint(H * (1 / 12))
                col = div(L + (L + W), 2)
                calls += ["MoveTo(%d,%d)" % (col, T + r),
                          "LineTo(%d,%d) %s" % (col, T - H - r, pen(0, axis))]
            else:
                r = nint(W * (1 / 12))
                row = div(T + (T - H), 2)
                calls += ["MoveTo(%d,%d)" % (L - r, row),
                          "LineTo(%d,%d) %s" % (L + W + r, row, pen(0, axis))]
        body = [(L, T), (L + W, T), (L + W, T - H), (L, T - H)]
        calls.append("Polygon(%s) %s %s" % (pts(body), pen(S), brush(F)))
        calls.append("Polyline(%s) %s" % (pts([(L + 1, T - 1), (L + 1, T - H + 1),
                                               (L + W - 1, T - H + 1)]), pen(16777215)))
        col = nint(0 * 0.1 * (W - 2) + L)
        calls += ["MoveTo(%d,%d)" % (col, T - 2), "LineTo(%d,%d) %s" % (col, T - H + 1, pen(GREY))]
        calls.append("Polygon(%s) %s brush=%s/clear" % (pts(body), pen(S), colour(F)))
        calls += ["SetPixel(%d,%d,#FFFFFF)" % p for p in body]
    return line, calls


CASES = [
    led("LED", "40", "40", "5.0", "1"),                # input equal to OnValue: on
    led("LED", "40", "40", "5.0", "2"),                # below: grey
    led("LED", "I1*10", "60.5", "4.5", "I1", fill="255", off_at_end="1"),  # red stays red
    led("LED", "13", "21", "0", "1000"),               # no signal: -99999, off
    led("RECTLED", "40", "40", "5.0", "1", fill="16711680"),
    led("RECTLED", "7.5", "8.5", "-3", "2", stroke="255", off_at_end="2"),
]
for d in (0, 1, 2, 3, 7, -1):
    CASES.append(photo("40", "100", "100", "16", "5.0", "1", d))
CASES += [
    photo("I1*4", "99.5", "61", "15", "6", "1", 0, stroke="255"),  # odd H, off
    photo("10", "90", "80", "I1*3", "-4", "I2", 2, fill="65535"),
    photo("10", "90", "80", "-7", "0", "3", 1),                      # negative H: r = -3
    bar("HBAR", "40", "40", "100", "16", "0", "1", "1"),             # 5 > Max: full
    bar("HBAR", "40.5", "41.5", "99", "15", "0", "10", "1"),         # halves to even
    bar("HBAR", "40", "40", "100", "16", "0", "1", "2", back="12632256"),  # below Min: empty
    bar("HBAR", "40", "40", "100", "16", "0", "0", "1"),             # Max = Min: frame only
    bar("VBAR", "40", "120", "16", "100", "0", "1", "1000"),         # no signal: Min
    bar("VBAR", "40", "120", "16", "100", "-10", "10", "I1*0.5", fill="255"),
    bar("VBAR", "I1", "120+I2", "17", "I1*21", "-5", "15", "2"),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "0", "1", 0, "I1*0.12"),  # 0.6: zones 1, 2
    bargraph("VBARGRAPH", "40", "140", "16", "100", "0", "1", 0, "1", caption="%5.2f bar"),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "-1", "1", 1, "I2*0.8/3", labels=2),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "-1", "1", 2, "I1/10", zero=1),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "-1", "1", 2, "I2/4", caption="50%"),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "0", "1", 2, "0.3", ticks=1),
    bargraph("VBARGRAPH", "40", "140", "16", "100", "0", "2", 0, "1000", t2=-1, labels=0),
    bargraph("HBARGRAPH", "40", "140", "100", "16", "0", "1", 0, "0.9", font=7),
    bargraph("HBARGRAPH", "40", "140", "100", "16", "-1", "1", 1, "-0.8", labels=0),
    bargraph("HBARGRAPH", "40", "140", "100", "16", "-1", "1", 1, "0.55", caption="%5.1f%%"),
    bargraph("HBARGRAPH", "40.5", "140", "121", "15", "-2", "2", 2, "I2/2", zero=1),
    bargraph("HBARGRAPH", "40", "140", "100", "16", "0", "1", 1, "0.3", caption="50%"),
    thermometer("40", "150", "20", "100", "0", "100", "I1*10"),  # 50: n = 35 above Y - 20
    thermometer("40", "150", "20", "100", "0", "100", "I1*100", shadow=0, caption="%4.0f C"),
    thermometer("30.5", "120", "25", "91", "-20", "40", "1000", shadow=3, align=2, font=7),
    thermometer("40", "150", "20", "100", "0", "100", "7", ticks=1, caption="50%"),
    thermometer("40", "150", "20", "100", "0", "0", "1"),                     # Max = Min
    roll("40", "60", "10", "40", "0.0", "1"),
    roll("40", "60", "10", "40", "1.5707963", "1", axis=2),        # lying: W now vertical
    roll("40", "60", "10", "40", "0.5", "0", direction=1),         # standing: no stripe
    roll("I1*10", "80", "12", "36", "-0.7", "57", axis=3, stroke="255"),
    rollbelt("HROLLBELT", "40", "60", "10", "40", 5, axis=3),      # x, x+15 ... x+60
    rollbelt("VROLLBELT", "40", "160", "30", "12", 3, inp="0", axis=1),
    rollbelt("HROLLBELT", "40", "60", "9", "40", 0),
    scale("VSCALE", "40", "140", "6", "100", "0", "1", 6, 4, 8, 1),  # rows Y-2, -21, -41 ...
    scale("VSCALE", "40", "140", "6", "100", "0", "1", 6, 4, 8, 0, stroke="255"),
    scale("VSCALE", "I1*8", "140", "9", "75", "10", "-5", 4, 0, 7, 0, ltype="3"),
    scale("VSCALE", "40", "140", "6", "100", "0", "1", 1, 4, 8, 1),  # spine only
    scale("VSCALE", "40", "140", "6", "100", "0", "1", 3, 2, 8, 3, ltype="-2"),
    scale("VSCALE", "40", "140", "6", "100", "0", "1", 3, 2, 8, 2, ltype="-5"),  # width 1 as for 0
    scale("HSCALE", "40", "140", "100", "6", "0", "1", 3, 1, 8, 2, ltype="-32768"),
    scale("HSCALE", "40", "140", "100", "6", "0", "1", 6, 4, 8, 0),
    scale("HSCALE", "40", "140", "100", "6", "-2", "2", 5, 1, 10, 1, ltype="0"),
    scale("HSCALE", "30.5", "70", "81", "7", "0", "300", 4, 3, 7, 2, ltype="2"),
]

if __name__ == "__main__":
    out = ["# made by tools/anx/make_instrument_geometry.py"]
    for line, calls in CASES:
        out.append("CASE\t" + "\t".join(line))
        out.extend(calls)
        out.append("")
    with open(OUT, "w") as f:
        f.write("\n".join(out))
