#!/usr/bin/python3
"""An independent writer and reader of revision files (*.brf).

A revision file is a text of CR LF lines in which every byte of every line is replaced by its
complement (255 - b); line ends stay as they are. After complementing back the lines are
"[PASSWORD]", the password, then per revision: "[REVISION START]", "[REV NAME]", name,
"[REV DATETIME]", date and time, "[REV EDITOR]", editor, "[REV COMMENT START]", comment lines,
"[REV COMMENT END]", the lines of the system file, "[REVISION END]".

Writes into tests/data/revisions/:
  new.brf           a new file without password (two lines)
  abc.brf           one revision named "abc" (its name is stored as 9E 9D 9C)
  two.brf           password "Geheim", a revision of examples/PT2.BSY with a two-line comment and
                    one of tests/data/superblocks/inner.sbl without comment
  two.rows          what the revision list shows for two.brf, one row per line, columns
                    separated by "|" (name, date and time, editor, comment column)
and reads back every .brf in that folder, also program.brf, which the program's tests write:
each must parse into whole revisions.

Run: /usr/bin/python3 tools/brf.py
"""
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(ROOT, "tests", "data", "revisions")


def complement(data):
    return bytes(255 - b for b in data)


def write(path, password, revisions):
    lines = [b"[PASSWORD]", password.encode("cp1252")]
    for name, when, editor, comment, system in revisions:
        lines += [b"[REVISION START]", b"[REV NAME]", name.encode("cp1252"), b"[REV DATETIME]",
                  when.encode("cp1252"), b"[REV EDITOR]", editor.encode("cp1252"), b"[REV COMMENT START]"]
        lines += [c.encode("cp1252") for c in comment]
        lines.append(b"[REV COMMENT END]")
        lines += system
        lines.append(b"[REVISION END]")
    for line in lines:
        if any(b in (0xF2, 0xF5, 0xFF) for b in line):
            raise ValueError("a line holds a byte whose complement breaks the file: %r" % line)
    with open(path, "wb") as f:
        f.write(b"".join(complement(line) + b"\r\n" for line in lines))


def read(path):
    """(password, [(name, when, editor, comment lines, system lines)])"""
    data = open(path, "rb").read()
    if data and not data.endswith(b"\r\n"):
        raise ValueError("%s: the last line has no line end" % path)
    lines = [complement(line) for line in data.split(b"\r\n")[:-1]] if data else []
    if len(lines) < 2 or lines[0] != b"[PASSWORD]":
        raise ValueError("%s: no password head" % path)
    password, at, revisions = lines[1].decode("cp1252"), 2, []
    while at < len(lines):
        if lines[at] != b"[REVISION START]":
            raise ValueError("%s: line %d is no revision start" % (path, at + 1))
        head = lines[at:at + 8]
        if [head[1], head[3], head[5], head[7]] != [b"[REV NAME]", b"[REV DATETIME]", b"[REV EDITOR]",
                                                    b"[REV COMMENT START]"]:
            raise ValueError("%s: broken revision head at line %d" % (path, at + 1))
        comment_end = lines.index(b"[REV COMMENT END]", at + 8)
        end = lines.index(b"[REVISION END]", comment_end)
        revisions.append((head[2].decode("cp1252"), head[4].decode("cp1252"), head[6].decode("cp1252"),
                          [c.decode("cp1252") for c in lines[at + 8:comment_end]], lines[comment_end + 1:end]))
        at = end + 1
    return password, revisions


def system_lines(rel):
    data = open(os.path.join(ROOT, rel), "rb").read()
    return data.split(b"\r\n")[:-1]


def row_text(revision):
    name, when, editor, comment, _ = revision
    shown = comment[0] if comment else ""
    if len(comment) > 1:
        shown += " ..."
    return "|".join([name, when, editor, shown])


def main():
    os.makedirs(OUT, exist_ok=True)
    write(os.path.join(OUT, "new.brf"), "", [])
    write(os.path.join(OUT, "abc.brf"), "", [("abc", "01.02.2026 03:04:05", "", [], [])])
    revisions = [
        ("PT2.BSY", "12.12.2026 10:11:12", "Müller", ["Sprungantwort", "zweite Zeile"], system_lines("examples/PT2.BSY")),
        ("inner.sbl", "13.12.2026 08:00:00", "Weiß", [], system_lines("tests/data/superblocks/inner.sbl")),
    ]
    write(os.path.join(OUT, "two.brf"), "Geheim", revisions)
    with open(os.path.join(OUT, "two.rows"), "w", encoding="utf-8") as f:
        for r in revisions:
            f.write(row_text(r) + "\n")
    for name in sorted(os.listdir(OUT)):
        if name.endswith(".brf"):
            password, revs = read(os.path.join(OUT, name))
            print("%s: password %r, %d revision(s)%s" % (name, password, len(revs),
                                                         "".join("; " + row_text(r) for r in revs)))
    assert open(os.path.join(OUT, "abc.brf"), "rb").read().find(b"\x9e\x9d\x9c\r\n") > 0


if __name__ == "__main__":
    main()
