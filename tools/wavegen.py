#!/usr/bin/env python3
"""Makes the game's three sounds: data/shave.wav (a short razor buzz), data/foam.wav (lather,
loops without a click) and data/hurt.wav (a short "ouch"). Mono, 16 bit, 22,050 Hz, with the
canonical 44-byte header the loader expects. Deterministic: the same files on every run.

    python3 tools/wavegen.py [output folder, default data/]
"""
import math
import os
import random
import struct
import sys

RATE = 22050
TWO_PI = 2.0 * math.pi


def write_wave(path, samples, rate=RATE):
    """Writes floats in -1..1 as 16-bit mono PCM behind the canonical 44-byte header."""
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(round(s * 32767))))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, rate, rate * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    assert len(header) == 44
    with open(path, "wb") as f:
        f.write(header + data)


def normalize(samples, peak):
    top = max(abs(s) for s in samples) or 1.0
    return [s * peak / top for s in samples]


class Resonator:
    """Two-pole band-pass at a centre frequency and bandwidth (Hz); retunable per sample."""

    def __init__(self, bandwidth):
        self.r = math.exp(-math.pi * bandwidth / RATE)
        self.y1 = self.y2 = 0.0

    def __call__(self, x, freq):
        a1 = 2.0 * self.r * math.cos(TWO_PI * freq / RATE)
        a2 = -self.r * self.r
        y = (1.0 - self.r) * x + a1 * self.y1 + a2 * self.y2
        self.y2, self.y1 = self.y1, y
        return y


class OnePole:
    """One-pole low-pass (or, with high=True, the matching high-pass)."""

    def __init__(self, cutoff, high=False):
        self.a = math.exp(-TWO_PI * cutoff / RATE)
        self.high = high
        self.y = 0.0

    def __call__(self, x):
        self.y = (1.0 - self.a) * x + self.a * self.y
        return x - self.y if self.high else self.y


def envelope(t, attack, length, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def shave():
    """A razor drawn over skin: a soft buzz at 118 Hz with a rasp of filtered noise, 0.32 s."""
    rng = random.Random(6)
    length = 0.32
    n = int(RATE * length)
    hiss = Resonator(1800.0)
    body = OnePole(2600.0)
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 118.0 * (1.0 + 0.015 * math.sin(TWO_PI * 7.0 * t))
        phase += freq / RATE
        # Band-limited buzz: the first harmonics of a sawtooth, falling off gently.
        buzz = sum(math.sin(TWO_PI * k * phase) / (k ** 1.3) for k in range(1, 14))
        rasp = hiss(rng.uniform(-1.0, 1.0), 3200.0) * 4.5
        # The blade catching the hairs: a faster flutter on the rasp.
        flutter = 0.6 + 0.4 * math.sin(TWO_PI * 46.0 * t) ** 2
        sample = body(0.55 * buzz + rasp * flutter)
        out.append(sample * envelope(t, 0.015, length, 0.09))
    return normalize(out, 0.55)


def foam():
    """Lather under a brush: soft squelching noise with small bubbles, exactly 1.2 s, and the
    end crossfaded into the start so it loops without a click."""
    rng = random.Random(7)
    length = 1.2
    n = int(RATE * length)
    fade = int(RATE * 0.15)
    total = n + fade
    squish = Resonator(700.0)
    air = Resonator(2500.0)
    lowpass = OnePole(3000.0)
    bubbles = []
    # Bubbles at random times, each a quick rising chirp.
    for _ in range(26):
        start = rng.uniform(0.0, length + 0.15)
        bubbles.append((start, rng.uniform(0.012, 0.03), rng.uniform(500.0, 1100.0), rng.uniform(0.15, 0.35)))
    raw = []
    for i in range(total):
        t = i / RATE
        # Two brush strokes per loop: the stroke rate divides the loop, so the swell repeats.
        stroke = 0.55 + 0.45 * math.sin(TWO_PI * (2.0 / length) * t) ** 2
        noise = rng.uniform(-1.0, 1.0)
        wet = squish(noise, 900.0 + 300.0 * math.sin(TWO_PI * (5.0 / length) * t)) * 5.0
        fizz = air(rng.uniform(-1.0, 1.0), 4200.0) * 1.2
        sample = (wet + fizz) * stroke
        for start, dur, pitch, level in bubbles:
            if start <= t < start + dur:
                u = (t - start) / dur
                sample += level * math.sin(TWO_PI * pitch * (1.0 + 1.5 * u) * (t - start)) * math.sin(math.pi * u)
        raw.append(lowpass(sample))
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = raw[i] * w + raw[n + i] * (1.0 - w)
    return normalize(out, 0.45)


def hurt():
    """A short "ouch": a voiced vowel gliding from "a" to "u" with a falling pitch, then a
    breathy "ch". Formant synthesis, 0.5 s."""
    rng = random.Random(8)
    voiced = 0.34
    length = 0.5
    n = int(RATE * length)
    formants = [Resonator(90.0), Resonator(110.0), Resonator(160.0)]
    ch = Resonator(1800.0)
    ch_high = OnePole(2000.0, high=True)
    phase = 0.0
    out = []
    for i in range(n):
        t = i / RATE
        sample = 0.0
        if t < voiced:
            u = t / voiced
            # A yelp: the pitch jumps up and falls.
            pitch = 330.0 - 140.0 * u + 40.0 * math.exp(-t * 40.0) + 4.0 * math.sin(TWO_PI * 6.0 * t)
            phase += pitch / RATE
            phase -= math.floor(phase)
            source = 1.0 - 2.0 * phase  # sawtooth glottal buzz
            glide = min(1.0, u * 1.6)
            f1 = 780.0 + (320.0 - 780.0) * glide
            f2 = 1250.0 + (800.0 - 1250.0) * glide
            f3 = 2600.0 - 300.0 * glide
            voice = formants[0](source, f1) * 1.0 + formants[1](source, f2) * 0.6 + formants[2](source, f3) * 0.25
            sample += voice * envelope(t, 0.02, voiced, 0.06)
        if t > voiced - 0.03:
            tc = t - (voiced - 0.03)
            hiss = ch_high(ch(rng.uniform(-1.0, 1.0), 3600.0))
            sample += hiss * 4.0 * envelope(tc, 0.02, length - voiced + 0.03, 0.1)
        out.append(sample)
    return normalize(out, 0.6)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    for name, make in (("shave.wav", shave), ("foam.wav", foam), ("hurt.wav", hurt)):
        path = os.path.join(folder, name)
        write_wave(path, make())
        print("wrote", path)


if __name__ == "__main__":
    main()
