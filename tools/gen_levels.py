#!/usr/bin/env python3
"""Makes the customers data/level1.txt to data/level8.txt.

Each file: 24 rows of exactly 80 grid characters ('1'-'5' hair of 20-100, 'x' bare skin,
'.' outside the armpit), then foam supply, endurance, target percent and the customer's name.
Customers rise in difficulty: bigger armpits, longer hair, less patience and lower targets.
Foam is measured to the work: a brush sweep along a row lathers a band five cells high, and
cells with long hair need two or three razor passes, each on fresh foam. The shapes come from simple geometry plus a seeded generator, so the files are stable.

Usage: tools/gen_levels.py data/
"""
import math
import random
import sys

W, H = 80, 24


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2


def rotated(cx, cy, rx, ry, angle):
    c, s = math.cos(angle), math.sin(angle)

    def f(x, y):
        dx, dy = (x - cx) * 0.5, (y - cy)  # cells are twice as high as wide
        u, v = dx * c + dy * s, -dx * s + dy * c
        return (u / (rx * 0.5)) ** 2 + (v / ry) ** 2
    return f


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def minus(a, b):
    # Inside a but outside b: distance grows as we enter b.
    return lambda x, y: max(a(x, y), 2.0 - b(x, y)) if b(x, y) < 1 else a(x, y)


CUSTOMERS = [
    # name, shape, hair (min, max digit), bald share, foam, endurance, target
    ("Mr. Hairwell", ellipse(40, 12, 16, 6), (1, 2), 0.10, 200, 100, 50),
    ("Aunt Berta", ellipse(38, 11, 22, 7), (1, 3), 0.08, 230, 90, 40),
    ("Bruno the Bouncer", ellipse(40, 12, 28, 9), (2, 4), 0.05, 420, 80, 35),
    ("Professor Zottel", rotated(40, 12, 34, 7, 0.35), (2, 5), 0.15, 380, 75, 30),
    ("Olga from the Circus", union(ellipse(30, 11, 16, 8), ellipse(52, 13, 16, 8)), (3, 5), 0.06, 560, 65, 28),
    ("Count Kitzlig", minus(ellipse(40, 12, 30, 10), ellipse(40, 4, 24, 7)), (2, 5), 0.05, 470, 45, 25),
    ("Yeti Jim", union(ellipse(40, 12, 34, 10), ellipse(15, 6, 10, 5), ellipse(66, 18, 10, 5)), (4, 5), 0.02, 650, 60, 30),
    ("Madame Mimosa", union(rotated(40, 12, 38, 4, -0.25), ellipse(40, 12, 10, 5)), (3, 5), 0.10, 340, 35, 15),
]


def grid_for(index, shape, hair, bald):
    rng = random.Random(1000 + index)
    lo, hi = hair
    rows = []
    for y in range(H):
        row = []
        for x in range(W):
            d = shape(x, y)
            if d >= 1.0:
                row.append(".")
            elif d > 0.82 or rng.random() < bald:
                row.append("x")  # the rim and a few bald spots
            else:
                # Longer hair towards the middle of the armpit.
                t = 1.0 - d
                level = lo + int(round((hi - lo) * min(1.0, t * 1.3) + rng.uniform(-0.6, 0.6)))
                row.append(str(max(lo, min(hi, level))))
        rows.append("".join(row))
    return rows


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else "data"
    for i, (name, shape, hair, bald, foam, endurance, target) in enumerate(CUSTOMERS, start=1):
        rows = grid_for(i, shape, hair, bald)
        assert all(len(r) == W for r in rows)
        assert any(c in "12345" for r in rows for c in r), name
        with open(f"{folder}/level{i}.txt", "w", newline="\n") as f:
            f.write("\n".join(rows + [str(foam), str(endurance), str(target), name]) + "\n")


if __name__ == "__main__":
    main()
