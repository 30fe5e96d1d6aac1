#!/usr/bin/python3
"""Reads the state file the state-output block wrote (tests/data/data_blocks/state_written.bsf,
kept byte-identical to the program's output by the state-file tests) with Python's configparser
and checks what an independent INI reader sees: the "[System File]" section with the system
file's name as a key without value, one "[Block #i]" section per block with its name and type,
the outputs, and the first-order lag's "y0" equal to 1 - exp(-2) within the matrix
exponential's series error.

Run: /usr/bin/python3 tools/check_state_file.py
"""
import configparser
import math
import os

path = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "data_blocks", "state_written.bsf")
with open(path, "rb") as f:
    raw = f.read()
assert raw.endswith(b"\r\n") and b"\n" not in raw.replace(b"\r\n", b""), "CR LF line ends"

ini = configparser.ConfigParser(allow_no_value=True, interpolation=None, delimiters=("=",))
ini.optionxform = str
ini.read_string(raw.decode("cp1252"))
assert ini.sections() == ["System File", "Block #0", "Block #1", "Block #2"], ini.sections()
assert list(ini["System File"].keys()) == ["C:\\Sim\\Anlage.BSY"]
expected = {"Block #0": ("Zustand", "STATE2FILE"), "Block #1": ("Eins", "CONST"), "Block #2": ("Strecke", "PT1")}
for section, (name, type_name) in expected.items():
    assert ini[section]["Name"] == name and ini[section]["Type"] == type_name, section
assert "Out1" not in ini["Block #0"]
assert float(ini["Block #1"]["Out1"]) == 1.0
y0 = float(ini["Block #2"]["y0"])
# The lag runs 8 steps of h = 0.125 under the matrix exponential, whose series stops with a
# remainder below 1e-10 / h in the integral over a step: at most 2.4e-9 of error per step.
assert abs(y0 - (1 - math.exp(-2))) < 2e-8, y0
assert float(ini["Block #2"]["Out1"]) == y0
print("configparser reads", path, "with", len(ini.sections()), "sections")
