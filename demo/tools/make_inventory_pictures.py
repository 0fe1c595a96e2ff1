#!/usr/bin/python3
"""Draws the demo location's inventory pictures
(demo/assets/images/locations/inventory.png, named by dynamic.res).

64 x 64: the key as it lies in its inventory slot: a large key across a soft
leather plate that fills the slot. An entry takes clicks on the pixels of its
picture, so the plate (faint, but nowhere transparent) makes the whole slot
pick the key up, not only its thin shaft. Run from anywhere; needs
python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "locations", "inventory.png")
SIZE = 64
# The key's gold: the colour of the key found on the scene.
GOLD = (210, 170, 40, 255)
DARK_GOLD = (120, 90, 20, 255)


def key_in_bag():
    image = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 0, SIZE - 1, SIZE - 1], radius=6, fill=(90, 60, 30, 70))
    draw.rounded_rectangle([3, 3, SIZE - 4, SIZE - 4], radius=5, outline=(150, 110, 50, 110),
                           width=1)
    # The key lies across the slot, from its ring at the lower left to its
    # bit at the upper right.
    key = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    pen = ImageDraw.Draw(key)
    pen.ellipse([4, 20, 26, 42], outline=DARK_GOLD, width=8)
    pen.ellipse([5, 21, 25, 41], outline=GOLD, width=6)
    pen.rectangle([24, 28, 60, 35], fill=GOLD, outline=DARK_GOLD)
    pen.rectangle([46, 35, 51, 46], fill=GOLD, outline=DARK_GOLD)
    pen.rectangle([54, 35, 59, 42], fill=GOLD, outline=DARK_GOLD)
    key = key.rotate(35, resample=Image.BICUBIC, center=(SIZE / 2, SIZE / 2))
    image.alpha_composite(key)
    return image


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    key_in_bag().save(OUT, optimize=True)


if __name__ == "__main__":
    main()
