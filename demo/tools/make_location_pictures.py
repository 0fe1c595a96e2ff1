#!/usr/bin/python3
"""Draws the pictures of the demo location (assets/data/scripts/loc_demo.lua,
resources in demo/assets/data/res/dynamic.res).

Writes under demo/assets/images/locations/:
- loc_demo_items.png, a 512 x 256 sheet of 64 x 64 cells:
  row 0: cup, key, gem, note, coin, mark, dimmed mark, bonus star
  row 1: bandit, vase, box closed, box open, box highlight, door closed,
         door open, door highlight
  row 2: open door highlight, the names list's strike line (top 4 rows),
         the counters' 32 x 32 slot pictures (found mark, mark to find, found
         coin, coin to find, one a quarter), a padlock (where a locked item
         was clicked), a mark turning in four 32 x 32 frames (its flight to
         the counter) over two cells, and an empty cell (what an inventory
         entry shows before it is found)
  row 3: the completion burst, eight frames
- scene.png, the location's 1024 x 768 backdrop: the menus' dusk sky and
  hills, a plate at the top for the hot/cold line and the messages, and a
  bar along the bottom with the counters and buttons (left), the list of
  what to find (middle) and the inventory's two slots (right).
Run from anywhere (the backdrop comes from make_screen_pictures.py beside this
file); needs python3-pil.
"""
import math
import os

from PIL import Image, ImageDraw

from make_screen_pictures import GOLD, PANEL, backdrop, panel

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "locations", "loc_demo_items.png")
SCENE = os.path.join(DEMO_DIR, "assets", "images", "locations", "scene.png")
CELL = 64
MARK_RED = (240, 80, 60, 255)
COIN_GOLD = (235, 190, 50, 255)


def cell(column, row):
    return column * CELL, row * CELL


def star(draw, cx, cy, outer, inner, fill, outline):
    points = []
    for k in range(10):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / 5
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    draw.polygon(points, fill=fill, outline=outline)


def box(draw, x, y, open_lid):
    draw.rectangle([x + 8, y + 28, x + 56, y + 58], fill=(130, 80, 35, 255),
                   outline=(60, 35, 10, 255), width=2)
    if open_lid:
        draw.polygon([(x + 8, y + 28), (x + 56, y + 28), (x + 48, y + 8), (x + 16, y + 8)],
                     fill=(160, 105, 50, 255), outline=(60, 35, 10, 255))
    else:
        draw.rectangle([x + 6, y + 20, x + 58, y + 30], fill=(160, 105, 50, 255),
                       outline=(60, 35, 10, 255), width=2)


def door(draw, x, y, open_door):
    draw.rectangle([x + 12, y + 4, x + 52, y + 62], fill=(40, 30, 20, 255))
    if open_door:
        draw.polygon([(x + 12, y + 4), (x + 24, y + 10), (x + 24, y + 58), (x + 12, y + 62)],
                     fill=(120, 70, 30, 255), outline=(50, 30, 10, 255))
    else:
        draw.rectangle([x + 12, y + 4, x + 52, y + 62], fill=(120, 70, 30, 255),
                       outline=(50, 30, 10, 255), width=2)
        draw.ellipse([x + 42, y + 32, x + 48, y + 38], fill=(230, 190, 60, 255))


def glow(draw, x, y, colour):
    # A faint fill inside the ring: the highlight is also where the item
    # takes clicks, so it must not be transparent in the middle.
    draw.rounded_rectangle([x + 5, y + 5, x + CELL - 6, y + CELL - 6], radius=8,
                           fill=colour + (40,))
    for k in range(6):
        alpha = 40 + k * 25
        draw.rounded_rectangle([x + k, y + k, x + CELL - 1 - k, y + CELL - 1 - k], radius=10,
                               outline=colour + (alpha,), width=1)


