#!/usr/bin/env python3
"""The playground's sound, read back from a headless run's capture: the looping sound's pan
follows the ship flying right, the slider raises its frequency, the button stops it; a capture
that cannot be written fails the run with its reason.

    check_sound.py PROGRAM

Exit 0 when all of it holds, 1 with what did not.
"""
import os
import struct
import subprocess
import sys
import tempfile
import wave

FRAME_SECONDS = 0.02  # the script runner's default ms-per-frame
# The loop button and the slider's right end, in the Sound window where it starts.
SCRIPT = """sound run.wav
frames 30
mouse 225 81
press left
frames 1
release left
frames 30
mouse 80 52
press left
frames 1
release left
frames 25
quit
"""


def samples(path):
    with wave.open(path) as w:
        if w.getnchannels() != 2 or w.getsampwidth() != 2:
            sys.exit(f"check_sound: {path} is not 16-bit stereo")
        rate = w.getframerate()
        data = w.readframes(w.getnframes())
    values = struct.unpack("<%dh" % (len(data) // 2), data)
    return rate, values[0::2], values[1::2]


def span(channel, rate, start, end):
    return channel[int(start * rate):int(end * rate)]


def rms(values):
    return (sum(v * v for v in values) / max(1, len(values))) ** 0.5


def crossings(values):
    return sum(1 for a, b in zip(values, values[1:]) if (a < 0) != (b < 0))


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    program = os.path.abspath(sys.argv[1])
    with tempfile.TemporaryDirectory() as work:
        with open(os.path.join(work, "sound.txt"), "w") as f:
            f.write(SCRIPT)
        run = subprocess.run([program, "--script", "sound.txt", "--keys", os.path.join(work, "keys.dat")],
                             cwd=work, capture_output=True, text=True)
        if run.returncode != 0:
            print(f"check_sound: the run failed ({run.returncode}): {run.stdout}{run.stderr}")
            return 1
        rate, left, right = samples(os.path.join(work, "run.wav"))
        # A capture that cannot be written fails the run, said in a line of its own.
        with open(os.path.join(work, "lost.txt"), "w") as f:
            f.write("sound no-such-folder/run.wav\nframes 2\nquit\n")
        lost = subprocess.run([program, "--script", "lost.txt", "--keys", os.path.join(work, "keys.dat")],
                              cwd=work, capture_output=True, text=True)
    failures = []
    said = [line for line in lost.stderr.splitlines() if "sound capture failed" in line]
    if lost.returncode != 1 or len(said) != 1 or not said[0].startswith("playground: the sound capture failed: ") \
            or "\\x0A" in said[0]:
        failures.append(f"a lost capture is not told as it should be ({lost.returncode}): {lost.stderr!r}")
    # The ship flies right from the left third: the right channel gains on the left one.
    early = rms(span(right, rate, 0.0, 0.15)) / max(1.0, rms(span(left, rate, 0.0, 0.15)))
    late = rms(span(right, rate, 0.45, 0.6)) / max(1.0, rms(span(left, rate, 0.45, 0.6)))
    if not late > early * 1.1:
        failures.append(f"the pan does not follow the ship: right/left {early:.2f} early, {late:.2f} later")
    # Twice the frequency: about twice the zero crossings in the same time.
    mono = [a + b for a, b in zip(left, right)]
    before = crossings(span(mono, rate, 0.05, 0.55))
    after = crossings(span(mono, rate, 0.7, 1.2))
    if not after > before * 1.5:
        failures.append(f"the slider does not raise the frequency: {before} crossings before, {after} after")
    # Stopped by the button (a few frames after the click, for the mixer's buffer).
    stop = (30 + 1 + 30 + 1 + 5) * FRAME_SECONDS
    playing, stopped = rms(span(mono, rate, 0.7, 1.2)), rms(span(mono, rate, stop, stop + 0.3))
    if not (playing > 100 and stopped < playing * 0.01):
        failures.append(f"the button does not stop the loop: level {playing:.0f} playing, {stopped:.0f} after")
    for f in failures:
        print("check_sound: FAILED: " + f)
    if not failures:
        print(f"check_sound: pan {early:.2f} -> {late:.2f}, crossings {before} -> {after}, "
              f"level {playing:.0f} -> {stopped:.0f}")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
