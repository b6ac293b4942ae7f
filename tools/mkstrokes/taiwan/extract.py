#!/usr/bin/env python3
"""Makes the Taiwan stroke-order files of this folder from the two upstream
sources (run by hand, never by the build; needs Python 3 and iconv):

  extract.py SOURCE_DIR [OUT_DIR]

SOURCE_DIR holds, unmodified:
  animcjk-graphicsZhHant.txt     animCJK's graphicsZhHant.txt (Arphic Public License)
  CNS_strokes_sequence.txt       CNS 11643 open data: stroke order as stroke types
  CNS2UNICODE_Unicode_BMP.txt    CNS 11643 open data: CNS code to Unicode
  ARPHICPL.TXT, animcjk-COPYING.txt, OGDL-TW-1.0.txt   their licences

and OUT_DIR (default: this script's folder) gets:
  animcjk-taiwan-medians.txt     for each Big5 character of the graphics, its
                                 stroke medians in Taiwan order (the outlines
                                 are dropped): CHARACTER TAB JSON
  cns-stroke-types.txt           for each Big5 character the CNS data hold, its
                                 stroke types in order: CHARACTER TAB DIGITS
  the three licence texts, copied unaltered.

A character counts as Big5 when iconv's BIG5 encodes it in two bytes, as
mkstrokes keys the stroke data.
"""

import datetime
import json
import os
import shutil
import subprocess
import sys

MEDIANS = "animcjk-taiwan-medians.txt"
TYPES = "cns-stroke-types.txt"
LICENCES = ["ARPHICPL.TXT", "animcjk-COPYING.txt", "OGDL-TW-1.0.txt"]


def big5_characters(chars):
    """The characters of `chars` that iconv's BIG5 encodes in two bytes."""
    text = "".join(c + "\n" for c in chars).encode("utf-8")
    out = subprocess.run(["iconv", "-c", "-f", "UTF-8", "-t", "BIG5"], input=text,
                         stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout
    lines = out.split(b"\n")
    return {c for c, b in zip(chars, lines) if len(b) == 2 and b[0] >= 0x80}


def read_graphics(path):
    graphics = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            if line.strip():
                d = json.loads(line)
                graphics[d["character"]] = d["medians"]
    return graphics


def read_cns_types(sequence_path, unicode_path):
    """Unicode character -> stroke types, through the CNS code. Where several
    CNS codes give one character, plane 1 wins over plane 2 over the rest."""
    to_unicode = {}
    with open(unicode_path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) == 2:
                to_unicode[fields[0]] = chr(int(fields[1], 16))
    types = {}
    with open(sequence_path, encoding="utf-8") as f:
        for line in f:
            fields = line.split()
            if len(fields) != 2 or fields[0] not in to_unicode or not fields[1].isdigit():
                continue
            plane = int(fields[0].split("-")[0])
            rank = {1: 0, 2: 1}.get(plane, 2)
            ch = to_unicode[fields[0]]
            if ch not in types or rank < types[ch][0]:
                types[ch] = (rank, fields[1])
    return {ch: t for ch, (rank, t) in types.items()}


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    source = sys.argv[1]
    out = sys.argv[2] if len(sys.argv) == 3 else os.path.dirname(os.path.abspath(__file__))
    today = datetime.date.today().isoformat()

    graphics = read_graphics(os.path.join(source, "animcjk-graphicsZhHant.txt"))
    kept = big5_characters(sorted(graphics))
    with open(os.path.join(out, MEDIANS), "w", encoding="utf-8", newline="\n") as f:
        f.write(
            "# Stroke medians in Taiwan (Ministry of Education) stroke order, one character a line:\n"
            "# the character, a tab, its medians as JSON (one polyline of [x, y] points a stroke,\n"
            "# 1024 box, y up, baseline 900, as in hanzi-writer-data).\n"
            "#\n"
            "# NOTICE OF CHANGES: this file is a modified version of graphicsZhHant.txt of the\n"
            "# animCJK project (https://github.com/parsimonhi/animCJK, commit\n"
            "# ec5e17cca76c87587790bcbce5ea0b4d4fb753d6), changed by the Taldoru CHT project on\n"
            f"# {today} with tools/mkstrokes/taiwan/extract.py: the SVG outlines (\"strokes\") are\n"
            "# removed, only the characters that Big5 encodes are kept, and each line is written as\n"
            "# the character and its unchanged medians. It stays under the Arphic Public License\n"
            "# (ARPHICPL.TXT beside it; animcjk-COPYING.txt names what animCJK is derived from).\n")
        for ch in sorted(kept):
            f.write(ch + "\t" + json.dumps(graphics[ch], separators=(",", ":")) + "\n")

    types = read_cns_types(os.path.join(source, "CNS_strokes_sequence.txt"),
                           os.path.join(source, "CNS2UNICODE_Unicode_BMP.txt"))
    big5 = big5_characters(sorted(types))
    with open(os.path.join(out, TYPES), "w", encoding="utf-8", newline="\n") as f:
        f.write(
            "# Stroke order as stroke types, one character a line: the character, a tab, one digit\n"
            "# a stroke (1 horizontal, 2 vertical, 3 left-falling, 4 dot or right-falling,\n"
            "# 5 turning).\n"
            "#\n"
            "# Contains CNS 11643 Chinese Standard Interchange Code open data (stroke order),\n"
            "# National Development Council, Taiwan, under the Open Government Data License,\n"
            "# version 1.0 (OGDL-TW-1.0.txt beside it). Taken from CNS_strokes_sequence.txt and\n"
            "# CNS2UNICODE_Unicode_BMP.txt of the official release 20260109 (mirror:\n"
            "# https://github.com/yintzuyuan/CNS11643-OpenData, commit\n"
            "# a9682f8dc8ec9839ce16e45765d40d857f964233) by the Taldoru CHT project on\n"
            f"# {today} with tools/mkstrokes/taiwan/extract.py: CNS codes mapped to Unicode, only the\n"
            "# characters that Big5 encodes kept (plane 1 before plane 2 where two codes map to one).\n")
        for ch in sorted(big5):
            f.write(ch + "\t" + types[ch] + "\n")

    for name in LICENCES:
        shutil.copyfile(os.path.join(source, name), os.path.join(out, name))
    print(f"{MEDIANS}: {len(kept)} of {len(graphics)} characters; "
          f"{TYPES}: {len(big5)} of {len(types)} characters")


if __name__ == "__main__":
    main()
