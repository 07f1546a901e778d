#!/usr/bin/env python3
"""Remakes doc/screenshots/title.png and play.png, the software centres' screenshots, by playing
the game headless: the title, then the first customer with part of the armpit lathered.

Usage: tools/make_screenshots.py build/default/src/trn6 [doc/screenshots]
"""
import os
import subprocess
import sys
import tempfile


def script(folder):
    lines = ["frames 30", f"png {os.path.join(folder, 'title.png')}",
             "key-down 25", "frames 1", "key-up 25", "frames 5",
             "mouse 323 245", "press left", "frames 1", "release left", "frames 2", "press left"]
    for row in range(7):  # the brush drawn to and fro over the armpit's left half
        y = 100 + row * 12
        for x in (range(220, 330, 4) if row % 2 == 0 else range(330, 220, -4)):
            lines += [f"mouse {x} {y}", "frames 1"]
    lines += ["release left", "frames 2", f"png {os.path.join(folder, 'play.png')}"]
    return "\n".join(lines) + "\n"


def main():
    if len(sys.argv) not in (2, 3):
        sys.exit("usage: make_screenshots.py TRN6_PROGRAM [FOLDER]")
    folder = os.path.abspath(sys.argv[2] if len(sys.argv) == 3 else "doc/screenshots")
    os.makedirs(folder, exist_ok=True)
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write(script(folder))
    try:
        subprocess.run([sys.argv[1], "--script", f.name], check=True)
    finally:
        os.unlink(f.name)


if __name__ == "__main__":
    main()
