"""The logo screens' colour-coded text as the writer draws it, and the drawn
screen written as ANSI art, for opening our screens in an ANSI editor.

A screen here is 25 rows of 80 cells, each cell (character, attribute): the
character a code page 437 byte, the attribute background * 16 + foreground as
the text mode keeps it. Reading ANSI art into a screen is the program's own
(resources/pack/ansi_art.cpp), as a content pack's logos are read.
"""

COLUMNS, ROWS = 80, 25
DEFAULT_ATTRIBUTE = 0x07
BLANKS = (0x00, 0x20, 0xFF)  # the glyphs that draw nothing
CR, LF, EOF = 0x0D, 0x0A, 0x1A
CODE, END = 0x40, 0xFF
# ANSI colour numbers run red, green, blue from bit 0; the text mode's run blue, green, red.
VGA_TO_ANSI = [0, 4, 2, 6, 1, 5, 3, 7]
SAUCE_SIZE = 128


def blank_screen(attribute=DEFAULT_ATTRIBUTE):
    return [[(0x20, attribute)] * COLUMNS for _ in range(ROWS)]


def is_plain_blank(cell):
    """A cell that looks like nothing on a black background."""
    char, attribute = cell
    return char in BLANKS and attribute >> 4 == 0


# --- SAUCE -----------------------------------------------------------------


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
