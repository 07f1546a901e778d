#!/usr/bin/env python3
"""Checks that every #include of the sources follows the folder layers of src/layers.txt.

Each "#include "folder/File.h"" names a header of another folder (or of its own). An edge
from a source's folder to another folder is allowed only when the table lists it; the table
itself must have no cycle, so the layers go in one direction. System headers of the platforms
(SDL, FreeType, fontconfig, libpng, POSIX, Win32, emscripten) belong to src/platform alone.

    python3 tests/layers/check_includes.py SOURCE_DIR [FOLDER ...]

FOLDER defaults to src; other folders (examples/) are checked against the table's rows for
them. Exit 0 when every include is allowed, 1 with one line per offending include otherwise.
"""
import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+([<"])([^>"]+)[>"]')
# System headers only the platform layer may include.
PLATFORM_ONLY = re.compile(r"^(SDL|ft2build\.h|freetype/|fontconfig/|png\.h|pngconf\.h|unistd\.h|fcntl\.h|dlfcn\.h|"
                           r"signal\.h|pthread\.h|sys/|windows\.h|winsock|mmsystem\.h|dinput\.h|dsound\.h|ddraw\.h|"
                           r"objbase\.h|emscripten)", re.IGNORECASE)
SOURCE_ENDINGS = (".h", ".hpp", ".cpp", ".c", ".inc")


def read_table(path):
    """{folder: set of folders it may include}, in the file's order."""
    table = {}
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            line = line.split("#", 1)[0].strip()
            if not line:
                continue
            if ":" not in line:
                sys.exit(f"{path}:{number}: expected 'folder: folders it may include'")
            folder, uses = line.split(":", 1)
            folder = folder.strip()
            if folder in table:
                sys.exit(f"{path}:{number}: {folder} is listed twice")
            table[folder] = set(uses.split())
    for folder, uses in table.items():
        for used in uses:
            if used not in table:
                sys.exit(f"{path}: {folder} may include {used}, which has no row of its own")
    return table


def find_cycle(table):
    """A list of folders that include one another round in a circle, or None."""
    state = {}

    def visit(folder, trail):
        state[folder] = "open"
        for used in sorted(table[folder]):
            if state.get(used) == "open":
                return trail[trail.index(used):] + [used] if used in trail else [folder, used]
            if used not in state:
                cycle = visit(used, trail + [used])
                if cycle:
                    return cycle
        state[folder] = "done"
        return None

    for folder in table:
        if folder not in state:
            cycle = visit(folder, [folder])
            if cycle:
                return cycle
    return None


def folder_of_include(name, source_folder, table):
    """The table folder an include names: its longest leading folder that has a row."""
    parts = name.split("/")[:-1]
    for n in range(len(parts), 0, -1):
        candidate = "/".join(parts[:n])
        if candidate in table:
            return candidate
    return source_folder if not parts else "/".join(parts)


def main():
    if len(sys.argv) < 2:
        sys.exit(__doc__)
    root = sys.argv[1]
    tops = sys.argv[2:] or ["src"]
    table = read_table(os.path.join(root, "src", "layers.txt"))
    cycle = find_cycle(table)
    problems = []
    if cycle:
        problems.append("src/layers.txt: the layers form a cycle: " + " -> ".join(cycle))
    for top in tops:
        for dirpath, _, files in os.walk(os.path.join(root, top)):
            for name in sorted(files):
                if not name.endswith(SOURCE_ENDINGS):
                    continue
                path = os.path.join(dirpath, name)
                rel = os.path.relpath(path, root)
                folder = os.path.relpath(dirpath, os.path.join(root, "src") if top == "src" else root)
                folder = folder.replace(os.sep, "/")
                # A folder without a row of its own belongs to the nearest folder above it that has one.
                while folder not in table and "/" in folder:
                    folder = folder.rsplit("/", 1)[0]
                if folder not in table:
                    problems.append(f"{rel}: the folder {folder} has no row in src/layers.txt")
                    continue
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        kind, header = m.groups()
                        if kind == "<":
                            if PLATFORM_ONLY.match(header) and not (folder == "platform" or folder.startswith("platform/")):
                                problems.append(f"{rel}:{number}: <{header}> is a platform header; only src/platform "
                                                "may include it")
                            continue
                        target = folder_of_include(header, folder, table)
                        if target != folder and target not in table[folder]:
                            problems.append(f"{rel}:{number}: {folder} may not include {header} ({target}); "
                                            f"src/layers.txt lets {folder} include: "
                                            f"{' '.join(sorted(table[folder])) or 'nothing'}")
    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} include(s) against the layers; move the code or change src/layers.txt")
        return 1
    print(f"every include follows the {len(table)} layers of src/layers.txt")
    return 0


if __name__ == "__main__":
    sys.exit(main())
