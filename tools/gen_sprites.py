#!/usr/bin/env python3
"""Writes the playground example's sprites as .igf files (the framework's image format).

    python3 tools/gen_sprites.py OUTPUT_DIR

ship.igf: 24 x 16, 16-bit (5-6-5), magenta colour key, a ship pointing right (drawn keyed and
mirrored). glow.igf: 32 x 32, 16-bit, solid cyan; glow_mask.igf: its 8-bit alpha, bright in the
middle, with a CompressList of one opaque full-width run a row (drawn with the alpha mask).
Header: kind u8, depth u8, version u32 (1), width u16, height u16, colour key u32, the rows.
"""
import os
import struct
import sys

KEY = 0xF81F  # magenta in 5-6-5


def rgb565(r, g, b):
    return (r >> 3) << 11 | (g >> 2) << 5 | b >> 3


def igf(kind, depth, width, height, key, pixels, compress_list=None):
    data = struct.pack("<BBIHHI", kind, depth, 1, width, height, key) + pixels
    if compress_list is not None:
        data += struct.pack("<I", len(compress_list)) + compress_list
    return data


def ship():
    w, h = 24, 16
    body, cockpit = rgb565(255, 224, 0), rgb565(255, 0, 0)
    rows = b""
    for y in range(h):
        half = abs(y - (h - 1) / 2)
        for x in range(w):
            # The nose on the right: the hull narrows towards it; the cockpit sits at the back.
            inside = half <= (w - 1 - x) * 0.4 and x >= 2
            value = KEY
            if inside:
                value = cockpit if x < 8 and half < 3 else body
            rows += struct.pack("<H", value)
    return igf(1, 16, w, h, KEY, rows)


def glow():
    w = h = 32
    cyan = rgb565(0, 255, 255)
    rows = struct.pack("<H", cyan) * (w * h)
    alpha = b""
    for y in range(h):
        for x in range(w):
            d = ((x - 15.5) ** 2 + (y - 15.5) ** 2) ** 0.5
            alpha += bytes([max(0, min(255, int(255 * (1 - d / 16))))])
    # One run a row: count 1, run byte 0 (the full width, opaque).
    runs = struct.pack("<HB", 1, 0) * h
    return igf(1, 16, w, h, 0, rows), igf(5, 8, w, h, 0, alpha, runs)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)
    glow_image, glow_mask = glow()
    for name, data in (("ship.igf", ship()), ("glow.igf", glow_image), ("glow_mask.igf", glow_mask)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
