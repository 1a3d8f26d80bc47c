#!/usr/bin/env python3
"""Compile a song score (plain text, see README.md here) into an HSC-Tracker module.

    hsc_score.py SCORE -o OUT.hsc             write the module
    hsc_score.py SCORE --check OUT.hsc        fail unless OUT.hsc is what SCORE compiles to
    hsc_score.py SCORE -o OUT.hsc --only bass,kick
                                              keep only those channels' notes (for analysis)
    hsc_score.py SCORE --show 4               print pattern 4 as a tracker grid

The output depends on the score alone. Every fault found (timing, range, harmony,
instrument state) is reported with its line number and nothing is written.
"""

import argparse
import re
import sys

ROWS = 64
CHANNELS = 9
BAR = 16
INSTRUMENTS = 128
ORDER_SLOTS = 51
MAX_PATTERNS = 50
PATTERN_OFFSET = INSTRUMENTS * 12 + ORDER_SLOTS
PATTERN_BYTES = ROWS * CHANNELS * 2

NOTE_OFF = 0x7F
SET_INSTRUMENT = 0x80

PITCH_CLASSES = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}

SCALES = {
    "major": (0, 2, 4, 5, 7, 9, 11),
    "minor": (0, 2, 3, 5, 7, 8, 10),
    "harmonic": (0, 2, 3, 5, 7, 8, 11),
    "dorian": (0, 2, 3, 5, 7, 9, 10),
    "mixolydian": (0, 2, 4, 5, 7, 9, 10),
    "lydian": (0, 2, 4, 6, 7, 9, 11),
}

# Chord qualities as intervals above the root (a ninth as 2).
CHORD_QUALITIES = {
    "": (0, 4, 7),
    "m": (0, 3, 7),
    "5": (0, 7),
    "7": (0, 4, 7, 10),
    "m7": (0, 3, 7, 10),
    "maj7": (0, 4, 7, 11),
    "m9": (0, 3, 7, 10, 2),
    "maj9": (0, 4, 7, 11, 2),
    "add9": (0, 4, 7, 2),
    "madd9": (0, 3, 7, 2),
    "6": (0, 4, 7, 9),
    "m6": (0, 3, 7, 9),
    "sus2": (0, 2, 7),
    "sus4": (0, 5, 7),
    "7sus4": (0, 5, 7, 10),
    "dim": (0, 3, 6),
    "m7b5": (0, 3, 6, 10),
}

# Effects by name: (high nibble, lowest value, highest value). "speed" is given in ticks
# a row; the player stores one less.
EFFECTS = {
    "break": (0x00, None, None),
    "up": (0x10, 1, 15),
    "down": (0x20, 1, 15),
    "fb": (0x60, 0, 7),
    "car": (0xA0, 0, 15),
    "mod": (0xB0, 0, 15),
    "vol": (0xC0, 0, 15),
    "speed": (0xF0, 1, 16),
}

OPERATOR_FIELDS = {  # name: (lowest, highest)
    "mult": (0, 15), "level": (0, 63), "ksl": (0, 3), "ar": (0, 15), "dr": (0, 15),
    "sl": (0, 15), "rr": (0, 15), "wave": (0, 3),
}
OPERATOR_FLAGS = {"trem": 0x80, "vib": 0x40, "sus": 0x20, "ksr": 0x10}


class ScoreError(Exception):
    def __init__(self, line, message):
        super().__init__(f"line {line}: {message}" if line else message)


def parse_int(text, line, what, low, high):
    if not re.fullmatch(r"-?\d+", text):
        raise ScoreError(line, f"{what} must be a number, not '{text}'")
    value = int(text)
    if not low <= value <= high:
        raise ScoreError(line, f"{what} {value} is outside {low}..{high}")
    return value


def parse_pitch(text):
    """'C#5' -> (pitch class, octave) or None when text is no pitch."""
    m = re.fullmatch(r"([A-G])([#b]?)(-?\d)", text)
    if not m:
        return None
    pc = PITCH_CLASSES[m.group(1)] + {"": 0, "#": 1, "b": -1}[m.group(2)]
    return pc, int(m.group(3))


def note_byte(pc, octave):
    # The player plays byte n as semitone (n - 1) above its lowest C#: block (n - 1) / 12,
    # so a C sits at the top of the block below. That makes the byte 12 * octave + pitch class.
    return 12 * octave + pc


