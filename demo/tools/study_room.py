"""The demo location's room, the study of Harrowmere manor at dusk: the
1024 x 660 scene above the location's bar, for make_location_pictures.py.

Every place where a find stands is a place of loc_demo.lua: the shelves the
bonus star and the mark stand on, the window the bandit looks in at, the
mantelpiece under the cup, the side table under the vase, the doorway the door
fills, and the inside of the chest that shows once it is open.
"""
import random

from scene_parts import Painter, books, mere_view, plank_floor, wainscot, wallpaper

WIDTH, HEIGHT = 1024, 660
FLOOR = 450  # where the back wall meets the floor

# loc_demo.lua's positions (top-left corners of the pictures).
BONUS_STAR = (50, 135)   # 64 x 64, on the bookcase's top shelf
MARK = (140, 247)        # 64 x 64, on its middle shelf
BANDIT = (332, 238)      # 64 x 64, at the window
CUP = (548, 248)         # 64 x 64, on the mantelpiece
VASE = (763, 310)        # 64 x 64, on the side table
DOOR = (876, 194)        # 128 x 256, the doorway
CHEST = (286, 400)       # 128 x 96, on the floor under the window
# Inside the chest's picture: what its open lid shows. The gem (at the chest's
# place + (32, 28)) lies with its crown in it.
CHEST_OPENING = (18, 34, 110, 60)

WOOD = (92, 56, 30)
WOOD_DARK = (52, 30, 14)
WOOD_LIGHT = (132, 86, 46)
STONE = (120, 110, 100)
STONE_DARK = (74, 66, 60)
BRASS = (214, 168, 64)


