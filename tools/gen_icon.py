#!/usr/bin/env python3
"""Makes data/icon.bmp, the window icon (resource ICON 101): a 32 x 32 picture of a razor over
light-magenta skin with a few black hairs, in the game's text-mode colours.

Usage: tools/gen_icon.py data/icon.bmp data/icon.png [data/icon.ico]
(the BMP is the window icon; the PNG goes to the desktop's icon theme on install; the ICO is
the icon resource of the Windows build, named in src/platform/win32/trn6.rc)
"""
import struct
import sys
import zlib

SIZE = 32
MAGENTA, BLACK, GREY, LIGHT, RED, YELLOW, WHITE = (
    (255, 0, 255), (0, 0, 0), (131, 131, 131), (197, 197, 197), (131, 0, 0), (255, 255, 0), (255, 255, 255))


def picture():
    px = [[BLACK] * SIZE for _ in range(SIZE)]
    for y in range(2, 30):  # rounded square of skin
        for x in range(2, 30):
            corner = min(x - 2, 29 - x) + min(y - 2, 29 - y)
            if corner >= 3:
                px[y][x] = MAGENTA
    for x, y in ((7, 19), (10, 22), (13, 20), (16, 23), (19, 21), (22, 24), (9, 25), (15, 26)):
        for i in range(3):  # hairs still to be shaved
            px[y + i][x + (i % 2)] = BLACK
    for y in range(10, 14):  # blade
        for x in range(5, 21):
            px[y][x] = LIGHT if y < 12 else GREY
    for i in range(9):  # handle, slanting down to the right
        for w in range(3):
            x, y = 20 + i, 12 + i + w
            if x < 30 and y < 30:
                px[y][x] = YELLOW if w == 1 else RED
    for x in range(5, 21, 3):  # a shine on the blade
        px[10][x] = WHITE
    return px


def bmp(px):
    row_bytes = SIZE * 3
    assert row_bytes % 4 == 0
    image = b"".join(bytes(c for (r, g, b) in px[y] for c in (b, g, r)) for y in reversed(range(SIZE)))
    header = struct.pack("<2sIHHI", b"BM", 14 + 40 + len(image), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(image), 2835, 2835, 0, 0)
    return header + info + image


def ico(px):
    """The same picture as a Windows icon file: one 24-bit image and an all-opaque mask."""
    image = bmp(px)[54:]
    mask = bytes(SIZE // 8 * SIZE)  # rows of 4 bytes, so already whole 32-bit words
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, 2 * SIZE, 1, 24, 0, len(image) + len(mask), 0, 0, 0, 0)
    body = info + image + mask
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 0, 0, 1, 24, len(body), 6 + 16)
    return header + entry + body


def png(px):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    raw = b"".join(b"\0" + bytes(c for rgb in px[y] for c in rgb) for y in range(SIZE))
    ihdr = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) not in (3, 4):
        sys.exit("usage: gen_icon.py ICON.bmp ICON.png [ICON.ico]")
    px = picture()
    with open(sys.argv[1], "wb") as f:
        f.write(bmp(px))
    with open(sys.argv[2], "wb") as f:
        f.write(png(px))
    if len(sys.argv) == 4:
        with open(sys.argv[3], "wb") as f:
            f.write(ico(px))


if __name__ == "__main__":
    main()
