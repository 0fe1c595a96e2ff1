#!/usr/bin/env python3
"""Keeps the code's layers one-way.

Reads the layer table of README.md (section "Layers"): each row names a
folder (or a single file) and the folders its files include. Every #include
under the table's top folders that reaches a folder its row does not name is
reported as FILE:LINE, and so is a source file that no row holds and a row
that names a folder none of its files includes; each fails the check. The
table itself must have no circle.
"""
import os
import re
import sys

# The project; a test points it at a small tree of its own (--root DIR).
ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
# Where the build looks for headers, besides the including file's own folder.
INCLUDE_ROOTS = ["src", "engine/include", "engine", "engine_helpers", "platform", "online"]
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".cc", ".c")
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^">]+)[">]')
ROW = re.compile(r"^\|\s*`([^`]+)`\s*\|(.*)\|\s*$")
NAMED = re.compile(r"`([^`]+)`")


def read_table(readme):
    """{folder: [folders it names]} from the rows under the "Layers" heading."""
    table, inside = {}, False
    with open(readme, encoding="utf-8") as text:
        for line in text:
            if line.startswith("#"):
                inside = line.strip().lstrip("#").strip().lower() == "layers"
                continue
            row = ROW.match(line) if inside else None
            if row:
                cells = row.group(2).split("|")
                folder = row.group(1).strip("/")
                table[folder] = [name.strip("/") for name in NAMED.findall(cells[-1])]
    return table


def check_one_way(table):
    """Exits on a circle or an unknown name."""
    done = set()

    def visit(folder, path):
        if folder in done:
            return
        if folder in path:
            sys.exit("layer table: a circle: " + " -> ".join(path + [folder]))
        if folder not in table:
            sys.exit("layer table: `%s` is named but has no row of its own" % folder)
        for name in table[folder]:
            visit(name, path + [folder])
        done.add(folder)

    for folder in table:
        visit(folder, [])


def folder_of(path, folders):
    """The table's folder that holds path (the longest that fits), or None."""
    best = None
    for folder in folders:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best):
                best = folder
    return best


def sources(folders):
    found = set()
    for top in {folder.split("/")[0] for folder in folders}:
        for directory, _, names in os.walk(os.path.join(ROOT, top)):
            found.update(os.path.relpath(os.path.join(directory, name), ROOT)
                         for name in names if name.endswith(SOURCE_ENDINGS))
    return sorted(found)


def resolve(including, target):
    """The project file an include names, or None for a system header."""
    for base in [os.path.dirname(including)] + INCLUDE_ROOTS:
        candidate = os.path.normpath(os.path.join(base, target))
        if os.path.isfile(os.path.join(ROOT, candidate)):
            return candidate
    return None


def main():
    table = read_table(os.path.join(ROOT, "README.md"))
    if not table:
        sys.exit("README.md: no layer table under a heading \"Layers\"")
    check_one_way(table)
    folders = list(table)
    used = {folder: set() for folder in folders}
    faults = 0
    for path in sources(folders):
        own = folder_of(path, folders)
        if own is None:
            print("%s: no row of the layer table holds it" % path)
            faults += 1
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as text:
            for number, line in enumerate(text, 1):
                found = INCLUDE.match(line)
                target = found and resolve(path, found.group(1))
                if not target:
                    continue
                other = folder_of(target, folders)
                if other is None or other == own:
                    continue
                used[own].add(other)
                if other not in table[own]:
                    print("%s:%d: includes %s, but the row of %s/ does not name %s/" %
                          (path, number, target, own, other))
                    faults += 1
    for folder in folders:
        for name in table[folder]:
            if name not in used[folder]:
                print("layer table: the row of %s/ names %s/, which none of its files includes" %
                      (folder, name))
                faults += 1
    if faults:
        print("%d fault(s) against the layer table of README.md" % faults)
        return 1
    return 0


if __name__ == "__main__":
    if len(sys.argv) == 3 and sys.argv[1] == "--root":
        ROOT = os.path.abspath(sys.argv[2])
    elif len(sys.argv) != 1:
        sys.exit("usage: check_layers.py [--root DIR]")
    sys.exit(main())
