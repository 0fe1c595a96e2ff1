#!/usr/bin/python3
"""Draws the sheet of the demo's mini-game (demo/assets/images/minigame/sheet.png).

512 x 288: a bandit (80 x 112 at 0, 0) and the clerk, a citizen (80 x 112 at
80, 0), each from the waist up; the safe, closed (128 x 144 at 160, 0) and
open (at 288, 0); a note for the evidence panel (32 x 32 at 416, 0) and a
panel slot (32 x 32 at 448, 0); three two-frame strips of the gun sight in
48 x 48 cells at y = 144: aiming from x = 0, firing from x = 96, reloading from
x = 192; the safe's highlight, the closed safe in a ring of light (128 x 144 at
288, 144).

Also the mini-game's 1024 x 768 backdrop (demo/assets/images/minigame/scene.png):
the manor's counting room (counting_room.py) over a bar along the bottom with
the Back button (left), the line that tells what to do (middle) and the
evidence slot (right). Run from anywhere (the backdrop comes from
make_screen_pictures.py beside this file); needs python3-pil.
"""
import math
import os

from PIL import Image, ImageDraw

from counting_room import counting_room
from make_screen_pictures import GOLD, PANEL, backdrop
from scene_parts import Painter, save

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "minigame", "sheet.png")
SCENE = os.path.join(DEMO_DIR, "assets", "images", "minigame", "scene.png")

SIGHT = 48
STEEL = (96, 100, 112)
STEEL_DARK = (44, 46, 54)
STEEL_LIGHT = (150, 156, 170)
BRASS = (214, 168, 64)
BRASS_DARK = (120, 84, 24)
SKIN = (230, 190, 150)


def figure(coat, bandit):
    """80 x 112: a figure from the waist up; the picture's bottom row is where
    the window sill or the desk hides the rest."""
    p = Painter(80, 112)
    p.polygon([(4, 112), (10, 70), (24, 58), (56, 58), (70, 70), (76, 112)], fill=coat,
              outline=(30, 20, 20))
    p.ellipse((24, 18, 56, 58), fill=SKIN, outline=(120, 80, 50))
    if bandit:
        p.polygon([(28, 58), (40, 78), (52, 58)], fill=(30, 30, 30))
        p.polygon([(22, 56), (58, 56), (52, 70), (28, 70)], fill=(40, 40, 40))
        p.rect((22, 30, 58, 40), fill=(20, 20, 20))
        for x in (33, 47):
            p.ellipse((x - 3, 32, x + 3, 38), fill=(250, 250, 250))
        p.rect((16, 14, 64, 22), fill=(25, 25, 25))
        p.rect((26, 0, 54, 16), fill=(25, 25, 25))
        p.rect((26, 12, 54, 16), fill=(150, 30, 30))
        # A raised pistol.
        p.rect((62, 64, 74, 92), fill=SKIN, outline=(120, 80, 50))
        p.rect((60, 44, 68, 68), fill=(40, 40, 44))
        p.rect((58, 60, 72, 70), fill=(90, 60, 30))
        p.line([(34, 50), (46, 50)], fill=(120, 60, 40), width=1.5)
    else:
        # The clerk: bowler hat, spectacles, collar and waistcoat, hands up.
        p.polygon([(30, 58), (40, 76), (50, 58)], fill=(245, 245, 240))
        p.polygon([(36, 60), (44, 60), (40, 66)], fill=(60, 30, 80))
        p.rect((24, 76, 56, 112), fill=(60, 110, 70), outline=(30, 60, 36))
        p.pieslice((24, 6, 56, 36), 180, 360, fill=(70, 50, 36))
        p.rect((18, 20, 62, 24), fill=(70, 50, 36))
        for x in (33, 47):
            p.ellipse((x - 5, 30, x + 5, 40), outline=(60, 60, 60), width=1)
            p.ellipse((x - 1.5, 33.5, x + 1.5, 36.5), fill=(40, 30, 20))
        p.line([(38, 35), (42, 35)], fill=(60, 60, 60), width=1)
        p.arc((34, 42, 46, 52), 20, 160, fill=(120, 60, 40), width=1)
        for x in (2, 66):
            p.rect((x, 50, x + 12, 78), fill=coat, outline=(30, 20, 20))
            p.ellipse((x - 1, 38, x + 13, 52), fill=SKIN, outline=(120, 80, 50))
    return p.result()


