#!/usr/bin/python3
"""Draws the story comics' pictures (demo/assets/images/ui/comics.png, named by
static.res): a day panel, a night panel, a speech bubble and the page behind
them. Run from anywhere; needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "ui", "comics.png")

GOLD = (230, 180, 40, 255)


def house(draw, x, y, wall, window):
    draw.rectangle([x, y, x + 30, y + 24], fill=wall)
    draw.polygon([(x - 4, y), (x + 15, y - 16), (x + 34, y)], fill=(140, 50, 40, 255))
    draw.rectangle([x + 11, y + 8, x + 19, y + 16], fill=window)


def comics():
    """256 x 256: the day panel (0, 0, 128 x 128), the night panel (128, 0,
    128 x 128), the bubble (0, 136, 128 x 64) and the page (160, 136,
    64 x 64). The gaps keep filtering from bleeding one into another."""
    image = Image.new("RGBA", (256, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    # Day: a blue sky, a sun, a meadow and a cottage.
    draw.rectangle([0, 0, 127, 127], fill=(110, 170, 230, 255))
    draw.ellipse([84, 12, 112, 40], fill=(250, 220, 80, 255))
    draw.rectangle([0, 88, 127, 127], fill=(70, 150, 60, 255))
    house(draw, 30, 72, (220, 200, 160, 255), (60, 60, 80, 255))
    draw.rectangle([0, 0, 127, 127], outline=GOLD, width=3)
    # Night: a dark sky, a moon, the same cottage with a lit window.
    draw.rectangle([128, 0, 255, 127], fill=(20, 30, 80, 255))
    draw.ellipse([148, 14, 172, 38], fill=(235, 235, 210, 255))
    draw.ellipse([156, 10, 180, 34], fill=(20, 30, 80, 255))
    for x, y in ((200, 20), (230, 40), (214, 60), (140, 56)):
        draw.point((x, y), fill=(255, 255, 255, 255))
    draw.rectangle([128, 88, 255, 127], fill=(25, 60, 30, 255))
    house(draw, 158, 72, (120, 110, 90, 255), (250, 210, 90, 255))
    draw.rectangle([128, 0, 255, 127], outline=GOLD, width=3)
    # The bubble: a dark rounded box with a gold rim and a tail at its foot.
    draw.rounded_rectangle([0, 136, 127, 187], radius=12, fill=(50, 35, 20, 235),
                           outline=GOLD, width=2)
    draw.polygon([(20, 186), (36, 186), (16, 199)], fill=(50, 35, 20, 235), outline=GOLD)
    # The page: plain dark wood.
    draw.rectangle([160, 136, 223, 199], fill=(45, 30, 18, 255))
    return image


def main():
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    comics().save(OUT, optimize=True)


if __name__ == "__main__":
    main()