def byte_pitch_class(byte):
    return byte % 12


def parse_chord(text, line):
    m = re.fullmatch(r"([A-G][#b]?)([a-z0-9]*)(?:/([A-G][#b]?))?", text)
    if not m or m.group(2) not in CHORD_QUALITIES:
        raise ScoreError(line, f"'{text}' is no chord I know")
    root = parse_pitch(m.group(1) + "0")[0] % 12
    tones = {(root + i) % 12 for i in CHORD_QUALITIES[m.group(2)]}
    if m.group(3):
        tones.add(parse_pitch(m.group(3) + "0")[0] % 12)
    return frozenset(tones)


class Cell:
    """One row of one channel: what the player reads, and where the score said it."""

    __slots__ = ("note", "effect", "kind", "line", "name")

    def __init__(self, kind="empty", note=0, effect=0, line=0, name=""):
        self.kind, self.note, self.effect, self.line, self.name = kind, note, effect, line, name


class Instrument:
    def __init__(self, number, name, line):
        self.number, self.name, self.line = number, name, line
        self.operators = {}
        self.feedback = 0
        self.additive = False
        self.fine = 0

    def record(self):
        def ksl_level(op):
            # The player swaps the two key-scale bits when it loads a record; store them
            # so that they arrive as written.
            ksl = op["ksl"]
            stored = ((ksl >> 1) ^ (ksl & 1)) << 1 | (ksl & 1)
            return stored << 6 | op["level"]

        def character(op):
            return op["flags"] | op["mult"]

        car, mod = self.operators["car"], self.operators["mod"]
        return bytes([
            character(car), character(mod),
            ksl_level(car), ksl_level(mod),
            car["ar"] << 4 | car["dr"], mod["ar"] << 4 | mod["dr"],
            car["sl"] << 4 | car["rr"], mod["sl"] << 4 | mod["rr"],
            self.feedback << 1 | int(self.additive),
            car["wave"], mod["wave"],
            self.fine << 4,
        ])


class Channel:
    def __init__(self, number, name, role, line):
        self.number, self.name, self.role, self.line = number, name, role, line


class Pattern:
    def __init__(self, number, title, line):
        self.number, self.title, self.line = number, title, line
        self.tracks = {}     # channel number -> list of tokens with line numbers
        self.chords = []     # (token, line)
        self.chord_line = line
        self.cells = None    # channel number -> 64 cells
        self.harmony = None  # 64 chord tone sets


class Song:
    def __init__(self):
        self.name = ""
        self.key = None  # (tonic pitch class, mode)
        self.order = []
        self.instruments = {}
        self.channels = {}
        self.phrases = {}
        self.patterns = {}
        self.warnings = []

    def channel_by_name(self, name):
        for channel in self.channels.values():
            if channel.name == name:
                return channel
        return None

    def scale(self):
        tonic, mode = self.key
        return frozenset((tonic + i) % 12 for i in SCALES[mode])


# A comment starts with '#' at the start of a line or after a blank; 'F#4' is a note.
COMMENT = re.compile(r"(^|\s)#.*$")
TOKEN = re.compile(r"\(|\)x\d+|\)|\||[^\s()|]+")


def tokenize(text, line):
    return [(t, line) for t in TOKEN.findall(text)]


