#!/usr/bin/python3
"""Draws the full-screen side-bar picture (demo/assets/images/ui/wide_screen_decor.png):
256 x 768, a dark wood panel with a gold edge on its left, the side that meets
the game picture (the left bar shows it mirrored), and a row of gold
diamonds down its middle. Needs only the standard library.
"""
import math
import os
import struct
import zlib

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "ui", "wide_screen_decor.png")

WIDTH, HEIGHT = 256, 768
EDGE, SHADOW = 6, 4
GOLD = (230, 180, 40)
DARK_GOLD = (150, 110, 20)
SHADOW_COLOR = (20, 10, 5)
DIAMOND_STEP, DIAMOND_RADIUS, DIAMOND_X = 96, 22, 128


def wood(x, y):
    # Vertical grain that wraps at the picture's width, so wider bars tile cleanly.
    turn = 2 * math.pi * x / WIDTH
    grain = math.sin(5 * turn) * 0.5 + math.sin(13 * turn) * 0.25
    base = 60 + 14 * grain
    return (int(base * 1.4), int(base * 0.8), int(base * 0.45))


def pixel(x, y):
    if x < EDGE:
        return GOLD if x in (1, 2, 3) else DARK_GOLD
    if x < EDGE + SHADOW:
        return SHADOW_COLOR
    centre_y = (y // DIAMOND_STEP) * DIAMOND_STEP + DIAMOND_STEP // 2
    d = abs(x - DIAMOND_X) + abs(y - centre_y)
    if d <= DIAMOND_RADIUS:
        return GOLD if d < DIAMOND_RADIUS - 4 else DARK_GOLD
    return wood(x, y)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    previous = bytes(WIDTH * 3)
    for y in range(HEIGHT):
        row = bytes(c for x in range(WIDTH) for c in pixel(x, y))
        rows.append(2)  # "up" filter: most rows repeat the one above
        rows.extend((a - b) & 0xFF for a, b in zip(row, previous))
        previous = row
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
