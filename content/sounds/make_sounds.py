#!/usr/bin/env python3
"""Writes the game's two sound effects as 16-bit mono WAV files next to this script.

pop.wav  a crop comes off the grill: a short pitched blip falling in pitch.
dirt.wav a crop goes down: a soft thud of filtered noise.
Both are made from formulas with a fixed seed, so running this again gives the same bytes.
"""
import math
import os
import random
import struct
import wave

RATE = 22050


def write(name, samples):
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), name)
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))


def pop():
    n = int(RATE * 0.14)
    out, phase = [], 0.0
    for i in range(n):
        t = i / RATE
        freq = 900.0 * math.exp(-t * 18.0) + 320.0
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, t / 0.004) * math.exp(-t * 30.0)
        out.append(0.8 * env * math.sin(phase))
    return out


def dirt():
    rng = random.Random(7)
    n = int(RATE * 0.22)
    out, low = [], 0.0
    for i in range(n):
        t = i / RATE
        low += 0.12 * (rng.uniform(-1, 1) - low)  # one-pole low-pass keeps it a thud, not a hiss
        thump = math.sin(2 * math.pi * 95.0 * t) * math.exp(-t * 25.0)
        env = min(1.0, t / 0.006) * math.exp(-t * 14.0)
        out.append(env * (1.6 * low + 0.5 * thump))
    return out


if __name__ == "__main__":
    write("pop.wav", pop())
    write("dirt.wav", dirt())
