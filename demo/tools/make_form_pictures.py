#!/usr/bin/python3
"""Draws the player-name screen's pictures (demo/assets/images/ui/form.png,
named by static.res): a text field without and with the focus, and a progress
bar's back, fill and frame. Run from anywhere; needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "ui", "form.png")


# The name field takes 16 letters of the demo font, whose widest (Cyrillic
# Shcha) is 20 pixels, with the caret after them: the text starts 10 pixels
# inside the frame and ends at least 8 short of its far edge.
FIELD_WIDTH = 348


def form():
    """512 x 128: at x = 0, FIELD_WIDTH wide: the field (y 0, 28 high) and the
    focused field (y 32, 28 high); 240 wide: the bar's back (y 64, 20 high),
    its green fill (y 88, 20 high) and its frame (y 108, 20 high, hollow)."""
    image = Image.new("RGBA", (512, 128), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    right = FIELD_WIDTH - 1
    draw.rectangle([0, 0, right, 27], fill=(40, 30, 20, 255), outline=(110, 80, 40, 255), width=2)
    draw.rectangle([0, 32, right, 59], fill=(70, 50, 30, 255), outline=(230, 180, 40, 255), width=2)
    draw.rectangle([0, 64, 239, 83], fill=(30, 30, 30, 255))
    for x in range(240):
        t = x / 239
        colour = (round(30 + 40 * t), round(140 + 80 * t), round(40 + 20 * t), 255)
        draw.line([(x, 88), (x, 107)], fill=colour)
    draw.rectangle([0, 108, 239, 127], outline=(230, 180, 40, 255), width=2)
    return image


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    form().save(OUT, optimize=True)


if __name__ == "__main__":
    main()