def parse_score(text):
    song = Song()
    instrument = None
    pattern = None
    for number, raw in enumerate(text.splitlines(), 1):
        body = COMMENT.sub("", raw).strip()
        if not body:
            continue
        word, _, rest = body.partition(" ")
        rest = rest.strip()
        if word == "song":
            song.name = rest
        elif word == "key":
            parts = rest.split()
            pitch = parse_pitch(parts[0] + "0") if len(parts) == 2 else None
            if not pitch or parts[1] not in SCALES:
                raise ScoreError(number, f"key wants a tonic and one of {', '.join(SCALES)}")
            song.key = (pitch[0] % 12, parts[1])
        elif word == "order":
            song.order = [(parse_int(t, number, "order entry", 0, 0x7F), number)
                          for t in rest.split()]
        elif word == "instrument":
            instrument = parse_instrument(song, rest, number)
            pattern = None
        elif word in ("mod", "car"):
            if instrument is None:
                raise ScoreError(number, f"'{word}' outside an instrument")
            parse_operator(instrument, word, rest, number)
        elif word == "channel":
            parse_channel(song, rest, number)
        elif word == "phrase":
            name, colon, tokens = rest.partition(":")
            if not colon or not re.fullmatch(r"\w+", name.strip()):
                raise ScoreError(number, "phrase wants 'phrase NAME: events'")
            song.phrases.setdefault(name.strip(), []).extend(tokenize(tokens, number))
        elif word == "pattern":
            m = re.fullmatch(r"(\d+)\s*(.*)", rest)
            if not m:
                raise ScoreError(number, "pattern wants a number")
            index = parse_int(m.group(1), number, "pattern", 0, MAX_PATTERNS - 1)
            if index in song.patterns:
                raise ScoreError(number, f"pattern {index} is written twice")
            pattern = song.patterns[index] = Pattern(index, m.group(2), number)
            instrument = None
        elif word.endswith(":") or ":" in word:
            name, _, tokens = body.partition(":")
            name = name.strip()
            if pattern is None:
                raise ScoreError(number, f"'{name}:' outside a pattern")
            if name == "chords":
                pattern.chords.extend(tokenize(tokens, number))
                continue
            channel = song.channel_by_name(name)
            if channel is None:
                raise ScoreError(number, f"no channel is called '{name}'")
            pattern.tracks.setdefault(channel.number, []).extend(tokenize(tokens, number))
        else:
            raise ScoreError(number, f"cannot read '{body}'")
    return song


def parse_instrument(song, rest, line):
    parts = rest.split()
    if len(parts) < 2:
        raise ScoreError(line, "instrument wants a number and a name")
    number = parse_int(parts[0], line, "instrument", 0, INSTRUMENTS - 1)
    if number in song.instruments:
        raise ScoreError(line, f"instrument {number} is defined twice")
    if any(i.name == parts[1] for i in song.instruments.values()):
        raise ScoreError(line, f"instrument name '{parts[1]}' is taken")
    instrument = Instrument(number, parts[1], line)
    for part in parts[2:]:
        key, _, value = part.partition("=")
        if part in ("fm", "add"):
            instrument.additive = part == "add"
        elif key == "fb":
            instrument.feedback = parse_int(value, line, "feedback", 0, 7)
        elif key == "fine":
            instrument.fine = parse_int(value, line, "fine tune", 0, 15)
        else:
            raise ScoreError(line, f"instrument setting '{part}' is unknown")
    song.instruments[number] = instrument
    return instrument


def parse_operator(instrument, which, rest, line):
    op = {"flags": 0, "mult": 1, "level": 63, "ksl": 0, "ar": 0, "dr": 0, "sl": 0, "rr": 0,
          "wave": 0}
    for part in rest.split():
        key, eq, value = part.partition("=")
        if not eq and key in OPERATOR_FLAGS:
            op["flags"] |= OPERATOR_FLAGS[key]
        elif eq and key in OPERATOR_FIELDS:
            op[key] = parse_int(value, line, key, *OPERATOR_FIELDS[key])
        else:
            raise ScoreError(line, f"operator setting '{part}' is unknown")
    if which in instrument.operators:
        raise ScoreError(line, f"'{which}' given twice for {instrument.name}")
    instrument.operators[which] = op


def parse_channel(song, rest, line):
    parts = rest.split()
    if len(parts) != 3 or parts[2] not in ("melody", "harmony", "drums"):
        raise ScoreError(line, "channel wants 'channel NUMBER NAME melody|harmony|drums'")
    number = parse_int(parts[0], line, "channel", 0, CHANNELS - 1)
    if number in song.channels or song.channel_by_name(parts[1]):
        raise ScoreError(line, f"channel {parts[0]} or name '{parts[1]}' is taken")
    song.channels[number] = Channel(number, parts[1], parts[2], line)


def expand(tokens, song, transpose=0, depth=0):
    """Unfold repeats and phrases into (head, line, transpose) events and bar checks."""
    if depth > 16:
        raise ScoreError(tokens[0][1] if tokens else 0, "phrases nest too deep")
    out = []
    stack = [[]]
    for text, line in tokens:
        if text == "(":
            stack.append([])
        elif text.startswith(")"):
            if len(stack) == 1:
                raise ScoreError(line, "')' without '('")
            if text == ")":
                raise ScoreError(line, "a group closes with ')xN'")
            body = stack.pop()
            stack[-1].extend(body * parse_int(text[2:], line, "repeat count", 1, 64))
        elif text.startswith("$"):
            m = re.fullmatch(r"\$(\w+)([+-]\d+)?", text)
            if not m or m.group(1) not in song.phrases:
                raise ScoreError(line, f"no phrase '{text[1:]}'")
            shift = transpose + int(m.group(2) or 0)
            stack[-1].extend(expand(song.phrases[m.group(1)], song, shift, depth + 1))
        else:
            stack[-1].append((text, line, transpose))
    if len(stack) != 1:
        raise ScoreError(tokens[-1][1], "'(' without ')xN'")
    return stack[0]


