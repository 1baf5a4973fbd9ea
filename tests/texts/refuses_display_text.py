#!/usr/bin/env python3
"""Builds a small source tree and expects the display-text check to refuse each planted literal,
with its file and line, and nothing else: not comments, not ASCII texts, not tests, benchmarks
or the files the check excuses."""

import os
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check_texts.py")

FILES = {
    # Refused: (file, line) below.
    "battle/screen/panel.cpp": '#include "x.h"\n'
                               'void F() {\n'
                               '    SetText("Day", "第 " + N + " 天");\n'
                               '}\n',
    "screens/raw.cpp": 'auto a = 1\'000;\n'
                       'auto b = R"x(\n'
                       'ok\n'
                       '策略中)x";\n'
                       'char32_t c = U\'～\';\n',
    "data/slots.h": 'inline constexpr const char* kSaved = u8"存档失败～";\n',
    # Passed.
    "campaign/notes.cpp": '// 离间成功～ in a comment\n'
                          '/* 找到“宝物” over\n two lines */\n'
                          'auto k = Text("str41");  // 开垦\n'
                          'auto q = "a \\" quote";\n',
    "tests/battle/outcome_test.cpp": 'EXPECT_EQ(m, "我军战胜");\n',
    "bench/frame_bench.cpp": 'label->SetText("第1日");\n',
    "engine/sdl/line_break.cpp": 'constexpr auto kNoStart = U"、。";\n',
    "screens/strategy_dialog.cpp": 'bool h = line.rfind("【", 0) == 0;\n',
}
EXPECTED = {("battle/screen/panel.cpp", 3), ("screens/raw.cpp", 2), ("screens/raw.cpp", 5),
            ("data/slots.h", 1)}


def main():
    with tempfile.TemporaryDirectory() as tree:
        for rel, text in FILES.items():
            path = os.path.join(tree, rel)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
        result = subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)
        found = set()
        for line in result.stdout.splitlines():
            parts = line.split(":")
            if len(parts) > 2 and parts[1].isdigit():
                found.add((parts[0], int(parts[1])))
        ok = result.returncode == 1 and found == EXPECTED
        # "第 " and " 天" are two literals on one line: both reported.
        ok = ok and sum(1 for l in result.stdout.splitlines()
                        if l.startswith("battle/screen/panel.cpp:3:")) == 2
        if not ok:
            print(result.stdout, result.stderr)
            print("expected refusals at", sorted(EXPECTED), "got", sorted(found))
            return 1
        # A clean tree passes once the planted files are gone.
        for rel, _ in sorted(EXPECTED):
            if os.path.exists(os.path.join(tree, rel)):
                os.remove(os.path.join(tree, rel))
        clean = subprocess.run([sys.executable, CHECK, tree], capture_output=True, text=True)
        if clean.returncode != 0:
            print(clean.stdout)
            return 1
    print("the display-text check refuses every planted literal and nothing else")
    return 0


if __name__ == "__main__":
    sys.exit(main())
