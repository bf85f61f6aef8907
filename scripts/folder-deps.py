#!/usr/bin/env python3
"""Lists the pairs of folders under game/ and engine/ that include each other.

Folders depend one way: a file may include the folders below its own, never
one that includes it back. Prints each pair with a few of the includes that
make it, and exits 1 when there is any, so that a test keeps it so.

    python3 scripts/folder-deps.py [SOURCE_ROOT]
"""
import os
import re
import sys
from collections import defaultdict

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.M)
TOPS = ("game", "engine")
SOURCES = (".h", ".hpp", ".c", ".cpp", ".mm", ".inl")
SHOWN = 3  # includes shown each way of a pair


def folder_of(path):
    """ "game/play/InGameMgr.h" -> "game/play"; None outside the two tops."""
    parts = path.split("/")
    if len(parts) >= 3 and parts[0] in TOPS:
        return parts[0] + "/" + parts[1]
    return None


def includes(root):
    """{folder: {included folder: ["file -> include", ...]}}"""
    uses = defaultdict(lambda: defaultdict(list))
    for top in TOPS:
        for dirpath, dirnames, files in os.walk(os.path.join(root, top)):
            dirnames.sort()
            for name in sorted(files):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(dirpath, name), root).replace(os.sep, "/")
                source = folder_of(path)
                if source is None:
                    continue
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as f:
                    text = f.read()
                for included in INCLUDE.findall(text):
                    target = folder_of(included)
                    if target and target != source:
                        uses[source][target].append(f"{path} -> {included}")
    return uses


def mutual_pairs(uses):
    return [(a, b) for a in sorted(uses) for b in sorted(uses[a]) if a < b and a in uses.get(b, {})]


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    for top in TOPS:
        if not os.path.isdir(os.path.join(root, top)):
            print(f"folder-deps: no {top}/ under {root}", file=sys.stderr)
            return 2
    uses = includes(root)
    pairs = mutual_pairs(uses)
    for a, b in pairs:
        print(f"{a} <-> {b}")
        for line in uses[a][b][:SHOWN] + uses[b][a][:SHOWN]:
            print(f"    {line}")
    if pairs:
        print(f"{len(pairs)} pairs of folders include each other", file=sys.stderr)
        return 1
    print("no two folders include each other")
    return 0


if __name__ == "__main__":
    sys.exit(main())
