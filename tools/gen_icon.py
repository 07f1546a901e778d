#!/usr/bin/env python3
"""Makes the game's icons: a razor over light-magenta skin with a few black hairs, in the game's
text-mode colours, as pixel art with a transparent surround.

Two hand-drawn pictures, so that every size is whole pixels scaled by a whole factor and stays
sharp: a 16 x 16 one for 16 and 48 pixels, a 32 x 32 one for 32, 64, 128 and 256 pixels (and
the scalable SVG, drawn as one square per pixel).

Usage: tools/gen_icon.py DATA_FOLDER   (normally data/)
Writes, in that folder:
  icon.bmp               the window icon (resource ICON 101; 24 bits, black surround, as SDL loads it)
  icon.ico               the Windows build's icon resource (16, 32, 48, 64 pixels, 32 bits with alpha)
  icons/trn6-N.png       N = 16, 32, 48, 64, 128, 256: the desktop icon theme's pictures (RGBA)
  icons/trn6.svg         the scalable desktop icon
"""
import os
import struct
import sys
import zlib

COLOURS = {
    ".": None,  # transparent
    "M": (255, 0, 255),  # skin: light magenta
    "K": (0, 0, 0),  # hair
    "L": (197, 197, 197),  # blade, light
    "G": (131, 131, 131),  # blade, dark edge
    "W": (255, 255, 255),  # shine
    "R": (131, 0, 0),  # handle
    "Y": (255, 255, 0),  # handle's stripe
}

SMALL = """
................
..MMMMMMMMMMMM..
.MMMMMMMMMMMMMM.
.MMMMMMMMMMMMMM.
.MWLWLWLWMMMMMM.
.MLLLLLLLRMMMMM.
.MGGGGGGGRYMMMM.
.MMMMMMMMMRYMMM.
.MMMMMMMMMMRYMM.
.MMMMMMMMMMMRMM.
.MMKMMKMMMKMMMM.
.MMMKMMKMMMKMMM.
.MKMMKMMMKMMMMM.
.MMKMMMKMMMMMMM.
..MMMMMMMMMMMM..
................
"""


def large():
    """The 32 x 32 picture (the one the window icon has always shown)."""
    size = 32
    px = [["."] * size for _ in range(size)]
    for y in range(2, 30):  # rounded square of skin
        for x in range(2, 30):
            if min(x - 2, 29 - x) + min(y - 2, 29 - y) >= 3:
                px[y][x] = "M"
    for x, y in ((7, 19), (10, 22), (13, 20), (16, 23), (19, 21), (22, 24), (9, 25), (15, 26)):
        for i in range(3):  # hairs still to be shaved
            px[y + i][x + (i % 2)] = "K"
    for y in range(10, 14):  # blade
        for x in range(5, 21):
            px[y][x] = "L" if y < 12 else "G"
    for i in range(9):  # handle, slanting down to the right
        for w in range(3):
            x, y = 20 + i, 12 + i + w
            if x < 30 and y < 30:
                px[y][x] = "Y" if w == 1 else "R"
    for x in range(5, 21, 3):  # a shine on the blade
        px[10][x] = "W"
    return ["".join(row) for row in px]


def small():
    rows = [r for r in SMALL.strip().splitlines()]
    assert len(rows) == 16 and all(len(r) == 16 for r in rows)
    return rows


def rgba(rows, scale):
    """Rows of (r, g, b, a), each source pixel scale x scale."""
    out = []
    for row in rows:
        line = []
        for ch in row:
            c = COLOURS[ch]
            line += [(0, 0, 0, 0) if c is None else c + (255,)] * scale
        out += [line] * scale
    return out


def png(px):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    h, w = len(px), len(px[0])
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in px)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def bmp24(px):
    """The window icon: 24 bits, the transparent surround black."""
    size = len(px)
    image = b"".join(bytes(c for (r, g, b, a) in px[y] for c in (b, g, r)) for y in reversed(range(size)))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, size, size, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    return header + info + image


def ico(pictures):
    """A Windows icon file of 32-bit images (alpha in the fourth byte) with their AND masks."""
    bodies = []
    for px in pictures:
        size = len(px)
        image = b"".join(bytes(c for (r, g, b, a) in px[y] for c in (b, g, r, a)) for y in reversed(range(size)))
        mask_row = ((size + 31) // 32) * 4
        mask = bytearray()
        for y in reversed(range(size)):
            bits = bytearray(mask_row)
            for x in range(size):
                if px[y][x][3] == 0:
                    bits[x // 8] |= 0x80 >> (x % 8)
            mask += bits
        info = struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 32, 0, len(image) + len(mask), 0, 0, 0, 0)
        bodies.append((size, info + image + bytes(mask)))
    out = struct.pack("<HHH", 0, 1, len(bodies))
    offset = 6 + 16 * len(bodies)
    for size, body in bodies:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(body), offset)
        offset += len(body)
    return out + b"".join(body for _, body in bodies)


def svg(rows):
    size = len(rows)
    rects = []
    for y, row in enumerate(rows):
        x = 0
        while x < size:  # one rectangle per run of a colour
            ch, start = row[x], x
            while x < size and row[x] == ch:
                x += 1
            if COLOURS[ch] is not None:
                r, g, b = COLOURS[ch]
                rects.append(f'<rect x="{start}" y="{y}" width="{x - start}" height="1" fill="#{r:02x}{g:02x}{b:02x}"/>')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 {size} {size}" '
            'shape-rendering="crispEdges">\n<title>TRN6</title>\n' + "\n".join(rects) + "\n</svg>\n")


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: gen_icon.py DATA_FOLDER")
    folder = sys.argv[1]
    icons = os.path.join(folder, "icons")
    os.makedirs(icons, exist_ok=True)
    s, l = small(), large()
    sizes = {16: (s, 1), 32: (l, 1), 48: (s, 3), 64: (l, 2), 128: (l, 4), 256: (l, 8)}
    for n, (rows, scale) in sizes.items():
        with open(os.path.join(icons, f"trn6-{n}.png"), "wb") as f:
            f.write(png(rgba(rows, scale)))
    with open(os.path.join(icons, "trn6.svg"), "w") as f:
        f.write(svg(l))
    with open(os.path.join(folder, "icon.bmp"), "wb") as f:
        f.write(bmp24(rgba(l, 1)))
    with open(os.path.join(folder, "icon.ico"), "wb") as f:
        f.write(ico([rgba(*sizes[n]) for n in (16, 32, 48, 64)]))


if __name__ == "__main__":
    main()
