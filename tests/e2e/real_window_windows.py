#!/usr/bin/env python3
"""trn6.exe in a real window under Wine on a virtual X server: the window titled "TRN6" has a
640 x 300 client whose pixels equal the page the headless run draws for the title and for
the first request after P; Alt+Enter goes to full screen and back; a brush stroke made with
xdotool changes the foam count on the status line; the close button ends the program with
exit code 0. With --scale 2 the client is 1280 x 600 with every pixel doubled and the brush
works; resized to 900 x 700 it shows the page letterboxed, also after full screen and back. The reference pages come from the headless run of the Linux build (the Windows
build writes no PNG files).

usage: real_window_windows.py TRN6.EXE LINUX-TRN6
Exit codes: 0 passed, 1 failed, 77 skipped (Wine or the X tools missing).
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import real_window as rw  # noqa: E402

CELL_W, CELL_H = 8, 12
FOAM_ROW, FOAM_FIRST_COLUMN, FOAM_COLUMNS = 24, 30, 10  # "Foam:   40" on the status line
START_TIMEOUT = 90  # the first start of a fresh Wine prefix takes a while


def log(text):
    print("real_window_windows: " + text, flush=True)


def crop(picture, left, top, width, height):
    full_width, _, pixels = picture
    rows = []
    for y in range(top, top + height):
        start = (y * full_width + left) * 3
        rows.append(pixels[start:start + width * 3])
    return b"".join(rows)


def foam_cells(env, window):
    return crop(rw.screenshot(env, window), FOAM_FIRST_COLUMN * CELL_W, FOAM_ROW * CELL_H, FOAM_COLUMNS * CELL_W, CELL_H)


def click(env, window, x, y):
    rw.x(env, "xdotool", "mousemove", "--window", window, str(x), str(y))
    time.sleep(0.1)
    rw.x(env, "xdotool", "mousedown", "1")
    time.sleep(0.2)
    rw.x(env, "xdotool", "mouseup", "1")
    time.sleep(0.3)


def brush_stroke(env, window, y, x_from, x_to):
    """Left button held while the pointer moves a cell at a time, slowly enough for the steps."""
    rw.x(env, "xdotool", "mousemove", "--window", window, str(x_from), str(y))
    time.sleep(0.1)
    rw.x(env, "xdotool", "mousedown", "1")
    for x in range(x_from, x_to + 1, CELL_W):
        rw.x(env, "xdotool", "mousemove", "--window", window, str(x), str(y))
        time.sleep(0.08)
    rw.x(env, "xdotool", "mouseup", "1")
    time.sleep(0.5)


def toggle(env, window, size):
    """Alt+Enter until the window has the size; a loaded machine may miss the first press
    while the program is still starting."""
    for attempt in range(3):
        rw.press_alt_enter(env)
        try:
            rw.wait_for_size(env, window, size, timeout=8)
            return
        except rw.Failure:
            if attempt == 2:
                raise
            log("Alt+Enter not taken yet; pressing it again")


def halved(picture):
    """A picture shown with every pixel doubled, back at the page's size."""
    width, height, pixels = picture
    rows = []
    for y in range(0, height, 2):
        row = pixels[y * width * 3:(y + 1) * width * 3]
        rows.append(b"".join(row[x * 3:x * 3 + 3] for x in range(0, width, 2)))
    return width // 2, height // 2, b"".join(rows)


def check_scaled(exe, linux_program, workdir, prefix_env):
    """--scale 2 on a larger screen: a 1280 x 600 client showing the page with every pixel
    doubled, where a brush stroke uses foam; resized by the desktop to 900 x 700, the same page
    letterboxed with sharp pixels; Alt+Enter to full screen and back to 900 x 700."""
    server, display = rw.start_xvfb(rw.LARGE_SCREEN_W, rw.LARGE_SCREEN_H)
    env = dict(prefix_env, DISPLAY=display)
    with rw.Session(log, server, what="--scale 2") as session:
        # Wine keeps the screen size of the display it started on (windows larger than the
        # screen are cut to it, as on Windows): it starts again on this one.
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        subprocess.run(["wineserver", "-w"], env=env, timeout=60)
        program = session.start(["wine", os.path.abspath(exe), "-w", "--scale", "2"], env=env, cwd=workdir)
        window = rw.find_window(env, program, timeout=START_TIMEOUT)
        scaled = (2 * rw.CLIENT_W, 2 * rw.CLIENT_H)
        rw.wait_for_geometry(env, window, scaled, "--scale 2")
        rw.x(env, "xdotool", "windowfocus", "--sync", window, check=False)
        time.sleep(2.0)
        rw.compare_fitted(rw.headless_screen(linux_program, workdir, "title", "frames 20"), rw.screenshot(env, window),
                          "--scale 2, title")
        rw.hold_key(env, "p")
        time.sleep(1.2)
        click(env, window, 2 * 323, 2 * 245)
        foam = (2 * FOAM_FIRST_COLUMN * CELL_W, 2 * FOAM_ROW * CELL_H, 2 * FOAM_COLUMNS * CELL_W, 2 * CELL_H)
        before = crop(rw.screenshot(env, window), *foam)
        brush_stroke(env, window, 2 * 150, 2 * 216, 2 * 432)
        shot = rw.screenshot(env, window)
        if crop(shot, *foam) == before:
            raise rw.Failure("--scale 2: the brush stroke did not change the foam count on the status line")
        log("--scale 2: the brush stroke changed the foam count")
        page = halved(shot)
        rw.compare_fitted(page, shot, "--scale 2, after the stroke")

        resized = (900, 700)
        rw.x(env, "xdotool", "windowsize", window, str(resized[0]), str(resized[1]))
        rw.wait_for_geometry(env, window, resized, "resized by the desktop")
        time.sleep(1.0)
        rw.compare_fitted(page, rw.screenshot(env, window), "resized to 900x700")
        toggle(env, window, (rw.LARGE_SCREEN_W, rw.LARGE_SCREEN_H))
        time.sleep(1.0)
        toggle(env, window, resized)
        time.sleep(1.0)
        rw.compare_fitted(page, rw.screenshot(env, window), "resized window after full screen and back")

        rw.x(env, sys.executable, os.path.join(rw.HERE, "x11close.py"), window)
        code = program.wait(timeout=30)
        if code != 0:
            raise rw.Failure("--scale 2: exit code %d after the close button" % code)


