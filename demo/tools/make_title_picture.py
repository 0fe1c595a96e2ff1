#!/usr/bin/python3
"""Draws the main menu's title plate (demo/assets/images/ui/title.png):
256 x 48, deep red with a gold frame. Needs only the standard library.
"""
import os
import struct
import zlib

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "ui", "title.png")

WIDTH, HEIGHT, FRAME = 256, 48, 3
RED = (180, 40, 40, 255)
GOLD = (230, 180, 40, 255)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def main():
    rows = bytearray()
    for y in range(HEIGHT):
        rows.append(0)  # no filter
        for x in range(WIDTH):
            edge = x < FRAME or y < FRAME or x >= WIDTH - FRAME or y >= HEIGHT - FRAME
            rows.extend(GOLD if edge else RED)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, HEIGHT, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    with open(OUT, "wb") as f:
        f.write(png)


if __name__ == "__main__":
    main()
