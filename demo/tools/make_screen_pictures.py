#!/usr/bin/python3
"""Draws the pictures of the demo's splash and menu screens.

Writes under demo/assets/images/screens/: the splash picture (the game's
title over the mere at night, scene_parts.py), the loading step's picture
and its progress bar, the full-screen picture that holds the finished loading
step in view, and the 1024 x 768 backdrops: the plain one (the comics pages),
the main menu's (with its welcome panel) and the menu pages' (with one large
panel for a page's controls). Run from anywhere; needs python3-pil and the
DejaVu fonts (fonts-dejavu-core).
"""
import os
import random

from PIL import Image, ImageDraw, ImageFont

from scene_parts import SERIF, Painter, mere_view, save as save_palette

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT_DIR = os.path.join(DEMO_DIR, "assets", "images", "screens")

DEEP_BLUE = (20, 30, 90, 255)
GOLD = (230, 180, 40, 255)
PANEL = (50, 30, 15, 255)
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"

# The loading step of demo/assets/data/scripts/splash.lua: its picture's
# place, its text's anchor (centred) and its progress bar's rectangle.
LOADING_PLATE = (384, 300)
LOADING_TEXT = (512, 400)
LOADING_BAR = (384, 600, 256, 16)


def save(image, name):
    os.makedirs(OUT_DIR, exist_ok=True)
    image.save(os.path.join(OUT_DIR, name), optimize=True)


def splash():
    """1024 x 768: the game's title over the mere at night, Harrowmere's
    lights on the far shore and the manor's window glowing."""
    p = Painter(1024, 768, (0, 0, 0, 255))
    mere_view(p, (0, 0, 1024, 768), 540, moon=(800, 140, 46), seed=2)
    # Reeds in the foreground, dark against the water.
    rng = random.Random(4)
    for _ in range(70):
        x = rng.uniform(-20, 1044)
        if 300 < x < 720:
            continue
        h = rng.uniform(60, 170)
        lean = rng.uniform(-18, 18)
        p.polygon([(x - 3, 768), (x + lean, 768 - h), (x + 3, 768)], fill=(14, 16, 26))
    p.text((512, 240), "Harrowmere", 112, GOLD, shadow=((10, 8, 24, 255), 5, 5))
    p.rect((312, 310, 712, 314), fill=GOLD)
    p.text((512, 346), "The secrets of the mere", 30, (245, 230, 200, 255), font=SERIF,
           shadow=((10, 8, 24, 255), 2, 2))
    save_palette(p.result().convert("RGB"), os.path.join(OUT_DIR, "splash.png"), colours=256)


def loading_plate():
    """256 x 64: the loading step's picture."""
    image = Image.new("RGBA", (256, 64), (60, 40, 20, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 255, 63], outline=GOLD, width=3)
    for x in range(24, 232, 26):
        draw.ellipse([x, 24, x + 16, 40], fill=GOLD)
    return image


def progress_bar():
    """256 x 16: the loading step's bar (it shows from the left)."""
    bar = Image.new("RGBA", (256, 16), (0, 0, 0, 0))
    draw = ImageDraw.Draw(bar)
    for x in range(256):
        shade = 120 + x * 135 // 255
        draw.line([(x, 2), (x, 13)], fill=(shade, shade * 3 // 4, 30, 255))
    return bar


def loading():
    save(loading_plate(), "loading.png")
    save(progress_bar(), "progress.png")


def loading_done():
    """1024 x 768: the loading step as it ends, its bar full and its text
    "Ready": a picture step after the loading keeps it in view a moment (the
    loading itself takes a few frames)."""
    image = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
    image.paste(loading_plate(), LOADING_PLATE)
    x, y, w, h = LOADING_BAR
    bar = progress_bar()
    image.paste(bar, (x, y), bar)
    draw = ImageDraw.Draw(image)
    font = ImageFont.truetype(FONT, 18)
    text = "Ready"
    draw.text((LOADING_TEXT[0] - round(font.getlength(text)) // 2, LOADING_TEXT[1]), text,
              font=font, fill=GOLD)
    save(image, "loading_done.png")


def backdrop():
    """1024 x 768: a dusk sky over dark hills and a gold frame."""
    image = Image.new("RGBA", (1024, 768), (0, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(768):
        t = y / 767
        draw.line([(0, y), (1023, y)],
                  fill=(int(40 + 120 * t), int(30 + 60 * t), int(90 - 40 * t), 255))
    draw.polygon([(0, 560), (220, 470), (460, 540), (700, 450), (1023, 530), (1023, 767),
                  (0, 767)], fill=(25, 35, 30, 255))
    draw.rectangle([4, 4, 1019, 763], outline=GOLD, width=8)
    return image


def panel(image, box, frame=6):
    """A dark wooden panel in a gold frame over box (x1, y1, x2, y2)."""
    draw = ImageDraw.Draw(image)
    draw.rectangle(box, fill=PANEL, outline=GOLD, width=frame)
    x1, y1, x2, y2 = box
    draw.rectangle([x1 + frame, y1 + frame, x2 - frame, y2 - frame], outline=(20, 12, 6, 255),
                   width=2)


def main_menu():
    """The backdrop with the menu's welcome panel under its title plate."""
    image = backdrop()
    save(image, "backdrop.png")
    panel(image, [312, 120, 712, 220])
    save(image, "main_menu.png")


def page():
    """The backdrop with one large panel that holds a menu page's title
    plate (384, 112, 256 x 48) and controls."""
    image = backdrop()
    panel(image, [212, 92, 812, 612])
    save(image, "page.png")


if __name__ == "__main__":
    splash()
    loading()
    loading_done()
    main_menu()
    page()