def parse_event(text, line, transpose, song):
    """One event -> (first cell, rows it lasts)."""
    m = re.fullmatch(r"([^:,]+)(?::(\d+))?(?:,(\w+?)(\d*))?", text)
    if not m:
        raise ScoreError(line, f"cannot read event '{text}'")
    head, rows, effect_name, effect_value = m.groups()
    rows = parse_int(rows, line, "length", 1, ROWS) if rows else 1
    effect = 0
    if effect_name:
        if effect_name not in EFFECTS:
            raise ScoreError(line, f"effect '{effect_name}' is unknown")
        base, low, high = EFFECTS[effect_name]
        if low is None:
            if effect_value:
                raise ScoreError(line, f"'{effect_name}' takes no value")
            effect = 0x01
        else:
            value = parse_int(effect_value, line, effect_name, low, high)
            effect = base | (value - 1 if effect_name == "speed" else value)
    if head == ".":
        cell = Cell("empty", 0, effect, line)
    elif head == "r":
        cell = Cell("off", NOTE_OFF, effect, line)
    elif head.startswith("@"):
        target = next((i for i in song.instruments.values() if i.name == head[1:]), None)
        if target is None:
            raise ScoreError(line, f"no instrument '{head[1:]}'")
        if effect_name:
            raise ScoreError(line, "an instrument change cannot carry an effect")
        cell = Cell("instr", SET_INSTRUMENT, target.number, line, target.name)
    else:
        pitch = parse_pitch(head)
        if pitch is None:
            raise ScoreError(line, f"'{head}' is no note, '.', 'r' or '@instrument'")
        byte = note_byte(*pitch) + transpose
        if not 1 <= byte <= 96:
            raise ScoreError(line, f"note {head} (transposed {transpose:+}) is outside C#0..C8")
        cell = Cell("note", byte, effect, line, head)
    return cell, rows


def lay_out(tokens, song, what, line):
    cells = []
    for text, token_line, transpose in expand(tokens, song):
        if text == "|":
            if len(cells) % BAR:
                raise ScoreError(token_line, f"{what}: bar line at row {len(cells)}, "
                                 f"not on a bar of {BAR} rows")
            continue
        cell, rows = parse_event(text, token_line, transpose, song)
        cells.append(cell)
        cells.extend(Cell("empty", 0, 0, token_line) for _ in range(rows - 1))
        if len(cells) > ROWS:
            raise ScoreError(token_line, f"{what} runs past row {ROWS - 1}")
    if len(cells) != ROWS:
        raise ScoreError(line, f"{what} lasts {len(cells)} rows, a pattern has {ROWS}")
    return cells


def lay_out_chords(pattern):
    if not pattern.chords:
        return None
    harmony = []
    for text, line in pattern.chords:
        if text == "|":
            if len(harmony) % BAR:
                raise ScoreError(line, f"pattern {pattern.number} chords: bar line off the bar")
            continue
        m = re.fullmatch(r"([^:]+)(?::(\d+))?", text)
        if not m:
            raise ScoreError(line, f"cannot read chord '{text}'")
        rows = parse_int(m.group(2), line, "chord length", 1, ROWS) if m.group(2) else BAR
        harmony.extend([parse_chord(m.group(1), line)] * rows)
    if len(harmony) != ROWS:
        raise ScoreError(pattern.chords[0][1],
                         f"pattern {pattern.number} chords last {len(harmony)} rows, not {ROWS}")
    return harmony


