#!/usr/bin/env python3
"""Checks that no C/C++ source of the game holds a display text: every text a player reads comes
from the language files, the scenario or a data file, in all three languages. A string or
character literal that holds a character outside ASCII is taken for a display text; comments are
not looked at. Tests and benchmarks are not the game and are skipped. The files in EXCUSED hold
such literals for a reason other than showing them, each given beside it.

Usage: tools/check_texts.py [ROOT]    (ROOT defaults to the repository this script is in)
Prints one "file:line: ..." per literal and exits 1 when there is any.
"""

import os
import re
import subprocess
import sys

SOURCE = re.compile(r"\.(c|cc|cpp|h|hpp)$")
SKIPPED = ("tests/", "bench/")  # not the game: their texts are fixtures and sample labels

# file -> why its literals are not display texts
EXCUSED = {
    "engine/sdl/line_break.cpp":
        "the punctuation that may not start or end a line, by which the line breaker decides",
    "screens/strategy_dialog.cpp":
        "the marks by which the guide's headings are recognised in the guide's own text",
}

RAW_START = re.compile(r'(?:u8|u|U|L)?R"([^()\\ \t\n]{0,16})\(')
PREFIX = re.compile(r"(?:u8|u|U|L)$")


def literals(text):
    """(line, literal text) of every string and character literal, comments skipped."""
    out = []
    i, line, n = 0, 1, len(text)
    while i < n:
        c = text[i]
        if c == "\n":
            line += 1
            i += 1
        elif text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
        elif text.startswith("/*", i):
            end = text.find("*/", i + 2)
            end = n if end < 0 else end + 2
            line += text.count("\n", i, end)
            i = end
        elif c == "R" or (c in "uUL" and RAW_START.match(text, i)):
            m = RAW_START.match(text, i)
            # A raw literal only where the R (or its prefix) starts a token.
            if m and (i == 0 or not (text[i - 1].isalnum() or text[i - 1] == "_")):
                close = ")" + m.group(1) + '"'
                end = text.find(close, m.end())
                end = n if end < 0 else end
                out.append((line, text[m.end():end]))
                line += text.count("\n", i, end)
                i = end + len(close)
            else:
                i += 1
        elif c in "\"'":
            # A quote right after a digit is a digit separator (1'000), not a literal.
            if c == "'" and i > 0 and (text[i - 1].isalnum() or text[i - 1] == "_") and \
                    not PREFIX.search(text[max(0, i - 2):i]):
                i += 1
                continue
            j = i + 1
            while j < n and text[j] != c and text[j] != "\n":
                j += 2 if text[j] == "\\" else 1
            out.append((line, text[i + 1:j]))
            i = j + 1
        else:
            i += 1
    return out


def sources(root):
    try:
        # Tracked files and new ones not yet added (but not what git ignores, such as build/).
        out = subprocess.run(["git", "-C", root, "ls-files", "-z", "--cached", "--others",
                              "--exclude-standard"], check=True, capture_output=True).stdout.decode()
        files = [f for f in out.split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for top, dirs, names in os.walk(root):
            dirs[:] = [d for d in dirs if not d.startswith(".") and d != "build"]
            files += [os.path.relpath(os.path.join(top, n), root).replace(os.sep, "/")
                      for n in names]
    return sorted(f for f in files if SOURCE.search(f) and not f.startswith(SKIPPED) and
                  os.path.isfile(os.path.join(root, f)))


def check(root):
    problems = []
    for rel in sources(root):
        if rel in EXCUSED:
            continue
        with open(os.path.join(root, rel), encoding="utf-8", errors="replace") as f:
            text = f.read()
        for line, literal in literals(text):
            if any(ord(ch) > 0x7F for ch in literal):
                shown = literal if len(literal) <= 40 else literal[:40] + "…"
                problems.append(f"{rel}:{line}: display text in the code: \"{shown}\" "
                                "(put it in assets/Language/chinese_zh|hk|jp.txt and fetch it "
                                "by key)")
    for rel in EXCUSED:
        if not os.path.isfile(os.path.join(root, rel)):
            problems.append(f"{rel}: excused in tools/check_texts.py but not in the tree")
    return problems


def main():
    root = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                           os.path.join(os.path.dirname(__file__), ".."))
    problems = check(root)
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} display text(s) in C++ sources")
        return 1
    print(f"no display text in {len(sources(root))} C++ sources")
    return 0


if __name__ == "__main__":
    sys.exit(main())
