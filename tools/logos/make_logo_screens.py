#!/usr/bin/python3
"""Draws the two logo screens and writes them as colour-coded texts.

LogoScreenA: the board's name in greens on a green band, LogoScreenB: the
group's name in cyans. Both are written to resources/logos/ at their exact
sizes; the build checks them again.

usage: make_logo_screens.py
"""
import os

import block_font
from colour_coded import Canvas, encode, fit

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "logos")

FULL, UPPER, LOWER = 0xDB, 0xDF, 0xDC
LIGHT, MEDIUM, DARK = 0xB0, 0xB1, 0xB2
RULE, DOT, SQUARE, TEE = 0xC4, 0xF9, 0xFE, 0xB4


def draw_word(canvas, word, column, row, shade_rows, shadow_fg, gap=2, narrow=False):
    """Draws a word of block letters with a drop shadow one pixel down and right.

    shade_rows: for each of the 8 text rows, (full-cell char, fg, bg) and the
    fg for half cells.
    """
    bitmap = block_font.word_bitmap(word, gap, narrow)
    height, width = len(bitmap), len(bitmap[0])

    def lit(x, y):
        return 0 <= y < height and 0 <= x < width and bitmap[y][x]

    def shadow(x, y):
        return not lit(x, y) and lit(x - 1, y - 1)

    for r in range((height + 1) // 2 + 1):
        for x in range(width + 1):
            top, bottom = lit(x, 2 * r), lit(x, 2 * r + 1)
            shade_top, shade_bottom = shadow(x, 2 * r), shadow(x, 2 * r + 1)
            where = (column + x, row + r)
            if top or bottom:
                char, fg, bg = shade_rows[min(r, len(shade_rows) - 1)]
                if top and bottom:
                    canvas.put(*where, char, fg, bg)
                elif top:
                    canvas.put(*where, UPPER, fg, 0)
                else:
                    canvas.put(*where, LOWER, fg, 0)
            elif shade_top and shade_bottom:
                canvas.put(*where, FULL, shadow_fg)
            elif shade_top:
                canvas.put(*where, UPPER, shadow_fg)
            elif shade_bottom:
                canvas.put(*where, LOWER, shadow_fg)


def rule(canvas, row, first, last, colours, label=None, label_fg=15):
    """A line of rule characters whose colour runs through `colours` from the ends in."""
    span = last - first + 1
    for k in range(span):
        edge = min(k, span - 1 - k)
        canvas.put(first + k, row, RULE, colours[min(edge // 3, len(colours) - 1)])
    canvas.put(first, row, DOT, colours[0])
    canvas.put(last, row, DOT, colours[0])
    if label:
        start = first + (span - len(label) - 4) // 2
        canvas.put(start, row, TEE, colours[-1])
        canvas.text(start + 1, row, " " + label + " ", label_fg)
        canvas.put(start + len(label) + 3, row, SQUARE, colours[-1])


def screen_a():
    c = Canvas()
    greens = [
        (FULL, 15, 0),
        (FULL, 10, 0),
        (DARK, 10, 2),
        (MEDIUM, 10, 2),
        (LIGHT, 10, 2),
        (FULL, 2, 0),
        (DARK, 2, 0),
        (MEDIUM, 2, 0),
    ]
    rule(c, 2, 1, 78, [8, 7, 2, 10], "the board of sparks and static", 15)
    draw_word(c, "DUSK", 3, 4, greens, 8)
    draw_word(c, "FORGE", 14, 12, greens, 8)
    c.text(60, 6, "world headquarters", 7)
    c.text(66, 7, "of", 8)
    c.text(62, 8, "V E R T I G O N", 11)
    c.text(60, 10, "\u2219 nodes 1-4 \u2219 24h \u2219", 3)
    for k in range(78):
        c.put(1 + k, 21, 0x20, 10, 2)
    c.text(4, 21, "sysop mordrek  \u25a0  co synaptyx  \u25a0  +1-555-DUSK-4EVR  \u25a0  no lamers", 15, 2)
    rule(c, 22, 1, 78, [8, 8, 7, 8])
    body, slots, ends, attribute = encode(c, 2, 22, bare_breaks={0, 1})
    assert attribute == (8, 0), attribute
    return body, slots, ends


def screen_b():
    c = Canvas()
    cyans = [
        (FULL, 15, 0),
        (FULL, 11, 0),
        (DARK, 11, 3),
        (MEDIUM, 11, 3),
        (LIGHT, 11, 3),
        (FULL, 3, 0),
        (DARK, 3, 0),
        (MEDIUM, 3, 0),
    ]
    draw_word(c, "VERTIGON", 2, 6, cyans, 3, gap=1, narrow=True)
    for k in range(74):
        c.put(2 + k, 16, 0x20, 11, 3)
    c.text(10, 16, "demos  \u25a0  intros  \u25a0  music  \u25a0  since 1992", 15, 3)
    c.text(18, 18, "world headquarters: dusk forge bbs", 11)
    tail = [(SQUARE, 3, 0), (SQUARE, 11, 0), (SQUARE, 11, 0), (SQUARE, 11, 0)]
    body, slots, ends, attribute = encode(c, 4, 19, bare_breaks=set(), tail_chars=tail)
    assert attribute == (11, 0), attribute
    return body, slots, ends


def main():
    for name, make, size, tail in (
        ("logo_screen_a", screen_a, 2903, b"\x00"),
        ("logo_screen_b", screen_b, 1924, b""),
    ):
        body, slots, ends = make()
        text = fit(body, slots, ends, size)
        with open(os.path.join(OUT, name + ".cct"), "wb") as f:
            f.write(text + tail)
        print(name, len(text + tail), "bytes")


if __name__ == "__main__":
    main()
