#!/usr/bin/python3
"""Writes the superblock fixtures of tests/data/superblocks/ from a plain description of
their diagrams, in the system-file layout (Windows-1252, CR LF, 23-character reals).

nested.bsy   CONST "Sollwert" -> SUPERBLOCK "Regelstrecke" (outer.sbl) -> PT1 "Messglied".
             The superblock carries the export value T = 0.3 for its inner PT1 "Filter"
             (the file's own value is 1.0).
outer.sbl    P "Verstärkung" (K 2) -> SUPERBLOCK "Kern" (inner.sbl) -> PT1 "Filter" (exported).
             The inner superblock's record carries the export value K = 3 for "Glied"
             (inner.sbl's own value is 1.0).
inner.sbl    PT1 "Glied" (T 0.2, exported) -> P "Halbe" (K 0.5).
flat.bsy     the same diagram flattened by hand: every block at top level, with the export
             values written into the blocks' own parameters.
self.sbl     a superblock file whose only block is a superblock of itself.
loop_a.sbl,  two files that contain each other.
loop_b.sbl
missing_inner.sbl  a superblock file naming a file that does not exist.

Run: /usr/bin/python3 tools/make_superblock_fixtures.py  (from the repository root)
"""
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "superblocks")


def real(x):
    """The run-time library's 23-character text of an extended real."""
    if x == 0:
        mant, exp = 0.0, 0
    else:
        exp = 0
        mant = abs(x)
        while mant >= 10:
            mant /= 10
            exp += 1
        while mant < 1:
            mant *= 10
            exp -= 1
    text = "%.14f" % mant
    if text.startswith("10."):  # rounding carried into a new digit
        text = "%.14f" % (mant / 10)
        exp += 1
    return ("-" if x < 0 else " ") + text + "E" + ("-" if exp < 0 else "+") + "%04d" % abs(exp)


class Block:
    def __init__(self, type_id, type_name, name, x, y, nin, nout, extra):
        self.type_id, self.type_name, self.name = type_id, type_name, name
        self.x, self.y, self.nin, self.nout, self.extra = x, y, nin, nout, extra

    def record(self, index):
        lines = ["[Block #%d]" % index, "%d   %s" % (self.type_id, self.type_name), self.name,
                 "%d %d %d %d  100" % (self.x, self.y, self.x + 71, self.y + 51),
                 str(self.nin), str(self.nout), "0 0 0   0"]
        return lines + self.extra


def const(name, x, y, c):
    return Block(306, "CONST", name, x, y, 0, 1, [real(c) + "  0"])


def gain(name, x, y, k):
    return Block(313, "P", name, x, y, 1, 1, [real(k) + "  0"])


def pt1(name, x, y, k, t, exported):
    states = "".join(real(0) + "  " for _ in range(8))
    return Block(314, "PT1", name, x, y, 1, 1,
                 [states, "%s   %s   %s   %d" % (real(k), real(t), real(0), 1 if exported else 0)])


def export_par(block, type_id, name, index, lo, hi, value):
    return ["[Export Parameter]", block, str(type_id), name, str(index), "F",
            "%s   %s   %s" % (real(lo), real(hi), real(value))]


def superblock(name, x, y, nin, nout, file_name, pars):
    extra = [file_name, str(len(pars))]
    for p in pars:
        extra += export_par(*p)
    return Block(383, "SUPERBLOCK", name, x, y, nin, nout, extra)


def head(info):
    lines = ["[Version]", "6.1.1.268", "[File Access]", "100   ", "36686"]
    return lines + ["! " + line for line in info]


def body(blocks, conns):
    lines = ["[Block Count]", str(len(blocks))]
    for i, b in enumerate(blocks):
        lines += b.record(i)
    lines += ["[Connection Count]", str(len(conns))]
    for i, (s, so, d, di) in enumerate(conns):
        lines += ["[Connection #%d]" % i,
                  "%d   %d   %d   %d   16711680   255   " % (s, so, d, di) + "0 0 " * 8]
    lines += ["[Simulation Parameters]",
              "%s   %s   0   0   1  1   0   1   0   0   4" % (real(2.0), real(0.01)),
              "[Logical Levels]", "%s   %s   %s" % (real(0), real(5), real(2.5)),
              "[Frame Count]", "0",
              "[Optimization Parameters Count]", "0",
              "[Optimization Control Parameters]",
              "30   8   200   2   5   2   20   2   4711",
              "%s   %s   %s" % (real(0.5), real(0.1), real(0.001)), "OPT.DAT", "0", "0",
              "[Batch Parameters Count]", "0",
              "[Message Options]", "MESSAGES.TXT"]
    return lines


