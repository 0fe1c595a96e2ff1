#!/usr/bin/python3
"""Draws the pictures of the demo location (assets/data/scripts/loc_demo.lua,
resources in demo/assets/data/res/dynamic.res).

Writes under demo/assets/images/locations/:
- loc_demo_items.png, a 512 x 608 sheet; its top 256 rows are 64 x 64 cells:
  row 0: cup, key, gem, note, coin, mark, dimmed mark, bonus star
  row 1: the bandit looking in at the window, vase, a small box closed and
         open, the small box's highlight (also the inventory's plate), three
         empty cells
  row 2: an empty cell, the names list's strike line (top 4 rows), the
         counters' 32 x 32 slot pictures (found mark, mark to find, found
         coin, coin to find, one a quarter), a padlock (where a locked item
         was clicked), a mark turning in four 32 x 32 frames (its flight to
         the counter) over two cells, and an empty cell (what an inventory
         entry shows before it is found)
  row 3: the completion burst, eight frames
  below, from y = 256: the door, 128 x 256: closed, open, its highlight and
  its open highlight; from y = 512: the chest the gem lies in, 128 x 96:
  closed, open (its inside is left clear: the backdrop paints it, and the gem
  lies between the two) and its highlight.
- scene.png, the location's 1024 x 768 backdrop: the study of the manor
  (study_room.py), a plate at the top for the hot/cold line and the messages,
  and a bar along the bottom with the counters and buttons (left), the list of
  what to find (middle) and the inventory's two slots (right).
Run from anywhere (the backdrop comes from make_screen_pictures.py beside this
file); needs python3-pil.
"""
import math
import os

from PIL import Image, ImageDraw

from make_screen_pictures import GOLD, PANEL, backdrop, panel
from scene_parts import Painter, mere_view, mix, save
from study_room import CHEST_OPENING, study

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


WOOD = (130, 80, 35)
WOOD_DARK = (60, 35, 10)
WOOD_LIGHT = (165, 110, 55)
BRASS = (214, 168, 64)
BRASS_DARK = (120, 84, 24)
VELVET = (120, 24, 44)


def glow_picture(width, height, colour, radius=14):
    """A soft ring of light with a faint inside: a highlight, which is also
    where its item takes clicks (so its middle must not be clear)."""
    image = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    draw.rounded_rectangle([5, 5, width - 6, height - 6], radius=radius, fill=colour + (40,))
    for k in range(6):
        draw.rounded_rectangle([k, k, width - 1 - k, height - 1 - k], radius=radius + 2,
                               outline=colour + (40 + k * 25,), width=1)
    return image


def tall_door(open_door):
    """128 x 256: the study's door, filling its doorway."""
    p = Painter(128, 256)
    if open_door:
        # The night garden beyond, and the leaf swung in against the frame.
        mere_view(p, (0, 0, 128, 256), 150, moon=(92, 60, 10), seed=21, village=False)
        p.polygon([(0, 150), (128, 150), (128, 256), (0, 256)], fill=(34, 44, 36))
        p.polygon([(40, 150), (88, 150), (128, 256), (0, 256)], fill=(120, 108, 92))
        p.polygon([(0, 0), (26, 12), (26, 246), (0, 256)], fill=WOOD, outline=WOOD_DARK)
        p.line([(13, 30), (13, 226)], fill=WOOD_DARK, width=2)
        return p.result()
    p.rect((0, 0, 128, 256), fill=WOOD, outline=WOOD_DARK, width=2)
    for y1, y2 in ((14, 74), (86, 160), (172, 242)):
        for x1, x2 in ((14, 58), (70, 114)):
            p.rect((x1, y1, x2, y2), fill=mix(WOOD, WOOD_LIGHT, 0.5), outline=WOOD_DARK, width=2)
            p.rect((x1 + 6, y1 + 6, x2 - 6, y2 - 6), fill=WOOD, outline=mix(WOOD, WOOD_DARK, 0.5))
    p.ellipse((100, 128, 114, 142), fill=BRASS, outline=BRASS_DARK)
    p.rounded((102, 146, 112, 166), 3, fill=BRASS, outline=BRASS_DARK)
    p.rect((105, 152, 109, 160), fill=(30, 20, 10))
    for y in (28, 220):
        p.rect((0, y, 8, y + 18), fill=BRASS_DARK)
    return p.result()


