#!/usr/bin/python3
"""Draws the small pictures named by the demo's resource scripts
(demo/assets/data/res/static.res and dynamic.res).

Writes under demo/assets/images/: a sheet of two button states, a sheet of the
options widgets (slider track and knob, check box and its mark), an eight-frame
spinning coin strip and a tiny location backdrop with a key lying on it. Run
from anywhere; needs python3-pil.
"""
import math
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT_DIR = os.path.join(DEMO_DIR, "assets", "images")


def save(image, relative):
    path = os.path.join(OUT_DIR, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    image.save(path, optimize=True)


def buttons():
    """128 x 64: a 128 x 32 button, normal (top) and lit (bottom)."""
    image = Image.new("RGBA", (128, 64), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for row, (top, bottom) in enumerate((((90, 60, 30), (60, 35, 15)),
                                         ((200, 150, 60), (150, 95, 30)))):
        y0 = row * 32
        for y in range(2, 30):
            t = (y - 2) / 27
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
            draw.line([(2, y0 + y), (125, y0 + y)], fill=colour)
        draw.rounded_rectangle([1, y0 + 1, 126, y0 + 30], radius=6, outline=(40, 25, 10, 255),
                               width=2)
    return image


def widgets():
    """128 x 48: a 128 x 12 slider track at (0, 0); below it, from y = 16, a
    20 x 20 knob at x = 0, a 24 x 24 check box at x = 32 (transparent corners)
    and its 24 x 24 check mark at x = 64."""
    image = Image.new("RGBA", (128, 48), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([0, 2, 127, 9], radius=4, fill=(40, 30, 20, 255),
                           outline=(150, 110, 50, 255), width=1)
    draw.ellipse([1, 17, 18, 34], fill=(230, 180, 40, 255), outline=(120, 80, 10, 255), width=2)
    draw.rounded_rectangle([32, 16, 55, 39], radius=6, fill=(235, 225, 200, 255),
                           outline=(90, 60, 30, 255), width=2)
    draw.line([(69, 28), (74, 34), (83, 21)], fill=(30, 110, 40, 255), width=4)
    return image


def coin_strip(frames=8, size=32):
    """frames x 1 cells of size x size: a coin turning about its vertical axis."""
    image = Image.new("RGBA", (frames * size, size), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    for i in range(frames):
        half = max(1.5, 13 * abs(math.cos(math.pi * i / frames)))
        cx, cy = i * size + size / 2, size / 2
        draw.ellipse([cx - half, cy - 13, cx + half, cy + 13], fill=(230, 180, 40, 255),
                     outline=(140, 95, 10, 255), width=2)
        if half > 6:
            draw.ellipse([cx - half / 2, cy - 6, cx + half / 2, cy + 6],
                         outline=(250, 220, 110, 255), width=1)
    return image


def backdrop():
    """64 x 48: dusk sky over a field, and a 16 x 8 key sprite cell at (48, 40)."""
    image = Image.new("RGBA", (64, 48), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(48):
        if y < 28:
            t = y / 27
            colour = (round(40 + 150 * t), round(40 + 60 * t), round(90 + 30 * t), 255)
        else:
            colour = (50, round(90 - (y - 28)), 40, 255)
        draw.line([(0, y), (47, y)], fill=colour)
    draw.rectangle([48, 0, 63, 47], fill=(0, 0, 0, 0))
    # The key, in its own cell.
    draw.ellipse([48, 41, 53, 46], outline=(200, 200, 210, 255), width=2)
    draw.line([(53, 43), (62, 43)], fill=(200, 200, 210, 255), width=2)
    draw.line([(60, 43), (60, 46)], fill=(200, 200, 210, 255), width=1)
    return image


def main():
    save(buttons(), "ui/buttons.png")
    save(widgets(), "ui/widgets.png")
    save(coin_strip(), "anim/coin_spin.png")
    save(backdrop(), "locations/meadow.png")


if __name__ == "__main__":
    main()
