"""A whole headless show of the program built with other_content/, looked at:
its picture in the picture scene, its two logo screens as ansilove draws the
ANSI art they were made from, its song heard, its credits at the end.

usage: other_content_show.py PROGRAM ANSILOVE WORK_DIR
"""
import array
import os
import shutil
import subprocess
import sys
import unittest
import wave

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "other_content")
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "logos"))
sys.path.insert(0, os.path.join(TOOLS, "picture"))
import ans_to_logo  # noqa: E402
import png_to_picture  # noqa: E402
from test_ansi_art import text_colour  # noqa: E402

PROGRAM, ANSILOVE, WORK = sys.argv[1:4] if len(sys.argv) >= 4 else (None, None, None)
# All three messages scroll by (40, 120 and 255 characters: 3,320 frames) before the key.
KEYS = "50s:space,62s:space"


def expand(v):
    return (v << 2) | (v >> 4)


def colour_grid(image):
    """The picture as rows of text colour numbers 0..15."""
    width, height = image.size
    data = image.convert("RGB").tobytes()
    names = {}
    grid = []
    for y in range(height):
        row = data[3 * width * y : 3 * width * (y + 1)]
        grid.append([names.setdefault(row[3 * x : 3 * x + 3], text_colour(row[3 * x : 3 * x + 3]))
                     for x in range(width)])
    return grid


def cells(grid, shift=0):
    """Each cell's set of colours, with text line t at the picture's row
    t - shift (the glide's rest can stand a few lines off a row's top); lines
    the picture does not reach are black."""
    height = len(grid)
    out = []
    for r in range(25):
        row = []
        for c in range(80):
            found = set()
            for y in range(r * 16, r * 16 + 16):
                source = y - shift
                found.update(grid[source][c * 9 : c * 9 + 9] if 0 <= source < height else (0,))
            row.append(found)
        out.append(row)
    return out


class OtherContentShow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(os.path.join(WORK, "png"))
        cls.run_result = subprocess.run(
            [PROGRAM, "--headless", "--keys", KEYS, "--png", os.path.join(WORK, "png"), "--wav",
             os.path.join(WORK, "show.wav")], capture_output=True)
        cls.frames = sorted(os.listdir(os.path.join(WORK, "png")))

    def frame(self, name):
        return Image.open(os.path.join(WORK, "png", name)).convert("RGB")

    def test_the_show_ends_with_its_credits(self):
        self.assertEqual(self.run_result.returncode, 0, self.run_result.stderr)
        screen = self.run_result.stdout.decode("utf-8")
        self.assertIn("[03/95] quillfox \u00b7 vellum  \u25a0  the Tidepool Static crew", screen)
        self.assertIn("Glasswren Node intro v0.9 - tide edition", screen)

    def test_the_picture_scene_shows_its_picture_in_its_colours(self):
        colours = set()
        with open(os.path.join(CONTENT, "scene", "scene_palette.txt")) as f:
            for line in f:
                fields = line.split("#")[0].split()
                if fields:
                    colours.add(tuple(expand(int(v)) for v in fields[1:]))
        frame = self.frame("%06d.png" % 700)
        self.assertEqual(frame.size, (320, 200))
        px = frame.load()
        lit = sum(px[x, y] in colours for y in range(50, 142) for x in range(320))
        self.assertGreater(lit, 2000)

    def test_the_logo_scene_shows_both_screens_as_ansilove_draws_their_art(self):
        logo_frames = [n for n in self.frames if self.frame(n).size == (720, 400)]
        self.assertGreater(len(logo_frames), 500)
        # The glide rests a second at each end: the pictures seen there, once each.
        seen = {}
        for name in logo_frames:
            seen.setdefault(self.frame(name).tobytes(), []).append(name)
        resting = [colour_grid(self.frame(names[0])) for names in seen.values() if len(names) >= 10]
        for screen in ("logo_screen_a", "logo_screen_b"):
            with self.subTest(screen):
                drawn = os.path.join(WORK, screen + ".png")
                subprocess.run([ANSILOVE, "-q", "-b", "9", "-o", drawn,
                                os.path.join(CONTENT, "sources", screen + ".ans")], check=True)
                wanted = cells(colour_grid(Image.open(drawn)))
                self.assertGreater(sum(len(cell) > 1 for row in wanted for cell in row), 200)
                # Cells that differ, at the best rest frame and offset; the
                # cursor may stand in one.
                best = min(sum(a != b for ra, rb in zip(cells(grid, shift), wanted) for a, b in zip(ra, rb))
                           for grid in resting for shift in range(-15, 16))
                self.assertLessEqual(best, 1)

    def test_its_song_plays_through_the_picture_scene(self):
        with wave.open(os.path.join(WORK, "show.wav")) as w:
            rate = w.getframerate()
            samples = array.array("h", w.readframes(w.getnframes()))
        for second in range(2, 48):
            part = samples[second * rate : (second + 1) * rate]
            self.assertGreater(max(abs(s) for s in part), 500, "second %d is silent" % second)


class OtherContentFiles(unittest.TestCase):
    """The folder's items are what the converters make of its sources."""

    def read(self, *path):
        with open(os.path.join(CONTENT, *path), "rb") as f:
            return f.read()

    def test_the_logo_screens_are_their_ansi_art_converted(self):
        for screen in ("logo_screen_a", "logo_screen_b"):
            made = ans_to_logo.convert(os.path.join(CONTENT, "sources", screen + ".ans"))
            self.assertEqual(made, self.read("logos", screen + ".cct"), screen)

    def test_the_picture_is_its_png_converted(self):
        picture, table, _ = png_to_picture.make_picture(Image.open(os.path.join(CONTENT, "sources", "picture.png")))
        committed = Image.open(os.path.join(CONTENT, "scene", "scene_picture.png"))
        self.assertEqual(list(committed.getdata()), list(picture.getdata()))
        records = [tuple(map(int, line.split())) for line in self.read("scene", "scene_palette.txt").decode().splitlines()
                   if line.strip() and not line.startswith("#")]
        self.assertEqual(records, table)

    def test_the_song_is_its_score_compiled(self):
        out = os.path.join(WORK, "song_one.hsc")
        os.makedirs(WORK, exist_ok=True)
        subprocess.run([sys.executable, os.path.join(TOOLS, "songs", "hsc_score.py"),
                        os.path.join(CONTENT, "sources", "song_one.score"), "-o", out], check=True,
                       capture_output=True)
        with open(out, "rb") as f:
            self.assertEqual(f.read(), self.read("songs", "song_one.hsc"))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
