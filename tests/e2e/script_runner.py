#!/usr/bin/env python3
"""The script runner and the recorder, from the outside.

- Recording: each e2e script played headless with --record gives a recording whose replay
  draws the same PNG for every frame and passes the recording's own expect lines; a changed
  expect line makes the replay fail.
- A recording cut short by a signal keeps what was recorded and says so.
- Failures are reported as failures: a folder given as the script, --headless without a
  script, a sound capture or a recording that cannot be written; bad option and script text
  reaches the terminal escaped.

usage: script_runner.py PROGRAM FIXTURE-FOLDER SCRIPTS-FOLDER
"""
import filecmp
import os
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM, FIXTURE, SCRIPTS = sys.argv[1:4]
failures = []


def run(*args, cwd, timeout=300):
    try:
        result = subprocess.run([PROGRAM, *args], cwd=cwd, capture_output=True, timeout=timeout)
    except subprocess.TimeoutExpired:
        return None, "still running after %d s" % timeout
    return result.returncode, result.stderr.decode("utf-8", "replace")


def check(condition, what):
    print(("ok     " if condition else "FAILED ") + what, flush=True)
    if not condition:
        failures.append(what)


# One ends by Escape on the title, the other by the script running out in full screen.
RECORDED = ["cuts.txt", "fullscreen_customer.txt"]


def record_and_replay(work):
    for name in RECORDED:
        folder = os.path.join(work, name[:-4])
        played, replayed = os.path.join(folder, "played"), os.path.join(folder, "replayed")
        os.makedirs(played)
        os.makedirs(replayed)
        recording = os.path.join(folder, "recording.txt")
        code, err = run("--script", os.path.join(SCRIPTS, name), "--base", FIXTURE, "--record", recording,
                        "--frames", played, cwd=folder)
        check(code == 0, "%s: plays and records (%s)" % (name, err.strip()))
        code, err = run("--script", recording, "--base", FIXTURE, "--frames", replayed, cwd=folder)
        check(code == 0, "%s: the replay passes its expect lines (%s)" % (name, err.strip()))
        frames = sorted(os.listdir(played))
        match, mismatch, errors = filecmp.cmpfiles(played, replayed, frames, shallow=False)
        check(frames and not mismatch and not errors and sorted(os.listdir(replayed)) == frames,
              "%s: the replay draws the same %d frames (differing: %s)" % (name, len(frames), mismatch[:3]))
        if not os.path.exists(recording):
            check(False, "%s: the recording exists" % name)
            continue
        with open(recording, encoding="utf-8") as f:
            lines = f.read().splitlines()
        expects = [i for i, line in enumerate(lines) if line.startswith("expect ")]
        check(len(expects) == 25, "%s: the recording expects the 25 rows of the last screen" % name)
        if expects and name == RECORDED[0]:
            changed = list(lines)
            changed[expects[12]] = changed[expects[12]][:-1] + ("#" if changed[expects[12]][-1] != "#" else "*")
            broken = os.path.join(folder, "changed.txt")
            with open(broken, "w", encoding="utf-8") as f:
                f.write("\n".join(changed) + "\n")
            code, err = run("--script", broken, "--base", FIXTURE, cwd=folder)
            check(code == 1 and "changed.txt:%d:" % (expects[12] + 1) in err,
                  "%s: a replay that does not reach the same screen fails" % name)


def cut_short(work):
    # A long run stopped by a signal: the file holds the head and the passes so far.
    script = os.path.join(work, "long.txt")
    with open(script, "w") as f:
        f.write("key-down 25\nframes 1\nkey-up 25\n" + "mouse 100 100\nframes 1\nmouse 200 150\nframes 1\n" * 50000)
    for number in (signal.SIGTERM, signal.SIGABRT):
        recording = os.path.join(work, "cut-%d.txt" % number)
        process = subprocess.Popen([PROGRAM, "--script", script, "--base", FIXTURE, "--record", recording],
                                   cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 60
        while time.time() < deadline and (not os.path.exists(recording) or os.path.getsize(recording) < 2000):
            time.sleep(0.05)
        process.send_signal(number)
        process.wait(timeout=60)
        with open(recording, encoding="utf-8") as f:
            text = f.read()
        check(text.startswith("# Recorded") and "seed 1\n" in text and "key-down 25\n" in text and
              text.endswith("# the program stopped on signal %02d\n" % number),
              "a recording stopped by signal %d keeps what was recorded and names the signal" % number)
        code, err = run("--script", recording, "--base", FIXTURE, cwd=work)
        check(code == 0, "the cut-short recording (signal %d) replays (%s)" % (number, err.strip()[:200]))


def failures_reported(work):
    folder = os.path.join(work, "a-folder")
    os.makedirs(folder)
    writes_sound = os.path.join(work, "sound.txt")
    with open(writes_sound, "w") as f:
        f.write("sound %s\nframes 2\n" % os.path.join(work, "no-such-folder", "run.wav"))
    control = os.path.join(work, "control.txt")
    with open(control, "wb") as f:
        f.write(b"frames 1\n\x1b[2Jbad\x07 1\n")
    cases = [
        # (what, arguments, exit code, text the error shows, text it must not show)
        ("a folder as the script", ["--script", folder], 2, "not a script file", None),
        ("--headless without a script", ["--headless"], 2, "--headless needs --script", None),
        ("a sound capture that cannot be written", ["--script", writes_sound, "--base", FIXTURE], 1,
         "the sound capture failed", None),
        ("a recording that cannot be written",
         ["--script", writes_sound, "--record", os.path.join(work, "no-such-folder", "r.txt")], 2,
         "cannot write the recording", None),
        ("an option with control bytes", ["--\x1b]0;title\x07x"], 2, "\\x1B]0;title\\x07x", "\x1b"),
        ("a script line with control bytes", ["--script", control], 2, "\\x1B[2Jbad\\x07", "\x1b"),
        ("a head command after play", ["--script", os.path.join(work, "late-head.txt")], 2,
         "late-head.txt:2: seed sets up the start", None),
    ]
    with open(os.path.join(work, "late-head.txt"), "w") as f:
        f.write("frames 1\nseed 5\n")
    for what, arguments, expected, shows, hidden in cases:
        code, err = run(*arguments, cwd=work, timeout=60)
        check(code == expected and shows in err and (hidden is None or hidden not in err),
              "%s: exit %d (got %s: %s)" % (what, expected, code, err.strip()[:200]))


with tempfile.TemporaryDirectory() as work:
    for section in (record_and_replay, cut_short, failures_reported):
        place = os.path.join(work, section.__name__)
        os.makedirs(place)
        section(place)
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
