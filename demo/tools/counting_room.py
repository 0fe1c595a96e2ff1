"""The demo mini-game's room, the manor's counting room by night: the
1024 x 660 scene above the mini-game's bar, for make_minigame_pictures.py.

The places are screen_minigame.lua's: the safe (128 x 144 at 736, 424) stands
on the floor; in the shooting gallery the bandits rise at the two windows and
the clerk behind the desk: a figure's picture (80 x 112) is placed so that its
bottom edge lies on a sill or on the desk's top.
"""
import math

from scene_parts import Painter, mere_view, mix, plank_floor, wainscot, wallpaper

WIDTH, HEIGHT = 1024, 660
FLOOR = 470

# Where the figures rise (a figure's middle and bottom edge): the bandits at
# (150, 218) and (794, 218), the clerk at (472, 328).
LEFT_SILL = (190, 330)   # a window's middle and the top of its sill
RIGHT_SILL = (834, 330)
DESK_TOP = (512, 440)    # the desk's middle and the top of its top

WOOD = (86, 50, 28)
WOOD_DARK = (46, 26, 12)
WOOD_LIGHT = (128, 82, 44)
BRASS = (214, 168, 64)


def window(p, centre_x, sill, seed, moon=None):
    left, right, top = centre_x - 80, centre_x + 80, 110
    p.rect((left - 14, top - 14, right + 14, sill + 4), fill=WOOD_LIGHT, outline=WOOD_DARK)
    mere_view(p, (left, top, right, sill), 262, moon=moon, seed=seed)
    p.rect((centre_x - 3, top, centre_x + 3, 180), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((left, 176, right, 182), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((left - 24, sill, right + 24, sill + 14), fill=WOOD_LIGHT, outline=WOOD_DARK)


def clock(p, cx):
    """A wall clock between the windows, above the clerk's place."""
    p.ellipse((cx - 44, 130, cx + 44, 218), fill=WOOD_LIGHT, outline=WOOD_DARK, width=2)
    p.ellipse((cx - 36, 138, cx + 36, 210), fill=(236, 226, 200), outline=BRASS, width=2)
    for k in range(12):
        a = k * math.pi / 6
        p.line([(cx + 30 * math.sin(a), 174 - 30 * math.cos(a)),
                (cx + 34 * math.sin(a), 174 - 34 * math.cos(a))], fill=(40, 30, 20), width=2)
    p.line([(cx, 174), (cx, 148)], fill=(30, 24, 16), width=2.5)
    p.line([(cx, 174), (cx + 18, 184)], fill=(30, 24, 16), width=2.5)
    p.rect((cx - 4, 218, cx + 4, 290), fill=BRASS)
    p.ellipse((cx - 14, 282, cx + 14, 310), fill=BRASS, outline=(120, 84, 24))


def desk(p):
    cx, top = DESK_TOP
    p.rect((cx - 150, top, cx + 150, top + 14), fill=WOOD_LIGHT, outline=WOOD_DARK)
    p.rect((cx - 140, top + 14, cx + 140, 580), fill=WOOD, outline=WOOD_DARK, width=2)
    for x1 in (cx - 128, cx + 24):
        p.rect((x1, top + 30, x1 + 104, top + 120), fill=mix(WOOD, WOOD_LIGHT, 0.3),
               outline=WOOD_DARK, width=2)
        p.ellipse((x1 + 46, top + 70, x1 + 58, top + 82), fill=BRASS)
    # A ledger and an ink pot on the top (clear of where the clerk rises).
    p.rect((cx - 140, top - 6, cx - 80, top), fill=(110, 30, 30), outline=(60, 14, 14))
    p.rect((cx + 96, top - 14, cx + 112, top), fill=(30, 30, 50))
    p.line([(cx + 106, top - 14), (cx + 124, top - 40)], fill=(240, 240, 230), width=2)


def counting_room():
    """The room, 1024 x 660, as a picture of the final size."""
    p = Painter(WIDTH, HEIGHT, (0, 0, 0, 255))
    wallpaper(p, (0, 0, WIDTH, FLOOR), (86, 34, 38), (98, 42, 44), (140, 80, 60))
    p.rect((0, 0, WIDTH, 10), fill=WOOD_LIGHT)
    wainscot(p, (0, 380, WIDTH, FLOOR), WOOD, WOOD_DARK, WOOD_LIGHT)
    plank_floor(p, (0, FLOOR, WIDTH, HEIGHT), (512, -260), (104, 66, 38), (56, 34, 16),
                (146, 98, 58))
    p.gradient((0, FLOOR, WIDTH, FLOOR + 6), (40, 24, 12), (84, 54, 30))
    window(p, LEFT_SILL[0], LEFT_SILL[1], 31, moon=(150, 150, 12))
    window(p, RIGHT_SILL[0], RIGHT_SILL[1], 32)
    clock(p, DESK_TOP[0])
    desk(p)
    return p.result()