def build(song):
    if song.key is None:
        raise ScoreError(0, "the score names no key")
    if not song.order:
        raise ScoreError(0, "the score has no order list")
    if len(song.order) > ORDER_SLOTS - 1:
        raise ScoreError(song.order[0][1], f"the order list holds at most {ORDER_SLOTS - 1}")
    for instrument in song.instruments.values():
        for which in ("mod", "car"):
            if which not in instrument.operators:
                raise ScoreError(instrument.line, f"{instrument.name} has no '{which}' line")
        if not any(instrument.record()):
            raise ScoreError(instrument.line, f"{instrument.name} is all zero, so it counts "
                             "as no instrument")
    count = len(song.patterns)
    if sorted(song.patterns) != list(range(count)):
        raise ScoreError(0, f"patterns must be numbered 0..{count - 1} without gaps")
    for entry, line in song.order:
        if entry not in song.patterns:
            raise ScoreError(line, f"the order list plays pattern {entry}, which is not written")
    played = {entry for entry, _ in song.order}
    for index in sorted(set(song.patterns) - played):
        song.warnings.append(f"pattern {index} is never played")
    for pattern in song.patterns.values():
        pattern.harmony = lay_out_chords(pattern)
        pattern.cells = {}
        for number in range(CHANNELS):
            tokens = pattern.tracks.get(number)
            if tokens is None:
                pattern.cells[number] = [Cell() for _ in range(ROWS)]
            else:
                what = f"pattern {pattern.number} {song.channels[number].name}"
                pattern.cells[number] = lay_out(tokens, song, what, tokens[0][1])
        check_harmony(song, pattern)
    check_instrument_state(song)


def check_harmony(song, pattern):
    """Harmony channels play chord tones for as long as they sound; melody stays in the key."""
    scale = song.scale()
    for number, cells in pattern.cells.items():
        if number not in song.channels:
            if any(c.kind != "empty" or c.effect for c in cells):
                raise ScoreError(0, f"channel {number} is written but not declared")
            continue
        role = song.channels[number].role
        if role == "drums":
            continue
        if pattern.harmony is None and any(c.kind == "note" for c in cells):
            raise ScoreError(pattern.line, f"pattern {pattern.number} has notes but no chords")
        for row, cell in enumerate(cells):
            if cell.kind != "note":
                continue
            pc = byte_pitch_class(cell.note)
            end = next((r for r in range(row + 1, ROWS) if cells[r].kind != "empty"), ROWS)
            if role == "harmony":
                for r in range(row, end):
                    if pc not in pattern.harmony[r]:
                        raise ScoreError(cell.line, f"pattern {pattern.number} row {r}: "
                                         f"{cell.name} is no tone of the chord there")
            elif pc not in scale | pattern.harmony[row]:
                raise ScoreError(cell.line, f"pattern {pattern.number} row {row}: {cell.name} "
                                 "is neither in the key nor in the chord")


NOTE_TABLE = (363, 385, 408, 432, 458, 485, 514, 544, 577, 611, 647, 686)


def play_rows(song):
    """(order position, pattern, row) in the order the player plays one pass; a row that
    carries a break ends its pattern."""
    for position, (entry, _) in enumerate(song.order):
        pattern = song.patterns[entry]
        for row in range(ROWS):
            yield position, pattern, row
            cells = (pattern.cells[n][row] for n in range(CHANNELS))
            if any(c.kind != "instr" and c.effect == 0x01 for c in cells):
                break


def check_instrument_state(song):
    """Walk the order list as the player does, looping, until a pass starts as one before.

    The player starts channel n on instrument n; an instrument change resets the volume and
    feedback that effects set. Every note must sound with a defined instrument, and with the
    same instrument and settings on every visit, so that the song loops as it first plays.
    Slides move the channel's frequency number, which must stay within its ten bits: the
    player writes any overflow into the block and key-on bits."""
    seen = {}
    state = tuple((n, None, None, None, None) for n in range(CHANNELS))
    starts = set()
    while state not in starts:
        starts.add(state)
        channels = list(state)
        for _, pattern, row in play_rows(song):
            entry = pattern.number
            for number in range(CHANNELS):
                cell = pattern.cells[number][row]
                inst, car, mod, fb, freq = channels[number]
                if cell.kind == "instr":
                    channels[number] = (cell.effect, None, None, None, freq)
                    continue
                high, value = cell.effect & 0xF0, cell.effect & 0x0F
                slide = 0
                if high == 0xA0:
                    car = value
                elif high == 0xB0:
                    mod = value
                elif high == 0xC0:
                    car = mod = value
                elif high == 0x60:
                    fb = value
                elif high in (0x10, 0x20):
                    slide = value if high == 0x10 else -value
                where = f"pattern {entry} row {row} channel {number}"
                if cell.kind == "note":
                    if inst not in song.instruments:
                        raise ScoreError(cell.line, f"{where}: {cell.name} plays on "
                                         f"instrument {inst}, which is empty")
                    fine = song.instruments[inst].fine
                    freq = NOTE_TABLE[(cell.note - 1) % 12] + fine + slide
                elif slide:
                    if freq is None:
                        raise ScoreError(cell.line, f"{where}: a slide before any note")
                    freq += slide
                if freq is not None and not 0 <= freq <= 1023:
                    raise ScoreError(cell.line, f"{where}: the slide takes the frequency "
                                     f"number to {freq}, outside 0..1023")
                channels[number] = (inst, car, mod, fb, freq)
                if cell.kind == "note":
                    heard = channels[number][:4]
                    if seen.setdefault((entry, number, row), heard) != heard:
                        raise ScoreError(cell.line, f"{where}: {cell.name} sounds "
                                         "different on another visit")
        state = tuple(channels)


