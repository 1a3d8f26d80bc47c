"""A whole headless show of the program built with the pack other_content/,
looked at: its picture in the picture scene, its two logo screens as ansilove
draws their ANSI art, its song heard, its credits at the end. The program with
our items built in plays the same pack given as a folder and as a zip with
--content, frame for frame and sample for sample the same.

usage: other_content_show.py PROGRAM_BUILT_WITH_IT PROGRAM ANSILOVE WORK_DIR
"""
import array
import os
import shutil
import subprocess
import sys
import unittest
import wave
import zipfile

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.join(HERE, "other_content")
TOOLS = os.path.join(HERE, "..", "..", "tools")
sys.path.insert(0, os.path.join(TOOLS, "logos"))
from test_ansi_art import text_colour  # noqa: E402

BUILT_WITH_IT, PROGRAM, ANSILOVE, WORK = sys.argv[1:5] if len(sys.argv) >= 5 else (None,) * 4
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


def show(program, name, *options):
    """A headless run into WORK/name/ and WORK/name.wav."""
    os.makedirs(os.path.join(WORK, name))
    return subprocess.run(
        [program, *options, "--headless", "--keys", KEYS, "--png", os.path.join(WORK, name),
         "--wav", os.path.join(WORK, name + ".wav")], capture_output=True)


def zipped(folder, path):
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        for root, _, files in os.walk(folder):
            for name in sorted(files):
                full = os.path.join(root, name)
                z.write(full, os.path.relpath(full, folder))
    return path


def read(path):
    with open(path, "rb") as f:
        return f.read()


class OtherContentShow(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)
        cls.run_result = show(BUILT_WITH_IT, "show")
        cls.frames = sorted(os.listdir(os.path.join(WORK, "show")))

    def frame(self, name):
        return Image.open(os.path.join(WORK, "show", name)).convert("RGB")

    def test_the_show_ends_with_its_credits(self):
        self.assertEqual(self.run_result.returncode, 0, self.run_result.stderr)
        screen = self.run_result.stdout.decode("utf-8")
        self.assertIn("[03/95] quillfox \u00b7 vellum  \u25a0  the Tidepool Static crew", screen)
        self.assertIn("Glasswren Node intro v0.9 - tide edition", screen)

    def test_the_picture_scene_shows_its_picture_in_its_colours(self):
        source = Image.open(os.path.join(CONTENT, "scene", "scene_picture.png")).convert("RGBA").load()
        frame = self.frame("%06d.png" % 700)
        self.assertEqual(frame.size, (320, 200))
        px = frame.load()
        # Each of the picture's rows where the wobble has moved it: its lit
        # pixels in their colours as 6 bits keep them, within the reduction's reach.
        near, lit = 0, 0
        for row in range(91):
            wanted = [(x, tuple(expand(v >> 2) for v in source[x, row][:3]))
                      for x in range(136) if source[x, row][3] >= 128]
            lit += len(wanted)
            best = 0
            # The halves drift up to 90 pixels apart.
            for shift in range(-100, 101):
                found = 0
                for x, colour in wanted:
                    at = 91 + x + shift
                    if 0 <= at < 320 and max(abs(a - b) for a, b in zip(px[at, 50 + row], colour)) <= 24:
                        found += 1
                best = max(best, found)
            near += best
        self.assertGreater(lit, 2000)
        self.assertGreater(near, 0.9 * lit)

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
                                os.path.join(CONTENT, "logos", screen + ".ans")], check=True)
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


class OtherContentPack(unittest.TestCase):
    """The pack given at run time, as a folder and as a zip, plays as it does built in."""

    def test_a_folder_and_a_zip_play_as_the_pack_built_in(self):
        shutil.rmtree(os.path.join(WORK, "folder"), ignore_errors=True)
        shutil.rmtree(os.path.join(WORK, "zip"), ignore_errors=True)
        built_in = show(BUILT_WITH_IT, "built_in")
        frames = sorted(os.listdir(os.path.join(WORK, "built_in")))
        self.assertGreater(len(frames), 4000)
        pack_zip = zipped(CONTENT, os.path.join(WORK, "other_content.zip"))
        for name, pack in (("folder", CONTENT), ("zip", pack_zip)):
            with self.subTest(name):
                run = show(PROGRAM, name, "--content", pack)
                self.assertEqual(run.returncode, 0, run.stderr)
                self.assertEqual(run.stdout, built_in.stdout)
                self.assertEqual(sorted(os.listdir(os.path.join(WORK, name))), frames)
                differ = [f for f in frames
                          if read(os.path.join(WORK, name, f)) != read(os.path.join(WORK, "built_in", f))]
                self.assertEqual(differ[:3], [])
                self.assertEqual(read(os.path.join(WORK, name + ".wav")),
                                 read(os.path.join(WORK, "built_in.wav")))

    def test_the_song_is_its_score_compiled(self):
        out = os.path.join(WORK, "song_one.hsc")
        os.makedirs(WORK, exist_ok=True)
        subprocess.run([sys.executable, os.path.join(TOOLS, "songs", "hsc_score.py"),
                        os.path.join(HERE, "other_content_song_one.score"), "-o", out], check=True,
                       capture_output=True)
        self.assertEqual(read(out), read(os.path.join(CONTENT, "songs", "song_one.hsc")))


if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1])
