#!/usr/bin/env python3
"""Gathers every character the game can draw with its text font.

The font shipped with the game is cut down to the characters that the tables and
the settings actually use, plus printable ASCII (numbers, version labels, the
developer's buttons) and a few typographic marks of hard-wired texts such as the
story captions. Run it whenever a table changes; the build does.

    collect_chars.py --out chars.txt assets/Data/*.csv assets/settings.json
    collect_chars.py --language English --out chars.txt assets/Data/*.csv ...

With --language, a table's texts count only in that language's column (its
other languages' texts are never drawn while it is chosen): the characters of
one language's cut of the font. Tables without language columns and the
settings count whole, whatever the language.

The output lists one code point per line ("U+AC00"), sorted, in the form that
fontTools.subset reads with --unicodes-file. The file is rewritten only when the
set changes, so an edit that brings no new character does not cut the font again.
"""

import argparse
import csv
import io
import json
import os
import sys

# Printable ASCII: scores, gold, "ver_1.2.3", "+100", "12:34", developer labels.
ASCII = {chr(c) for c in range(0x20, 0x7F)}

# Marks the code writes itself (story captions: ’ and …) and the usual quotes and
# dashes a caption may pick up, so a new line of text rarely needs a new font.
TYPOGRAPHIC = set("\u2018\u2019\u201C\u201D\u2026\u2013\u2014\u00B7\u00D7")


# The language columns of the text tables, by the game's names of the languages.
LANGUAGE_COLUMNS = {
    "Korean": "m_Kor",
    "Japanese": "m_Jap",
    "English": "m_Eng",
    "China_S": "m_Ch_S",
    "China_T": "m_Ch_T",
}


def _cells_of_language(text, language):
    """The cells of one language's column, or the whole text for a table
    without language columns."""
    rows = list(csv.reader(io.StringIO(text)))
    if not rows or LANGUAGE_COLUMNS[language] not in rows[0]:
        return [text]
    column = rows[0].index(LANGUAGE_COLUMNS[language])
    return [row[column] for row in rows[1:] if column < len(row)]


def _strings_in_json(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from _strings_in_json(item)
    elif isinstance(value, list):
        for item in value:
            yield from _strings_in_json(item)


def chars_of_file(path, language=None):
    """Every drawable character of one table or settings file (UTF-8), or
    with a language only those of its texts in that language."""
    with open(path, "rb") as handle:
        raw = handle.read()
    text = raw.decode("utf-8-sig")  # strict: a table that is not UTF-8 is an error
    if path.endswith(".json"):
        # Escaped characters ("\uAC00") only show up once the JSON is read.
        pieces = list(_strings_in_json(json.loads(text))) if text.strip() else []
    elif language:
        pieces = _cells_of_language(text, language)
    else:
        pieces = [text]
    found = set()
    for piece in pieces:
        found.update(ch for ch in piece if ch.isprintable())
    return found


def collect(paths, language=None):
    chars = set(ASCII) | TYPOGRAPHIC
    for path in paths:
        chars |= chars_of_file(path, language)
    return chars


def format_unicodes(chars):
    return "".join(f"U+{ord(ch):04X}\n" for ch in sorted(chars))


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", required=True, help="code point list to write")
    parser.add_argument("--language", choices=sorted(LANGUAGE_COLUMNS),
                        help="only the texts of this language")
    parser.add_argument("files", nargs="*", help="tables (.csv) and settings (.json)")
    args = parser.parse_args(argv)

    try:
        content = format_unicodes(collect(args.files, args.language))
    except (OSError, UnicodeDecodeError, ValueError) as error:
        print(f"collect_chars: {error}", file=sys.stderr)
        return 1

    old = None
    if os.path.exists(args.out):
        with open(args.out, encoding="utf-8") as handle:
            old = handle.read()
    if old != content:
        os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
        with open(args.out, "w", encoding="utf-8") as handle:
            handle.write(content)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
