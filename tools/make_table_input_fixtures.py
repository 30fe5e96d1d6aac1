#!/usr/bin/python3
"""Writes the tables the table-file input block is tested with, and what it must output.

Each fixture <name>.txt is read here with Python's csv module under the rules of the block
(separator, first data line, time column, runs of separators as one, "," as decimal mark, times
of day as seconds since the first row, the table ending at a backwards time or a row of another
field count). The expected outputs at a list of times come from
scipy.interpolate.interp1d(kind='linear', fill_value='extrapolate') over the rows so read;
<name>.ref holds one line per time: the time, then every output, as Python repr texts.
"""
import csv
import datetime
import io
import os

import numpy as np
from scipy.interpolate import interp1d

OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "data", "table_input")
TODAY = datetime.date(2025, 12, 30)  # the day number 46021 the tests put in as "today"


def seconds(field, reference):
    field = field.strip()
    if " " in field:
        date_text, time_text = field.split(" ", 1)
        if "." in date_text:
            d, m, y = (int(p) for p in date_text.split("."))
        else:
            y, m, d = (int(p) for p in date_text.split("-"))
        day = datetime.date(y, m, d)
    else:
        day, time_text = TODAY, field
    parts = time_text.strip().split(":")
    h, n = int(parts[0]), int(parts[1])
    s = float(parts[2]) if len(parts) > 2 else 0.0
    moment = datetime.datetime.combine(day, datetime.time(h, n)) + datetime.timedelta(seconds=s)
    return moment if reference is None else (moment - reference).total_seconds()


def number(text):
    try:
        return float(text.replace(",", "."))
    except ValueError:
        return None


def read_rows(text, sep, first_line, time_column):
    lines = text.split("\r\n")
    if lines and lines[-1] == "":
        lines.pop()
    rows, width, previous, reference = [], None, None, None
    for line in lines[first_line - 1:]:
        fields = [f.strip() for f in next(csv.reader(io.StringIO(line), delimiter=sep, quoting=csv.QUOTE_NONE))]
        fields = [f for f in fields if f != ""]
        if width is None:
            width = len(fields)
        if len(fields) != width:
            break
        t = number(fields[time_column - 1])
        if t is None:
            if reference is None:
                reference = seconds(fields[time_column - 1], None)
            t = seconds(fields[time_column - 1], reference)
        if previous is not None and t < previous:
            break
        previous = t
        row = [number(f) or 0.0 for f in fields]
        row[time_column - 1] = t
        rows.append(row)
    return rows


def expected(rows, time_column, times):
    data = np.array(rows, dtype=float)
    t = data[:, time_column - 1]
    outputs = [k for k in range(data.shape[1]) if k != time_column - 1][:50]
    result = []
    for T in times:
        values = []
        for k in outputs:
            if len(t) == 1:
                values.append(data[0, k])
            else:
                values.append(float(interp1d(t, data[:, k], kind="linear", fill_value="extrapolate")(T)))
        result.append((T, values))
    return result


def table(name, text, sep, first_line, time_column, times):
    with open(os.path.join(OUT, name + ".txt"), "w", newline="") as f:
        f.write(text)
    rows = read_rows(text, sep, first_line, time_column)
    with open(os.path.join(OUT, name + ".ref"), "w", newline="") as f:
        f.write("rows %d outputs %d\n" % (len(rows), min(len(rows[0]) - 1, 50)))
        for T, values in expected(rows, time_column, times):
            f.write(" ".join([repr(T)] + [repr(float(v)) for v in values]) + "\n")


def crlf(lines):
    return "".join(line + "\r\n" for line in lines)


def main():
    os.makedirs(OUT, exist_ok=True)
    grid = [k * 0.125 for k in range(-8, 57)]
    table("semicolon_commas", crlf([
        "Zeit;Druck;Temperatur",
        "0;1,5;20",
        "1;2,25;21,5",
        "2,5;-0,75;19",
        "4;3;18,25",
        "6;3;30,5",
    ]), ";", 2, 1, grid)
    table("tab_points", crlf([
        "0\t1.5e1\t-2",
        "0.5\t16.25\t-1",
        "2\t\t\t10\t4.5",
        "3.25\t9\t0.125",
    ]), "\t", 1, 1, grid)
    table("colon_runs", crlf([
        "# Kopf",
        "# zweite Kopfzeile",
        "7::0",
        "8::::1",
        "10:0.5:3",
        "11.5::4",
    ]), ":", 3, 2, [k * 0.125 for k in range(-8, 100)])
    table("times_of_day", crlf([
        "08:00:00;10",
        "08:00:30;40",
        "08:01:00;25",
        "08:01:30.500;26",
    ]), ";", 1, 1, [k * 2.5 for k in range(-4, 50)])
    table("dated_midnight", crlf([
        "2025-12-31 23:59:30\t1\t2",
        "01.01.2026 00:00:00\t3\t2",
        "01.01.2026 00:01\t4\t-2",
    ]), "\t", 1, 1, [k * 2.5 for k in range(-4, 50)])
    table("backwards", crlf([
        "0;1", "1;2", "2;4", "1,5;100", "3;100",
    ]), ";", 1, 1, grid)
    table("short_row", crlf([
        "0;1;1", "1;2;3", "2;4", "3;100;100",
    ]), ";", 1, 1, grid)
    table("one_row", crlf(["5;7;8"]), ";", 1, 1, [0.0, 5.0, 6.0, 100.0])
    wide = [";".join(["%d" % t] + ["%d" % (t * k + k) for k in range(1, 56)]) for t in range(4)]
    table("wide", crlf(wide), ";", 1, 1, [-1.0, 0.5, 2.0, 3.0, 4.5])


if __name__ == "__main__":
    main()