def burst(draw, x, y, frame):
    # Rays grow outwards around a pink star that every frame keeps whole, so
    # the burst shows the same colour at its centre from start to end.
    cx, cy = x + CELL // 2, y + CELL // 2
    inner, outer = 8 + frame * 2, 14 + frame * 2.5
    for k in range(12):
        angle = k * math.pi / 6
        colour = (255, 230, 90, 255) if k % 2 == 0 else (255, 150, 230, 255)
        draw.line([(cx + inner * math.cos(angle), cy + inner * math.sin(angle)),
                   (cx + outer * math.cos(angle), cy + outer * math.sin(angle))],
                  fill=colour, width=3)
    star(draw, cx, cy, 10, 5, (255, 110, 210, 255), (255, 110, 210, 255))


def padlock(draw, x, y):
    draw.arc([x + 18, y + 8, x + 46, y + 40], 180, 360, fill=(90, 90, 100, 255), width=6)
    draw.line([(x + 21, y + 24), (x + 21, y + 32)], fill=(90, 90, 100, 255), width=6)
    draw.line([(x + 43, y + 24), (x + 43, y + 32)], fill=(90, 90, 100, 255), width=6)
    draw.rounded_rectangle([x + 12, y + 30, x + 52, y + 58], radius=5, fill=(200, 60, 40, 255),
                           outline=(90, 20, 10, 255), width=2)
    draw.ellipse([x + 28, y + 38, x + 36, y + 46], fill=(60, 15, 5, 255))
    draw.rectangle([x + 30, y + 44, x + 34, y + 52], fill=(60, 15, 5, 255))


def counter_slots(draw, x, y):
    """Four 32 x 32 pictures: found mark, mark to find, found coin, coin to find."""
    star(draw, x + 16, y + 16, 14, 6, MARK_RED, (120, 30, 20, 255))
    star(draw, x + 48, y + 16, 14, 6, (110, 90, 90, 140), (150, 130, 120, 220))
    draw.ellipse([x + 4, y + 36, x + 28, y + 60], fill=COIN_GOLD, outline=(140, 100, 20, 255),
                 width=2)
    draw.ellipse([x + 36, y + 36, x + 60, y + 60], fill=(90, 80, 60, 110),
                 outline=(160, 140, 100, 220), width=2)


def mark_turning(draw, x, y):
    """Four 32 x 32 frames of the mark turning about its vertical axis."""
    for frame in range(4):
        squeeze = max(0.2, abs(math.cos(math.pi * frame / 4)))
        cx, cy = x + frame * 32 + 16, y + 16
        points = []
        for k in range(10):
            radius = 14 if k % 2 == 0 else 6
            angle = -math.pi / 2 + k * math.pi / 5
            points.append((cx + squeeze * radius * math.cos(angle), cy + radius * math.sin(angle)))
        draw.polygon(points, fill=MARK_RED, outline=(120, 30, 20, 255))


def scene():
    """The location's backdrop; the places are loc_demo.lua's."""
    image = backdrop()
    panel(image, [312, 14, 712, 58], frame=4)
    draw = ImageDraw.Draw(image)
    # The bar: a gold rule over dark wood, three sunken compartments.
    draw.rectangle([12, 662, 1011, 755], fill=PANEL)
    draw.rectangle([12, 660, 1011, 663], fill=GOLD)
    for box in ([16, 668, 216, 751], [224, 668, 804, 751], [812, 668, 1007, 751]):
        draw.rectangle(box, fill=(32, 19, 9, 255), outline=(120, 90, 30, 255), width=1)
    # The counters' places (their pictures are centred on these points).
    for cx in (32, 128):
        draw.ellipse([cx - 17, 692 - 17, cx + 17, 692 + 17], fill=(22, 13, 6, 255),
                     outline=(120, 90, 30, 255), width=1)
    # The inventory's slots.
    for x in (830, 920):
        draw.rounded_rectangle([x - 2, 678, x + 65, 745], radius=6, fill=(22, 13, 6, 255),
                               outline=(150, 115, 40, 255), width=2)
    os.makedirs(os.path.dirname(SCENE), exist_ok=True)
    image.save(SCENE, optimize=True)