# The safe is drawn 116 x 132 in its 128 x 144 cell, whose margin holds the
# light of its highlight.
SAFE_MARGIN = 6


def safe(open_door):
    """128 x 144: an iron safe on short feet; open, its door swings out to the
    left and the gold inside shows."""
    p = Painter(116, 132)
    for x in (8, 94):
        p.rect((x, 118, x + 14, 132), fill=STEEL_DARK)
    p.rounded((2, 2, 114, 122), 8, fill=STEEL, outline=STEEL_DARK, width=3)
    p.rect((4, 3, 112, 12), fill=STEEL_LIGHT)
    if open_door:
        p.rect((14, 14, 102, 110), fill=(24, 22, 26), outline=STEEL_DARK, width=2)
        p.rect((14, 62, 102, 66), fill=STEEL_DARK)
        for k, x in enumerate((22, 40, 58)):
            p.rect((x, 92 - 6 * (k % 2), x + 16, 110), fill=BRASS, outline=BRASS_DARK)
        for k in range(3):
            p.ellipse((70 + 9 * k, 98, 84 + 9 * k, 110), fill=BRASS, outline=BRASS_DARK)
        p.rect((28, 44, 88, 62), fill=(236, 226, 196), outline=(150, 130, 90))
        # The door, seen edge on, against the left side.
        p.polygon([(0, 10), (12, 16), (12, 108), (0, 116)], fill=STEEL_LIGHT,
                  outline=STEEL_DARK)
    else:
        p.rounded((12, 14, 104, 110), 6, fill=mix_steel(0.15), outline=STEEL_DARK, width=2)
        for y in (28, 90):
            p.rect((2, y, 14, y + 12), fill=STEEL_DARK)
        # The dial with its marks, and the handle.
        p.ellipse((32, 36, 72, 76), fill=STEEL_DARK)
        p.ellipse((36, 40, 68, 72), fill=(210, 212, 220), outline=STEEL_DARK, width=2)
        for k in range(12):
            a = k * math.pi / 6
            p.line([(52 + 13 * math.sin(a), 56 - 13 * math.cos(a)),
                    (52 + 15 * math.sin(a), 56 - 15 * math.cos(a))], fill=STEEL_DARK, width=1)
        p.ellipse((46, 50, 58, 62), fill=STEEL_DARK)
        p.polygon([(50, 40), (54, 40), (52, 46)], fill=(200, 40, 40))
        p.ellipse((80, 50, 94, 64), fill=BRASS, outline=BRASS_DARK)
        p.rect((85, 62, 89, 84), fill=BRASS, outline=BRASS_DARK)
        p.rounded((40, 88, 78, 98), 3, fill=BRASS, outline=BRASS_DARK)
    cell = Image.new("RGBA", (128, 144), (0, 0, 0, 0))
    cell.paste(p.result(), (SAFE_MARGIN, SAFE_MARGIN))
    return cell


def mix_steel(t):
    return tuple(int(a + (b - a) * t) for a, b in zip(STEEL, STEEL_LIGHT))