def run(exe, linux_program):
    if not (shutil.which("wine") and shutil.which("wineserver")) or not all(shutil.which(t) for t in rw.X_TOOLS):
        log("SKIPPED: wine, Xvfb, xdotool, xwininfo or import (imagemagick) is not installed")
        return rw.SKIP
    server, display = rw.start_xvfb()
    workdir = tempfile.mkdtemp(prefix="trn6-wine-")
    env = dict(os.environ, DISPLAY=display, WINEPREFIX=os.path.join(workdir, "prefix"), WINEARCH="win64",
               WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=")

    def stop_wine():
        subprocess.run(["wineserver", "-k"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    with rw.Session(log, stop_wine, server, workdir=workdir, failures=(rw.Failure,)) as session:
        started = time.time()
        subprocess.run(["wineboot", "-i"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
        subprocess.run(["wineserver", "-w"], env=env, timeout=300)
        log("fresh Wine prefix ready in %.0f s" % (time.time() - started))
        program = session.start(["wine", os.path.abspath(exe), "-w"], env=env, cwd=workdir)
        window = rw.find_window(env, program, timeout=START_TIMEOUT)
        size = rw.geometry(env, window)
        if size != (rw.CLIENT_W, rw.CLIENT_H):
            raise rw.Failure("client is %dx%d, expected %dx%d" % (size + (rw.CLIENT_W, rw.CLIENT_H)))
        rw.x(env, "xdotool", "windowfocus", "--sync", window, check=False)
        time.sleep(2.0)  # the title screen is drawn on the first frames
        rw.compare(rw.headless_screen(linux_program, workdir, "title", "frames 20"), rw.screenshot(env, window),
                   "windowed title")

        toggle(env, window, (rw.SCREEN_W, rw.SCREEN_H))
        time.sleep(1.0)
        rw.check_text_screen(env, window, "full screen")

        toggle(env, window, (rw.CLIENT_W, rw.CLIENT_H))
        time.sleep(1.0)
        rw.check_text_screen(env, window, "windowed again")

        # P starts a game: the first customer's request, exactly as the headless run shows it.
        rw.x(env, "xdotool", "keydown", "p")
        time.sleep(0.3)
        rw.x(env, "xdotool", "keyup", "p")
        time.sleep(1.5)
        request = rw.headless_screen(linux_program, workdir, "play", "frames 20\nkey-down 25\nframes 3\nkey-up 25\nframes 10")
        rw.compare(request, rw.screenshot(env, window), "first request after P")

        # A click dismisses the request; a stroke of the brush across the armpit uses foam.
        click(env, window, 323, 245)
        before = foam_cells(env, window)
        brush_stroke(env, window, 150, 216, 432)
        after = foam_cells(env, window)
        if before == after:
            raise rw.Failure("the brush stroke did not change the foam count on the status line")
        log("the brush stroke changed the foam count")

        rw.x(env, sys.executable, os.path.join(rw.HERE, "x11close.py"), window)
        try:
            code = program.wait(timeout=30)
        except subprocess.TimeoutExpired:
            raise rw.Failure("the close button did not end the program")
        if code != 0:
            raise rw.Failure("the program ended with exit code %d after the close button" % code)
        session.program = None  # ended; the scaled check starts a program of its own
        check_scaled(exe, linux_program, workdir, env)
        log("passed")
        return 0
    return 1  # a failure, logged as the session ended


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2]))