def chest(open_lid):
    """128 x 96: the chest on the study's floor. Open, its inside
    (CHEST_OPENING) is left clear: the backdrop's velvet and the gem lying
    in it show there."""
    p = Painter(128, 96)
    for x in (14, 104):
        p.rect((x, 86, x + 10, 95), fill=WOOD_DARK)
    ox1, oy1, ox2, oy2 = CHEST_OPENING
    if open_lid:
        # The lid stands up behind, its lining towards us; then the rim
        # around the clear inside, then the front wall.
        p.polygon([(2, 0), (126, 0), (118, oy1 + 4), (10, oy1 + 4)], fill=WOOD,
                  outline=WOOD_DARK)
        p.polygon([(11, 5), (117, 5), (110, oy1), (18, oy1)], fill=VELVET)
        for x in (24, 98):
            lean = (x - 64) / 8
            p.polygon([(x + lean, 0), (x + 6 + lean, 0), (x + 6, oy1 + 4), (x, oy1 + 4)],
                      fill=BRASS, outline=BRASS_DARK)
        p.rect((10, oy1, ox1, oy2), fill=WOOD_LIGHT, outline=WOOD_DARK)
        p.rect((ox2, oy1, 118, oy2), fill=WOOD_LIGHT, outline=WOOD_DARK)
        front = oy2
    else:
        p.pieslice((8, 12, 120, 58), 180, 360, fill=WOOD_LIGHT, outline=WOOD_DARK)
        p.rect((8, 34, 120, 48), fill=WOOD_LIGHT, outline=WOOD_DARK)
        for x in (24, 98):
            p.rect((x, 14, x + 6, 48), fill=BRASS, outline=BRASS_DARK)
        front = 46
    p.rect((10, front, 118, 90), fill=WOOD, outline=WOOD_DARK, width=2)
    p.rect((10, front, 118, front + 6), fill=WOOD_LIGHT, outline=WOOD_DARK)
    for x in (24, 98):
        p.rect((x, front, x + 6, 90), fill=BRASS, outline=BRASS_DARK)
    p.rect((10, 82, 118, 88), fill=BRASS, outline=BRASS_DARK)
    # The lock: fastened on the closed chest, hanging open on the open one.
    if open_lid:
        p.rect((56, front + 6, 72, front + 20), fill=BRASS, outline=BRASS_DARK)
        p.arc((58, front + 14, 70, front + 28), 0, 180, fill=BRASS_DARK, width=2)
    else:
        p.rect((54, 40, 74, 62), fill=BRASS, outline=BRASS_DARK)
        p.ellipse((61, 46, 67, 52), fill=(30, 20, 10))
        p.rect((63, 50, 65, 57), fill=(30, 20, 10))
    return p.result()


def window_bandit():
    """64 x 64: a masked bandit looking in at the window, head and shoulders
    (his picture ends at its row 61, on the window's sill)."""
    p = Painter(64, 64)
    p.polygon([(4, 62), (10, 44), (24, 38), (40, 38), (54, 44), (60, 62)], fill=(150, 30, 30),
              outline=(80, 14, 14))
    p.polygon([(24, 38), (32, 50), (40, 38)], fill=(40, 40, 40))
    p.ellipse((20, 14, 44, 42), fill=(230, 190, 150), outline=(120, 80, 50))
    p.rect((19, 22, 45, 30), fill=(20, 20, 20))
    for x in (26, 36):
        p.ellipse((x - 2, 24, x + 2, 28), fill=(250, 250, 250))
    p.rect((16, 10, 48, 16), fill=(25, 25, 25))
    p.rect((22, 2, 42, 12), fill=(25, 25, 25))
    p.line([(26, 36), (38, 36)], fill=(120, 60, 40), width=1.5)
    return p.result()


