"""Tests of the ANSI art converters: what they refuse, the round trip through
.ANS, and that ansilove draws our screens' .ANS as our text mode draws the
screens, cell for cell.

The comparison needs RENDER_LOGO_SCREEN (the text mode's picture of a screen)
and ANSILOVE in the environment, as the build's test run sets them.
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


def ansi(text, sauce=b""):
    return text.encode("latin-1") + sauce


def our_screen(name):
    with open(os.path.join(LOGOS, name), "rb") as f:
        return f.read()


def drawn(text):
    return ansi_art.visible(ansi_art.write_colour_coded(text)[0])


class ReadingAnsi(unittest.TestCase):
    def test_colours_cursor_moves_and_line_ends_land_in_their_cells(self):
        rows, _ = ansi_art.parse_ansi(ansi(E + "0;1;33;44mA" + E + "3CB\r\n" + E + "0;31mC" + E + "2;5HD"))
        self.assertEqual(rows[0][0], (ord("A"), 0x1E))  # bright yellow on blue
        self.assertEqual(rows[0][4], (ord("B"), 0x1E))
        self.assertEqual(rows[1][0], (ord("C"), 0x04))  # red
        self.assertEqual(rows[1][4], (ord("D"), 0x04))
        self.assertEqual(len(rows), 2)

    def test_an_erase_to_the_line_end_paints_its_background(self):
        rows, _ = ansi_art.parse_ansi(ansi("ab" + E + "44m" + E + "K\r\n" + E + "0mc"))
        self.assertEqual(rows[0][1], (ord("b"), 0x07))
        self.assertEqual(rows[0][2:], [(0x20, 0x17)] * 78)
        self.assertEqual(rows[1][0], (ord("c"), 0x07))

    def test_a_write_in_column_80_moves_on_to_the_next_line(self):
        rows, _ = ansi_art.parse_ansi(ansi("x" * 81))
        self.assertEqual(rows[1][0][0], ord("x"))
        self.assertEqual(rows[1][1][0], 0x20)
        # So a line end after a full line leaves a line empty, as ansilove draws it.
        rows, _ = ansi_art.parse_ansi(ansi("x" * 80 + "\r\ny"))
        self.assertEqual([row[0][0] for row in rows], [ord("x"), 0x20, ord("y")])
        rows, _ = ansi_art.parse_ansi(ansi(E + "100Cz"))
        self.assertEqual(rows[0][79][0], ord("z"))

    def test_sauce_and_what_follows_the_end_of_file_byte_are_set_aside(self):
        art = ansi(E + "0;32mhi\r\n")
        record = ansi_art.sauce_record(len(art), 1, "title", "someone", "crew", "19941201")
        rows, sauce = ansi_art.parse_ansi(art + record)
        self.assertEqual(sauce["title"], "title")
        self.assertEqual((sauce["width"], sauce["lines"]), (80, 1))
        self.assertEqual(len(rows), 1)
        self.assertEqual(rows[0][:3], [(ord("h"), 0x02), (ord("i"), 0x02), (0x20, 0x07)])

    def test_what_the_text_mode_cannot_show_is_refused_with_its_place(self):
        cases = [
            (ansi(E + "5;31mX"), "line 1, column 1: blinking"),
            (ansi(E + "38;2;10;20;30mX"), "24-bit colour cannot be shown"),
            (ansi(E + "38;5;200mX"), "256-colour"),
            (ansi("\r\n" + E + "1;255;0;0tX"), "line 2, column 1: 24-bit colour"),
            (ansi(E + "101mX"), "bright background 12"),
            (ansi(E + "7;1;34mX"), "bright background 9"),
            (ansi(E + "31zX"), "ESC[31z is not understood"),
        ]
        for data, message in cases:
            with self.assertRaises(ansi_art.ArtError) as caught:
                ansi_art.parse_ansi(data)
            self.assertIn(message, str(caught.exception), data)

    def test_a_bin_screen_is_cell_pairs_eighty_to_a_row(self):
        row = bytes([ord("Q"), 0x4E]) + bytes([0x20, 0x07]) * 79
        rows, _ = ansi_art.parse_bin(row + bytes([0, 0x07]) * 80)
        self.assertEqual(len(rows), 1)  # a blank last row is no part of the art
        self.assertEqual(rows[0][0], (ord("Q"), 0x4E))
        with self.assertRaises(ansi_art.ArtError) as caught:
            ansi_art.parse_bin(bytes([ord("Q"), 0x9E]) + bytes([0x20, 0x07]) * 79)
        self.assertIn("line 1, column 1: attribute 0x9E blinks", str(caught.exception))
        with self.assertRaises(ansi_art.ArtError):
            ansi_art.parse_bin(row[:-2])


class WritingColourCodes(unittest.TestCase):
    def test_the_writer_draws_what_the_art_shows(self):
        art = ansi(
            E + "0;1;36;41m@ home" + E + "0m  \xdb\xb0\r\n\r\n" + E + "0;44m" + " " * 10 + E + "1;37mend\xff!"
        )
        rows, _ = ansi_art.parse_ansi(art)
        text = ansi_art.to_colour_coded(rows)
        self.assertEqual(text[-1], 0xFF)
        expected = ansi_art.visible(rows + ansi_art.blank_screen()[len(rows) :])
        self.assertEqual(drawn(text), expected)
        # The screen leaves black behind it for the next screen's clear.
        self.assertEqual(ansi_art.write_colour_coded(text)[2] >> 4, 0)

    def test_what_the_console_cannot_draw_is_refused(self):
        cases = [
            ([[(ord("x"), 0x07)] * 80], "line 1 reaches column 80"),
            ([[(0x20, 0x07)]] * 0 + [[(0x20, 0x07)] * 80] * 26, "the art is 26 lines"),
            ([[(0x07, 0x07)] + [(0x20, 0x07)] * 79], "line 1, column 1: character 0x07"),
            ([[(0x20, 0x07)] * 3 + [(0x0D, 0x1F)] + [(0x20, 0x07)] * 76], "column 4: character 0x0D"),
        ]
        for rows, message in cases:
            with self.assertRaises(ansi_art.ArtError) as caught:
                ansi_art.to_colour_coded(rows)
            self.assertIn(message, str(caught.exception))

    def test_a_blank_in_column_80_is_no_reach(self):
        rows = [[(ord("x"), 0x02)] * 79 + [(0x20, 0x07)]] * 25
        self.assertEqual(drawn(ansi_art.to_colour_coded(rows)), ansi_art.visible(rows))


class RoundTrip(unittest.TestCase):
    def test_our_screens_come_back_from_ansi_as_they_were_drawn(self):
        for name in SCREENS:
            with self.subTest(name):
                text = our_screen(name)
                art = logo_to_ans.convert(text, "t", "a", "g", "19941201")
                rows, sauce = ansi_art.parse_ansi(art)
                self.assertEqual(sauce["lines"], len(rows))
                again = ansi_art.to_colour_coded(rows)
                self.assertEqual(drawn(again), drawn(text))
                # And the second trip changes nothing at all.
                self.assertEqual(
                    logo_to_ans.convert(again, "t", "a", "g", "19941201"),
                    logo_to_ans.convert(ansi_art.to_colour_coded(ansi_art.parse_ansi(art)[0]), "t", "a", "g", "19941201"),
                )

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


@unittest.skipUnless(os.environ.get("RENDER_LOGO_SCREEN"), "run by the build's tests")
class AnsiloveDrawsWhatTheTextModeDraws(unittest.TestCase):
    def test_every_cell_has_the_same_colours(self):
        with tempfile.TemporaryDirectory() as tmp:
            for name in SCREENS:
                with self.subTest(name):
                    ans = os.path.join(tmp, name + ".ans")
                    theirs, ours = os.path.join(tmp, name + ".ansilove.png"), os.path.join(tmp, name + ".png")
                    with open(ans, "wb") as f:
                        f.write(logo_to_ans.convert(our_screen(name), "t", "", "", "19941201"))
                    subprocess.run([os.environ["ANSILOVE"], "-q", "-b", "9", "-o", theirs, ans], check=True)
                    subprocess.run([os.environ["RENDER_LOGO_SCREEN"], os.path.join(LOGOS, name), ours], check=True)
                    tw, th, tp = decode_png(theirs)
                    ow, oh, op = decode_png(ours)
                    self.assertEqual((tw, ow, oh), (720, 720, 400))
                    differences = []
                    for row in range(25):
                        for column in range(80):
                            mine = cell_colours(op, column, row)
                            other = cell_colours(tp, column, row) if (row + 1) * 16 <= th else frozenset([0])
                            if None in mine or mine != other:
                                differences.append((row + 1, column + 1, sorted(mine, key=str), sorted(other, key=str)))
                    self.assertEqual(differences[:5], [])
                    # Something was drawn: the comparison is not of two blank screens.
                    self.assertGreater(sum(len(cell_colours(op, c, r)) > 1 for r in range(25) for c in range(80)), 200)


if __name__ == "__main__":
    unittest.main()
