#!/usr/bin/python3
"""Draws the demo's animated cursor: demo/assets/images/ui/cursor.png, a strip
of four 32 x 32 frames of an arrow whose tip glints (frame 0 plain, then
brighter and back, for the ping-pong replay of sys_cursor.lua). The click point
is the arrow's tip at (2, 2). Run from anywhere; needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
FRAMES = 4
SIZE = 32
ARROW = [(2, 2), (2, 24), (8, 18), (13, 29), (17, 27), (12, 17), (20, 17)]


def frame(draw, x0, glint):
    points = [(x0 + x, y) for x, y in ARROW]
    draw.polygon(points, fill=(245, 235, 200, 255), outline=(50, 30, 10, 255))
    if glint:
        radius = 2 + glint
        draw.ellipse([x0 + 2 - radius, 2 - radius, x0 + 2 + radius, 2 + radius],
                     fill=(255, 220, 90, 90 + 50 * glint))
        draw.polygon(points[:3], fill=(255, 245, 170, 255))


def main():
    image = Image.new("RGBA", (SIZE * FRAMES, SIZE), (0, 0, 0, 0))
    for i in range(FRAMES):
        # Each frame on its own: the glint round the tip must not reach into
        # the frame before it.
        cell = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
        frame(ImageDraw.Draw(cell), 0, i)
        image.paste(cell, (i * SIZE, 0))
    path = os.path.join(DEMO_DIR, "assets", "images", "ui", "cursor.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


if __name__ == "__main__":
    main()
