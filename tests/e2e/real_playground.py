#!/usr/bin/env python3
"""The playground in a real X server (Xvfb), its sound on SDL's disk audio device: the window
"Playground" has a 640 x 400 client; a window dragged by its caption moves there and shows
itself focused; the loop button stops the sound the device writes; the close button ends the
program with exit code 0.

usage: real_playground.py PROGRAM [INSTALL-SCRIPT]
Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb or X tools).
"""
import os
import struct
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
from real_window import (SKIP, Failure, Session, ensure_tools, program_env, screenshot, start_xvfb,  # noqa: E402
                         stroke, click, find_window, geometry, x)

TITLE = "Playground"
CLIENT = (640, 400)
CHANNEL_TOLERANCE = 10
# Colours as the 15-bit page keeps them (examples/playground/PlaygroundIds.h).
FIELD, CAPTION_FOCUSED, CAPTION_UNFOCUSED = 0x102041, 0x2052A4, 0x737373
BYTES_A_SECOND = 44100 * 2 * 2  # the mixer's 44.1 kHz 16-bit stereo


def log(text):
    print("real_playground: " + text, flush=True)


def check_pixel(shot, point, expected, what):
    width, _, data = shot
    offset = (point[1] * width + point[0]) * 3
    shown = tuple(data[offset:offset + 3])
    wanted = (expected >> 16 & 255, expected >> 8 & 255, expected & 255)
    if any(abs(a - b) > CHANNEL_TOLERANCE for a, b in zip(shown, wanted)):
        raise Failure("%s: pixel %s shows %02X%02X%02X, expected %06X" % ((what, point) + shown + (expected,)))


def level(path, start, end):
    """The loudest sample the device wrote between two byte offsets."""
    with open(path, "rb") as f:
        f.seek(start)
        data = f.read(max(0, end - start) & ~3)
    samples = struct.unpack("<%dh" % (len(data) // 2), data)
    return max((abs(s) for s in samples), default=0)


def listen(path, seconds):
    """The loudest sample of the next seconds the device writes."""
    start = os.path.getsize(path)
    time.sleep(seconds)
    return level(path, start, os.path.getsize(path))


def run(program_path, install_script):
    if not ensure_tools(install_script):
        log("SKIPPED: Xvfb, xdotool, xwininfo or import (imagemagick) is not installed")
        return SKIP
    server, display = start_xvfb()
    workdir = tempfile.mkdtemp(prefix="playground-x-")
    with Session(log, server, workdir=workdir, failures=(Failure,)) as session:
        env = program_env(display, workdir)
        audio = os.path.join(workdir, "audio.raw")
        env.update(SDL_AUDIODRIVER="disk", SDL_DISKAUDIOFILE=audio)
        program = session.start([program_path, "-w", "--keys", os.path.join(workdir, "keys.dat")], env=env, cwd=workdir)
        window = find_window(env, program, title=TITLE)
        if geometry(env, window) != CLIENT:
            raise Failure("client is %dx%d, expected %dx%d" % (geometry(env, window) + CLIENT))
        time.sleep(1.0)
        shot = screenshot(env, window)
        check_pixel(shot, (5, 395), FIELD, "the field")
        check_pixel(shot, (100, 27), CAPTION_UNFOCUSED, "the Sound window's caption")

        # Dragged by its caption: the window moves by 100, 100 and is the focused one.
        stroke(env, window, 1, [(100, 27), (130, 57), (160, 87), (200, 127)])
        time.sleep(0.3)
        shot = screenshot(env, window)
        check_pixel(shot, (200, 127), CAPTION_FOCUSED, "the dragged window's caption")
        check_pixel(shot, (100, 27), FIELD, "where the window was")

        if not os.path.exists(audio):
            raise Failure("the disk audio device wrote no file; the program opened no sound device")
        playing = listen(audio, 0.5)
        if playing < 1000:
            raise Failure("the looping sound is not heard (loudest sample %d)" % playing)
        # The loop button, in the dragged window: the sound stops. The device's buffer plays on
        # for a moment and a bounce of the ship plays its short sound, so of six quarter seconds
        # after the click two at least must be quiet.
        x(env, "xdotool", "mousemove", "--window", window, "180", "150")
        time.sleep(0.1)
        click(env, 1)
        time.sleep(0.3)
        quiet = [listen(audio, 0.25) for _ in range(6)]
        if sorted(quiet)[1] > playing // 20:
            raise Failure("the loop button did not stop the sound: loudest %d playing, then %s" % (playing, quiet))
        log("the loop: loudest sample %d playing, %s after the button" % (playing, quiet))

        x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        try:
            code = program.wait(timeout=15)
        except subprocess.TimeoutExpired:
            raise Failure("the close button did not end the program")
        if code != 0:
            raise Failure("the program ended with exit code %d after the close button" % code)
        log("PASSED: window, drag and focus, loop button and its sound, close button")
        return 0
    return 1  # a failure, logged as the session ended


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        sys.exit(__doc__)
    sys.exit(run(os.path.abspath(sys.argv[1]), sys.argv[2] if len(sys.argv) == 3 else None))
