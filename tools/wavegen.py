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


class Biquad:
    """Band-pass (0 dB at the centre) or low-pass of the usual cookbook form; the centre may
    move from sample to sample."""

    def __init__(self, kind, q):
        self.kind = kind
        self.q = q
        self.x1 = self.x2 = self.y1 = self.y2 = 0.0
        self.freq = None

    def _tune(self, freq):
        w = TWO_PI * freq / RATE
        alpha = math.sin(w) / (2.0 * self.q)
        cos_w = math.cos(w)
        a0 = 1.0 + alpha
        if self.kind == "band":
            b = (alpha, 0.0, -alpha)
        else:
            b = ((1.0 - cos_w) / 2.0, 1.0 - cos_w, (1.0 - cos_w) / 2.0)
        self.b = tuple(v / a0 for v in b)
        self.a = (-2.0 * cos_w / a0, (1.0 - alpha) / a0)
        self.freq = freq

    def __call__(self, x, freq):
        if freq != self.freq:
            self._tune(freq)
        y = self.b[0] * x + self.b[1] * self.x1 + self.b[2] * self.x2 - self.a[0] * self.y1 - self.a[1] * self.y2
        self.x2, self.x1 = self.x1, x
        self.y2, self.y1 = self.y1, y
        return y


def envelope(t, attack, length, release):
    if t < attack:
        return t / attack
    if t > length - release:
        return max(0.0, (length - t) / release)
    return 1.0


def shave():
    """A razor drawn over skin: a soft buzz at 118 Hz with a light rasp of the blade, 0.32 s."""
    rng = random.Random(6)
    length = 0.32
    n = int(RATE * length)
    rasp_band = [Biquad("band", 1.4), Biquad("band", 1.4)]
    smooth = [Biquad("low", 0.7), Biquad("low", 0.7)]
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        freq = 118.0 * (1.0 + 0.015 * math.sin(TWO_PI * 7.0 * t))
        phase += freq / RATE
        # Band-limited buzz: the first harmonics of a sawtooth, falling off gently.
        buzz = sum(math.sin(TWO_PI * k * phase) / (k ** 1.2) for k in range(1, 20))
        noise = rng.uniform(-1.0, 1.0)
        rasp = rasp_band[1](rasp_band[0](noise, 2800.0), 3400.0)
        # The blade catching the hairs: the rasp flutters with the strokes of the buzz.
        flutter = 0.4 + 0.6 * (0.5 + 0.5 * math.sin(TWO_PI * phase))
        sample = 0.5 * buzz + 2.2 * rasp * flutter
        sample = smooth[1](smooth[0](sample, 4500.0), 4500.0)
        out.append(sample * envelope(t, 0.012, length, 0.1))
    return normalize(out, 0.55)


def foam():
    """Lather under a brush: soft squelching noise with small bubbles, exactly 1.2 s, and the
    end crossfaded into the start so it loops without a click."""
    rng = random.Random(7)
    length = 1.2
    n = int(RATE * length)
    fade = int(RATE * 0.15)
    total = n + fade
    squish = Biquad("band", 0.9)
    wet = Biquad("band", 4.0)
    smooth = [Biquad("low", 0.7), Biquad("low", 0.7)]
    bubbles = []
    # Bubbles at random times, each a quick rising chirp.
    for _ in range(30):
        start = rng.uniform(0.0, length + 0.15)
        bubbles.append((start, rng.uniform(0.01, 0.025), rng.uniform(700.0, 1500.0), rng.uniform(0.05, 0.12)))
    raw = []
    for i in range(total):
        t = i / RATE
        # Two brush strokes per loop: the stroke rate divides the loop, so the swell repeats.
        stroke = 0.5 + 0.5 * math.sin(TWO_PI * (2.0 / length) * t) ** 2
        noise = rng.uniform(-1.0, 1.0)
        body = squish(noise, 650.0)
        crackle = wet(rng.uniform(-1.0, 1.0), 1600.0 + 500.0 * math.sin(TWO_PI * (5.0 / length) * t))
        sample = (body + 0.8 * crackle) * stroke
        for start, dur, pitch, level in bubbles:
            if start <= t < start + dur:
                u = (t - start) / dur
                sample += level * math.sin(TWO_PI * pitch * (1.0 + 1.2 * u) * (t - start)) * math.sin(math.pi * u)
        raw.append(smooth[1](smooth[0](sample, 3800.0), 3800.0))
    out = raw[:n]
    for i in range(fade):
        w = i / fade
        out[i] = raw[i] * w + raw[n + i] * (1.0 - w)
    return normalize(out, 0.45)


def hurt():
    """A short "ouch": a voiced vowel gliding from "a" to "u" with a falling pitch, then a
    breathy "ch". Formant synthesis, 0.46 s."""
    rng = random.Random(8)
    voiced = 0.34
    length = 0.46
    n = int(RATE * length)
    formants = [Resonator(90.0), Resonator(110.0), Resonator(160.0)]
    ch = [Biquad("band", 2.0), Biquad("band", 2.0)]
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
            hiss = ch[1](ch[0](rng.uniform(-1.0, 1.0), 3300.0), 4000.0)
            sample += hiss * 1.2 * envelope(tc, 0.015, length - voiced + 0.03, 0.09)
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
