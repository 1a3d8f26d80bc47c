#!/usr/bin/python3
"""Makes the picture scene's picture and palette table from any PNG.

The image, true-colour or indexed, must be 136 x 91 pixels. Transparent pixels
(alpha below half) let the scene show through; an image without transparency
takes the colour of its top-left pixel as the transparent one (--key changes
that). Rows 0-2, 45 and 90 and columns 0, 1, 134 and 135 must be transparent:
they keep the lettering clear of the wobble's band edges and of the seam
between its two bands, so rows 3-44 and 46-89 each hold one band's lettering.
The colours become 6-bit DAC intensities in entries 11 to 164; an image with
more than those 154 colours is reduced to 154.

Writes OUT_DIR/scene_picture.png (pixel values are DAC indices) and
OUT_DIR/scene_palette.txt, and with --preview a picture of the scene's frame
as a 4:3 screen shows it.

usage: png_to_picture.py IMAGE.png OUT_DIR [--key none|#RRGGBB] [--preview PREVIEW.png]
"""
import argparse
import os
import sys

from PIL import Image

WIDTH, HEIGHT = 136, 91
FIRST_INDEX, LAST_INDEX = 11, 164
MOST_COLOURS = LAST_INDEX - FIRST_INDEX + 1
CLEAR_ROWS, CLEAR_COLUMNS = (0, 1, 2, 45, 90), (0, 1, 134, 135)
LEFT, TOP = 91, 50  # where the scene draws the picture's top-left pixel
PLACES_SHOWN = 5


class PictureError(Exception):
    """Why an image cannot be the scene's picture."""


def six_bit(v):
    # Keeps both 4 x v and 255 x v / 63 as v: the two ways 6 bits are shown in 8.
    return v >> 2


def eight_bit(v):
    return v * 255 // 63


def lit_pixels(image, key):
    """{(x, y): (r, g, b) in 6 bits} of the pixels that are not transparent."""
    if image.size != (WIDTH, HEIGHT):
        raise PictureError(
            "the image is %d x %d pixels; the picture is 136 x 91 (draw or scale it to that size)" % image.size
        )
    rgba = image.convert("RGBA")
    px = rgba.load()
    if key == "auto":
        has_alpha = any(px[x, y][3] < 128 for y in range(HEIGHT) for x in range(WIDTH))
        key = None if has_alpha else px[0, 0][:3]
    elif key == "none":
        key = None
    else:
        key = tuple(int(key.lstrip("#")[i : i + 2], 16) for i in (0, 2, 4))
    lit = {}
    for y in range(HEIGHT):
        for x in range(WIDTH):
            r, g, b, a = px[x, y]
            if a >= 128 and (r, g, b) != key:
                lit[(x, y)] = (six_bit(r), six_bit(g), six_bit(b))
    return lit


def check_clear(lit):
    places = sorted((y, x) for x, y in lit if y in CLEAR_ROWS or x in CLEAR_COLUMNS)
    if places:
        shown = ", ".join("row %d column %d" % place for place in places[:PLACES_SHOWN])
        more = " and %d more" % (len(places) - PLACES_SHOWN) if len(places) > PLACES_SHOWN else ""
        raise PictureError(
            "%s%s: not transparent; rows 0-2, 45 and 90 and columns 0, 1, 134 and 135 must be, "
            "to keep the lettering off the wobble's band edges and seam" % (shown, more)
        )


