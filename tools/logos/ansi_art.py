"""ANSI art and the logo screens' colour-coded text, each read into the other.

A screen here is 25 rows of 80 cells, each cell (character, attribute): the
character a code page 437 byte, the attribute background * 16 + foreground as
the text mode keeps it. ANSI files are read as ANSI editors write them: CP437
text, the SGR colour escapes, cursor moves, CR LF line ends, a wrap after
column 80, and a SAUCE record at the end, which is read and set aside.
Plain .BIN screens are character and attribute byte pairs, 80 cells a row.
"""

COLUMNS, ROWS = 80, 25
DEFAULT_ATTRIBUTE = 0x07
BLANKS = (0x00, 0x20, 0xFF)  # the glyphs that draw nothing
ESC, CR, LF, EOF, TAB = 0x1B, 0x0D, 0x0A, 0x1A, 0x09
CODE, END = 0x40, 0xFF
# ANSI colour numbers run red, green, blue from bit 0; the text mode's run blue, green, red.
ANSI_TO_VGA = [0, 4, 2, 6, 1, 5, 3, 7]
VGA_TO_ANSI = [ANSI_TO_VGA.index(v) for v in range(8)]
SAUCE_SIZE = 128
HEX = b"0123456789ABCDEF"


class ArtError(Exception):
    """What keeps a piece of art off the text screen, and where."""


def blank_screen(attribute=DEFAULT_ATTRIBUTE):
    return [[(0x20, attribute)] * COLUMNS for _ in range(ROWS)]


def is_plain_blank(cell):
    """A cell that looks like nothing on a black background."""
    char, attribute = cell
    return char in BLANKS and attribute >> 4 == 0


# --- SAUCE -----------------------------------------------------------------


def split_sauce(data):
    """The art without its SAUCE record (and comments) and DOS end-of-file
    byte, and the record's fields, or None when there is none."""
    sauce = None
    if len(data) >= SAUCE_SIZE and data[-SAUCE_SIZE:].startswith(b"SAUCE00"):
        record = data[-SAUCE_SIZE:]
        data = data[:-SAUCE_SIZE]
        comments = record[104]
        block = 5 + 64 * comments
        if comments and len(data) >= block and data[-block:].startswith(b"COMNT"):
            data = data[:-block]
        sauce = {
            "title": record[7:42].rstrip(b" \0").decode("cp437"),
            "author": record[42:62].rstrip(b" \0").decode("cp437"),
            "group": record[62:82].rstrip(b" \0").decode("cp437"),
            "date": record[82:90].decode("ascii", "replace"),
            "data_type": record[94],
            "file_type": record[95],
            "width": int.from_bytes(record[96:98], "little"),
            "lines": int.from_bytes(record[98:100], "little"),
            "ice_colours": bool(record[105] & 1),
        }
    end = data.find(bytes([EOF]))
    if end >= 0:
        data = data[:end]
    return data, sauce


def sauce_record(size, lines, title="", author="", group="", date="19700101"):
    """A SAUCE record for an 80-column ANSI file of `size` bytes, with the
    end-of-file byte before it: blink mode, the 9-dot VGA font, stretched to 4:3."""

    def field(text, width):
        return text.encode("cp437", "replace")[:width].ljust(width, b" ")

    tflags = 0b10 << 1 | 0b01 << 3  # 9-pixel letter spacing, legacy aspect ratio
    record = (
        b"SAUCE00"
        + field(title, 35)
        + field(author, 20)
        + field(group, 20)
        + field(date, 8)
        + size.to_bytes(4, "little")
        + bytes([1, 1])  # character data, ANSi
        + COLUMNS.to_bytes(2, "little")
        + lines.to_bytes(2, "little")
        + bytes(4)
        + bytes([0, tflags])
        + b"IBM VGA".ljust(22, b"\0")
    )
    assert len(record) == SAUCE_SIZE
    return bytes([EOF]) + record


# --- ANSI in ---------------------------------------------------------------


class _Pen:
    def __init__(self):
        self.reset()

    def reset(self):
        self.fg, self.bg, self.bold, self.blink, self.inverse = 7, 0, False, False, False

    def attribute(self, where):
        fg, bg = self.fg + (8 if self.bold else 0), self.bg
        if self.inverse:
            fg, bg = bg, fg
        if self.blink:
            raise ArtError(
                "%s: blinking (or iCE colours' bright background) cannot be shown: "
                "the logo screens' colour codes never set the blink bit" % where
            )
        if bg > 7:
            raise ArtError("%s: bright background %d cannot be shown; backgrounds are 0 to 7" % (where, bg))
        return bg << 4 | fg

    def select(self, params, where):
        params = params or [0]
        i = 0
        while i < len(params):
            p = params[i]
            if p == 0:
                self.reset()
            elif p == 1:
                self.bold = True
            elif p in (2, 21, 22):
                self.bold = False
            elif p == 5 or p == 6:
                self.blink = True
            elif p == 25:
                self.blink = False
            elif p == 7:
                self.inverse = True
            elif p == 27:
                self.inverse = False
            elif 30 <= p <= 37:
                self.fg = ANSI_TO_VGA[p - 30]
            elif p == 39:
                self.fg = 7
            elif 40 <= p <= 47:
                self.bg = ANSI_TO_VGA[p - 40]
            elif p == 49:
                self.bg = 0
            elif 90 <= p <= 97:
                self.fg = ANSI_TO_VGA[p - 90] + 8
            elif 100 <= p <= 107:
                self.bg = ANSI_TO_VGA[p - 100] + 8
            elif p in (38, 48):
                kind = params[i + 1] if i + 1 < len(params) else None
                raise ArtError(
                    "%s: %s cannot be shown; the text mode has 16 colours"
                    % (where, "24-bit colour" if kind == 2 else "a 256-colour palette entry")
                )
            i += 1