def gem():
    """64 x 64: a cut emerald; its crown (the top 20 rows of the stone) is
    what shows in the open chest."""
    p = Painter(64, 64)
    top, girdle, point = 12, 26, 52
    p.polygon([(20, top), (44, top), (54, girdle), (32, point), (10, girdle)],
              fill=(40, 170, 100), outline=(10, 70, 40))
    p.polygon([(20, top), (44, top), (38, girdle), (26, girdle)], fill=(120, 230, 160))
    p.polygon([(10, girdle), (26, girdle), (32, point)], fill=(30, 130, 80))
    p.polygon([(38, girdle), (54, girdle), (32, point)], fill=(20, 110, 60))
    p.line([(10, girdle), (54, girdle)], fill=(10, 70, 40), width=1)
    p.polygon([(24, 15), (30, 15), (26, 22)], fill=(235, 255, 240))
    return p.result()


def cup():
    """64 x 64: a silver goblet whose foot stands on the picture's row 52."""
    p = Painter(64, 64)
    silver, shade, edge = (220, 220, 235), (160, 160, 180), (90, 90, 120)
    p.polygon([(16, 10), (48, 10), (46, 24), (38, 34), (26, 34), (18, 24)], fill=silver,
              outline=edge)
    p.polygon([(38, 12), (48, 10), (46, 24), (38, 34), (34, 34), (42, 22)], fill=shade)
    p.ellipse((16, 7, 48, 13), fill=(250, 250, 255), outline=edge)
    p.rect((29, 34, 35, 46), fill=silver, outline=edge)
    p.ellipse((26, 38, 38, 42), fill=shade)
    p.ellipse((18, 45, 46, 53), fill=silver, outline=edge)
    return p.result()


def vase():
    """64 x 64: a blue vase with a gold band, standing on row 60."""
    p = Painter(64, 64)
    blue, dark = (60, 100, 200), (30, 50, 110)
    p.ellipse((14, 20, 50, 60), fill=blue, outline=dark, width=2)
    p.rect((24, 6, 40, 26), fill=blue, outline=dark, width=2)
    p.ellipse((20, 3, 44, 11), fill=(80, 130, 220), outline=dark, width=2)
    p.rect((15, 36, 49, 41), fill=(214, 168, 64))
    p.ellipse((20, 26, 28, 36), fill=(130, 170, 240))
    return p.result()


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
    image.paste(study(), (0, 0))
    ImageDraw.Draw(image).rectangle([4, 4, 1019, 763], outline=GOLD, width=8)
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
    save(image.convert("RGB"), SCENE, colours=256)


def main():
    image = Image.new("RGBA", (8 * CELL, 4 * CELL + 256 + 96), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)

    image.paste(cup(), cell(0, 0))
    x, y = cell(1, 0)  # key
    draw.ellipse([x + 6, y + 22, x + 26, y + 42], outline=(210, 170, 40, 255), width=5)
    draw.rectangle([x + 26, y + 30, x + 58, y + 35], fill=(210, 170, 40, 255))
    draw.rectangle([x + 48, y + 35, x + 52, y + 44], fill=(210, 170, 40, 255))
    image.paste(gem(), cell(2, 0))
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

    image.paste(window_bandit(), cell(0, 1))
    image.paste(vase(), cell(1, 1))
    box(draw, *cell(2, 1), False)
    box(draw, *cell(3, 1), True)
    glow(draw, *cell(4, 1), (255, 240, 150))
    x, y = cell(1, 2)  # strike line
    draw.rectangle([x, y, x + CELL - 1, y + 3], fill=(230, 70, 50, 255))
    counter_slots(draw, *cell(2, 2))
    padlock(draw, *cell(3, 2))
    mark_turning(draw, *cell(4, 2))
    for frame in range(8):
        burst(draw, *cell(frame, 3), frame)
    image.paste(tall_door(False), (0, 256))
    image.paste(tall_door(True), (128, 256))
    image.paste(glow_picture(128, 256, (255, 240, 150)), (256, 256))
    image.paste(glow_picture(128, 256, (150, 255, 170)), (384, 256))
    image.paste(chest(False), (0, 512))
    image.paste(chest(True), (128, 512))
    image.paste(glow_picture(128, 96, (255, 240, 150)), (256, 512))

    save(image, OUT, colours=192)
    scene()


if __name__ == "__main__":
    main()