def median_cut(counts, most):
    """At most `most` colours standing for the counted ones: {colour: its stand-in}."""
    boxes = [list(counts.items())]

    def spread(box):
        return max(max(c[k] for c, _ in box) - min(c[k] for c, _ in box) for k in range(3))

    while len(boxes) < most:
        splittable = [b for b in boxes if len(b) > 1]
        if not splittable:
            break
        box = max(splittable, key=lambda b: (spread(b) * sum(n for _, n in b), len(b)))
        axis = max(range(3), key=lambda k: max(c[k] for c, _ in box) - min(c[k] for c, _ in box))
        box.sort(key=lambda item: (item[0][axis], item[0]))
        total, running, cut = sum(n for _, n in box), 0, 1
        for i, (_, n) in enumerate(box[:-1]):
            running += n
            cut = i + 1
            if running * 2 >= total:
                break
        boxes.remove(box)
        boxes += [box[:cut], box[cut:]]
    stand_in = {}
    for box in boxes:
        total = sum(n for _, n in box)
        mean = tuple((sum(c[k] * n for c, n in box) + total // 2) // total for k in range(3))
        for colour, _ in box:
            stand_in[colour] = mean
    return stand_in


def make_picture(image, key="auto"):
    """(indexed 136 x 91 image of DAC indices, [(index, r, g, b)], colours before reduction)."""
    lit = lit_pixels(image, key)
    check_clear(lit)
    counts = {}
    for colour in lit.values():
        counts[colour] = counts.get(colour, 0) + 1
    stand_in = median_cut(counts, MOST_COLOURS) if len(counts) > MOST_COLOURS else {c: c for c in counts}
    # Darkest first, so the table reads as a ramp.
    colours = sorted(set(stand_in.values()), key=lambda c: (30 * c[0] + 59 * c[1] + 11 * c[2], c))
    index_of = {c: FIRST_INDEX + i for i, c in enumerate(colours)}
    picture = Image.new("P", (WIDTH, HEIGHT), 0)
    view = [0, 0, 0] * 256
    for c, i in index_of.items():
        view[3 * i : 3 * i + 3] = [eight_bit(v) for v in c]
    picture.putpalette(view)
    px = picture.load()
    for (x, y), colour in lit.items():
        px[x, y] = index_of[stand_in[colour]]
    table = [(i,) + c for c, i in sorted(index_of.items(), key=lambda item: item[1])]
    return picture, table, len(counts)


def preview(picture, table):
    """The scene's 320 x 200 frame with the picture in place, as a 4:3 screen shows it."""
    colours = {i: tuple(eight_bit(v) for v in rgb) for i, *rgb in table}
    frame = Image.new("RGB", (320, 200))
    src, dst = picture.load(), frame.load()
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if src[x, y]:
                dst[LEFT + x, TOP + y] = colours[src[x, y]]
    return frame.resize((1280, 960), Image.NEAREST)


def write(out_dir, picture, table, source):
    os.makedirs(out_dir, exist_ok=True)
    picture.save(os.path.join(out_dir, "scene_picture.png"))
    with open(os.path.join(out_dir, "scene_palette.txt"), "w") as f:
        f.write("# The picture's colours: DAC index, then R G B as 6-bit intensities.\n")
        f.write("# Made by tools/picture/png_to_picture.py from %s.\n" % os.path.basename(source))
        for record in table:
            f.write("%3d %2d %2d %2d\n" % record)


def main():
    parser = argparse.ArgumentParser(description="Any 136 x 91 PNG to the scene's picture and palette table.")
    parser.add_argument("image")
    parser.add_argument("out_dir", help="where scene_picture.png and scene_palette.txt go, e.g. MYCONTENT/scene")
    parser.add_argument("--key", default="auto", help="the transparent colour #RRGGBB, or none (default: "
                        "the top-left pixel's, in an image without transparent pixels)")
    parser.add_argument("--preview", help="also write the scene's frame with the picture, 4:3, here")
    args = parser.parse_args()
    try:
        picture, table, found = make_picture(Image.open(args.image), args.key)
    except (PictureError, OSError, ValueError) as error:
        sys.stderr.write("%s: %s\n" % (args.image, error))
        return 1
    write(args.out_dir, picture, table, args.image)
    if args.preview:
        preview(picture, table).save(args.preview)
    reduced = " (reduced from %d)" % found if found > len(table) else ""
    print("%s: %d colours%s in DAC entries 11..%d" % (args.out_dir, len(table), reduced, 10 + len(table)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
