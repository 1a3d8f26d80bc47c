#!/usr/bin/python3
"""Shows the logo screens as the text mode would: 720 x 400 PNGs.

Follows the colour-code writer on a cleared 80 x 25 window and draws the cells
with the VGA BIOS 8 x 16 font in 9-dot cells and the default text colours.

usage: preview_logo_screens.py [OUTPUT_DIR]   (default: ./preview)
"""
import os
import sys

from PIL import Image

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from ansi_art import write_colour_coded  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
RESOURCES = os.path.join(HERE, "..", "..", "resources", "logos")
VGA_BIOS = "/usr/share/seabios/vgabios-stdvga.bin"
FONT_OFFSET, GLYPH_BYTES = 29632, 16
COLUMNS, ROWS = 80, 25

# Text colours 0..15 sit in DAC entries 0-5, 20, 7, 56-63, loaded from the
# EGA palette: bits 0-2 are blue, green, red at 2/3, bits 3-5 the same at 1/3.
EGA_ENTRIES = [0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63]


def ega_colour(entry):
    def level(primary, secondary):
        return 42 * ((entry >> primary) & 1) + 21 * ((entry >> secondary) & 1)

    r, g, b = level(2, 5), level(1, 4), level(0, 3)
    return tuple(c * 255 // 63 for c in (r, g, b))


TEXT_COLOURS = [ega_colour(e) for e in EGA_ENTRIES]


def font_glyphs():
    with open(VGA_BIOS, "rb") as f:
        data = f.read()
    return [data[FONT_OFFSET + GLYPH_BYTES * c : FONT_OFFSET + GLYPH_BYTES * (c + 1)] for c in range(256)]


def render(screen, glyphs):
    image = Image.new("RGB", (COLUMNS * 9, ROWS * 16))
    pixels = image.load()
    for r in range(ROWS):
        for c in range(COLUMNS):
            char, attr = screen[r][c]
            fg, bg = TEXT_COLOURS[attr & 15], TEXT_COLOURS[(attr >> 4) & 7]
            glyph = glyphs[char]
            for y in range(16):
                bits = glyph[y]
                for x in range(9):
                    if x < 8:
                        on = (bits >> (7 - x)) & 1
                    else:  # the line-drawing characters run on into the 9th dot
                        on = bits & 1 if 0xC0 <= char <= 0xDF else 0
                    pixels[c * 9 + x, r * 16 + y] = fg if on else bg
    return image


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "preview"
    os.makedirs(out_dir, exist_ok=True)
    glyphs = font_glyphs()
    for name in ("logo_screen_a", "logo_screen_b"):
        with open(os.path.join(RESOURCES, name + ".cct"), "rb") as f:
            text = f.read()
        screen, cursor, attribute = write_colour_coded(text)
        path = os.path.join(out_dir, name + ".png")
        render(screen, glyphs).save(path)
        print("%s: cursor at column %d, line %d; attribute 0x%02X" % (path, cursor[0], cursor[1], attribute))


if __name__ == "__main__":
    main()
