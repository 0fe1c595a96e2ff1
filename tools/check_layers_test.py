#!/usr/bin/env python3
"""The layer check on small trees of its own: it passes a tree that keeps its
table, and fails, naming file and line, on an include added upward or to a
folder its row does not name, on a row naming a folder no file of it includes,
on a file no row holds and on a table with a circle."""
import os
import subprocess
import sys
import tempfile

CHECK = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")

TABLE = """# A project

## Layers

| folder | what it holds | includes |
|---|---|---|
| `engine/include/` | the interface | |
| `engine/` | the core | `engine/include/` |
| `src/core/` | core types | `engine/include/` |
| `src/game/` | the top | `src/core/` |
"""

BASE = {
    "engine/include/hge.h": "#pragma once\n",
    "engine/sdl/window.cpp": '#include "hge.h"\n#include <SDL.h>\n',
    "src/core/debug.h": '#pragma once\n#include "hge.h"\n',
    "src/game/game.cpp": '#include "core/debug.h"\n#include "game/game.h"\n',
    "src/game/game.h": "#pragma once\n",
}

CASES = [
    ("a tree that keeps its table", TABLE, {}, 0, ""),
    ("an include added upward", TABLE,
     {"src/core/debug.h": '#pragma once\n#include "hge.h"\n#include "game/game.h"\n'}, 1,
     "src/core/debug.h:3: includes src/game/game.h, but the row of src/core/ does not name src/game/\n"
     "1 fault(s) against the layer table of README.md\n"),
    ("a folder below that the row does not name", TABLE,
     {"src/core/debug.h": '#pragma once\n#include "hge.h"\n#include "sdl/window.cpp"\n'}, 1,
     "src/core/debug.h:3: includes engine/sdl/window.cpp, but the row of src/core/ does not name "
     "engine/\n"
     "1 fault(s) against the layer table of README.md\n"),
    ("a folder reached only through a named one", TABLE,
     {"src/game/game.cpp": '#include "core/debug.h"\n#include "hge.h"\n'}, 1,
     "src/game/game.cpp:2: includes engine/include/hge.h, but the row of src/game/ does not name "
     "engine/include/\n"
     "1 fault(s) against the layer table of README.md\n"),
    ("a row naming a folder none of its files includes",
     TABLE.replace("| `src/game/` | the top | `src/core/` |",
                   "| `src/game/` | the top | `engine/include/` `src/core/` |"), {}, 1,
     "layer table: the row of src/game/ names engine/include/, which none of its files includes\n"
     "1 fault(s) against the layer table of README.md\n"),
    ("a file no row holds", TABLE, {"src/stray.cpp": ""}, 1,
     "src/stray.cpp: no row of the layer table holds it\n"
     "1 fault(s) against the layer table of README.md\n"),
    ("a table with a circle",
     TABLE.replace("| `src/core/` | core types | `engine/include/` |",
                   "| `src/core/` | core types | `src/game/` |"), {}, 1,
     "layer table: a circle: src/core -> src/game -> src/core\n"),
]


def run(readme, files):
    with tempfile.TemporaryDirectory() as root:
        for path, text in dict(BASE, **files).items():
            os.makedirs(os.path.dirname(os.path.join(root, path)), exist_ok=True)
            with open(os.path.join(root, path), "w", encoding="utf-8") as out:
                out.write(text)
        with open(os.path.join(root, "README.md"), "w", encoding="utf-8") as out:
            out.write(readme)
        done = subprocess.run([sys.executable, CHECK, "--root", root], capture_output=True,
                              text=True, check=False)
        return done.returncode, done.stdout + done.stderr


def main():
    failed = 0
    for name, readme, files, status, output in CASES:
        got_status, got_output = run(readme, files)
        if (got_status, got_output) != (status, output):
            print("%s: expected status %d and\n%s\ngot status %d and\n%s" %
                  (name, status, output, got_status, got_output))
            failed += 1
    print("layer check: %d of %d cases as expected" % (len(CASES) - failed, len(CASES)))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