def interface(inputs, outputs, pars):
    lines = ["%d   %d" % (len(inputs), len(outputs))]
    for name, index, pin in inputs + outputs:
        lines += [name, "%d   %d" % (index, pin)]
    lines += ["[Export Parameter Count]", str(len(pars))]
    for p in pars:
        lines += export_par(*p)
    return lines


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


INFO = ["Prüfsystem für Superblöcke", "", "", "", "", "Superblock-Test", "Tester", "Labor"]
BIG = 1e30


def main():
    os.makedirs(OUT, exist_ok=True)
    # inner.sbl: Glied (PT1, K exported) -> Halbe (P 0.5)
    inner_blocks = [pt1("Glied", 25, 25, 1.0, 0.2, True), gain("Halbe", 150, 25, 0.5)]
    write("inner.sbl", head(INFO) + interface(
        [("Glied", 0, 1)], [("Halbe", 1, 1)],
        [("Glied", 314, "K", 1, -BIG, BIG, 1.0), ("Glied", 314, "T", 2, 1e-30, BIG, 0.2)])
        + body(inner_blocks, [(0, 1, 1, 1)]))

    # outer.sbl: Verstärkung (P 2) -> Kern (inner.sbl, K of Glied := 3) -> Filter (PT1, exported)
    outer_blocks = [gain("Verstärkung", 25, 25, 2.0),
                    superblock("Kern", 150, 25, 1, 1, "inner.sbl",
                               [("Glied", 314, "K", 1, -BIG, BIG, 3.0),
                                ("Glied", 314, "T", 2, 1e-30, BIG, 0.2)]),
                    pt1("Filter", 275, 25, 1.0, 1.0, True)]
    write("outer.sbl", head(INFO) + interface(
        [("Verstärkung", 0, 1)], [("Filter", 2, 1)],
        [("Filter", 314, "K", 1, -BIG, BIG, 1.0), ("Filter", 314, "T", 2, 1e-30, BIG, 1.0)])
        + body(outer_blocks, [(0, 1, 1, 1), (1, 1, 2, 1)]))

    # nested.bsy: Sollwert -> Regelstrecke (outer.sbl, T of Filter := 0.3) -> Messglied
    nested = [const("Sollwert", 25, 100, 1.0),
              superblock("Regelstrecke", 150, 100, 1, 1, "outer.sbl",
                         [("Filter", 314, "K", 1, -BIG, BIG, 1.0),
                          ("Filter", 314, "T", 2, 1e-30, BIG, 0.3)]),
              pt1("Messglied", 275, 100, 1.0, 0.5, False)]
    write("nested.bsy", head(INFO) + body(nested, [(0, 1, 1, 1), (1, 1, 2, 1)]))

    # flat.bsy: the same by hand, in the order one would draw it
    flat = [const("Sollwert", 25, 100, 1.0), gain("Verstärkung", 150, 100, 2.0),
            pt1("Glied", 275, 100, 3.0, 0.2, True), gain("Halbe", 400, 100, 0.5),
            pt1("Filter", 525, 100, 1.0, 0.3, True), pt1("Messglied", 650, 100, 1.0, 0.5, False)]
    write("flat.bsy", head(INFO) + body(flat, [(0, 1, 1, 1), (1, 1, 2, 1), (2, 1, 3, 1),
                                                (3, 1, 4, 1), (4, 1, 5, 1)]))

    # self.sbl: P "Eingang" -> SUPERBLOCK "Selbst" (self.sbl)
    write("self.sbl", head(INFO) + interface([("Eingang", 0, 1)], [("Selbst", 1, 1)], [])
          + body([gain("Eingang", 25, 25, 1.0), superblock("Selbst", 150, 25, 1, 1, "self.sbl", [])],
                 [(0, 1, 1, 1)]))
    # loop_a.sbl <-> loop_b.sbl
    for me, other in (("loop_a", "loop_b"), ("loop_b", "loop_a")):
        write(me + ".sbl", head(INFO) + interface([("Weiter", 0, 1)], [("Weiter", 0, 1)], [])
              + body([superblock("Weiter", 25, 25, 1, 1, other + ".sbl", [])], []))
    # missing_inner.sbl names a file that is not there
    write("missing_inner.sbl", head(INFO) + interface([("Fehlt", 0, 1)], [("Fehlt", 0, 1)], [])
          + body([superblock("Fehlt", 25, 25, 1, 1, "gibt_es_nicht.sbl", [])], []))


if __name__ == "__main__":
    main()
