#!/usr/bin/python3
"""Makes the picture scene's lettering and its palette.

The board's name on two lines, one per picture band, in bevelled metal: light
from the upper left, a dark rim, a soft shade inside the bevel, and a chrome
face with a bright horizon line, a cool sky above and a warm ground below it.
The shading is worked out at four times the size, brought down to 136 x 91,
and reduced to 153 colours of 6-bit intensity, none above 35.

Writes resources/scene/scene_picture.png (pixel values are DAC indices) and
resources/scene/scene_palette.txt.

usage: make_scene_picture.py
"""
import math
import os
import random
import sys

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "..", "resources", "scene")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

WIDTH, HEIGHT = 136, 91
SCALE = 4
# Each line fills its band, clear of the rows and columns that must stay empty.
LINES = (("DUSK", (3, 4, 132, 43)), ("FORGE", (3, 47, 132, 88)))
STROKE = 3  # extra weight of the letters, in font pixels
GAP = 2.0  # between letters, in picture pixels (before fitting)
BEVEL = 3.0 * SCALE  # bevel width in fine pixels
LIGHT = (-0.55, -0.65, 0.52)  # towards the light: left, up, out of the screen
TOP_LEVEL = 35
PICTURE_INDICES = [i for i in range(11, 165) if i != 159]


def word_mask(word, box):
    """The word stretched to fill box (x0, y0, x1, y1 in picture pixels), as fine pixels.

    Letters are drawn one by one with a heavier stroke than the font's and set
    a fixed gap apart, so that every letter keeps its own bevel.
    """
    font = ImageFont.truetype(FONT, 64 * SCALE)
    stroke = STROKE * SCALE
    probe = ImageDraw.Draw(Image.new("L", (1, 1)))
    top = min(probe.textbbox((0, 0), c, font=font, stroke_width=stroke)[1] for c in word)
    bottom = max(probe.textbbox((0, 0), c, font=font, stroke_width=stroke)[3] for c in word)
    letters = []
    for c in word:
        left, _, right, _ = probe.textbbox((0, 0), c, font=font, stroke_width=stroke)
        letter = Image.new("L", (right - left, bottom - top))
        ImageDraw.Draw(letter).text((-left, -top), c, font=font, fill=255,
                                    stroke_width=stroke, stroke_fill=255)
        letters.append(letter)
    gap = int(GAP * SCALE * 1.2)
    text = Image.new("L", (sum(l.width for l in letters) + gap * (len(letters) - 1), bottom - top))
    x = 0
    for letter in letters:
        text.paste(letter, (x, 0))
        x += letter.width + gap
    x0, y0, x1, y1 = box
    size = ((x1 - x0 + 1) * SCALE, (y1 - y0 + 1) * SCALE)
    fitted = text.resize(size, Image.LANCZOS)
    mask = Image.new("L", (WIDTH * SCALE, HEIGHT * SCALE))
    mask.paste(fitted, (x0 * SCALE, y0 * SCALE))
    return mask.point(lambda v: 255 if v >= 128 else 0)


def distance_inside(mask):
    """Chamfer distance (3-4) of every lit fine pixel to the nearest unlit one, in pixels."""
    w, h = mask.size
    lit = mask.load()
    big = 1 << 30
    d = [[(big if lit[x, y] else 0) for x in range(w)] for y in range(h)]
    for y in range(h):
        row, above = d[y], d[y - 1] if y else None
        for x in range(w):
            if row[x]:
                v = row[x]
                if x:
                    v = min(v, row[x - 1] + 3)
                if above is not None:
                    v = min(v, above[x] + 3)
                    if x:
                        v = min(v, above[x - 1] + 4)
                    if x + 1 < w:
                        v = min(v, above[x + 1] + 4)
                row[x] = v
    for y in range(h - 1, -1, -1):
        row, below = d[y], d[y + 1] if y + 1 < h else None
        for x in range(w - 1, -1, -1):
            if row[x]:
                v = row[x]
                if x + 1 < w:
                    v = min(v, row[x + 1] + 3)
                if below is not None:
                    v = min(v, below[x] + 3)
                    if x + 1 < w:
                        v = min(v, below[x + 1] + 4)
                    if x:
                        v = min(v, below[x - 1] + 4)
                row[x] = v
    return [[v / 3.0 for v in row] for row in d]


