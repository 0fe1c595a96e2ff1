#!/usr/bin/env python3
"""Draws the demo particle pictures (soft round sprites) as small PNG files.

Standard library only. Run from the repository root:
    python3 demo/tools/make_particle_pictures.py
"""
import math
import os
import struct
import zlib

OUT = os.path.join("demo", "assets", "particles", "img")


def png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", header))
        f.write(chunk(b"IDAT", zlib.compress(bytes(rows), 9)))
        f.write(chunk(b"IEND", b""))


def radial(size, falloff):
    c = (size - 1) / 2.0

    def pixel(x, y):
        d = math.hypot(x - c, y - c) / (size / 2.0)
        a = max(0.0, 1.0 - d) ** falloff
        return (255, 255, 255, int(round(a * 255)))

    return pixel


def star(size):
    c = (size - 1) / 2.0

    def pixel(x, y):
        dx, dy = abs(x - c) / c, abs(y - c) / c
        ray = max(0.0, 1.0 - min(dx, dy) * 6.0) * max(0.0, 1.0 - max(dx, dy))
        core = max(0.0, 1.0 - math.hypot(dx, dy) * 2.5)
        a = min(1.0, ray + core)
        return (255, 255, 255, int(round(a * 255)))

    return pixel


def ring(size, width):
    c = (size - 1) / 2.0
    middle = size / 2.0 - width

    def pixel(x, y):
        d = abs(math.hypot(x - c, y - c) - middle) / width
        a = max(0.0, 1.0 - d) ** 1.5
        return (255, 255, 255, int(round(a * 255)))

    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    png(os.path.join(OUT, "spark.png"), 16, 16, radial(16, 1.5))
    png(os.path.join(OUT, "glow.png"), 64, 64, radial(64, 2.0))
    png(os.path.join(OUT, "star.png"), 32, 32, star(32))
    png(os.path.join(OUT, "puff.png"), 32, 32, radial(32, 0.8))
    png(os.path.join(OUT, "ring.png"), 64, 64, ring(64, 5.0))


if __name__ == "__main__":
    main()