def bookcase(p):
    x1, x2, top = 24, 236, 84
    p.rect((x1, top, x2, FLOOR), fill=WOOD_DARK)
    p.rect((x1 + 12, top + 16, x2 - 12, FLOOR - 30), fill=(40, 24, 12))
    p.rect((x1 - 6, top, x2 + 6, top + 16), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((x1, top + 16, x1 + 12, FLOOR), fill=WOOD)
    p.rect((x2 - 12, top + 16, x2, FLOOR), fill=WOOD)
    p.rect((x1, FLOOR - 30, x2, FLOOR), fill=WOOD, outline=WOOD_DARK)
    rng = random.Random(3)
    star_gap = (BONUS_STAR[0] + 2, BONUS_STAR[0] + 66)
    mark_gap = (MARK[0] - 4, MARK[0] + 66)
    for surface, gaps, tallest in ((190, [star_gap], 74), (300, [mark_gap], 80),
                                   (410, [], 84)):
        books(p, x1 + 12, x2 - 12, surface, rng, gaps, tallest)
        p.rect((x1 + 12, surface, x2 - 12, surface + 10), fill=WOOD_LIGHT, outline=WOOD_DARK)


def window(p):
    # The drapes hang over a frame whose opening shows the mere; the bandit's
    # picture ends on the sill.
    middle = BANDIT[0] + 32
    left, right, top, sill = middle - 72, middle + 72, 104, BANDIT[1] + 62
    p.rect((left - 16, top - 16, right + 16, sill + 4), fill=WOOD_LIGHT, outline=WOOD_DARK)
    mere_view(p, (left, top, right, sill), 236, moon=(404, 126, 14), seed=11)
    p.rect((left, 150, right, 156), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((left - 28, sill, right + 28, sill + 14), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((left - 40, top - 24, right + 40, top - 18), fill=BRASS)
    for x, side in ((left - 30, 1), (right + 30, -1)):
        folds = [(x - 14 * side, top - 20), (x + 22 * side, top - 20), (x + 10 * side, 200),
                 (x + 26 * side, 300), (x + 18 * side, 360), (x - 14 * side, 360)]
        p.polygon(folds, fill=(120, 28, 36))
        for k in (0.3, 0.65):
            fx = x - 14 * side + (36 * side) * k
            p.line([(fx, top - 18), (fx, 355)], fill=(86, 18, 26), width=2)
        p.ellipse((x - 4, 268, x + 8, 280), fill=BRASS)


def fireplace(p):
    p.rect((490, 314, 710, FLOOR), fill=STONE, outline=STONE_DARK)
    for y in range(330, FLOOR, 24):
        p.line([(490, y), (540, y)], fill=STONE_DARK, width=1)
        p.line([(660, y), (710, y)], fill=STONE_DARK, width=1)
    # The firebox: an arch, dark, with logs and flames.
    p.rect((540, 368, 660, FLOOR), fill=(26, 16, 12))
    p.pieslice((540, 338, 660, 398), 180, 360, fill=(26, 16, 12))
    p.glow((600, 430), 60, (255, 140, 40), 2.2)
    for x1, x2 in ((552, 628), (574, 648)):
        p.rounded((x1, 432, x2, 444), 5, fill=(90, 50, 24), outline=(40, 20, 8))
    for cx, h, colour in ((584, 58, (240, 110, 30)), (610, 70, (250, 150, 40)),
                          (632, 48, (240, 110, 30)), (600, 40, (255, 220, 110)),
                          (622, 34, (255, 230, 140))):
        p.polygon([(cx - 14, 436), (cx - 6, 436 - h * 0.6), (cx, 436 - h), (cx + 5, 436 - h * 0.5),
                   (cx + 14, 436)], fill=colour)
    # The mantelpiece the cup stands on (its foot is the picture's row 52),
    # candles, and a painting above.
    mantel = CUP[1] + 52
    p.rect((466, mantel, 734, mantel + 14), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((476, mantel + 14, 724, mantel + 20), fill=WOOD_DARK)
    for cx in (490, 710):
        p.rect((cx - 9, mantel - 8, cx + 9, mantel), fill=BRASS)
        p.rect((cx - 3, 248, cx + 3, 292), fill=BRASS)
        p.rect((cx - 6, 232, cx + 6, 250), fill=(240, 232, 210))
        p.polygon([(cx, 216), (cx + 4, 228), (cx, 232), (cx - 4, 228)], fill=(255, 214, 110))
        p.glow((cx, 224), 34, (255, 200, 90), 1.2)
    portrait(p, (524, 120, 676, 272))


def portrait(p, box):
    """The manor's old master in a gilt frame over the mantelpiece."""
    x1, y1, x2, y2 = box
    p.rect(box, fill=BRASS, outline=(120, 84, 24), width=2)
    p.gradient((x1 + 10, y1 + 10, x2 - 10, y2 - 10), (58, 46, 34), (24, 20, 18))
    cx = (x1 + x2) / 2
    p.polygon([(x1 + 22, y2 - 10), (cx - 30, y2 - 52), (cx + 30, y2 - 52), (x2 - 22, y2 - 10)],
              fill=(30, 40, 36))
    p.polygon([(cx - 12, y2 - 52), (cx, y2 - 30), (cx + 12, y2 - 52)], fill=(230, 225, 210))
    p.rect((cx - 7, y2 - 62, cx + 7, y2 - 48), fill=(200, 160, 130))
    p.ellipse((cx - 20, y1 + 34, cx + 20, y2 - 56), fill=(214, 176, 140))
    # Grey hair, swept back, down to the ears; side whiskers.
    p.pieslice((cx - 23, y1 + 26, cx + 23, y1 + 72), 180, 360, fill=(150, 146, 140))
    for side in (-1, 1):
        x = cx + side * 21
        p.polygon([(x - 4, y1 + 46), (x + 4, y1 + 46), (x + 3 - side * 5, y1 + 78),
                   (x - 3 - side * 5, y1 + 78)], fill=(150, 146, 140))
    for ex in (cx - 8, cx + 8):
        p.ellipse((ex - 2, y1 + 60, ex + 2, y1 + 64), fill=(40, 30, 24))
    p.line([(cx - 6, y1 + 80), (cx + 6, y1 + 80)], fill=(120, 70, 60), width=1.5)
    p.rect((x1 + 10, y1 + 10, x2 - 10, y2 - 10), outline=(120, 84, 24), width=1)


def side_table(p):
    top = VASE[1] + 60
    p.ellipse((742, top - 8, 848, top + 8), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((789, top + 6, 801, FLOOR - 4), fill=WOOD)
    p.polygon([(770, FLOOR + 6), (795, FLOOR - 10), (820, FLOOR + 6)], fill=WOOD_DARK)


def doorway(p):
    x, y = DOOR
    p.rect((x - 14, y - 22, x + 128 + 14, FLOOR), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((x - 4, y - 8, x + 132, FLOOR), fill=WOOD_DARK)
    p.rect((x, y, x + 128, FLOOR), fill=(20, 16, 20))


def chest_inside(p):
    """The chest's velvet inside: only its open picture lets it show."""
    x, y = CHEST
    ox1, oy1, ox2, oy2 = CHEST_OPENING
    p.rect((x + ox1, y + oy1, x + ox2, y + oy2), fill=(70, 16, 30))
    p.rect((x + ox1, y + oy1, x + ox2, y + oy1 + 8), fill=(40, 8, 18))


def rug(p):
    points = [(330, 500), (800, 500), (880, 640), (250, 640)]
    p.polygon(points, fill=(110, 30, 38))
    inner = [(352, 510), (778, 510), (848, 630), (282, 630)]
    p.polygon(inner, fill=None, outline=(214, 168, 64))
    p.polygon([(372, 520), (758, 520), (818, 620), (312, 620)], fill=None,
              outline=(214, 168, 64))
    p.polygon([(565, 540), (640, 570), (565, 600), (490, 570)], fill=(40, 50, 90),
              outline=(214, 168, 64))


def study():
    """The room, 1024 x 660, as a picture of the final size."""
    p = Painter(WIDTH, HEIGHT, (0, 0, 0, 255))
    wallpaper(p, (0, 0, WIDTH, FLOOR), (38, 62, 56), (44, 72, 64), (70, 100, 84))
    p.rect((0, 0, WIDTH, 10), fill=WOOD_LIGHT)
    wainscot(p, (0, 360, WIDTH, FLOOR), WOOD, WOOD_DARK, WOOD_LIGHT)
    plank_floor(p, (0, FLOOR, WIDTH, HEIGHT), (512, -200), (110, 70, 40), (60, 36, 18),
                (150, 100, 60))
    # The wall's shadow on the floor.
    p.gradient((0, FLOOR, WIDTH, FLOOR + 6), (40, 24, 12), (88, 56, 32))
    bookcase(p)
    window(p)
    fireplace(p)
    p.rect((470, FLOOR, 730, FLOOR + 18), fill=STONE, outline=STONE_DARK)
    rug(p)
    side_table(p)
    doorway(p)
    chest_inside(p)
    return p.result()
