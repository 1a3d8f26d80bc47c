# A picture in another of PNG's forms, as the only item of a pack: python3
# picture_forms.py SOURCE.png FORM PACK.zip, SOURCE an 8-bit RGBA PNG.
import random, struct, sys, zipfile, zlib


# A PNG file's chunks: (type, data).
def chunks(png):
    at = 8
    while at < len(png):
        n, = struct.unpack('>I', png[at:at + 4])
        yield png[at + 4:at + 8], png[at + 8:at + 8 + n]
        at += 12 + n


# An 8-bit RGBA PNG's size and pixels, unfiltered.
def rgba_of(png):
    cs = list(chunks(png))
    w, h = struct.unpack('>II', cs[0][1][:8])
    raw = zlib.decompress(b''.join(d for k, d in cs if k == b'IDAT'))
    out, prev, stride = bytearray(), bytearray(w * 4), w * 4
    for y in range(h):
        f, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            a = line[x - 4] if x >= 4 else 0; b = prev[x]; c = prev[x - 4] if x >= 4 else 0
            p = a + b - c; pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[x] = (line[x] + [0, a, b, (a + b) // 2, a if pa <= pb and pa <= pc else b if pb <= pc else c][f]) & 255
        out += line; prev = line
    return w, h, out


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))


def png(w, h, depth, colour, rows, extra=b'', interlace=0):
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, depth, colour, 0, 0, interlace)) + extra +
            chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))


w, h, rgba = rgba_of(open(sys.argv[1], 'rb').read())
px = [rgba[i:i + 4] for i in range(0, len(rgba), 4)]
form = sys.argv[2]
random.seed(7)
# True colour without alpha, with the chunks image editors add.
if form == 'rgb-gama':
    rows = b''.join(b'\0' + b''.join(bytes(p[:3]) for p in px[y * w:(y + 1) * w]) for y in range(h))
    out = png(w, h, 8, 2, rows, chunk(b'gAMA', struct.pack('>I', 45455)) + chunk(b'sRGB', b'\0') + chunk(b'pHYs', struct.pack('>IIB', 2835, 2835, 1)))
# 16 bits a sample, the low byte anything.
elif form == 'rgba16':
    def s16(v): return struct.pack('>H', v * 256 + random.randrange(256))
    rows = b''.join(b'\0' + b''.join(b''.join(s16(v) for v in p) for p in px[y * w:(y + 1) * w]) for y in range(h))
    out = png(w, h, 16, 6, rows)
elif form == 'grey-alpha':
    rows = b''.join(b'\0' + b''.join(bytes([(p[0] * 3 + p[1] * 5 + p[2] * 2) // 10, p[3]]) for p in px[y * w:(y + 1) * w]) for y in range(h))
    out = png(w, h, 8, 4, rows)
# Adam7's seven passes.
elif form == 'rgba-interlaced':
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
    rows = b''
    for x0, y0, dx, dy in passes:
        for y in range(y0, h, dy):
            line = b''.join(bytes(px[y * w + x]) for x in range(x0, w, dx))
            if line: rows += b'\0' + line
    out = png(w, h, 8, 6, rows, interlace=1)
# 4-bit indexed, one entry the key colour (tRNS), the picture's clear
# rows and columns in it.
elif form == 'palette4-key':
    colours = [(i * 17, 255 - i * 13, (i * 71) % 256) for i in range(16)]
    edge = lambda x, y: y in (0, 1, 2, 45, 90) or x in (0, 1, 134, 135)
    idx = [1 if edge(x, y) else [0, *range(2, 16)][((x // 9) + (y // 7)) % 15] for y in range(h) for x in range(w)]
    rows = b''
    for y in range(h):
        line = idx[y * w:(y + 1) * w] + [0]
        rows += b'\0' + bytes((line[x] << 4) | line[x + 1] for x in range(0, w, 2))
    out = png(w, h, 4, 3, rows, chunk(b'PLTE', b''.join(bytes(c) for c in colours)) + chunk(b'tRNS', b'\xff\x00'))
with zipfile.ZipFile(sys.argv[3], 'w', zipfile.ZIP_DEFLATED) as pack:
    pack.writestr('scene/scene_picture.png', out)
