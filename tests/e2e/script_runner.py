#!/usr/bin/env python3
"""The script runner and the recorder, from the outside.

- Recording: each e2e script played headless with --record gives a recording whose replay
  draws the same PNG for every frame and passes the recording's own expect lines; a changed
  expect line makes the replay fail.
- A recording cut short by a signal keeps what was recorded and says so.
- Random sessions (input, focus, console typing, Alt+Enter, long pauses; a seeded generator,
  so a failure is reproducible) recorded and replayed draw the same frames and pass the
  recording's expect lines.
- A recording cut short by the file size limit (SIGXFSZ) keeps its tail too.
- Failures are reported as failures: a folder given as the script, --headless without a
  script, a sound capture or a recording that cannot be written, an output that would write
  over the script or another output (compared as files: links and other spellings too), a
  line past the cap (refused at once, in a short message), a program that ends before its
  script does; bad option and script text reaches the terminal escaped.

usage: script_runner.py PROGRAM FIXTURE-FOLDER SCRIPTS-FOLDER
"""
import filecmp
import os
import random
import resource
import signal
import subprocess
import sys
import tempfile
import time

PROGRAM, FIXTURE, SCRIPTS = sys.argv[1:4]
failures = []


def run(*args, cwd, timeout=300, preexec_fn=None):
    try:
        result = subprocess.run([PROGRAM, *args], cwd=cwd, capture_output=True, timeout=timeout,
                                preexec_fn=preexec_fn)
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


# Scan codes: P plays, F11 the console, Enter, Alt, Space; the console takes typed text.
KEY_P, KEY_F11, KEY_ENTER, KEY_ALT, KEY_SPACE = 25, 87, 28, 56, 57


def random_session(rng):
    """A session of a few hundred frames: mouse strokes, keys, the console, full screen and
    back, focus lost and regained, pauses longer than a day (recorded as one long pass)."""
    lines = ["# random session", "frames 3"]
    console = False
    for _ in range(rng.randint(25, 40)):
        choice = rng.random()
        if choice < 0.25:
            lines += ["mouse %d %d" % (rng.randint(0, 639), rng.randint(0, 299))]
            if rng.random() < 0.5:
                button = rng.choice(["left", "right"])
                lines += ["press " + button, "frames %d" % rng.randint(1, 3),
                          "mouse %d %d" % (rng.randint(0, 639), rng.randint(0, 299)), "release " + button]
        elif choice < 0.35:
            lines += ["key-down %d" % KEY_P, "frames 1", "key-up %d" % KEY_P]
        elif choice < 0.5:
            # The console: open, type (never "quit"), Enter, close.
            lines += ["key-down %d" % KEY_F11, "frames 1", "key-up %d" % KEY_F11, "frames 1"]
            console = not console
            if console:
                text = "".join(rng.choice("abcxyz 0123\u00e4") for _ in range(rng.randint(1, 30)))
                lines += ["type " + text, "frames 1", "key-down %d" % KEY_ENTER, "frames 1", "key-up %d" % KEY_ENTER]
        elif choice < 0.6:
            lines += ["key-down %d" % KEY_ALT, "key-down %d" % KEY_ENTER, "frames 1", "key-up %d" % KEY_ENTER,
                      "key-up %d" % KEY_ALT]
        elif choice < 0.7:
            # Focus lost for more than a day of the clock: no pass runs meanwhile.
            lines += ["focus out", "pass %d 2" % rng.randint(50000000, 80000000), "focus in"]
        elif choice < 0.75:
            lines += ["pass %d" % rng.choice([0, 1, 33, 1000, 90000000])]
        elif choice < 0.8:
            lines += ["key-down %d" % KEY_SPACE, "frames 1", "key-up %d" % KEY_SPACE]
        lines += ["ms-per-frame %d" % rng.choice([10, 16, 20]), "frames %d" % rng.randint(1, 6)]
    return "\n".join(lines) + "\n"


