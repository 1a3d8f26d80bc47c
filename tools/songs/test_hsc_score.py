#!/usr/bin/env python3
"""Tests of the score compiler and of the two committed songs.

    python3 -m unittest discover -s tools/songs
"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

HERE = os.path.dirname(os.path.abspath(__file__))
SONGS = os.path.join(HERE, "..", "..", "resources", "songs")
sys.path.insert(0, HERE)
import hsc_score  # noqa: E402

PATTERN_OFFSET = 1587


def score(tracks="", chords="Am | F | C | G", order="0", extra="", patterns=None):
    """A small song around the given tracks of pattern 0."""
    if patterns is None:
        patterns = f"pattern 0 test\nchords: {chords}\n{tracks}\n"
    return f"""song Test
key A minor
order {order}
instrument 0 lead fm fb=4
  mod mult=2 level=27 ar=15 dr=3 sl=3 rr=6 sus
  car mult=1 level=9 ar=14 dr=2 sl=2 rr=6 sus
instrument 1 bass fm
  mod mult=1 level=23 ar=15 dr=5 sl=4 rr=8
  car mult=1 level=6 ar=15 dr=5 sl=6 rr=8
channel 0 lead melody
channel 1 bass harmony
channel 2 spare melody
instrument 3 tom fm
  mod mult=1 level=20 ar=15 dr=8 sl=15 rr=8
  car mult=1 level=0 ar=15 dr=7 sl=15 rr=7
channel 3 drum drums
{extra}
{patterns}"""


def cell(module, pattern, row, channel):
    offset = PATTERN_OFFSET + 1152 * pattern + 18 * row + 2 * channel
    return module[offset], module[offset + 1]


def compile_text(text, only=None):
    return hsc_score.compile_score(text, only)[1]


class Layout(unittest.TestCase):
    def test_module_layout(self):
        text = score("lead: A4:64", order="1 0 1",
                     patterns="pattern 0 a\nchords: Am | F | C | G\nlead: A4:64\n"
                              "pattern 1 b\nchords: Am | Am | Am | Am\nbass: A2:64\n")
        module = compile_text(text)
        self.assertEqual(len(module), 1587 + 2 * 1152 + 1)
        self.assertEqual(module[1536:1540], bytes([1, 0, 1, 0xFF]))
        self.assertEqual(module[-1], 0)
        self.assertEqual(cell(module, 0, 0, 0), (57, 0))
        self.assertEqual(cell(module, 1, 0, 1), (33, 0))
        self.assertEqual(cell(module, 1, 0, 0), (0, 0))

    def test_instrument_record_byte_order(self):
        text = score("lead: A4:64", extra="""instrument 9 probe add fb=5 fine=3
  mod mult=2 level=17 ksl=2 ar=9 dr=4 sl=6 rr=7 wave=1 trem ksr
  car mult=5 level=33 ksl=1 ar=12 dr=3 sl=11 rr=2 wave=3 vib sus
