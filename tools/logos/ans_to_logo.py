#!/usr/bin/python3
"""Turns ANSI art into a logo screen: an .ANS file (CP437, ANSI colour
escapes, SAUCE record) or a plain 80-column .BIN screen in, the colour-coded
text the logo scene draws out.

Refuses, with the place, what the text mode cannot show: more than 25 lines,
a character in column 80 (the console would wrap), blinking or iCE colours'
bright backgrounds, 256 or 24-bit colours.

usage: ans_to_logo.py ART.ans|ART.bin SCREEN.cct
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ansi_art  # noqa: E402


def convert(path):
    with open(path, "rb") as f:
        data = f.read()
    if path.lower().endswith(".bin"):
        rows, _ = ansi_art.parse_bin(data)
    else:
        rows, _ = ansi_art.parse_ansi(data)
    return ansi_art.to_colour_coded(rows)


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__.split("usage: ")[1])
        return 2
    try:
        text = convert(argv[1])
    except ansi_art.ArtError as error:
        sys.stderr.write("%s: %s\n" % (argv[1], error))
        return 1
    os.makedirs(os.path.dirname(os.path.abspath(argv[2])), exist_ok=True)
    with open(argv[2], "wb") as f:
        f.write(text)
    print("%s: %d bytes" % (argv[2], len(text)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
