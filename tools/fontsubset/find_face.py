#!/usr/bin/env python3
"""Prints the index of the face of a family inside a font collection (.ttc).

The CJK collection holds one face per region (JP, KR, SC, TC, HK, and their
monospaced twins); the order is the packager's, so the build asks for the face by
its family name instead of trusting a fixed number.

    find_face.py NotoSansCJK-Regular.ttc "Noto Sans CJK JP"
"""

import sys

from fontTools.ttLib import TTCollection


def face_index(path, family):
    collection = TTCollection(path, lazy=True)
    try:
        for index, font in enumerate(collection.fonts):
            # The family name (name ID 1) is the same for the Regular and the Bold
            # file ("Noto Sans CJK JP"); the monospaced twins have their own.
            if font["name"].getDebugName(1) == family:
                return index
    finally:
        collection.close()
    return None


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    index = face_index(argv[0], argv[1])
    if index is None:
        print(f"find_face: no face named {argv[1]!r} in {argv[0]}", file=sys.stderr)
        return 1
    print(index)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
