"""Tests of the PNG converter: any image that fits becomes a picture and table
the build accepts, with its colours kept as near as 154 entries allow, and an
image that cannot fit is refused with the reason.

With EMBED_RESOURCES in the environment (the build's test run sets it) the
converted picture also goes through the build's own checks.
"""
import os
import subprocess
import sys
import tempfile
import unittest

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_to_picture as convert  # noqa: E402

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "resources")


def lettering(mode="RGBA", background=(0, 0, 0, 0)):
    """Two bands of shaded shapes on a transparent (or keyed) background:
    thousands of colours."""
    image = Image.new("RGBA", (136, 91), background)
    draw = ImageDraw.Draw(image)
    for top in (4, 48):
        for x in range(4, 132):
            for y in range(top, top + 38):
                if (x // 9 + y // 7) % 3:
                    draw.point((x, y), (x * 2 % 256, (y * 5 + x) % 256, (x * y) % 256, 255))
    return image.convert(mode) if mode != "RGBA" else image


class Converting(unittest.TestCase):
    def test_a_true_colour_image_is_reduced_to_154_entries_from_11(self):
        picture, table, found = convert.make_picture(lettering())
        self.assertGreater(found, 154)
        self.assertEqual([r[0] for r in table], list(range(11, 11 + 154)))
        self.assertTrue(all(0 <= v <= 63 for r in table for v in r[1:]))
        source, px = lettering().load(), picture.load()
        colours = {r[0]: r[1:] for r in table}
        worst = 0
        for y in range(91):
            for x in range(136):
                if source[x, y][3] == 0:
                    self.assertEqual(px[x, y], 0)
                else:
                    wanted = [convert.six_bit(v) for v in source[x, y][:3]]
                    worst = max(worst, max(abs(a - b) for a, b in zip(wanted, colours[px[x, y]])))
        self.assertLess(worst, 16)  # of 63: near, though 154 colours stand in for thousands

    def test_an_indexed_image_with_few_colours_keeps_them_exactly(self):
        image = Image.new("P", (136, 91), 0)
        image.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 8, 16, 252] + [0] * 756)
        draw = ImageDraw.Draw(image)
        draw.rectangle((10, 10, 60, 40), fill=1)
        draw.rectangle((70, 50, 120, 80), fill=2)
        draw.rectangle((20, 60, 30, 70), fill=3)
        picture, table, _ = convert.make_picture(image)
        # Darkest first: blue, red, green.
        self.assertEqual([r[1:] for r in table], [(2, 4, 63), (63, 0, 0), (0, 63, 0)])
        self.assertEqual(picture.getpixel((0, 0)), 0)  # the top-left colour is the transparent one
        self.assertEqual(len(set(picture.getdata())), 4)

    def test_the_key_colour_can_be_named_or_refused(self):
        image = lettering("RGB", (10, 200, 30, 255))
        picture, _, _ = convert.make_picture(image, "#0AC81E")
        self.assertEqual(picture.getpixel((0, 0)), 0)
        with self.assertRaises(convert.PictureError) as caught:
            convert.make_picture(image, "none")
        self.assertIn("row 0 column 0, row 0 column 1", str(caught.exception))

    def test_an_image_that_cannot_fit_is_refused_with_the_reason(self):
        seam = lettering()
        ImageDraw.Draw(seam).line((20, 45, 30, 45), fill=(255, 255, 255, 255))
        edge = lettering()
        edge.putpixel((134, 30), (1, 2, 3, 255))
        cases = [
            (Image.new("RGBA", (320, 200)), "the image is 320 x 200 pixels; the picture is 136 x 91"),
            (seam, "row 45 column 20, row 45 column 21, row 45 column 22, row 45 column 23, row 45 "
                   "column 24 and 6 more: not transparent"),
            (edge, "row 30 column 134: not transparent"),
        ]
        for image, message in cases:
            with self.assertRaises(convert.PictureError) as caught:
                convert.make_picture(image)
            self.assertIn(message, str(caught.exception))

    def test_the_preview_shows_the_picture_where_the_scene_draws_it(self):
        picture, table, _ = convert.make_picture(lettering())
        shown = convert.preview(picture, table)
        self.assertEqual(shown.size, (1280, 960))
        # (91, 50) is the picture's top-left; (9, 4) is lit in it.
        x, y = (91 + 9) * 4 + 1, int((50 + 4) * 4.8) + 2
        self.assertNotEqual(shown.getpixel((x, y)), (0, 0, 0))
        self.assertEqual(shown.getpixel((90 * 4, 60 * 4.8)), (0, 0, 0))


@unittest.skipUnless(os.environ.get("EMBED_RESOURCES"), "run by the build's tests")
class TheBuildTakesIt(unittest.TestCase):
    def test_the_converted_picture_passes_the_builds_checks(self):
        with tempfile.TemporaryDirectory() as tmp:
            picture, table, _ = convert.make_picture(lettering())
            convert.write(os.path.join(tmp, "scene"), picture, table, "lettering.png")
            embed = [os.environ["EMBED_RESOURCES"], os.path.join(tmp, "out.cpp"), tmp, RESOURCES]
            result = subprocess.run(embed, capture_output=True, text=True)
            self.assertEqual(result.returncode, 0, result.stderr)
            # The same picture with a lit seam, which the converter never writes, is refused.
            picture.putpixel((50, 45), 11)
            picture.save(os.path.join(tmp, "scene", "scene_picture.png"))
            result = subprocess.run(embed, capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("ScenePicture: row 45, column 50: rows 0-2, 45, 90", result.stderr)


if __name__ == "__main__":
    unittest.main()
