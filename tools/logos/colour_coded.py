"""Turns an 80 x 25 canvas of coloured cells into a colour-coded text.

The text format: CR breaks a line, LF is skipped, "@" with a background and a
foreground hex digit sets the colour of the character that follows, 0xFF ends
the text. The writer starts on a cleared window at line 1, column 1.
"""

COLUMNS, ROWS = 80, 25
CR, LF, CODE, END = 0x0D, 0x0A, 0x40, 0xFF
BLANK = 0x20


class Canvas:
    """Cells of (character, foreground, background); None where nothing is written."""

    def __init__(self):
        self.cells = [[None] * COLUMNS for _ in range(ROWS)]

    def put(self, column, row, char, fg, bg=0):
        """Column and row from 0."""
        if 0 <= column < COLUMNS and 0 <= row < ROWS:
            self.cells[row][column] = (char, fg, bg)

    def get(self, column, row):
        if 0 <= column < COLUMNS and 0 <= row < ROWS:
            return self.cells[row][column]
        return None

    def text(self, column, row, string, fg, bg=0):
        for k, c in enumerate(string.encode("cp437")):
            self.put(column + k, row, c, fg, bg)


def _code(fg, bg):
    return b"@" + b"%X%X" % (bg, fg)


def encode(canvas, first_row, last_row, bare_breaks, tail_chars=None):
    """The text's bytes without terminator, plus where padding may go.

    Rows first_row..last_row (from 0) are written, each up to its last cell.
    bare_breaks: the 0-based numbers of the line breaks that get no LF.
    tail_chars: cells written after the last line break (the last line).
    """
    out = bytearray()
    attribute = None
    breaks = 0
    slots = []  # offsets where a repeated colour code may be inserted
    ends = []  # offsets of line breaks where an invisible blank may be added

    def line_break():
        nonlocal breaks
        out.append(CR)
        if breaks not in bare_breaks:
            out.append(LF)
        breaks += 1

    for _ in range(first_row):
        line_break()
    rows = [canvas.cells[r] for r in range(first_row, last_row + 1)]
    if tail_chars is not None:
        rows.append(tail_chars)
    # Blanks before the first colour is set take the first colour used.
    first_fg = next(cell[1] for row in rows for cell in row if cell is not None)
    for index, row in enumerate(rows):
        last = max((k for k, cell in enumerate(row) if cell is not None), default=-1)
        assert last < COLUMNS - 1, "a line must not reach column 80"
        for k in range(last + 1):
            cell = row[k] or (BLANK, None, 0)
            char, fg, bg = cell
            assert char not in (CR, LF, CODE, END) and char >= 0x20, "not a drawable byte"
            # A blank shows only its background, so it keeps any foreground.
            if char == BLANK and attribute is not None and bg == attribute[1]:
                slots.append(len(out))
                out.append(char)
                continue
            wanted = (fg if fg is not None else (attribute or (first_fg,))[0], bg)
            if wanted != attribute:
                out += _code(*wanted)
                attribute = wanted
            else:
                slots.append(len(out))
            out.append(char)
        if index < len(rows) - 1 or tail_chars is None:
            if attribute is not None and attribute[1] == 0 and last < COLUMNS - 4:
                ends.append(len(out))
            line_break()
    return out, slots, ends, attribute


def _spread(places, count):
    if count > len(places):
        raise ValueError("not enough places to pad the screen")
    return set(places[(k * len(places)) // count] for k in range(count))


def fit(body, slots, ends, size):
    """Pads the text to exactly `size` bytes with its terminator.

    Repeats colour codes in front of characters (3 bytes each) and adds a
    blank or two at the ends of black lines; neither changes what is shown.
    """
    missing = size - 1 - len(body)
    if missing < 0:
        raise ValueError("the screen is %d bytes too long" % -missing)
    chosen = _spread(slots, missing // 3)
    blanks = _spread(ends, missing % 3)
    out = bytearray()
    current = None
    k = 0
    while k < len(body):
        b = body[k]
        if b == CODE:
            current = bytes(body[k : k + 3])
            out += body[k : k + 4]
            k += 4
            continue
        if k in chosen:
            out += current
        if k in blanks:
            out.append(BLANK)
        out.append(b)
        k += 1
    out.append(END)
    assert len(out) == size, (len(out), size)
    return bytes(out)
