#!/usr/bin/env python3
"""The floors of the code (docs/floors.txt): checks that every #include points down, and writes
the README's floor list from the same file.

  floors.py check [--root DIR]    every include of every C++ file against the floors, and the
                                  README's list against the file; exit 1 with one line per fault
  floors.py readme [--root DIR]   rewrites the README's list from the floors file
"""
import argparse
import os
import re
import sys

FLOORS_FILE = os.path.join("docs", "floors.txt")
README_FILE = "README.md"
BEGIN = "<!-- floors: begin (written from docs/floors.txt by tools/floors/floors.py readme; edit that file) -->"
END = "<!-- floors: end -->"
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc", ".inl")
SKIPPED_DIRS = {".git", "build", "node_modules"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


class FloorsError(Exception):
    pass


class Floors:
    """The parsed floors file: folder -> floor number, and the named exceptions."""

    def __init__(self, text, origin=FLOORS_FILE):
        self.floors = []       # list of lists of folders, lowest first
        self.floor_of = {}     # folder -> index
        self.exceptions = {}   # (file, header) -> why
        for number, raw in enumerate(text.splitlines(), 1):
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if line.startswith("except "):
                m = re.fullmatch(r"except\s+(\S+)\s*->\s*(\S+)\s*:\s*(.+)", line)
                if not m:
                    raise FloorsError(f"{origin}:{number}: write an exception as "
                                      f"'except <file> -> <header> : <why>'")
                self.exceptions[(m.group(1), m.group(2))] = m.group(3).strip()
                continue
            folders = line.split()
            for folder in folders:
                if folder in self.floor_of:
                    raise FloorsError(f"{origin}:{number}: {folder} is already on floor "
                                      f"{self.floor_of[folder] + 1}")
                self.floor_of[folder] = len(self.floors)
            self.floors.append(folders)
        if not self.floors:
            raise FloorsError(f"{origin}: lists no floor")

    def folder_of(self, path):
        """The longest listed folder holding `path` (repository-relative, '/'), or None."""
        best = None
        for folder in self.floor_of:
            if path == folder or path.startswith(folder + "/"):
                if best is None or len(folder) > len(best):
                    best = folder
        return best


def source_files(root):
    for top, dirs, files in os.walk(root):
        dirs[:] = sorted(d for d in dirs if d not in SKIPPED_DIRS and not d.startswith("."))
        for name in sorted(files):
            if name.endswith(SOURCE_SUFFIXES):
                yield os.path.relpath(os.path.join(top, name), root).replace(os.sep, "/")


def resolve(root, including, header):
    """The repository path an include names: beside the including file first, then from the top."""
    beside = os.path.normpath(os.path.join(os.path.dirname(including), header)).replace(os.sep, "/")
    if os.path.isfile(os.path.join(root, beside)):
        return beside
    if os.path.isfile(os.path.join(root, header)):
        return os.path.normpath(header).replace(os.sep, "/")
    return None  # a library's header (stb, glm): not ours to place


def check_includes(root, floors):
    faults = []
    used = set()
    tops = {folder.split("/")[0] for folder in floors.floor_of}
    for path in source_files(root):
        source = floors.folder_of(path)
        if source is None:
            # A new folder beside listed ones must say where it stands.
            if path.split("/")[0] in tops and "/" in path:
                faults.append(f"{path}: its folder is on no floor; add it to {FLOORS_FILE}")
            continue
        with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
            for number, line in enumerate(f, 1):
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = resolve(root, path, m.group(1))
                if target is None:
                    continue
                folder = floors.folder_of(target)
                if folder is None or folder == source:
                    continue
                mine, theirs = floors.floor_of[source], floors.floor_of[folder]
                if theirs < mine:
                    continue
                if (path, target) in floors.exceptions:
                    used.add((path, target))
                    continue
                way = "up to" if theirs > mine else "across to"
                faults.append(f"{path}:{number}: includes {target}: {source} (floor {mine + 1}) may not "
                              f"include {way} {folder} (floor {theirs + 1}); see {FLOORS_FILE}")
    for path, header in sorted(set(floors.exceptions) - used):
        faults.append(f"{FLOORS_FILE}: the exception {path} -> {header} is not needed any more; remove it")
    return faults


def readme_section(floors):
    lines = [BEGIN, ""]
    for number, folders in enumerate(floors.floors, 1):
        lines.append(f"{number}. " + ", ".join(f"`{folder}`" for folder in folders))
    if floors.exceptions:
        lines += ["", "Includes that run against the order, and why:", ""]
        for (path, header), why in sorted(floors.exceptions.items()):
            lines.append(f"- `{path}` includes `{header}`: {why}")
    lines += ["", END]
    return "\n".join(lines)


def split_readme(text):
    begin, end = text.find(BEGIN), text.find(END)
    if begin < 0 or end < begin:
        raise FloorsError(f"{README_FILE}: no floor list between '{BEGIN}' and '{END}'")
    return text[:begin], text[begin:end + len(END)], text[end + len(END):]


def load(root):
    path = os.path.join(root, FLOORS_FILE)
    try:
        with open(path, encoding="utf-8") as f:
            return Floors(f.read())
    except OSError as e:
        raise FloorsError(f"{FLOORS_FILE}: cannot read it: {e.strerror}")


def check(root):
    floors = load(root)
    faults = check_includes(root, floors)
    with open(os.path.join(root, README_FILE), encoding="utf-8") as f:
        _, section, _ = split_readme(f.read())
    if section != readme_section(floors):
        faults.append(f"{README_FILE}: the floor list is not the one {FLOORS_FILE} gives; "
                      f"run tools/floors/floors.py readme")
    return faults


def write_readme(root):
    floors = load(root)
    path = os.path.join(root, README_FILE)
    with open(path, encoding="utf-8") as f:
        before, _, after = split_readme(f.read())
    with open(path, "w", encoding="utf-8") as f:
        f.write(before + readme_section(floors) + after)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("command", choices=["check", "readme"])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."),
                        help="the repository folder (default: the one holding this script)")
    args = parser.parse_args(argv)
    root = os.path.abspath(args.root)
    try:
        if args.command == "readme":
            write_readme(root)
            return 0
        faults = check(root)
    except FloorsError as e:
        print(f"floors: {e}", file=sys.stderr)
        return 2
    for fault in faults:
        print(fault)
    if faults:
        print(f"floors: {len(faults)} fault(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