def module_bytes(song, only=None):
    out = bytearray(PATTERN_OFFSET + PATTERN_BYTES * len(song.patterns) + 1)
    for number, instrument in song.instruments.items():
        out[12 * number:12 * number + 12] = instrument.record()
    order = [entry for entry, _ in song.order] + [0xFF]
    order += [0xFF] * (ORDER_SLOTS - len(order))
    out[INSTRUMENTS * 12:PATTERN_OFFSET] = bytes(order)
    for index, pattern in song.patterns.items():
        base = PATTERN_OFFSET + PATTERN_BYTES * index
        for row in range(ROWS):
            for number in range(CHANNELS):
                cell = pattern.cells[number][row]
                note, effect = cell.note, cell.effect
                if only is not None and number not in only and cell.kind != "instr":
                    # Effects of a silenced channel go too, but for those that steer the song.
                    note = 0
                    if effect & 0xF0 not in (0x00, 0xF0):
                        effect = 0
                offset = base + (row * CHANNELS + number) * 2
                out[offset] = note
                out[offset + 1] = effect
    return bytes(out)


def compile_score(text, only=None):
    song = parse_score(text)
    build(song)
    if only is not None:
        numbers = set()
        for name in only:
            channel = song.channel_by_name(name)
            if channel is None:
                raise ScoreError(0, f"no channel is called '{name}'")
            numbers.add(channel.number)
        only = numbers
    return song, module_bytes(song, only)


def show(song, index):
    pattern = song.patterns[index]
    names = [song.channels[n].name[:7] if n in song.channels else "-" for n in range(CHANNELS)]
    lines = [f"pattern {index} {pattern.title}", "    " + " ".join(f"{n:<8}" for n in names)]
    pitch_names = ["C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"]
    for row in range(ROWS):
        fields = []
        for number in range(CHANNELS):
            cell = pattern.cells[number][row]
            if cell.kind == "note":
                text = f"{pitch_names[cell.note % 12]}{cell.note // 12}"
            elif cell.kind == "off":
                text = "off"
            elif cell.kind == "instr":
                text = "@" + cell.name[:4]
            else:
                text = "."
            effect = f"{cell.effect:02X}" if cell.effect and cell.kind != "instr" else ""
            fields.append(f"{text:<4}{effect:<2}")
        lines.append(f"{row:02d}  " + "   ".join(fields))
    return "\n".join(lines)


def main(argv):
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("score")
    parser.add_argument("-o", "--output")
    parser.add_argument("--check", metavar="MODULE")
    parser.add_argument("--only", help="comma-separated channel names whose notes stay")
    parser.add_argument("--show", type=int, metavar="PATTERN")
    args = parser.parse_args(argv)
    with open(args.score, encoding="utf-8") as f:
        text = f.read()
    try:
        song, data = compile_score(text, args.only.split(",") if args.only else None)
    except ScoreError as e:
        print(f"{args.score}: {e}", file=sys.stderr)
        return 1
    for warning in song.warnings:
        print(f"{args.score}: warning: {warning}", file=sys.stderr)
    if args.show is not None:
        if args.show not in song.patterns:
            print(f"{args.score}: no pattern {args.show}", file=sys.stderr)
            return 1
        print(show(song, args.show))
    if args.output:
        with open(args.output, "wb") as f:
            f.write(data)
    if args.check:
        with open(args.check, "rb") as f:
            if f.read() != data:
                print(f"{args.check} is not what {args.score} compiles to", file=sys.stderr)
                return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
