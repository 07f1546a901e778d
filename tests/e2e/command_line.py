#!/usr/bin/env python3
"""The command line: --scale takes 1 to 8 and refuses anything else with a message that says
the range; a headless run with --scale makes its window that size (a recording's window-size
line shows it); a script's display line wins over -f and -w; without a display the program says so and suggests commands that work here.

usage: command_line.py PROGRAM FIXTURE-FOLDER
Exit codes: 0 passed, 1 failed.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import time


def run(args, env=None, timeout=60, cwd=None):
    return subprocess.run(args, env=env, cwd=cwd, capture_output=True, text=True, timeout=timeout)


def without_display():
    env = dict(os.environ, SDL_VIDEODRIVER="x11")
    for name in ("DISPLAY", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    return env


def main(program, fixture):
    failures = []
    for value in ["0", "9", "-1", "2.5", "x", "10", "22", "+2"]:
        result = run([program, "--scale", value, "--help"])
        if result.returncode != 2 or "1 to 8" not in result.stderr:
            failures.append("--scale %r: exit code %d, %r (wanted 2 and the range 1 to 8)" % (
                value, result.returncode, result.stderr.strip()))
    result = run([program, "--scale"])
    if result.returncode != 2 or "needs a value" not in result.stderr:
        failures.append("--scale without a value: exit code %d, %r" % (result.returncode, result.stderr.strip()))

    work = tempfile.mkdtemp(prefix="trn6-cl-")
    try:
        script = os.path.join(work, "title.txt")
        with open(script, "w") as f:
            f.write("frames 20\nexpect 23 30 P Play\nquit\n")
        for scale, size in (("1", "640 300"), ("2", "1280 600"), ("8", "5120 2400")):
            recording = os.path.join(work, "scale%s.txt" % scale)
            result = run([program, "--scale", scale, "--base", fixture, "--script", script, "--record", recording])
            if result.returncode != 0:
                failures.append("--scale %s headless: exit code %d: %s" % (scale, result.returncode, result.stderr))
                continue
            with open(recording) as f:
                head = f.read()
            if "window-size %s\n" % size not in head:
                failures.append("--scale %s: the recording's head is not window-size %s:\n%s" % (
                    scale, size, head[:200]))
            # The recording replays without --scale: its head sets the size.
            replay = run([program, "--base", fixture, "--script", recording])
            if replay.returncode != 0:
                failures.append("--scale %s: the recording does not replay: %s" % (scale, replay.stderr))
        # The display mode a run starts in: the script's display line over -f and -w, else the
        # options (the recording's head says which it was).
        for options, head_line, mode in (([], "", "window"), (["-f"], "", "fullscreen"),
                                          (["-f"], "display window\n", "window"),
                                          ([], "display fullscreen\n", "fullscreen"),
                                          (["-w"], "display fullscreen\n", "fullscreen")):
            moded = os.path.join(work, "moded.txt")
            with open(moded, "w") as f:
                f.write(head_line + "frames 5\nquit\n")
            recording = os.path.join(work, "moded-recording.txt")
            result = run([program] + options + ["--base", fixture, "--script", moded, "--record", recording])
            what = "%s with %r" % (" ".join(options) or "no option", head_line.strip() or "no display line")
            if result.returncode != 0:
                failures.append("%s: exit code %d: %s" % (what, result.returncode, result.stderr))
                continue
            with open(recording) as f:
                head = f.read()
            if "\ndisplay %s\n" % mode not in head:
                failures.append("%s: the run did not start in %s:\n%s" % (what, mode, head[:200]))

        # No display: one clear line that names commands which work on this machine.
        result = run([program], env=without_display())
        message = result.stderr
        if result.returncode != 1 or "cannot open a window" not in message:
            failures.append("without a display: exit code %d, %r" % (result.returncode, message))
        if "%s --script FILE" % program not in message:
            failures.append("without a display, no working --script command is suggested: %r" % message)
        else:
            played = run([program, "--base", fixture, "--script", script], env=without_display())
            if played.returncode != 0:
                failures.append("the suggested --script command fails without a display: %s" % played.stderr)
        suggested = "xvfb-run -a %s" % program
        if suggested not in message:
            failures.append("without a display, %r is not suggested: %r" % (suggested, message))
        elif shutil.which("xvfb-run") and shutil.which("Xvfb"):
            # The game runs until it is stopped: alive after a few seconds means it started.
            env = dict(without_display(), SDL_AUDIODRIVER="dummy", XDG_RUNTIME_DIR=work)
            env.pop("SDL_VIDEODRIVER")
            game = subprocess.Popen(["xvfb-run", "-a", program, "-w"], env=env, cwd=work,
                                    stdout=subprocess.PIPE, stderr=subprocess.STDOUT, start_new_session=True)
            time.sleep(4)
            alive = game.poll() is None
            if alive:
                os.killpg(game.pid, 15)
            output = game.communicate(timeout=30)[0].decode(errors="replace")
            if not alive:
                failures.append("%s ended at once (exit code %d): %s" % (suggested, game.returncode, output[-500:]))
    finally:
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("command_line: FAILED: " + failure)
    if not failures:
        print("command_line: --scale refuses bad values, sizes a headless window; the display modes start as given; the no-display hints work")
    return 1 if failures else 0


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    sys.exit(main(sys.argv[1], sys.argv[2]))
