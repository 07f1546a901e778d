#!/usr/bin/env python3
"""Short presses in a real X server (Xvfb): keys tapped with `xdotool key` and a click with
`xdotool click`, whose release follows the press at once (as a touchpad tap does), all reach
the game. F11 opens the debug console, Escape inside it closes it again without quitting, P
starts a game, and a click on the first customer's request takes it away. Uses the helpers of
real_window.py.

usage: short_press.py PROGRAM [INSTALL-SCRIPT]
Exit codes: 0 passed, 1 failed, 77 skipped (no Xvfb).
"""
import os
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import real_window as rw  # noqa: E402

# Time for a few frames and steps after a tap.
SETTLE_SECONDS = 0.6
REQUEST_BOX = (323, 245)  # where the first customer's request is clicked away


def differs(a, b):
    """Whether two screenshots differ by more than the colour tolerance anywhere."""
    try:
        rw.compare(a, b, "")
    except rw.Failure:
        return True
    return False


def tap(env, *keys):
    rw.x(env, "xdotool", "key", *keys)
    time.sleep(SETTLE_SECONDS)


def run(program_path, install_script):
    if not rw.ensure_tools(install_script):
        rw.log("SKIPPED: Xvfb, xdotool, xwininfo or import (imagemagick) is not installed")
        return rw.SKIP
    server, display = rw.start_xvfb()
    workdir = tempfile.mkdtemp(prefix="trn6-tap-")
    with rw.Session(rw.log, server, workdir=workdir, failures=(rw.Failure, subprocess.TimeoutExpired)) as session:
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=workdir)
        env["LSAN_OPTIONS"] = ":".join(filter(None, [os.environ.get("LSAN_OPTIONS", ""),
                                                     "suppressions=" + os.path.join(HERE, "lsan.supp")]))
        env.pop("SDL_VIDEODRIVER", None)
        os.chmod(workdir, 0o700)
        program = session.start([program_path, "-w"], env=env, cwd=workdir)
        window = rw.find_window(env, program)
        time.sleep(1.5)  # the title screen is drawn on the first frames
        title = rw.screenshot(env, window)

        for attempt in range(3):  # each tap must count, not one of several
            tap(env, "F11")
            if not differs(title, rw.screenshot(env, window)):
                raise rw.Failure("tap %d of F11 did not open the console" % (attempt + 1))
            tap(env, "Escape")
            if program.poll() is not None:
                raise rw.Failure("Escape in the console ended the program (exit code %d)" % program.returncode)
            rw.compare(title, rw.screenshot(env, window), "title after Escape closed the console")

        tap(env, "p")
        rw.compare(rw.headless_screen(program_path, workdir, "play", rw.PLAY_SCRIPT), rw.screenshot(env, window),
                   "game started with a tap of P")
        request = rw.screenshot(env, window)
        rw.x(env, "xdotool", "mousemove", "--window", window, str(REQUEST_BOX[0]), str(REQUEST_BOX[1]))
        time.sleep(0.2)
        rw.x(env, "xdotool", "click", "1")
        time.sleep(SETTLE_SECONDS)
        if not differs(request, rw.screenshot(env, window)):
            raise rw.Failure("a click (xdotool click) did not take the customer's request away")
        rw.log("a click took the request away")

        rw.x(env, sys.executable, os.path.join(HERE, "x11close.py"), window)
        code = program.wait(timeout=15)
        if code != 0:
            raise rw.Failure("the program ended with exit code %d after the close button" % code)
        rw.log("passed")
        return 0
    return 1  # a failure, logged as the session ended


if __name__ == "__main__":
    if len(sys.argv) not in (2, 3):
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(run(sys.argv[1], sys.argv[2] if len(sys.argv) == 3 else None))
