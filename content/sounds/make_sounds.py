#!/usr/bin/env python3
"""Writes the game's two sound effects as 16-bit mono WAV files next to this script.

pop.wav    a crop comes off the grill: a short pitched blip falling in pitch.
dirt.wav   a crop goes down: a soft thud of filtered noise.
select.wav a cut is picked: a light wooden tick.
buy.wav    a plot or an upgrade is bought: two bright rising notes.
coins.wav  money reaches the counter: a quick metallic clink.
ready.wav  a crop is cooked: a soft bell.
no.wav     a tap is refused: a low, short buzz falling away.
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
        out.append(0.65 * env * (1.6 * low + 0.5 * thump))
    return out


def tone(freq, seconds, decay, attack=0.003, partials=((1.0, 1.0),)):
    out = []
    for i in range(int(RATE * seconds)):
        t = i / RATE
        env = min(1.0, t / attack) * math.exp(-t * decay)
        out.append(env * sum(a * math.sin(2 * math.pi * freq * m * t) for m, a in partials))
    return out


def mix(*parts):
    n = max(start + len(p) for start, p in parts)
    out = [0.0] * n
    for start, p in parts:
        for i, v in enumerate(p):
            out[start + i] += v
    return out


def select():
    return [0.7 * v for v in tone(1500, 0.06, 70, 0.001, ((1.0, 0.7), (2.7, 0.3)))]


def buy():
    first = tone(880, 0.16, 16, partials=((1.0, 0.5), (2.0, 0.2)))
    second = tone(1320, 0.30, 10, partials=((1.0, 0.5), (2.0, 0.2)))
    return mix((0, first), (int(RATE * 0.09), second))


def coins():
    a = tone(2600, 0.09, 45, 0.001, ((1.0, 0.4), (1.51, 0.25)))
    b = tone(3300, 0.10, 40, 0.001, ((1.0, 0.35), (1.37, 0.2)))
    return mix((0, a), (int(RATE * 0.035), b))


def ready():
    return tone(1046, 0.45, 7, 0.004, ((1.0, 0.45), (2.76, 0.12), (5.4, 0.05)))


def no():
    out, phase = [], 0.0
    for i in range(int(RATE * 0.18)):
        t = i / RATE
        freq = 180.0 - 60.0 * t / 0.18
        phase += 2 * math.pi * freq / RATE
        env = min(1.0, t / 0.005) * math.exp(-t * 12.0)
        # a soft square: the odd partials of the low note
        out.append(0.5 * env * sum(math.sin(k * phase) / k for k in (1, 3, 5)))
    return out


if __name__ == "__main__":
    write("pop.wav", pop())
    write("dirt.wav", dirt())
    write("select.wav", select())
    write("buy.wav", buy())
    write("coins.wav", coins())
    write("ready.wav", ready())
    write("no.wav", no())