def random_sessions(work):
    for seed in range(1, 6):
        rng = random.Random(seed)
        folder = os.path.join(work, "seed-%d" % seed)
        played, replayed = os.path.join(folder, "played"), os.path.join(folder, "replayed")
        os.makedirs(played)
        os.makedirs(replayed)
        script, recording = os.path.join(folder, "session.txt"), os.path.join(folder, "recording.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write(random_session(rng))
        code, err = run("--script", script, "--base", FIXTURE, "--record", recording, "--frames", played, cwd=folder)
        check(code == 0, "random session %d: plays and records (%s)" % (seed, err.strip()[:300]))
        code, err = run("--script", recording, "--base", FIXTURE, "--frames", replayed, cwd=folder)
        check(code == 0, "random session %d: the replay passes its expect lines (%s)" % (seed, err.strip()[:300]))
        frames = sorted(os.listdir(played))
        match, mismatch, errors = filecmp.cmpfiles(played, replayed, frames, shallow=False)
        check(frames and not mismatch and not errors and sorted(os.listdir(replayed)) == frames,
              "random session %d: the replay draws the same %d frames (differing: %s)" %
              (seed, len(frames), mismatch[:3]))


def size_limit(work):
    # The sound capture reaches the file size limit: SIGXFSZ ends the run, the recording
    # (small, under the limit) keeps its tail and names the signal.
    script = os.path.join(work, "loud.txt")
    with open(script, "w") as f:
        f.write("sound loud.wav\nkey-down 25\nframes 1\nkey-up 25\nframes 5000\n")
    recording = os.path.join(work, "limited.txt")
    limit = 256 * 1024
    run("--script", script, "--base", FIXTURE, "--record", recording, cwd=work,
        preexec_fn=lambda: resource.setrlimit(resource.RLIMIT_FSIZE, (limit, limit)))
    with open(recording, encoding="utf-8") as f:
        text = f.read()
    check(text.startswith("# Recorded") and "key-down 25\n" in text and
          text.endswith("\n# the program stopped on signal %02d\n" % signal.SIGXFSZ),
          "a recording stopped by the file size limit keeps its tail (ends %r)" % text[-60:])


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
        ("a recording over the script it plays", ["--script", writes_sound, "--record", writes_sound], 2,
         "would overwrite the script", None),
        ("an option with control bytes", ["--\x1b]0;title\x07x"], 2, "\\x1B]0;title\\x07x", "\x1b"),
        ("a script line with control bytes", ["--script", control], 2, "\\x1B[2Jbad\\x07", "\x1b"),
        ("a head command after play", ["--script", os.path.join(work, "late-head.txt")], 2,
         "late-head.txt:2: seed sets up the start", None),
    ]
    with open(os.path.join(work, "late-head.txt"), "w") as f:
        f.write("frames 1\nseed 5\n")
    # Outputs over the script or over each other, as files: a hard link, a symbolic link and
    # another spelling of one name.
    clash = os.path.join(work, "clash.txt")
    clash_text = "frames 1\ntext %s\n" % os.path.join(work, "clash-link.txt")
    with open(clash, "w") as f:
        f.write(clash_text)
    os.symlink(clash, os.path.join(work, "clash-link.txt"))
    os.link(clash, os.path.join(work, "clash-hard.txt"))
    sounds = os.path.join(work, "sounds.txt")
    with open(sounds, "w") as f:
        f.write("sound out/../same.wav\nframes 1\n")
    os.makedirs(os.path.join(work, "out"))
    in_frames = os.path.join(work, "in-frames.txt")
    with open(in_frames, "w") as f:
        f.write("frames 1\npng shots/frame-000001.png\n")
    os.makedirs(os.path.join(work, "shots"))
    cases += [
        ("text into the script through a symbolic link", ["--script", clash], 2,
         "would overwrite the script it plays", None),
        ("--record into a hard link of the script", ["--script", clash, "--record", "clash-hard.txt"], 2,
         "would overwrite the script it plays", None),
        ("sound and --record into one file named two ways", ["--script", sounds, "--record", "./same.wav"], 2,
         "two outputs would write one file", None),
        ("a png among the frames", ["--script", in_frames, "--frames", "shots"], 2, "is a file of the frames", None),
    ]
    # A line past the cap is refused before it is read whole, in a short message.
    long_line = os.path.join(work, "long-line.txt")
    with open(long_line, "wb") as f:
        f.write(b"frames 1\n" + b"\x1b" * (8 << 20) + b"\n")
    long_verb = os.path.join(work, "long-verb.txt")
    with open(long_verb, "wb") as f:
        f.write(b"\x1b" * 4000 + b" 1\n")
    nul = os.path.join(work, "nul.txt")
    with open(nul, "wb") as f:
        f.write(b"frames 1\nkey-down 25\x00 junk\n")
    # Typing waits for the next pass as queued messages: at most 65536 inputs before one pass.
    typed_line = "type " + "x" * 4091 + "\n"
    too_much = os.path.join(work, "too-much-typing.txt")
    with open(too_much, "w") as f:
        f.write("frames 1\n" + typed_line * 16 + "mouse 1 1\n" + typed_line + "frames 1\n")
    at_the_cap = os.path.join(work, "typing-at-the-cap.txt")
    with open(at_the_cap, "w") as f:
        f.write(("frames 1\n" + typed_line * 16 + "type " + "x" * 80 + "\n") * 2 + "frames 1\n")
    cases += [
        ("more typing than one pass takes", ["--script", too_much], 2,
         "too-much-typing.txt:19: more than 65536 inputs", None),
        ("as much typing as one pass takes, twice", ["--script", at_the_cap, "--base", FIXTURE], 0, "", None),
    ]
    cases += [
        ("a line past the cap", ["--script", long_line], 2, "long-line.txt:2: line 2 is too long", None),
        ("an unknown command of 4000 bytes", ["--script", long_verb], 2, "... (4000 bytes)", None),
        ("a NUL in a line", ["--script", nul], 2, "nul.txt:2: the line holds a NUL byte", None),
    ]
    # The program ends (Escape on the title) before the script does: the rest never runs.
    early = os.path.join(work, "early.txt")
    with open(early, "w") as f:
        f.write("frames 10\nkey-down 1\nframes 1\nkey-up 1\nframes 20\n"
                "expect 23 30 P Play    Escape Quit\n# a comment\ntext never.txt\n")
    after_quit = os.path.join(work, "after-quit.txt")
    with open(after_quit, "w") as f:
        f.write("frames 2\nquit\nframes 1\n")
    cases += [
        ("a program that ends before its script", ["--script", early, "--base", FIXTURE], 1,
         "early.txt:5: the program ended while this line ran; 2 commands after it did not run", None),
        ("commands after quit", ["--script", after_quit, "--base", FIXTURE], 1,
         "after-quit.txt:2: quit ends the program here; 1 command after it did not run", None),
    ]
    for what, arguments, expected, shows, hidden in cases:
        code, err = run(*arguments, cwd=work, timeout=60)
        check(code == expected and shows in err and (hidden is None or hidden not in err) and len(err) < 2000,
              "%s: exit %d (got %s: %s)" % (what, expected, code, err.strip()[:300]))
    with open(clash) as f:
        check(f.read() == clash_text, "the refused runs left the script as it was")
    check(not os.path.exists(os.path.join(work, "never.txt")), "the commands after the end did not run")


with tempfile.TemporaryDirectory() as work:
    for section in (record_and_replay, cut_short, random_sessions, size_limit, failures_reported):
        place = os.path.join(work, section.__name__)
        os.makedirs(place)
        section(place)
print("%d failed" % len(failures))
sys.exit(1 if failures else 0)
