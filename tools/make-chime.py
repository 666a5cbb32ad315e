#!/usr/bin/env python3
"""Writes data/mezamasi.wav, the alarm chime: three soft bell strikes rising
(E5, G#5, B5) that ring out over two seconds. 16-bit mono PCM at 22,050 Hz.

The output depends on nothing but this file: run it again and the bytes are
the same.  Usage: tools/make-chime.py [output]"""

import math
import struct
import sys
import wave

RATE = 22050
SECONDS = 2.0
STRIKES = [(0.00, 659.26), (0.22, 830.61), (0.44, 987.77)]  # (start s, Hz)
# A bell: the fundamental with a few inharmonic partials that die away faster.
PARTIALS = [(1.0, 1.00, 2.2), (2.76, 0.35, 4.5), (5.40, 0.15, 7.0)]  # (ratio, level, decay /s)


def sample(t):
    value = 0.0
    for start, frequency in STRIKES:
        age = t - start
        if age < 0:
            continue
        attack = min(1.0, age / 0.004)  # a 4 ms onset, so no click
        for ratio, level, decay in PARTIALS:
            value += attack * level * math.exp(-decay * age) * math.sin(2 * math.pi * frequency * ratio * age)
    fade = min(1.0, (SECONDS - t) / 0.05)  # the last 50 ms fade to silence
    return value * fade


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else "data/mezamasi.wav"
    frames = int(RATE * SECONDS)
    samples = [sample(i / RATE) for i in range(frames)]
    peak = max(abs(s) for s in samples)
    scale = 0.7 * 32767 / peak
    with wave.open(output, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * scale)) for s in samples))


if __name__ == "__main__":
    main()
