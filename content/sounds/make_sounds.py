#!/usr/bin/env python3
"""Writes the game's two sound effects as 16-bit mono WAV files next to this script.

pop.wav    a crop comes off the grill: a short pitched blip falling in pitch.
dirt.wav   a crop goes down: a soft thud of filtered noise.
select.wav a cut is picked: a light wooden tick.
buy.wav    a plot or an upgrade is bought: two bright rising notes.
coins.wav  money reaches the counter: a quick metallic clink.
ready.wav  a crop is cooked: a soft bell.
no.wav     a tap is refused: a low, short buzz falling away.
sizzle.wav the grill cooking, looped: a hiss of fat with crackles in it.
yard.wav   the yard round the grill, looped: a soft breeze and a bird now and then.
All are made from formulas with a fixed seed, so running this again gives the same bytes.
The loops end where they begin (their last moments are faded into their first), so they
repeat without a click, and their peaks sit well under full scale: they play under the rest.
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


def seamless(samples, overlap):
    """The last `overlap` samples faded into the first ones, then dropped: a loop without a seam."""
    body = samples[: len(samples) - overlap]
    tail = samples[len(samples) - overlap :]
    for i in range(overlap):
        w = i / overlap
        body[i] = body[i] * w + tail[i] * (1 - w)
    return body


def peak_at(samples, peak):
    loudest = max(abs(v) for v in samples)
    return [v * peak / loudest for v in samples]


def sizzle():
    rng = random.Random(23)
    n, overlap = int(RATE * 2.0), int(RATE * 0.2)
    out, last, band = [], 0.0, 0.0
    crackles = []
    for i in range(n + overlap):
        white = rng.uniform(-1, 1)
        high = white - last  # a first difference tilts the noise up: hiss, not rumble
        last = white
        band += 0.55 * (high - band)  # and a gentle low-pass takes the harshest top off
        if rng.random() < 45.0 / RATE:  # fat spitting: about 45 crackles a second
            crackles.append([i, rng.uniform(0.3, 1.0)])
        crack = 0.0
        for c in crackles:
            age = (i - c[0]) / RATE
            crack += c[1] * math.exp(-age * 900.0) * rng.uniform(-1, 1)
        crackles = [c for c in crackles if (i - c[0]) < RATE * 0.01]
        swell = 0.8 + 0.2 * math.sin(2 * math.pi * i / (n / 3))
        out.append(0.35 * swell * band + 0.5 * crack)
    return peak_at(seamless(out, overlap), 0.6)


def yard():
    rng = random.Random(41)
    n, overlap = int(RATE * 6.0), int(RATE * 0.5)
    out, breeze = [], 0.0
    for i in range(n + overlap):
        t = i / RATE
        breeze += 0.015 * (rng.uniform(-1, 1) - breeze)
        gust = 0.6 + 0.4 * math.sin(2 * math.pi * t / 6.0) * math.sin(2 * math.pi * t / 2.3 + 1)
        out.append(2.5 * breeze * gust)
    # A bird twice: two quick chirps rising and falling.
    for start in (1.1, 1.32, 4.2, 4.38):
        chirp = []
        phase = 0.0
        for i in range(int(RATE * 0.09)):
            t = i / RATE
            freq = 3400 + 1400 * math.sin(math.pi * t / 0.09)
            phase += 2 * math.pi * freq / RATE
            env = math.sin(math.pi * t / 0.09) ** 2
            chirp.append(0.12 * env * math.sin(phase))
        at = int(RATE * start)
        for i, v in enumerate(chirp):
            out[at + i] += v
    return peak_at(seamless(out, overlap), 0.45)


if __name__ == "__main__":
    write("pop.wav", pop())
    write("dirt.wav", dirt())
    write("select.wav", select())
    write("buy.wav", buy())
    write("coins.wav", coins())
    write("ready.wav", ready())
    write("no.wav", no())
    write("sizzle.wav", sizzle())
    write("yard.wav", yard())
