#!/usr/bin/env python3
"""Makes data/font.igf, the game's 8 x 12 glyph sheet (512 x 48, 15-bit, 256 glyphs of code page 850).

Source: the 8 x 14 code page 850 console font cp850-8x14.psf from Debian's console-data package
(under the GPL version 2; see /usr/share/doc/console-data/copyright). Each glyph loses two of its 14 rows:
block, shade and box-drawing glyphs lose the first and last row, so they still tile seamlessly
and stay centred; every other glyph keeps the 12-row window that drops the fewest set pixels,
preferring to drop the two top rows so letters share one baseline.

Usage: tools/gen_font.py [path/to/cp850-8x14.psf.gz] > data/font.igf
"""
import gzip
import struct
import sys

SOURCE = "/usr/share/consolefonts/cp850-8x14.psf.gz"
CELL_W, CELL_H, SRC_H = 8, 12, 14
WHITE = 0x7FFF

# Shades, box drawing and blocks of code page 850 (176-223), plus the small square.
GRAPHIC = set(range(176, 224)) | {254}


def read_psf1(path):
    data = gzip.open(path).read() if path.endswith(".gz") else open(path, "rb").read()
    if data[0:2] != b"\x36\x04":
        sys.exit(f"{path}: not a PSF1 font")
    height = data[3]
    if height != SRC_H:
        sys.exit(f"{path}: expected glyphs of {SRC_H} rows, found {height}")
    return [data[4 + c * height: 4 + (c + 1) * height] for c in range(256)]


def crop(code, rows):
    if code in GRAPHIC:
        return rows[1:13]
    best = None
    for start in (2, 1, 0):  # preference order on equal loss
        lost = sum(bin(r).count("1") for i, r in enumerate(rows) if i < start or i >= start + CELL_H)
        if best is None or lost < best[0]:
            best = (lost, start)
    return rows[best[1]: best[1] + CELL_H]


def main():
    glyphs = [crop(c, read_psf1(sys.argv[1] if len(sys.argv) > 1 else SOURCE)[c]) for c in range(256)]
    width, height = 64 * CELL_W, 4 * CELL_H
    pixels = [0] * (width * height)
    for code, rows in enumerate(glyphs):
        ox, oy = (code % 64) * CELL_W, (code // 64) * CELL_H
        for y, bits in enumerate(rows):
            for x in range(CELL_W):
                if bits & (0x80 >> x):
                    pixels[(oy + y) * width + ox + x] = WHITE
    out = sys.stdout.buffer
    # kind 1 (plain), depth 15, version 1, width, height, colour key 0
    out.write(struct.pack("<BBIHHI", 1, 15, 1, width, height, 0))
    out.write(struct.pack(f"<{len(pixels)}H", *pixels))


if __name__ == "__main__":
    main()
