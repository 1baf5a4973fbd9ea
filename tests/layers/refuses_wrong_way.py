#!/usr/bin/env python3
"""Plants wrong-way includes in a scratch copy of the sources and expects the layer check to
refuse each one, with its file and line, and nothing else. The untouched copy must pass first,
so every refusal comes from a planted line."""

import os
import shutil
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else
                       os.path.join(os.path.dirname(__file__), "..", ".."))
CHECK = os.path.join(ROOT, "tools", "check_layers.py")

# (file the line goes into, the line, words the refusal must contain)
PLANTS = [
    ("battle/rule.cpp", '#include "screens/game_panel.h"', "battle/ may not include screens/"),
    ("battle/ai.cpp", '#include "battle/screen/board_view.h"',
     "battle/ may not include battle/screen/"),
    ("engine/core/engine.cpp", '#include "framework/event_center.h"',
     "engine/ may not include framework/"),
    ("engine/ui/text.cpp", '#include "engine/sdl/renderer.h"', "engine/ may not include engine/sdl/"),
    ("db/database.cpp", '#include "data/records.h"', "db/ may not include data/"),
    ("framework/event_center.cpp", '#include "commands/rules/command_result.h"',
     "framework/ may not include commands/rules/"),
    ("campaign/chronicle.cpp", '#include "framework/ui/ui_manager.h"',
     "campaign/ may not include framework/ui/"),
    ("commands/action_dialog.h", '#include "screens/game_panel.h"',
     "commands/ may not include screens/"),
    ("commands/rules/interior.cpp", '#include "framework/ui/toast_mgr.h"',
     "commands/rules/ may not include framework/ui/"),
    ("commands/rules/military.h", '#include "engine/ui/text.h"',
     "commands/rules/ never includes engine/ui/"),
    ("commands/rules/captives.cpp", '#include "commands/action_dialog.h"',
     "commands/rules/ may not include commands/"),
    ("month_end/month_end_rules.cpp", '#include "framework/ui/ui_manager.h"',
     "month_end/ may not include framework/ui/"),
    ("month_end/month_end_rules.h", '#include "engine/anim/animator.h"',
     "month_end/ never includes engine/anim/"),
    ("month_end/month_end_rules.cpp", '#include "screens/screen_store.h"',
     "month_end/ may not include screens/"),
    ("data/data_service.cpp", "#include <SDL.h>", "which only engine/sdl/ and"),
    ("screens/game_panel.cpp", "#include <sqlite3.h>", "which only db/ and"),
    ("campaign/ai_manager.cpp", '#include "campaign/no_such_header.h"', "no file in the tree"),
]


def run(root):
    result = subprocess.run([sys.executable, CHECK, root], capture_output=True, text=True)
    return result.returncode, result.stdout.splitlines()


def copy_sources(scratch):
    files = subprocess.run(["git", "-C", ROOT, "ls-files", "--cached", "--others",
                            "--exclude-standard"], check=True, capture_output=True,
                           text=True).stdout.split()
    for f in files:
        if f == "docs/ARCHITECTURE.md" or f.endswith((".c", ".cc", ".cpp", ".h", ".hpp")):
            if os.path.isfile(os.path.join(ROOT, f)):
                os.makedirs(os.path.join(scratch, os.path.dirname(f)), exist_ok=True)
                shutil.copy(os.path.join(ROOT, f), os.path.join(scratch, f))
    # The battle screen's header, so that the battle rules including it is a wrong way and not
    # a missing file.
    os.makedirs(os.path.join(scratch, "battle", "screen"), exist_ok=True)
    with open(os.path.join(scratch, "battle", "screen", "board_view.h"), "w") as f:
        f.write("#pragma once\n")


def main():
    failures = []
    with tempfile.TemporaryDirectory() as scratch:
        copy_sources(scratch)
        code, lines = run(scratch)
        if code != 0:
            print("the untouched copy is refused already:\n" + "\n".join(lines))
            return 1
        expected = {}
        for path, line, words in PLANTS:
            full = os.path.join(scratch, path)
            if not os.path.isfile(full):
                failures.append(f"{path}: no such source to plant in")
                continue
            with open(full, encoding="utf-8") as f:
                number = len(f.read().splitlines()) + 1
            with open(full, "a", encoding="utf-8") as f:
                f.write(line + "\n")
            expected[f"{path}:{number}:"] = words
        code, lines = run(scratch)
        if code == 0:
            failures.append("the check passed with wrong-way includes planted")
        for where, words in expected.items():
            found = [l for l in lines if l.startswith(where)]
            if not any(words in l for l in found):
                failures.append(f"{where} not refused as '{words}': {found}")
        reported = [l for l in lines if not l.endswith("docs/ARCHITECTURE.md")]
        for l in reported:
            if not any(l.startswith(w) for w in expected):
                failures.append(f"refused a line nobody planted: {l}")
    for f in failures:
        print(f)
    print(f"{len(PLANTS)} planted includes, {len(failures)} problems")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
