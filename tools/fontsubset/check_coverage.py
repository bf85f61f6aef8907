#!/usr/bin/env python3
"""Fails when a built font lacks a character that the tables or settings use.

    check_coverage.py [--language NAME] FONT... -- TABLE_OR_SETTINGS...

With --language the fonts are one language's cut, held to that language's
texts only (collect_chars.py --language).

A missing glyph shows up on a phone as an empty box in the middle of a popup,
which nobody notices until a player of that language does; this check makes the
build notice instead. It names each missing character and where it is used.
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from collect_chars import LANGUAGE_COLUMNS, chars_of_file, collect  # noqa: E402
from fontTools.ttLib import TTFont  # noqa: E402


def where_used(ch, sources, language=None):
    places = []
    for path in sources:
        if ch in chars_of_file(path, language):
            places.append(os.path.basename(path))
    return ", ".join(places) or "built-in set"


def main(argv):
    language = None
    if argv[:1] == ["--language"] and len(argv) > 1:
        language, argv = argv[1], argv[2:]
        if language not in LANGUAGE_COLUMNS:
            print(f"check_coverage: no language {language!r}", file=sys.stderr)
            return 2
    if "--" not in argv:
        print(__doc__, file=sys.stderr)
        return 2
    split = argv.index("--")
    fonts, sources = argv[:split], argv[split + 1:]
    if not fonts or not sources:
        print(__doc__, file=sys.stderr)
        return 2

    wanted = collect(sources, language)
    failed = False
    for path in fonts:
        if not os.path.exists(path):
            print(f"{path}: not built", file=sys.stderr)
            failed = True
            continue
        font = TTFont(path, lazy=True)
        cmap = font.getBestCmap() or {}
        missing = sorted(ch for ch in wanted if ord(ch) not in cmap)
        for ch in missing:
            print(f"{os.path.basename(path)}: no glyph for U+{ord(ch):04X} {ch!r} "
                  f"(used in {where_used(ch, sources, language)})", file=sys.stderr)
        failed = failed or bool(missing)
        print(f"{os.path.basename(path)}: {len(wanted) - len(missing)} of {len(wanted)} "
              f"characters, {os.path.getsize(path)} bytes")
        font.close()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
