#!/usr/bin/python3
"""Writes the demo's sounds as plain tones (16-bit mono WAV, standard library
only):

  assets/audio/sound/click.wav      a short blip (effects table: click)
  assets/audio/sound/chime.wav      two bell-like notes that lower the music
  assets/audio/music/theme.wav      a few seconds of melody, the music stream
  assets/audio/ambient/breeze.wav   soft noise for the demo ambient set

Run from anywhere; the output is deterministic.
"""
import math
import os
import random
import struct
import wave

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
RATE = 22050


def write(relative, samples):
    path = os.path.join(DEMO_DIR, "assets", "audio", relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", max(-32767, min(32767, round(s * 32767))))
                                 for s in samples))


def tone(freq, seconds, volume=0.5, attack=0.005, decay=None):
    """A sine with a short attack and an exponential (or linear) fade."""
    count = int(RATE * seconds)
    out = []
    for i in range(count):
        t = i / RATE
        envelope = min(1.0, t / attack) if attack else 1.0
        envelope *= math.exp(-t * decay) if decay else 1.0 - i / count
        out.append(volume * envelope * math.sin(2 * math.pi * freq * t))
    return out


def click():
    return tone(1760, 0.06, 0.6, 0.002, 60)


def chime():
    first = tone(1318.5, 0.7, 0.4, 0.004, 5)
    second = tone(1046.5, 0.7, 0.4, 0.004, 5)
    gap = int(RATE * 0.15)
    out = first + [0.0] * (len(second) + gap - len(first))
    for i, s in enumerate(second):
        out[gap + i] += s
    return out


def theme():
    """Eight bars' worth of a gentle arpeggio, looping cleanly."""
    notes = [261.6, 329.6, 392.0, 523.3, 392.0, 329.6, 293.7, 349.2,
             440.0, 587.3, 440.0, 349.2, 261.6, 329.6, 392.0, 329.6]
    out = []
    for freq in notes:
        out += tone(freq, 0.25, 0.3, 0.01, 6)
    return out


def breeze():
    rng = random.Random(7)
    out, level = [], 0.0
    count = int(RATE * 2.0)
    for i in range(count):
        level = 0.995 * level + 0.005 * rng.uniform(-1, 1)
        fade = min(1.0, i / 2000, (count - i) / 2000)
        out.append(4.0 * level * fade)
    return out


if __name__ == "__main__":
    write("sound/click.wav", click())
    write("sound/chime.wav", chime())
    write("music/theme.wav", theme())
    write("ambient/breeze.wav", breeze())
