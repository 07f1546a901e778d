#!/usr/bin/env python3
"""F3 in the playground is the framework's: a headless run that presses it leaves shot.igf
(the page, 640 x 400) and a new PNG beside the program.

    check_screenshot.py PROGRAM

Exit 0 when both are there, 1 otherwise. The shots it finds are removed again.
"""
import glob
import os
import struct
import subprocess
import sys
import tempfile

SCRIPT = "frames 3\nkey-down 61\nkey-up 61\nframes 3\nquit\n"


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    folder = os.path.dirname(program)
    shot = os.path.join(folder, "shot.igf")
    before = set(glob.glob(os.path.join(folder, "playground-*.png")))
    if os.path.exists(shot):
        os.remove(shot)
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "f3.txt"), "w") as f:
            f.write(SCRIPT)
        run = subprocess.run([program, "--script", "f3.txt", "--keys", os.path.join(work, "keys.dat")], cwd=work,
                             capture_output=True, text=True)
    pngs = set(glob.glob(os.path.join(folder, "playground-*.png"))) - before
    failures = []
    if run.returncode != 0:
        failures.append(f"the run failed ({run.returncode}): {run.stdout}{run.stderr}")
    if not os.path.exists(shot):
        failures.append(f"F3 wrote no {shot}")
    else:
        with open(shot, "rb") as f:
            kind, depth, _, width, height = struct.unpack("<BBIHH", f.read(10))
        if (width, height) != (640, 400):
            failures.append(f"{shot} is {width} x {height} (depth {depth}), not the 640 x 400 page")
        os.remove(shot)
    if len(pngs) != 1:
        failures.append(f"F3 wrote {len(pngs)} new PNG files beside the program, not one")
    for png in pngs:
        os.remove(png)
    for f in failures:
        print("check_screenshot: FAILED: " + f)
    if not failures:
        print("check_screenshot: F3 wrote shot.igf and " + os.path.basename(pngs.pop()))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
