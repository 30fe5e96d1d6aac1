#!/usr/bin/python3
"""Writes the system files of the unattended-run tests (tests/data/frontend/) from the record
layouts of the system file, block by block: header, base block record, each block's own lines,
connection records and sections 3 to 9. Our own writer is not used, so the program is tested
against files it did not make.

MESSAGE.BSY   generator "Signal" (sine, amplitude 5, omega pi/2) -> message block "Alarm"
              ("Druck hoch" / "Druck normal") and -> file output MESSAGE.SIM; 10 s in steps of
              0.1 s. The sine rises above the switching threshold 2.5 at t mod 4 = 1/3 and falls
              below it at 5/3, so the run makes six entries. Section 9 names the log MELDUNG.LOG.
PASSIVE.BSY   constant 1 -> drain "A"; a passive source "A"; constant 2 -> file output
              PASSIVE.SIM.
UNNAMED.BSY   constant 3 -> file output left at its default name "*.SIM".
LINKCASE.BSY  constant 1 -> drain "A", constant 2 -> drain "a" (later in the list); source "A"
              -> file output LINK_UPPER.SIM, source "a" -> file output LINK_LOWER.SIM. Drain
              names are compared exactly, a source's without case: both sources bind drain "a".

Every file has access mode 100, so it opens whatever its modification date is.

Run: /usr/bin/python3 tools/make_run_fixtures.py  (from the repository root)
"""
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "data", "frontend")


def real(x):
    """The run-time library's 23-character text of an extended real."""
    if x == 0:
        return " 0.00000000000000E+0000"
    exp = int(math.floor(math.log10(abs(x))))
    mant = abs(x) / 10.0 ** exp
    text = "%.14f" % mant
    if text.startswith("10."):
        exp += 1
        text = "%.14f" % (abs(x) / 10.0 ** exp)
    elif mant < 1:
        exp -= 1
        text = "%.14f" % (abs(x) / 10.0 ** exp)
    return ("-" if x < 0 else " ") + text + "E" + ("-" if exp < 0 else "+") + "%04d" % abs(exp)


def block(type_id, type_name, name, x, y, width, height, nin, nout, own, passive=False):
    """The base record (seven lines) followed by the block's own lines."""
    return ["%d   %s" % (type_id, type_name), name,
            "%d %d %d %d  100" % (x, y, x + width - 1, y + height - 1),
            str(nin), str(nout), "0 %d 0   0" % (1 if passive else 0)] + own


def generator_sine(name, x, y, amplitude, omega):
    # signal type and jump at zero; amplitude, offset, delay; omega, phase; pulse times; formula
    return block(301, "GENERATOR", name, x, y, 72, 52, 0, 1, [
        "0   0",
        "%s   %s   %s" % (real(amplitude), real(0), real(0)),
        "%s   %s" % (real(omega), real(0)),
        "%s   %s   %s   %s" % (real(1), real(2), real(0), real(0)),
        ""])


def constant(name, x, y, value):
    return block(306, "CONST", name, x, y, 72, 52, 0, 1, [real(value) + "  0"])


def message(name, x, y, on_text, off_text):
    # texts; active flags; priorities; play flags; wave files
    return block(388, "MESSAGE", name, x, y, 34, 34, 1, 0,
                 [on_text, off_text, "1   1", "1   0", "0   0", "", ""])


def file_output(name, x, y, file_name):
    return block(373, "FILEOUTPUT", name, x, y, 72, 52, 1, 0, [file_name, real(0) + "   0"])


def drain(name, x, y):
    return block(376, "SENKE", name, x, y, 34, 34, 1, 0, ["1"])


def source(name, x, y, passive=False):
    return block(310, "QUELLE", name, x, y, 34, 34, 0, 1, ["1"], passive)


def system(title, blocks, wires, message_log):
    lines = ["[Version]", "6.1.1.268", "[File Access]", "100   ", "46100"]
    lines += ["! " + title] + ["! "] * 7
    lines += ["[Block Count]", str(len(blocks))]
    for i, record in enumerate(blocks):
        lines += ["[Block #%d]" % i] + record
    lines += ["[Connection Count]", str(len(wires))]
    for i, (src, out, dst, inp) in enumerate(wires):
        lines += ["[Connection #%d]" % i,
                  "%d   %d   %d   %d   16711680   -1   " % (src, out, dst, inp) + "0 " * 16]
    # end time 10, step 0.1, no real time, progress bar, lateness tolerated, reserved 1, Euler,
    # range check, no display options, no beep, priority 4
    lines += ["[Simulation Parameters]",
              "%s   %s   0   2   1  1   0   1   0   0   4" % (real(10), real(0.1)),
              "[Logical Levels]", "%s   %s   %s" % (real(0), real(5), real(2.5)),
              "[Frame Count]", "0",
              "[Optimization Parameters Count]", "0",
              "[Optimization Control Parameters]",
              "20   5   100   3   10   1   10   1   12345",
              "%s   %s   %s" % (real(1), real(0), real(0)), "OPT.DAT", "0", "1",
              "[Batch Parameters Count]", "0",
              "[Message Options]", message_log]
    return lines


def write(name, lines):
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp1252"))


def main():
    os.makedirs(OUT, exist_ok=True)
    write("MESSAGE.BSY", system("Meldungen eines Sinus", [
        generator_sine("Signal", 50, 100, 5.0, math.pi / 2),
        message("Alarm", 200, 50, "Druck hoch", "Druck normal"),
        file_output("Datei", 200, 150, "MESSAGE.SIM"),
    ], [(0, 1, 1, 1), (0, 1, 2, 1)], "MELDUNG.LOG"))
    write("PASSIVE.BSY", system("Passive Signalquelle", [
        constant("Eins", 50, 50, 1.0),
        drain("A", 200, 50),
        source("A", 50, 150, passive=True),
        constant("Zwei", 50, 250, 2.0),
        file_output("Datei", 200, 250, "PASSIVE.SIM"),
    ], [(0, 1, 1, 1), (3, 1, 4, 1)], ""))
    write("UNNAMED.BSY", system("Dateiausgabe ohne Namen", [
        constant("Drei", 50, 50, 3.0),
        file_output("Ohne Namen", 200, 50, "*.SIM"),
    ], [(0, 1, 1, 1)], ""))
    write("LINKCASE.BSY", system("Senken A und a", [
        constant("Eins", 50, 50, 1.0),
        drain("A", 200, 50),
        constant("Zwei", 50, 150, 2.0),
        drain("a", 200, 150),
        source("A", 50, 250),
        file_output("Gross", 200, 250, "LINK_UPPER.SIM"),
        source("a", 50, 350),
        file_output("Klein", 200, 350, "LINK_LOWER.SIM"),
    ], [(0, 1, 1, 1), (2, 1, 3, 1), (4, 1, 5, 1), (6, 1, 7, 1)], ""))
    print("written to " + os.path.normpath(OUT))


if __name__ == "__main__":
    main()
