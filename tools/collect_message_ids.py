#!/usr/bin/python3
"""Collects the numbers of the message, caption, label and filter texts named in a folder of
Markdown documents, with the sentences that name them, so that the German text table can be
worded from what each text is for.

    collect_message_ids.py DOC_DIR [--contexts FILE] > tests/data/message_ids.txt

A number counts as a text number when the nearest word before it (skipping over other numbers,
commas, "to", "or", "and", "+") is one of message/text/caption/label/title/filter or a call of
MsgBoxIds, MsgBoxIdCaption, LoadResString or LoadResText. "N to M" takes the whole range.
"""
import re
import sys
from pathlib import Path

LOW, HIGH = 1001, 1699
KEYWORDS = re.compile(
    r"(messages?|texts?|captions?|labels?|titles?|filters?|MsgBoxIds|MsgBoxIdCaption|"
    r"LoadResString|LoadResText|strings?|string-library|ids?|numbers?)$", re.IGNORECASE)
TOOLISH = re.compile(r"(tools?|tags?|glyphs?|bitmaps?|commands?|images?|buttons?|items?)$", re.IGNORECASE)
# Words that may stand between a keyword and a number of its list.
FILLER = {",", "(", "`", "+", "to", "or", "and", "with", "the", "of", "id", "ids", "number", "numbers"}
# Lines about the tool resource library, whose hint strings share the numbers 1001 to 1141
# with the message texts but live in another library.
TOOL_LIBRARY_LINES = ("KXTOOL6", "Tool hints", "hint texts")
# Numbers named "message" that are window messages, not texts.
WINDOW_MESSAGES = {1175}
EXTRA = {
    # "the label, message text 1580 + i" for the page-grid labels i = 1 .. 4
    1580: [1581, 1582, 1583, 1584],
}


def classify(line, start):
    """True when the number starting at `start` is a text number."""
    tokens = re.findall(r"[A-Za-z][A-Za-z-]*\(?|\d+|\S", line[max(0, start - 100):start])
    for token in reversed(tokens):
        word = token.rstrip("(")
        if token.isdigit() or token in FILLER or word.lower() in FILLER:
            continue
        if TOOLISH.search(word):
            return False
        return bool(KEYWORDS.search(word))
    return False


def collect(doc_dir):
    found = {}
    for path in sorted(Path(doc_dir).glob("*.md")):
        for lineno, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            if any(marker in line for marker in TOOL_LIBRARY_LINES):
                continue
            for m in re.finditer(r"\b(\d{4})\b(?:(?:\s+to\s+|\.\.)(\d{4})\b)?", line):
                a = int(m.group(1))
                if not LOW <= a <= HIGH or not classify(line, m.start()):
                    continue
                b = int(m.group(2)) if m.group(2) else a
                if b < a or b > HIGH:
                    b = a
                snippet = line[max(0, m.start() - 160): m.end() + 120]
                for n in list(range(a, b + 1)) + EXTRA.get(a, []):
                    if n in WINDOW_MESSAGES:
                        continue
                    found.setdefault(n, []).append(f"{path.name}:{lineno}: {snippet}")
    return found


def main():
    doc_dir = sys.argv[1]
    found = collect(doc_dir)
    if "--contexts" in sys.argv:
        out = Path(sys.argv[sys.argv.index("--contexts") + 1])
        with out.open("w", encoding="utf-8") as f:
            for n in sorted(found):
                f.write(f"== {n}\n")
                for c in found[n][:6]:
                    f.write(f"   {c}\n")
    print("# Text numbers in use (made by tools/collect_message_ids.py)")
    for n in sorted(found):
        print(n)


if __name__ == "__main__":
    main()
