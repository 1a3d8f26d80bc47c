"""Tests of the screens as ANSI art: ansilove draws our screens' .ANS as our
text mode draws the screens, cell for cell; the program reads that .ANS back
into the same screen; and art with full-width lines, read by the program,
draws as ansilove draws it.

They need RENDER_LOGO_SCREEN (the text mode's picture of a screen, given as
colour-coded text or as ANSI art the program converts) and ANSILOVE in the
environment, as the build's test run sets them.
"""
import os
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ansi_art  # noqa: E402
import logo_to_ans  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
LOGOS = os.path.join(HERE, "..", "..", "resources", "logos")
SCREENS = ("logo_screen_a.cct", "logo_screen_b.cct")
E = "\x1b["


def our_screen(name):
    with open(os.path.join(LOGOS, name), "rb") as f:
        return f.read()


class SauceRecord(unittest.TestCase):
    def test_the_sauce_record_describes_the_file(self):
        art = logo_to_ans.convert(our_screen(SCREENS[0]), "DUSK", "crew", "group", "19941201")
        self.assertEqual(art[-129], 0x1A)
        record = art[-128:]
        self.assertEqual(record[:7], b"SAUCE00")
        self.assertEqual(int.from_bytes(record[90:94], "little"), len(art) - 129)
        self.assertEqual((record[94], record[95]), (1, 1))
        self.assertEqual(record[82:90], b"19941201")


def decode_png(path):
    from PIL import Image

    image = Image.open(path).convert("RGB")
    return image.width, image.height, image.load()


# The 16 text colours, as near as a renderer's palette comes to them.
def text_colour(rgb):
    levels = [(0 if v < 0x40 else 1 if v < 0x80 else 2 if v < 0xD0 else 3) for v in rgb]
    table = {}
    for c in range(16):
        bright = c >> 3
        r, g, b = (c >> 2) & 1, (c >> 1) & 1, c & 1
        lv = [2 * x + bright for x in (r, g, b)]
        if c == 6:
            lv = [2, 1, 0]  # brown
        table[tuple(lv)] = c
    return table.get(tuple(levels))


def cell_colours(pixels, column, row, width=9, height=16):
    return frozenset(
        text_colour(pixels[column * width + x, row * height + y]) for y in range(height) for x in range(width)
    )


def rgb(path):
    from PIL import Image

    return Image.open(path).convert("RGB").tobytes()


def render(source, picture):
    subprocess.run([os.environ["RENDER_LOGO_SCREEN"], source, picture], check=True)
    return decode_png(picture)


def ansilove(art, picture):
    subprocess.run([os.environ["ANSILOVE"], "-q", "-b", "9", "-o", picture, art], check=True)
    return decode_png(picture)


def cells_that_differ(ours, theirs):
    """(line, column, our colours, theirs) of each cell whose colours differ."""
    (ow, oh, op), (tw, th, tp) = ours, theirs
    assert (ow, oh, tw) == (720, 400, 720), (ow, oh, tw)
    differences = []
    for row in range(25):
        for column in range(80):
            mine = cell_colours(op, column, row)
            other = cell_colours(tp, column, row) if (row + 1) * 16 <= th else frozenset([0])
            if None in mine or mine != other:
                differences.append((row + 1, column + 1, sorted(mine, key=str), sorted(other, key=str)))
    return differences


def lit_cells(picture):
    _, _, pixels = picture
    return sum(len(cell_colours(pixels, c, r)) > 1 for r in range(25) for c in range(80))


@unittest.skipUnless(os.environ.get("RENDER_LOGO_SCREEN"), "run by the build's tests")
class AnsiloveDrawsWhatTheTextModeDraws(unittest.TestCase):
    def test_every_cell_has_the_same_colours(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in SCREENS:
                with self.subTest(name):
                    ans = os.path.join(tmp, name + ".ans")
                    with open(ans, "wb") as f:
                        f.write(logo_to_ans.convert(our_screen(name), "t", "", "", "19941201"))
                    theirs = ansilove(ans, os.path.join(tmp, name + ".ansilove.png"))
                    ours = render(os.path.join(LOGOS, name), os.path.join(tmp, name + ".png"))
                    self.assertEqual(cells_that_differ(ours, theirs)[:5], [])
                    # Something was drawn: the comparison is not of two blank screens.
                    self.assertGreater(lit_cells(ours), 200)
                    # And the program reads the art back into the screen it came from.
                    render(ans, os.path.join(tmp, name + ".again.png"))
                    self.assertEqual(rgb(os.path.join(tmp, name + ".again.png")), rgb(os.path.join(tmp, name + ".png")))

    def test_full_width_lines_draw_as_ansilove_draws_them(self):
        # Every line of 1 to 24 fills all 80 columns and wraps into the next
        # with no line end, as editors save full-width art; line 25 stops at 79.
        art = bytearray(b"\x1b[0m")
        for line in range(25):
            for column in range(80 if line < 24 else 79):
                art += b"\x1b[0;%d;%dm" % (30 + (line + column) % 8, 40 + line % 8)
                art.append(0xDB if (line * 3 + column) % 5 else 0xB1)
        with tempfile.TemporaryDirectory() as tmp:
            ans = os.path.join(tmp, "full.ans")
            with open(ans, "wb") as f:
                f.write(bytes(art) + ansi_art.sauce_record(len(art), 25))
            theirs = ansilove(ans, os.path.join(tmp, "full.ansilove.png"))
            ours = render(ans, os.path.join(tmp, "full.png"))
            self.assertEqual(cells_that_differ(ours, theirs)[:5], [])
            self.assertGreater(lit_cells(ours), 300)


if __name__ == "__main__":
    unittest.main()