def main():
    image = Image.new("RGBA", (8 * CELL, 4 * CELL), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    x, y = cell(0, 0)  # cup
    draw.polygon([(x + 14, y + 12), (x + 50, y + 12), (x + 44, y + 52), (x + 20, y + 52)],
                 fill=(220, 220, 235, 255), outline=(90, 90, 120, 255))
    draw.arc([x + 42, y + 18, x + 60, y + 38], -90, 90, fill=(90, 90, 120, 255), width=4)
    x, y = cell(1, 0)  # key
    draw.ellipse([x + 6, y + 22, x + 26, y + 42], outline=(210, 170, 40, 255), width=5)
    draw.rectangle([x + 26, y + 30, x + 58, y + 35], fill=(210, 170, 40, 255))
    draw.rectangle([x + 48, y + 35, x + 52, y + 44], fill=(210, 170, 40, 255))
    x, y = cell(2, 0)  # gem
    draw.polygon([(x + 32, y + 8), (x + 56, y + 28), (x + 32, y + 58), (x + 8, y + 28)],
                 fill=(60, 200, 120, 255), outline=(20, 90, 50, 255))
    x, y = cell(3, 0)  # note
    draw.rectangle([x + 12, y + 8, x + 52, y + 56], fill=(245, 235, 200, 255),
                   outline=(120, 100, 60, 255), width=2)
    for line in range(4):
        draw.line([(x + 18, y + 18 + line * 9), (x + 46, y + 18 + line * 9)],
                  fill=(80, 70, 50, 255), width=2)
    x, y = cell(4, 0)  # coin
    draw.ellipse([x + 12, y + 12, x + 52, y + 52], fill=(235, 190, 50, 255),
                 outline=(140, 100, 20, 255), width=3)
    x, y = cell(5, 0)  # mark
    star(draw, x + 32, y + 32, 26, 11, (240, 80, 60, 255), (120, 30, 20, 255))
    x, y = cell(6, 0)  # dimmed mark
    star(draw, x + 32, y + 32, 26, 11, (110, 90, 90, 160), (60, 50, 50, 200))
    x, y = cell(7, 0)  # bonus star
    star(draw, x + 32, y + 32, 28, 14, (250, 230, 80, 255), (160, 120, 10, 255))

    x, y = cell(0, 1)  # bandit
    draw.ellipse([x + 20, y + 6, x + 44, y + 30], fill=(230, 190, 150, 255))
    draw.rectangle([x + 18, y + 14, x + 46, y + 20], fill=(20, 20, 20, 255))
    draw.rectangle([x + 16, y + 30, x + 48, y + 62], fill=(60, 60, 80, 255))
    x, y = cell(1, 1)  # vase
    draw.ellipse([x + 14, y + 20, x + 50, y + 60], fill=(70, 110, 200, 255),
                 outline=(30, 50, 110, 255), width=2)
    draw.rectangle([x + 24, y + 6, x + 40, y + 24], fill=(70, 110, 200, 255),
                   outline=(30, 50, 110, 255), width=2)
    box(draw, *cell(2, 1), False)
    box(draw, *cell(3, 1), True)
    glow(draw, *cell(4, 1), (255, 240, 150))
    door(draw, *cell(5, 1), False)
    door(draw, *cell(6, 1), True)
    glow(draw, *cell(7, 1), (255, 240, 150))
    glow(draw, *cell(0, 2), (150, 255, 170))
    x, y = cell(1, 2)  # strike line
    draw.rectangle([x, y, x + CELL - 1, y + 3], fill=(230, 70, 50, 255))
    counter_slots(draw, *cell(2, 2))
    padlock(draw, *cell(3, 2))
    mark_turning(draw, *cell(4, 2))
    for frame in range(8):
        burst(draw, *cell(frame, 3), frame)

    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    image.save(OUT, optimize=True)
    scene()


if __name__ == "__main__":
    main()
