#!/usr/bin/python3
"""Draws the pictures of the demo's splash and main screens.

Writes under demo/assets/images/screens/: the splash picture (a gold diamond
on deep blue; stretched over the whole screen), the loading step's picture
and its progress bar, and the main menu's 1024 x 768 backdrop. Run from
anywhere; needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT_DIR = os.path.join(DEMO_DIR, "assets", "images", "screens")

DEEP_BLUE = (20, 30, 90, 255)
GOLD = (230, 180, 40, 255)


def save(image, name):
    os.makedirs(OUT_DIR, exist_ok=True)
    image.save(os.path.join(OUT_DIR, name), optimize=True)


def splash():
    """256 x 192, shown stretched to 1024 x 768: blue with a gold diamond."""
    image = Image.new("RGBA", (256, 192), DEEP_BLUE)
    draw = ImageDraw.Draw(image)
    draw.polygon([(128, 36), (200, 96), (128, 156), (56, 96)], fill=GOLD)
    draw.rectangle([0, 0, 255, 191], outline=GOLD, width=4)
    save(image, "splash.png")


def loading():
    """256 x 64 title plate and a 256 x 16 bar (the bar shows from the left)."""
    image = Image.new("RGBA", (256, 64), (60, 40, 20, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 255, 63], outline=GOLD, width=3)
    for x in range(24, 232, 26):
        draw.ellipse([x, 24, x + 16, 40], fill=GOLD)
    save(image, "loading.png")
    bar = Image.new("RGBA", (256, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(bar)
    for x in range(256):
        shade = 120 + x * 135 // 255
        draw.line([(x, 2), (x, 13)], fill=(shade, shade * 3 // 4, 30, 255))
    save(bar, "progress.png")


def main_menu():
    """1024 x 768: a dusk sky over dark hills and a gold frame."""
    image = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(768):
        t = y / 767
        draw.line([(0, y), (1023, y)],
                  fill=(int(40 + 120 * t), int(30 + 60 * t), int(90 - 40 * t), 255))
    draw.polygon([(0, 560), (220, 470), (460, 540), (700, 450), (1023, 530), (1023, 767),
                  (0, 767)], fill=(25, 35, 30, 255))
    draw.rectangle([312, 120, 712, 220], fill=(50, 30, 15, 255), outline=GOLD, width=6)
    draw.rectangle([4, 4, 1019, 763], outline=GOLD, width=8)
    save(image, "main_menu.png")


if __name__ == "__main__":
    splash()
    loading()
    main_menu()