def colour(tone, tint):
    """A grey with a violet cast at 6-bit intensity; tint > 0 cooler, < 0 warmer."""
    tone = max(0.0, min(1.0, tone))
    r, g, b = 33 * tone, 30 * tone, 35 * tone
    if tint > 0:
        r -= 7 * tint * tone
        g -= 7 * tint * tone
    else:
        g += 6 * tint * tone
        b += 12 * tint * tone
    return (r, g, b)


def chrome(v):
    """The face's tone and tint at height v (0 top, 1 bottom of the line)."""
    horizon = 0.56
    if v < horizon - 0.04:
        s = v / (horizon - 0.04)
        return 1.0 - 0.62 * s, 0.9 * s
    if v < horizon:
        return 0.98, 0.0  # the bright horizon line
    s = (v - horizon) / (1 - horizon)
    return 0.30 + 0.52 * s ** 0.8, -0.8 + 0.4 * s


def shade(mask, distance, box, rng):
    """The lit fine pixels' colours of one line."""
    w, h = mask.size
    lit = mask.load()
    x0, y0, x1, y1 = (c * SCALE for c in box)
    height = (y1 - y0 + SCALE)
    lx, ly, lz = LIGHT
    norm = math.sqrt(lx * lx + ly * ly + lz * lz)
    lx, ly, lz = lx / norm, ly / norm, lz / norm
    streaks = [rng.uniform(-0.035, 0.035) for _ in range(h // SCALE + 1)]

    def height_at(x, y):
        if not (0 <= x < w and 0 <= y < h) or not lit[x, y]:
            return 0.0
        return min(distance[y][x], BEVEL) / BEVEL

    out = {}
    for y in range(y0, y1 + SCALE):
        v = (y - y0) / height
        face_tone, face_tint = chrome(v)
        face_tone += streaks[y // SCALE]
        for x in range(x0, x1 + SCALE):
            if not lit[x, y]:
                continue
            d = distance[y][x]
            if d < 0.7 * SCALE:  # the dark rim
                out[x, y] = colour(0.07 + 0.2 * d / SCALE, -0.9)
            elif d < BEVEL:
                # a 45-degree chamfer: the height rises one pixel per pixel inwards
                gx = (height_at(x + 2, y) - height_at(x - 2, y)) / 4 * BEVEL
                gy = (height_at(x, y + 2) - height_at(x, y - 2)) / 4 * BEVEL
                nx, ny, nz = -gx, -gy, 1.0
                n = math.sqrt(nx * nx + ny * ny + nz * nz)
                light = (nx * lx + ny * ly + nz * lz) / n
                tone = 0.08 + 1.0 * max(0.0, light) ** 1.5
                # lit faces are neutral, turned-away faces sink into violet
                out[x, y] = colour(tone, 0.9 - 0.9 * max(0.0, light))
            else:
                inner = min(1.0, (d - BEVEL) / (1.6 * SCALE))
                tone = face_tone * (0.72 + 0.28 * inner)
                out[x, y] = colour(tone, face_tint)
    return out


def reduce_to_picture(fine):
    """Averages the fine pixels into picture pixels, black where little is lit."""
    sums = {}
    for (x, y), c in fine.items():
        key = (x // SCALE, y // SCALE)
        s = sums.setdefault(key, [0.0, 0.0, 0.0, 0])
        s[0] += c[0]
        s[1] += c[1]
        s[2] += c[2]
        s[3] += 1
    full = SCALE * SCALE
    pixels = {}
    for key, (r, g, b, n) in sums.items():
        if n * 3 >= full:  # a third covered: the edge darkens as coverage falls
            pixels[key] = (r / full, g / full, b / full)
    return pixels


# Two sparks on letter corners, as picture pixels: centre and arm lengths.
GLINTS = (((6, 5), 6, 4), ((128, 86), 5, 3))


def in_band(x, y):
    """Inside the area the lettering may use."""
    return 2 <= x <= 133 and (3 <= y <= 44 or 46 <= y <= 89)


def add_glints(pixels):
    """Four-pointed sparks whose arms fade from the brightest tone."""
    for (cx, cy), across, down in GLINTS:
        points = {(cx, cy): 1.0}
        for o in range(1, across + 1):
            for x in (cx - o, cx + o):
                points[x, cy] = 1.0 - 0.6 * o / (across + 1)
        for o in range(1, down + 1):
            for y in (cy - o, cy + o):
                points[cx, y] = 1.0 - 0.6 * o / (down + 1)
        for x, y in ((cx - 1, cy - 1), (cx + 1, cy - 1), (cx - 1, cy + 1), (cx + 1, cy + 1)):
            points[x, y] = max(points.get((x, y), 0), 0.55)
        for key, tone in points.items():
            if not in_band(*key):
                continue
            spark = colour(tone, 0.0)
            old = pixels.get(key, (0.0, 0.0, 0.0))
            pixels[key] = tuple(max(a, b) for a, b in zip(old, spark))


def nearest(value, centres):
    best, best_d = 0, 1e9
    for k, c in enumerate(centres):
        d = (value[0] - c[0]) ** 2 + (value[1] - c[1]) ** 2 + (value[2] - c[2]) ** 2
        if d < best_d:
            best, best_d = k, d
    return best, best_d


def quantise(pixels, count):
    """k-means in colour space, seeded from a luminance split; every cluster ends up used.

    Returns the pixel keys, the cluster colours and each pixel's cluster.
    """
    keys = sorted(pixels)
    values = [pixels[k] for k in keys]
    # k-means++ seeding, so that the many dim edge pixels do not take most clusters
    rng = random.Random(91)
    centres = [values[rng.randrange(len(values))]]
    far = [nearest(v, centres)[1] for v in values]
    while len(centres) < count:
        pick = rng.uniform(0, sum(far))
        i = 0
        while pick > far[i] and i + 1 < len(values):
            pick -= far[i]
            i += 1
        centres.append(values[i])
        far = [min(f, nearest(v, [values[i]])[1]) for f, v in zip(far, values)]
    for _ in range(12):
        labels = [nearest(v, centres)[0] for v in values]
        groups = [[] for _ in range(count)]
        for i, k in enumerate(labels):
            groups[k].append(values[i])
        centres = [tuple(sum(c[j] for c in g) / len(g) for j in range(3)) if g else centres[k]
                   for k, g in enumerate(groups)]
    labels = [nearest(v, centres)[0] for v in values]
    # A cluster left empty takes the pixel worst served by a shared cluster.
    while True:
        sizes = [0] * count
        for k in labels:
            sizes[k] += 1
        empty = [k for k in range(count) if sizes[k] == 0]
        if not empty:
            return keys, centres, labels
        worst = max((i for i in range(len(values)) if sizes[labels[i]] > 1),
                    key=lambda i: nearest(values[i], [centres[labels[i]]])[1])
        labels[worst] = empty[0]
        centres[empty[0]] = values[worst]


def distinct_levels(centres):
    """Rounds to 6-bit levels, moving any that collide to the nearest free level."""
    taken = set()
    out = []
    near = sorted(((dr, dg, db) for dr in range(-2, 3) for dg in range(-2, 3) for db in range(-2, 3)),
                  key=lambda s: s[0] ** 2 + s[1] ** 2 + s[2] ** 2)
    for c in centres:
        for s in near:
            level = tuple(round(c[j]) + s[j] for j in range(3))
            if all(0 <= v <= TOP_LEVEL for v in level) and level not in taken:
                break
        else:
            raise ValueError("no free level near %s" % (c,))
        taken.add(level)
        out.append(level)
    return out


# Entries that keep a colour of their own: the first record a bright face grey,
# the darkest in the middle of the table, the most saturated near its end, and
# the records around the unused entry 159 in the violet and warm shades.
ANCHORS = ((11, (30, 26, 31)), (84, None), (150, "saturated"), (158, (17, 15, 23)),
           (160, (13, 12, 18)), (164, (20, 14, 15)))


def assign_indices(levels, labels):
    """DAC index for each colour: the anchors first, the rest by use, commonest first.

    An anchor colour near its target takes the target's value exactly.
    """
    free = set(range(len(levels)))
    index_of = {}
    for index, target in ANCHORS:
        if target is None:
            k = min(free, key=lambda k: sum(levels[k]))
        elif target == "saturated":
            k = max(free, key=lambda k: (max(levels[k]), -min(levels[k])))
        else:
            k = min(free, key=lambda k: sum((a - b) ** 2 for a, b in zip(levels[k], target)))
            if max(abs(a - b) for a, b in zip(levels[k], target)) <= 2 and target not in levels:
                levels[k] = target
        index_of[k] = index
        free.discard(k)
    uses = [0] * len(levels)
    for k in labels:
        uses[k] += 1
    rest = [i for i in PICTURE_INDICES if i not in index_of.values()]
    for index, k in zip(rest, sorted(free, key=lambda k: -uses[k])):
        index_of[k] = index
    return index_of


def make():
    """The picture (pixel values are DAC indices) and the palette table's text."""
    rng = random.Random(1994)
    fine = {}
    for word, box in LINES:
        mask = word_mask(word, box)
        fine.update(shade(mask, distance_inside(mask), box, rng))
    pixels = reduce_to_picture(fine)
    add_glints(pixels)
    keys, centres, labels = quantise(pixels, len(PICTURE_INDICES))
    levels = distinct_levels(centres)

    index_of = assign_indices(levels, labels)

    picture = Image.new("P", (WIDTH, HEIGHT), 0)
    view = [0, 0, 0] * 256
    for k, level in enumerate(levels):
        i = index_of[k]
        view[3 * i : 3 * i + 3] = [v * 255 // 63 for v in level]
    picture.putpalette(view)
    px = picture.load()
    for key, k in zip(keys, labels):
        px[key] = index_of[k]

    table = "# The picture's colours: DAC index, then R G B as 6-bit intensities.\n"
    table += "# Made by tools/picture/make_scene_picture.py.\n"
    for k in sorted(range(len(levels)), key=lambda k: index_of[k]):
        table += "%3d %2d %2d %2d\n" % ((index_of[k],) + levels[k])
    return picture, table, len(pixels), len(set(levels))


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.stderr.write("usage: make_scene_picture.py [--check]\n")
        return 2
    picture, table, lit, colours = make()
    picture_path = os.path.join(OUT, "scene_picture.png")
    table_path = os.path.join(OUT, "scene_palette.txt")
    if not check:
        picture.save(picture_path, optimize=True)
        with open(table_path, "w") as f:
            f.write(table)
        print("%d lit pixels, %d colours" % (lit, colours))
        return 0
    # The PNG is compared as pixels and colours: its bytes depend on the encoder.
    stale = []
    committed = Image.open(picture_path)
    if committed.mode != "P" or list(committed.getdata()) != list(picture.getdata()) or \
            committed.getpalette()[:768] != picture.getpalette()[:768]:
        stale.append(picture_path)
    with open(table_path) as f:
        if f.read() != table:
            stale.append(table_path)
    for path in stale:
        print("%s: not what tools/picture/make_scene_picture.py makes" % path)
    print("scene picture: %s" % ("stale" if stale else "up to date"))
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