""")
        record = compile_text(text)[12 * 9:12 * 10]
        # carrier/modulator pairs for 20, 40, 60, 80; then C0, the wave selects, the fine tune.
        # The player swaps the key-scale bits on loading: 1 (bits 01) is stored as 11, 2 as 10.
        self.assertEqual(record, bytes([0x65, 0x92, 0xC0 | 33, 0x80 | 17, 0xC3, 0x94, 0xB2, 0x67,
                                        0x0B, 3, 1, 0x30]))

    def test_notes_rests_and_instrument_changes(self):
        cases = [("C#0", 1), ("C4", 48), ("A4", 57), ("Bb3", 46), ("C8", 96), ("r", 0x7F)]
        for name, byte in cases:
            with self.subTest(name=name):
                module = compile_text(score(f"drum: {name} .:63"))
                self.assertEqual(cell(module, 0, 0, 3), (byte, 0))
        module = compile_text(score("bass: @lead C5:63", chords="C | C | C | C"))
        self.assertEqual(cell(module, 0, 0, 1), (0x80, 0))
        self.assertEqual(cell(module, 0, 1, 1), (60, 0))

    def test_effects(self):
        cases = [("speed3", 0xF2), ("speed1", 0xF0), ("down15", 0x2F), ("up4", 0x14),
                 ("vol4", 0xC4), ("car7", 0xA7), ("mod2", 0xB2), ("fb5", 0x65),
                 ("break", 0x01)]
        for name, byte in cases:
            with self.subTest(effect=name):
                module = compile_text(score(f"lead: A4:2,{name} .:62"))
                self.assertEqual(cell(module, 0, 0, 0), (57, byte))

    def test_lengths_phrases_and_repeats(self):
        text = score("bass: ($riff)x2 $riff-4 $riff+3 | r .:47",
                     chords="Am:8 F:4 C:4 | F | C | G",
                     extra="phrase riff: A2 E3 A3 .\n")
        module = compile_text(text)
        bass = [cell(module, 0, row, 1)[0] for row in range(16)]
        self.assertEqual(bass, [33, 40, 45, 0, 33, 40, 45, 0, 29, 36, 41, 0, 36, 43, 48, 0])

    def test_an_instrument_change_to_number_one_is_no_pattern_break(self):
        # The change's byte after 0x80 is the instrument number; 0x01 elsewhere is a break.
        for track, rows in (("bass: @bass .:63", 64), ("lead: A4 .,break .:62", 2)):
            with self.subTest(track):
                song = hsc_score.compile_score(score(track, chords="Am | Am | Am | Am"))[0]
                self.assertEqual(len(list(hsc_score.play_rows(song))), rows)

    def test_only_keeps_the_named_channels_and_the_song_speed(self):
        text = score("lead: A4,speed3 E2,down15 .:62\nbass: A2,vol3 .:63", chords="Am | Am | Am | Am")
        module = compile_text(text, only=["bass"])
        self.assertEqual(cell(module, 0, 0, 0), (0, 0xF2))
        self.assertEqual(cell(module, 0, 1, 0), (0, 0))
        self.assertEqual(cell(module, 0, 0, 1), (33, 0xC3))


class Refusals(unittest.TestCase):
    def assertRefused(self, text, words):
        with self.assertRaises(hsc_score.ScoreError) as caught:
            compile_text(text)
        self.assertIn(words, str(caught.exception))

    def test_faults_in_a_track(self):
        cases = [
            ("short track", score("lead: A4:63"), "lasts 63 rows"),
            ("long track", score("lead: A4:60 C5:8"), "runs past row 63"),
            ("bar line off the bar", score("lead: A4:15 | C5:49"), "bar line at row 15"),
            ("note too high", score("lead: C#8:64"), "outside C#0..C8"),
            ("transposed too low", score("bass: $low-5 .:63", extra="phrase low: D0\n"),
             "outside C#0..C8"),
            ("unknown channel", score("tenor: A4:64"), "no channel is called 'tenor'"),
            ("unknown effect", score("lead: A4,wobble3 .:63"), "effect 'wobble'"),
            ("effect value", score("lead: A4,vol16 .:63"), "vol 16 is outside 0..15"),
            ("unclosed group", score("lead: ( A4:64"), "'(' without ')xN'"),
            ("unknown phrase", score("lead: $tune"), "no phrase 'tune'"),
            ("effect on instrument change", score("bass: @lead,vol3 .:63"), "cannot carry"),
        ]
        for name, text, words in cases:
            with self.subTest(name):
                self.assertRefused(text, words)

    def test_notes_outside_the_harmony(self):
        cases = [
            # G is in A minor but no tone of F major, so the bass may not play it.
            ("bass off the chord", score("bass: .:16 G2:16 .:32"), "no tone of the chord"),
            # A bass note held from Am into F stops fitting at the change.
            ("bass held into a chord", score("bass: E2:20 .:44"), "row 16: E2"),
            ("melody out of key", score("lead: F#4:64"), "neither in the key nor in the chord"),
        ]
        for name, text, words in cases:
            with self.subTest(name):
                self.assertRefused(text, words)
        # A chord tone outside the key is fine for the melody: G# over E.
        compile_text(score("lead: G#4:64", chords="E | E | E | E"))

    def test_faults_of_player_state(self):
        two = ("pattern 0 a\nchords: Am | F | C | G\n{0}\n"
               "pattern 1 b\nchords: Am | F | C | G\n{1}\n")
        cases = [
            ("empty instrument", score("spare: A4:64"), "instrument 2, which is empty"),
            ("volume differs on the loop",
             score(order="0 1", patterns=two.format("lead: A4:64", "lead: A4,vol3 .:63")),
             "sounds different on another visit"),
            ("slide before any note", score("lead: .,up3 .:63"), "a slide before any note"),
            ("slide past ten bits", score("lead: A4 (.,up15)x30 .:33"), "outside 0..1023"),
            ("slide below zero", score("lead: A4 (.,down15)x40 .:23"), "outside 0..1023"),
            ("order plays a missing pattern", score("lead: A4:64", order="0 1"),
             "pattern 1, which is not written"),
            ("pattern numbers with a gap",
             score(patterns="pattern 1 b\nchords: Am | F | C | G\nlead: A4:64\n", order="1"),
             "without gaps"),
        ]
        for name, text, words in cases:
            with self.subTest(name):
                self.assertRefused(text, words)

    def test_a_volume_set_before_each_visit_is_accepted(self):
        two = ("pattern 0 a\nchords: Am | F | C | G\nlead: A4,vol2 .:63\n"
               "pattern 1 b\nchords: Am | F | C | G\nlead: A4,vol3 .:63\n")
        compile_text(score(order="0 1", patterns=two))


SHAPES = {  # score: (size, order list, instruments that are set)
    "song_one": (17716, [0, 1, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 12, 13, 5, 6, 7, 3], 7),
    "song_two": (5044, [0, 0, 1, 0, 2, 2], 8),
}


class CommittedSongs(unittest.TestCase):
    def test_each_module_is_its_score_compiled_in_the_required_shape(self):
        for name, (size, order, instruments) in SHAPES.items():
            with self.subTest(name):
                with open(os.path.join(SONGS, name + ".score"), encoding="utf-8") as f:
                    song, module = hsc_score.compile_score(f.read())
                with open(os.path.join(SONGS, name + ".hsc"), "rb") as f:
                    self.assertEqual(f.read(), module, "the .hsc is out of date; recompile")
                self.assertEqual(len(module), size)
                self.assertEqual(list(module[1536:1536 + len(order) + 1]), order + [0xFF])
                records = [module[12 * n:12 * n + 12] for n in range(128)]
                self.assertEqual(sum(any(r) for r in records), instruments)
                self.assertEqual(song.warnings, [])

    @unittest.skipUnless(shutil.which("adplay"), "adplay is not installed")
    def test_each_module_plays_its_whole_order_list_below_clipping(self):
        import measure_song
        for name, (_, order, _) in SHAPES.items():
            with self.subTest(name), tempfile.TemporaryDirectory() as tmp:
                with open(os.path.join(SONGS, name + ".score"), encoding="utf-8") as f:
                    song, module = hsc_score.compile_score(f.read())
                path = measure_song.render(module, tmp, name)
                with wave.open(path, "rb") as w:
                    seconds = w.getnframes() / w.getframerate()
                expected = measure_song.sections(song)[-1][2]
                self.assertAlmostEqual(seconds, expected, delta=0.2)
                rate, width, samples = measure_song.read_wav(path)
                _, peak = measure_song.levels(samples, 0, len(samples))
                self.assertLess(peak, -1.0)


if __name__ == "__main__":
    unittest.main()
