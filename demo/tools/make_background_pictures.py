#!/usr/bin/python3
"""Draws the sky layers that the main menu's background cross-fades between.

Writes under demo/assets/images/screens/: two 1024 x 256 overlays for the top
of the main menu, transparent but for a low sun (day) and a moon with stars
(night). The background draws them over its main sprite at the same
position. Run from anywhere; needs python3-pil.
"""
import os
import random

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT_DIR = os.path.join(DEMO_DIR, "assets", "images", "screens")
SIZE = (1024, 256)


def save(image, name):
    os.makedirs(OUT_DIR, exist_ok=True)
    image.save(os.path.join(OUT_DIR, name), optimize=True)


def sun():
    image = Image.new("RGBA", SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for radius, alpha in ((70, 60), (58, 110), (46, 255)):
        draw.ellipse([860 - radius, 120 - radius, 860 + radius, 120 + radius],
                     fill=(255, 200, 80, alpha))
    save(image, "main_menu_sun.png")


def moon():
    image = Image.new("RGBA", SIZE, (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    rng = random.Random(7)
    for _ in range(60):
        x, y = rng.randrange(20, 1004), rng.randrange(20, 240)
        if 300 < x < 724 and 110 < y < 230:
            continue  # keep the title plate clear
        draw.rectangle([x, y, x + 1, y + 1], fill=(255, 255, 230, 255))
    draw.ellipse([814, 74, 906, 166], fill=(235, 235, 210, 255))
    draw.ellipse([840, 64, 930, 154], fill=(0, 0, 0, 0))
    save(image, "main_menu_moon.png")


if __name__ == "__main__":
    sun()
    moon()
