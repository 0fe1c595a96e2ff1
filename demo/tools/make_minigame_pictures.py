#!/usr/bin/python3
"""Draws the sheet of the demo's mini-game (demo/assets/images/minigame/sheet.png).

256 x 160: a bandit (64 x 96 at 0, 0) and a citizen (64 x 96 at 64, 0); a safe,
closed (64 x 64 at 128, 0) and open (at 192, 0); a note for the evidence panel
(32 x 32 at 0, 96); three two-frame gun strips of 32 x 32 cells at y = 96:
aiming from x = 32, firing from x = 96, reloading from x = 160; a panel slot
(32 x 32 at 224, 96).

Also the mini-game's 1024 x 768 backdrop (demo/assets/images/minigame/scene.png):
the menus' dusk over a bar along the bottom with the Back button (left), the
line that tells what to do (middle) and the evidence slot (right). Run from
anywhere (the backdrop comes from make_screen_pictures.py beside this file);
needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

from make_screen_pictures import GOLD, PANEL, backdrop

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "minigame", "sheet.png")
SCENE = os.path.join(DEMO_DIR, "assets", "images", "minigame", "scene.png")


def figure(draw, x, coat, hat):
    draw.ellipse([x + 22, 8, x + 42, 30], fill=(230, 190, 150, 255))
    draw.rectangle([x + 16, 2, x + 48, 10], fill=hat)
    draw.rectangle([x + 18, 30, x + 46, 70], fill=coat)
    draw.rectangle([x + 20, 70, x + 30, 94], fill=(40, 40, 40, 255))
    draw.rectangle([x + 34, 70, x + 44, 94], fill=(40, 40, 40, 255))


def safe(draw, x, open_door):
    draw.rectangle([x + 4, 4, x + 59, 59], fill=(90, 90, 100, 255), outline=(30, 30, 30, 255),
                   width=3)
    if open_door:
        draw.rectangle([x + 10, 10, x + 53, 53], fill=(20, 20, 20, 255))
        draw.rectangle([x + 20, 38, x + 44, 50], fill=(220, 180, 40, 255))
    else:
        draw.ellipse([x + 22, 22, x + 42, 42], outline=(220, 220, 220, 255), width=3)


def gun(draw, x, flash, tilt):
    y = 96
    draw.ellipse([x + 12, y + 12, x + 20, y + 20], outline=(255, 40, 40, 255), width=2)
    draw.line([(x + 16, y + 2), (x + 16, y + 30)], fill=(255, 40, 40, 255), width=1)
    draw.line([(x + 2, y + 16), (x + 30, y + 16)], fill=(255, 40, 40, 255), width=1)
    if flash:
        draw.ellipse([x + 8, y + 8, x + 24, y + 24], fill=(255, 220, 60, 200))
    if tilt:
        draw.arc([x + 4, y + 4, x + 28, y + 28], 0, 270, fill=(240, 240, 240, 255), width=3)


def main():
    image = Image.new("RGBA", (256, 160), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    figure(draw, 0, (150, 30, 30, 255), (20, 20, 20, 255))
    figure(draw, 64, (40, 80, 170, 255), (120, 90, 50, 255))
    safe(draw, 128, False)
    safe(draw, 192, True)
    draw.rectangle([4, 100, 27, 123], fill=(245, 235, 200, 255), outline=(120, 90, 50, 255))
    for i in range(3):
        draw.line([(8, 106 + 5 * i), (23, 106 + 5 * i)], fill=(60, 60, 60, 255))
    gun(draw, 32, False, False)
    gun(draw, 64, False, False)
    gun(draw, 96, True, False)
    gun(draw, 128, False, False)
    gun(draw, 160, False, True)
    gun(draw, 192, False, False)
    draw.rounded_rectangle([224, 96, 255, 127], radius=5, fill=(60, 40, 20, 200))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    image.save(OUT, optimize=True)
    scene()


def scene():
    """The places are screen_minigame.lua's."""
    image = backdrop()
    draw = ImageDraw.Draw(image)
    draw.rectangle([12, 662, 1011, 755], fill=PANEL)
    draw.rectangle([12, 660, 1011, 663], fill=GOLD)
    for box in ([16, 668, 216, 751], [224, 668, 804, 751], [812, 668, 1007, 751]):
        draw.rectangle(box, fill=(32, 19, 9, 255), outline=(120, 90, 30, 255), width=1)
    draw.rounded_rectangle([856, 696, 895, 735], radius=6, fill=(22, 13, 6, 255),
                           outline=(150, 115, 40, 255), width=2)
    image.save(SCENE, optimize=True)


if __name__ == "__main__":
    main()