def safe_highlight():
    """The safe lit: the closed safe in a ring of light. Drawn over the closed
    safe it adds only the light around it; its faint inside (where the safe's
    own picture is clear) keeps the whole of it a place to click."""
    image = Image.new("RGBA", (128, 144), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    colour = (255, 240, 150)
    draw.rounded_rectangle([5, 5, 122, 138], radius=12, fill=colour + (40,))
    for k in range(6):
        draw.rounded_rectangle([k, k, 127 - k, 143 - k], radius=14,
                               outline=colour + (40 + k * 25,), width=1)
    image.alpha_composite(safe(False))
    return image


def sight(kind, frame):
    """48 x 48, centred: the gun sight. Aiming: frame 1 closes in on the
    target; firing: a flash, then smoke; reloading: greyed, a turning arrow."""
    p = Painter(SIGHT, SIGHT)
    c = SIGHT / 2
    red = (230, 40, 40) if kind != "reload" else (150, 150, 150)
    r = 15 if kind == "aim" and frame == 1 else 17
    if kind == "shoot" and frame == 0:
        points = []
        for k in range(16):
            radius = 22 if k % 2 == 0 else 9
            a = k * math.pi / 8
            points.append((c + radius * math.cos(a), c + radius * math.sin(a)))
        p.polygon(points, fill=(255, 210, 70, 230))
        p.ellipse((c - 8, c - 8, c + 8, c + 8), fill=(255, 250, 210))
    if kind == "shoot" and frame == 1:
        for dx, dy, rr in ((-6, -4, 8), (5, -7, 7), (2, 4, 9)):
            p.ellipse((c + dx - rr, c + dy - rr, c + dx + rr, c + dy + rr),
                      fill=(200, 200, 200, 150))
    # Dark edges under the red so the sight reads on light and dark.
    p.ellipse((c - r - 1.5, c - r - 1.5, c + r + 1.5, c + r + 1.5), outline=(20, 10, 10),
              width=4)
    p.ellipse((c - r, c - r, c + r, c + r), outline=red, width=2)
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        start, end = 6, r + 7
        p.line([(c + dx * start, c + dy * start), (c + dx * end, c + dy * end)],
               fill=(20, 10, 10), width=3.5)
        p.line([(c + dx * start, c + dy * start), (c + dx * end, c + dy * end)], fill=red,
               width=1.5)
    p.ellipse((c - 2, c - 2, c + 2, c + 2), fill=red, outline=(20, 10, 10))
    if kind == "aim" and frame == 1:
        for k in range(4):
            a = math.pi / 4 + k * math.pi / 2
            p.line([(c + 9 * math.cos(a), c + 9 * math.sin(a)),
                    (c + 12 * math.cos(a), c + 12 * math.sin(a))], fill=red, width=2)
    if kind == "reload":
        start = -90 + frame * 140
        p.arc((c - 11, c - 11, c + 11, c + 11), start, start + 220, fill=(250, 250, 250), width=3)
        a = math.radians(start + 220)
        tip = (c + 11 * math.cos(a), c + 11 * math.sin(a))
        ahead = a + math.pi / 2
        p.polygon([(tip[0] + 5 * math.cos(a), tip[1] + 5 * math.sin(a)),
                   (tip[0] - 5 * math.cos(a), tip[1] - 5 * math.sin(a)),
                   (tip[0] + 6 * math.cos(ahead), tip[1] + 6 * math.sin(ahead))],
                  fill=(250, 250, 250))
    return p.result()


def note():
    """32 x 32: the note from the location, in the evidence panel."""
    image = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([4, 4, 27, 27], fill=(245, 235, 200, 255), outline=(120, 90, 50, 255))
    for i in range(3):
        draw.line([(8, 10 + 5 * i), (23, 10 + 5 * i)], fill=(60, 60, 60, 255))
    return image


def main():
    image = Image.new("RGBA", (512, 288), (0, 0, 0, 0))
    image.paste(figure((150, 30, 30), True), (0, 0))
    image.paste(figure((60, 60, 90), False), (80, 0))
    image.paste(safe(False), (160, 0))
    image.paste(safe(True), (288, 0))
    image.paste(note(), (416, 0))
    slot = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    ImageDraw.Draw(slot).rounded_rectangle([0, 0, 31, 31], radius=5, fill=(60, 40, 20, 200))
    image.paste(slot, (448, 0))
    for k, kind in enumerate(("aim", "shoot", "reload")):
        for frame in range(2):
            image.paste(sight(kind, frame), ((2 * k + frame) * SIGHT, 144))
    image.paste(safe_highlight(), (288, 144))
    save(image, OUT, colours=160)
    scene()


def scene():
    """The places are screen_minigame.lua's."""
    image = backdrop()
    image.paste(counting_room(), (0, 0))
    draw = ImageDraw.Draw(image)
    draw.rectangle([4, 4, 1019, 763], outline=GOLD, width=8)
    draw.rectangle([12, 662, 1011, 755], fill=PANEL)
    draw.rectangle([12, 660, 1011, 663], fill=GOLD)
    for box in ([16, 668, 216, 751], [224, 668, 804, 751], [812, 668, 1007, 751]):
        draw.rectangle(box, fill=(32, 19, 9, 255), outline=(120, 90, 30, 255), width=1)
    draw.rounded_rectangle([856, 696, 895, 735], radius=6, fill=(22, 13, 6, 255),
                           outline=(150, 115, 40, 255), width=2)
    save(image.convert("RGB"), SCENE, colours=256)


if __name__ == "__main__":
    main()