def parse_ansi(data):
    """Cells from an ANSI file: a list of rows of 80 (char, attribute), as
    many rows as the art reaches, and the SAUCE fields or None."""
    data, sauce = split_sauce(data)
    rows = []
    pen = _Pen()
    x = y = 0
    saved = (0, 0)
    drawn_rows = 0

    def where():
        return "line %d, column %d" % (y + 1, x + 1)

    def put(char):
        nonlocal x, y, drawn_rows
        while len(rows) <= y:
            rows.append([(0x20, DEFAULT_ATTRIBUTE)] * COLUMNS)
        rows[y][x] = (char, pen.attribute(where()))
        if not is_plain_blank(rows[y][x]):
            drawn_rows = max(drawn_rows, y + 1)
        # A write in column 80 takes the cursor to the next line at once, as
        # on the DOS console the art was drawn for.
        x += 1
        if x == COLUMNS:
            x, y = 0, y + 1

    at = 0
    while at < len(data):
        byte = data[at]
        at += 1
        if byte == ESC and at < len(data) and data[at] == ord("["):
            end = at + 1
            while end < len(data) and not 0x40 <= data[end] <= 0x7E:
                end += 1
            if end >= len(data):
                raise ArtError("%s: an escape sequence runs to the end of the file" % where())
            body, command = data[at + 1 : end].decode("latin-1"), chr(data[end])
            at = end + 1
            private = body.startswith("?")
            try:
                params = [int(p) if p else 0 for p in body.lstrip("?").split(";")] if body.lstrip("?") else []
            except ValueError:
                raise ArtError("%s: escape sequence ESC[%s%s is not understood" % (where(), body, command))
            count = params[0] if params and params[0] > 0 else 1
            if command == "m":
                pen.select(params, where())
            elif command == "C":
                x = min(x + count, COLUMNS - 1)
            elif command == "D":
                x = max(x - count, 0)
            elif command == "A":
                y = max(y - count, 0)
            elif command == "B":
                y += count
            elif command in "Hf":
                y = (params[0] - 1 if params and params[0] > 0 else 0)
                x = (params[1] - 1 if len(params) > 1 and params[1] > 0 else 0)
            elif command == "s":
                saved = (x, y)
            elif command == "u":
                x, y = saved
            elif command == "J" and (params or [0])[0] == 2:
                rows.clear()
                drawn_rows = 0
                x = y = 0
            elif command == "K":
                # Erases to the line's end (1: from its start, 2: all of it) in the current colours.
                mode = params[0] if params else 0
                while len(rows) <= y:
                    rows.append([(0x20, DEFAULT_ATTRIBUTE)] * COLUMNS)
                span = range(x, COLUMNS) if mode == 0 else range(0, x + 1) if mode == 1 else range(COLUMNS)
                for c in span:
                    rows[y][c] = (0x20, pen.attribute(where()))
                if pen.bg:
                    drawn_rows = max(drawn_rows, y + 1)
            elif command == "t":
                raise ArtError("%s: 24-bit colour cannot be shown; the text mode has 16 colours" % where())
            elif private or command in "hl":
                pass  # line wrap and cursor modes: nothing to draw
            else:
                raise ArtError("%s: escape sequence ESC[%s%s is not understood" % (where(), body, command))
        elif byte == CR:
            x = 0
        elif byte == LF:
            x, y = 0, y + 1
        elif byte == TAB:
            x = min((x // 8 + 1) * 8, COLUMNS - 1)
        else:
            put(byte)
    return rows[:drawn_rows], sauce


def parse_bin(data):
    """Cells from a plain .BIN screen: character and attribute byte pairs,
    80 cells a row."""
    data, sauce = split_sauce(data)
    if len(data) % (2 * COLUMNS):
        raise ArtError("%d bytes: a .BIN screen is rows of 80 character and attribute pairs" % len(data))
    rows = []
    for r in range(len(data) // (2 * COLUMNS)):
        row = []
        for c in range(COLUMNS):
            char, attribute = data[2 * (r * COLUMNS + c)], data[2 * (r * COLUMNS + c) + 1]
            if attribute & 0x80:
                raise ArtError(
                    "line %d, column %d: attribute 0x%02X blinks (or has iCE colours' bright "
                    "background), which cannot be shown" % (r + 1, c + 1, attribute)
                )
            row.append((char, attribute))
        rows.append(row)
    while rows and all(is_plain_blank(cell) for cell in rows[-1]):
        rows.pop()
    return rows, sauce


# --- colour-coded text out -------------------------------------------------


def to_colour_coded(rows):
    """The colour-coded text that draws these cells on a cleared window,
    terminator included. Refuses what the text mode cannot show."""
    if len(rows) > ROWS:
        raise ArtError("the art is %d lines; the text screen shows 25" % len(rows))
    out = bytearray()
    current = None
    for r, row in enumerate(rows):
        if r:
            out += b"\r\n"
        width = COLUMNS
        while width and is_plain_blank(row[width - 1]):
            width -= 1
        if width == COLUMNS:
            raise ArtError(
                "line %d reaches column 80: a character there would make the console wrap the line" % (r + 1)
            )
        for c in range(width):
            char, attribute = row[c]
            if char in BLANKS:
                char = 0x20
            if char in (0x07, 0x08, CR, LF):
                raise ArtError(
                    "line %d, column %d: character 0x%02X cannot be shown; the console takes it as a "
                    "command" % (r + 1, c + 1, char)
                )
            # A blank shows its background alone, so its foreground may be any.
            same = current is not None and (
                current == attribute or (char == 0x20 and current >> 4 == attribute >> 4)
            )
            if not same or char == CODE:
                code = attribute if not same else current
                out += bytes([CODE, HEX[code >> 4 & 7], HEX[code & 15]])
                current = code
            out.append(char)
    # The next screen's clear takes the attribute this one leaves: keep it black.
    if current is not None and current >> 4:
        out += bytes([CODE, HEX[0], HEX[7], LF])
    if not out:
        out.append(0x20)
    out.append(END)
    return bytes(out)


# --- colour-coded text in --------------------------------------------------


def _digit(byte):
    if 0x30 <= byte <= 0x39:
        return byte - 0x30
    if 0x41 <= byte <= 0x46:
        return byte - 0x41 + 10
    return None


def write_colour_coded(text, attribute=DEFAULT_ATTRIBUTE):
    """The window after the colour-code writer has drawn the text on a window
    cleared in `attribute`: (rows of cells, (column, line), attribute)."""
    screen = blank_screen(attribute)
    column, row, line = 1, 1, 1

    def put(byte):
        nonlocal column, row
        if byte == LF:
            return
        if byte == CR:
            column = 1
            return
        if byte in (0x07, 0x08):
            if byte == 0x08 and column > 1:
                column -= 1
            return
        screen[row - 1][column - 1] = (byte, attribute)
        column += 1
        if column > COLUMNS:
            column, row = 1, row + 1
            if row > ROWS:
                screen.pop(0)
                screen.append([(0x20, attribute)] * COLUMNS)
                row = ROWS

    at = 0
    while at < len(text):
        byte = text[at]
        if byte == CR:
            line = (line + 1) % 256
            if 1 <= line <= ROWS:
                column, row = 1, line
            at += 1
        else:
            if byte == CODE:
                at += 1
                d = _digit(text[at]) if at < len(text) else None
                if d is not None:
                    attribute = attribute & 0x8F | (d % 8) << 4
                at += 1
                d = _digit(text[at]) if at < len(text) else None
                if d is not None:
                    attribute = attribute & 0x70 | d
                at += 1
            if at < len(text) and text[at] not in (END, LF):
                put(text[at])
            at += 1
        if at >= len(text) or text[at] == END:
            break
    return screen, (column, row), attribute


# --- ANSI out --------------------------------------------------------------


def _sgr(attribute):
    fg, bg = attribute & 15, attribute >> 4 & 7
    bold = "1;" if fg & 8 else ""
    return "\x1b[0;%s%d;%dm" % (bold, 30 + VGA_TO_ANSI[fg & 7], 40 + VGA_TO_ANSI[bg])


def to_ansi(screen):
    """The cells as an ANSI editor writes them (without SAUCE): SGR colours,
    runs of black blanks as cursor moves, CR LF line ends."""
    last_row = max((r + 1 for r, row in enumerate(screen) if not all(map(is_plain_blank, row))), default=0)
    out = ["\x1b[0m"]
    current = DEFAULT_ATTRIBUTE
    for row in screen[:last_row]:
        width = COLUMNS
        while width and is_plain_blank(row[width - 1]):
            width -= 1
        c = 0
        while c < width:
            char, attribute = row[c]
            if is_plain_blank(row[c]) and current >> 4 == 0:
                run = c
                while run < width and is_plain_blank(row[run]):
                    run += 1
                if run - c > 3:
                    out.append("\x1b[%dC" % (run - c))
                    c = run
                    continue
            if char in BLANKS:
                char = 0x20
            if attribute != current and not (char == 0x20 and attribute >> 4 == current >> 4):
                out.append(_sgr(attribute))
                current = attribute
            out.append(bytes([char]).decode("latin-1"))
            c += 1
        out.append("\r\n")
    return "".join(out).encode("latin-1"), last_row


def visible(screen):
    """What a viewer sees of the cells: blanks as their background alone."""
    return [
        [(0x20, attribute >> 4 & 7) if char in BLANKS else (char, attribute & 0x7F) for char, attribute in row]
        for row in screen
    ]
