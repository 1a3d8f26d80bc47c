#!/usr/bin/python3
"""Draws the two logo screens and writes them as colour-coded texts.

LogoScreenA: the board's name in greens, with a green band; LogoScreenB: the
group's name in cyans, with a cyan band. Both are written to resources/logos/
at their exact sizes (the build checks them again): LogoScreenA ends on line
24 in dark grey, LogoScreenB on line 21, column 5, in light cyan.

usage: make_logo_screens.py
"""
import os
import sys

import block_font
from colour_coded import Canvas, encode, fit

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "logos")

FULL, UPPER, LOWER, LEFT_HALF, RIGHT_HALF = 0xDB, 0xDF, 0xDC, 0xDD, 0xDE
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
RULE, DOT, SQUARE, TEE = 0xC4, 0xF9, 0xFE, 0xB4
BLACK, GREEN, CYAN, MAGENTA, GREY = 0, 2, 3, 5, 7
DARK_GREY, LIGHT_BLUE, LIGHT_GREEN, LIGHT_CYAN, LIGHT_MAGENTA, WHITE = 8, 9, 10, 11, 13, 15


def draw_word(canvas, word, column, row, fill, shadow, gap=2, narrow=False):
    """Draws a word of block letters with a drop shadow one pixel down and right.

    fill: per text row of the letters, (char for a full cell, fg, bg); half
    cells take that row's fg on black. shadow: (char for a full cell, fg), or None for none.
    """
    bitmap = block_font.word_bitmap(word, gap, narrow)
    height, width = len(bitmap), len(bitmap[0])

    def lit(x, y):
        return 0 <= y < height and 0 <= x < width and bitmap[y][x]

    def shaded(x, y):
        return not lit(x, y) and lit(x - 1, y - 1)

    for r in range(height // 2 + 1):
        for x in range(width + 1):
            top, bottom = lit(x, 2 * r), lit(x, 2 * r + 1)
            where = (column + x, row + r)
            if top or bottom:
                char, fg, bg = fill[min(r, len(fill) - 1)]
                if top and bottom:
                    canvas.put(*where, char, fg, bg)
                else:
                    canvas.put(*where, UPPER if top else LOWER, fg, 0)
                continue
            if shadow is None:
                continue
            shade_top, shade_bottom = shaded(x, 2 * r), shaded(x, 2 * r + 1)
            if shade_top and shade_bottom:
                canvas.put(*where, shadow[0], shadow[1])
            elif shade_top or shade_bottom:
                canvas.put(*where, UPPER if shade_top else LOWER, shadow[1])


def rule(canvas, row, first, last, colours, label=None, label_fg=WHITE):
    """A rule whose colour runs through `colours` from its ends inwards, dots at the ends."""
    span = last - first + 1
    for k in range(span):
        edge = min(k, span - 1 - k)
        canvas.put(first + k, row, RULE, colours[min(edge // 4, len(colours) - 1)])
    canvas.put(first, row, DOT, colours[0])
    canvas.put(last, row, DOT, colours[0])
    if label:
        start = first + (span - len(label) - 4) // 2
        canvas.put(start, row, TEE, colours[-1])
        canvas.text(start + 1, row, " " + label + " ", label_fg)
        canvas.put(start + len(label) + 3, row, SQUARE, colours[-1])


def band(canvas, row, first, last, bg, text, fg, accents=()):
    """A row of background colour with text centred on it; accents: (char, fg) kept in colour."""
    for k in range(first, last + 1):
        canvas.put(k, row, 0x20, fg, bg)
    start = first + (last - first + 1 - len(text)) // 2
    for k, c in enumerate(text.encode("cp437")):
        colour = dict(accents).get(c, fg)
        canvas.put(start + k, row, c, colour, bg)


def glow_bar(canvas, row, first, last):
    """A bar that brightens from shades at its ends to solid light cyan in the middle."""
    ramp = [(LIGHT, CYAN), (MEDIUM, CYAN), (DARK, CYAN), (FULL, CYAN), (DARK, LIGHT_CYAN),
            (FULL, LIGHT_CYAN)]
    span = last - first + 1
    for k in range(span):
        edge = min(k, span - 1 - k)
        canvas.put(first + k, row, *ramp[min(edge // 3, len(ramp) - 1)])


def sparks(canvas, places):
    for column, row, char, fg in places:
        canvas.put(column, row, char, fg)


def screen_a():
    c = Canvas()
    greens = [
        (FULL, WHITE, 0),
        (FULL, LIGHT_GREEN, 0),
        (FULL, LIGHT_GREEN, 0),
        (DARK, LIGHT_GREEN, GREEN),
        (MEDIUM, LIGHT_GREEN, GREEN),
        (LIGHT, LIGHT_GREEN, GREEN),
        (FULL, GREEN, 0),
        (DARK, GREEN, 0),
    ]
    rule(c, 2, 1, 78, [DARK_GREY, GREY, GREEN, LIGHT_GREEN], "the board of sparks and static")
    draw_word(c, "DUSK", 2, 4, greens, (MEDIUM, DARK_GREY))
    draw_word(c, "FORGE", 14, 12, greens, (MEDIUM, DARK_GREY))

    c.text(60, 5, "world headquarters", GREY)
    c.text(67, 6, "of", DARK_GREY)
    c.text(61, 7, "V E R T I G O N", LIGHT_CYAN)
    c.text(59, 9, "\u2219 4 nodes \u2219 24 hrs \u2219", CYAN)
    c.text(61, 10, "14400 v.32bis", LIGHT_BLUE)
    c.text(3, 14, "est.", DARK_GREY)
    c.text(3, 15, "1992", GREY)
    sparks(c, [(56, 4, DOT, LIGHT_MAGENTA), (58, 3, 0x2A, WHITE), (77, 12, DOT, MAGENTA),
               (9, 19, DOT, MAGENTA), (11, 18, DOT, LIGHT_MAGENTA), (7, 17, 0x2A, LIGHT_MAGENTA)])

    band(c, 21, 1, 78, GREEN,
         "sysop Mordrek  \u25a0  co-sysop Synaptyx  \u25a0  +1-555-DUSK-4EVR  \u25a0  no lamers",
         WHITE, accents=[(SQUARE, LIGHT_GREEN)])
    rule(c, 22, 1, 78, [DARK_GREY, DARK_GREY, GREY, DARK_GREY])
    c.put(78, 22, DOT, DARK_GREY)
    body, slots, ends, attribute = encode(c, 2, 22, bare_breaks={0, 1})
    assert attribute == (DARK_GREY, 0), attribute
    return body, slots, ends


def screen_b():
    c = Canvas()
    cyans = [
        (FULL, WHITE, 0),
        (FULL, LIGHT_CYAN, 0),
        (FULL, LIGHT_CYAN, 0),
        (FULL, LIGHT_CYAN, 0),
        (DARK, LIGHT_CYAN, CYAN),
        (MEDIUM, LIGHT_CYAN, CYAN),
        (LIGHT, LIGHT_CYAN, CYAN),
        (FULL, CYAN, 0),
    ]
    glow_bar(c, 4, 2, 76)
    draw_word(c, "VERTIGON", 2, 6, cyans, None, gap=1, narrow=True)
    band(c, 15, 2, 76, CYAN, "demos  \u25a0  intros  \u25a0  music  \u25a0  ansi", WHITE,
         accents=[(SQUARE, LIGHT_CYAN)])
    c.text(11, 17, "world headquarters \u25a0 dusk forge \u25a0 +1-555-DUSK-4EVR", LIGHT_CYAN)
    c.text(20, 18, "code synaptyx \u25a0 mordrek", CYAN)
    # the ANSI artist's signature, in the corner where the writer stops
    tail = [(0x73, CYAN, 0), (0x79, CYAN, 0), (0x6E, CYAN, 0), (0x21, LIGHT_CYAN, 0)]
    body, slots, ends, attribute = encode(c, 4, 19, bare_breaks=set(), tail_chars=tail)
    assert attribute == (LIGHT_CYAN, 0), attribute
    return body, slots, ends


def screens():
    """{file name: bytes} of the two screens."""
    made = {}
    for name, make, size, tail in (
        ("logo_screen_a", screen_a, 2903, b"\x00"),
        ("logo_screen_b", screen_b, 1924, b""),
    ):
        body, slots, ends = make()
        made[name + ".cct"] = fit(body, slots, ends, size) + tail
    return made


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.stderr.write("usage: make_logo_screens.py [--check]\n")
        return 2
    stale = []
    for name, text in screens().items():
        path = os.path.join(OUT, name)
        if check:
            with open(path, "rb") as f:
                if f.read() != text:
                    stale.append(path)
            continue
        with open(path, "wb") as f:
            f.write(text)
        print("%s: %d bytes" % (name, len(text)))
    if check:
        for path in stale:
            print("%s: not what tools/logos/make_logo_screens.py makes" % path)
        print("logo screens: %s" % ("stale" if stale else "up to date"))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
