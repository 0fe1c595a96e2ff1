"""Drawing shared by the demo's scenes: a painter that draws at twice the size
and shrinks the result (smooth edges), the dusk view over the mere that shows
through windows and on the splash, room walls and floors, and saving with a
small palette (the pictures stay small in the repository). Needs python3-pil.
"""
import os
import random

from PIL import Image, ImageDraw, ImageFont, features

SERIF_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf"
SERIF = "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"

NIGHT = (22, 24, 64)
DUSK_ROSE = (196, 112, 96)
MOON = (250, 240, 205)
WATER_DEEP = (18, 26, 58)
SHORE = (26, 30, 44)
WINDOW_LIGHT = (255, 205, 90)


def mix(a, b, t):
    """The colour t of the way from a to b (tuples of the same length)."""
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def rgba(colour, alpha=255):
    return tuple(colour[:3]) + (alpha,)


class Painter:
    """ImageDraw at SCALE times the size, in the final picture's points."""

    SCALE = 2

    def __init__(self, width, height, background=(0, 0, 0, 0)):
        self.size = (width, height)
        self.image = Image.new("RGBA", (width * self.SCALE, height * self.SCALE),
                               rgba(background, background[3] if len(background) > 3 else 255))
        self.draw = ImageDraw.Draw(self.image)

    def _xy(self, points):
        s = self.SCALE
        return [(x * s, y * s) for x, y in points]

    def _box(self, box):
        s = self.SCALE
        x1, y1, x2, y2 = box
        return [x1 * s, y1 * s, x2 * s - 1, y2 * s - 1]

    # Boxes are (x1, y1, x2, y2) with x2 and y2 outside, as pixel edges.
    def rect(self, box, fill=None, outline=None, width=1):
        self.draw.rectangle(self._box(box), fill=rgba_or_none(fill),
                            outline=rgba_or_none(outline), width=width * self.SCALE)

    def rounded(self, box, radius, fill=None, outline=None, width=1):
        self.draw.rounded_rectangle(self._box(box), radius=radius * self.SCALE,
                                    fill=rgba_or_none(fill), outline=rgba_or_none(outline),
                                    width=width * self.SCALE)

    def ellipse(self, box, fill=None, outline=None, width=1):
        self.draw.ellipse(self._box(box), fill=rgba_or_none(fill),
                          outline=rgba_or_none(outline), width=width * self.SCALE)

    def polygon(self, points, fill=None, outline=None):
        self.draw.polygon(self._xy(points), fill=rgba_or_none(fill),
                          outline=rgba_or_none(outline))

    def line(self, points, fill, width=1):
        self.draw.line(self._xy(points), fill=rgba_or_none(fill),
                       width=max(1, int(width * self.SCALE)))

    def arc(self, box, start, end, fill, width=1):
        self.draw.arc(self._box(box), start, end, fill=rgba_or_none(fill), width=width * self.SCALE)

    def pieslice(self, box, start, end, fill, outline=None):
        self.draw.pieslice(self._box(box), start, end, fill=rgba_or_none(fill),
                           outline=rgba_or_none(outline), width=self.SCALE)

    def gradient(self, box, top, bottom):
        """A vertical blend from top to bottom over box."""
        x1, y1, x2, y2 = self._box(box)
        for y in range(y1, y2 + 1):
            t = (y - y1) / max(1, y2 - y1)
            self.draw.line([(x1, y), (x2, y)], fill=rgba(mix(top, bottom, t)))

    def glow(self, centre, radius, colour, strength):
        """A soft round light of colour laid over what is drawn, strongest
        (strength / 6 of full cover) in the middle."""
        size = max(2, int(radius * 2 * self.SCALE))
        falloff = Image.radial_gradient("L").resize((size, size), Image.BILINEAR)
        peak = min(255, strength * 255 / 6)
        # The gradient is 0 in the middle and 181 at the rim.
        alpha = falloff.point(lambda d: int(peak * max(0.0, 1 - d / 181) ** 1.5))
        light = Image.new("RGBA", (size, size), rgba(colour, 0))
        light.putalpha(alpha)
        layer = Image.new("RGBA", self.image.size, (0, 0, 0, 0))
        layer.paste(light, (int(centre[0] * self.SCALE - size / 2),
                            int(centre[1] * self.SCALE - size / 2)))
        self.image.alpha_composite(layer)

    def text(self, centre, text, size, fill, font=SERIF_BOLD, shadow=None, spacing=0):
        """One line centred on centre; shadow (colour, dx, dy) drawn first."""
        face = ImageFont.truetype(font, size * self.SCALE)
        widths = [face.getlength(ch) for ch in text]
        total = sum(widths) + spacing * self.SCALE * (len(text) - 1)
        ascent, descent = face.getmetrics()
        x = centre[0] * self.SCALE - total / 2
        y = centre[1] * self.SCALE - (ascent + descent) / 2
        layers = ([(shadow[0], shadow[1], shadow[2])] if shadow else []) + [(fill, 0, 0)]
        for colour, dx, dy in layers:
            cx = x
            for ch, w in zip(text, widths):
                self.draw.text((cx + dx * self.SCALE, y + dy * self.SCALE), ch, font=face,
                               fill=rgba(colour, colour[3] if len(colour) > 3 else 255))
                cx += w + spacing * self.SCALE

    def paste(self, picture, at):
        """Lays a finished picture (final size) at the point at."""
        big = picture.resize((picture.width * self.SCALE, picture.height * self.SCALE),
                             Image.NEAREST)
        self.image.alpha_composite(big, (at[0] * self.SCALE, at[1] * self.SCALE))

    def result(self):
        return self.image.resize(self.size, Image.BOX)


def rgba_or_none(colour):
    if colour is None:
        return None
    return rgba(colour, colour[3] if len(colour) > 3 else 255)


def save(image, path, colours=None):
    """Writes a PNG; with colours, reduced to a palette of that many (the
    alpha kept), which keeps drawn scenes small."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    if colours:
        # libimagequant keeps soft light free of bands; Pillow's own octree
        # is the fallback where Pillow was built without it.
        method = (Image.Quantize.LIBIMAGEQUANT if features.check("libimagequant")
                  else Image.Quantize.FASTOCTREE)
        image = image.quantize(colors=colours, method=method, dither=Image.Dither.NONE)
    image.save(path, optimize=True)


# ---- The view over the mere ----

def mere_view(p, box, horizon, moon=None, seed=7, village=True):
    """The dusk over the mere, filling box: sky, stars, the moon at moon (a
    centre, or none), the far shore with Harrowmere's roofs and lit windows and
    the manor on its hill, and the water with the moon's and windows'
    reflections below horizon."""
    x1, y1, x2, y2 = box
    rng = random.Random(seed)
    p.gradient((x1, y1, x2, horizon), NIGHT, DUSK_ROSE)
    for _ in range((x2 - x1) * (horizon - y1) // 2000):
        sx, sy = rng.uniform(x1, x2), rng.uniform(y1, y1 + (horizon - y1) * 0.55)
        r = rng.choice((0.6, 0.8, 1.1))
        p.ellipse((sx - r, sy - r, sx + r, sy + r), fill=(235, 230, 255))
    if moon:
        mx, my, mr = moon
        p.glow((mx, my), mr * 3.2, MOON, 1.4)
        p.ellipse((mx - mr, my - mr, mx + mr, my + mr), fill=MOON)
        p.ellipse((mx - mr * 0.45, my - mr * 0.35, mx - mr * 0.05, my + mr * 0.05),
                  fill=(232, 222, 190))
    width = x2 - x1
    # Far hills, then the shore the village stands on.
    hills = [(x1, horizon - 8)]
    for k in range(9):
        hills.append((x1 + width * (k + 0.5) / 9, horizon - 10 - rng.uniform(4, 22)))
    hills += [(x2, horizon - 6), (x2, horizon), (x1, horizon)]
    p.polygon(hills, fill=(52, 44, 84))
    if village:
        manor_x = x1 + width * 0.72
        p.polygon([(manor_x - width * 0.16, horizon), (manor_x - width * 0.05, horizon - 30),
                   (manor_x + width * 0.06, horizon - 34), (manor_x + width * 0.2, horizon)],
                  fill=SHORE)
        # The manor: a roofed hall between two towers, one window lit.
        mw = max(18, width * 0.1)
        base = horizon - 30
        p.rect((manor_x - mw / 2, base - mw * 0.5, manor_x + mw / 2, base + 2), fill=SHORE)
        p.polygon([(manor_x - mw / 2 - 2, base - mw * 0.5), (manor_x, base - mw * 0.8),
                   (manor_x + mw / 2 + 2, base - mw * 0.5)], fill=SHORE)
        for tx in (manor_x - mw / 2 - mw * 0.1, manor_x + mw / 2 - mw * 0.1):
            p.rect((tx, base - mw * 0.95, tx + mw * 0.2, base), fill=SHORE)
            p.polygon([(tx - mw * 0.04, base - mw * 0.95), (tx + mw * 0.1, base - mw * 1.3),
                       (tx + mw * 0.24, base - mw * 0.95)], fill=SHORE)
        for k in range(3):
            wx = manor_x - mw * 0.28 + k * mw * 0.2
            lit = WINDOW_LIGHT if k == 1 else (58, 56, 74)
            p.rect((wx, base - mw * 0.34, wx + mw * 0.08, base - mw * 0.16), fill=lit)
        # Cottages along the shore.
        x = x1 + width * 0.04
        while x < x1 + width * 0.55:
            w = rng.uniform(width * 0.035, width * 0.06)
            h = w * rng.uniform(0.55, 0.8)
            p.rect((x, horizon - h, x + w, horizon), fill=SHORE)
            p.polygon([(x - 2, horizon - h), (x + w / 2, horizon - h - w * 0.45),
                       (x + w + 2, horizon - h)], fill=SHORE)
            if rng.random() < 0.6:
                wx = x + w * rng.uniform(0.2, 0.6)
                p.rect((wx, horizon - h * 0.7, wx + max(1.5, w * 0.16), horizon - h * 0.4),
                       fill=WINDOW_LIGHT)
            x += w + rng.uniform(2, width * 0.03)
        # The church spire.
        cx = x1 + width * 0.33
        p.rect((cx, horizon - width * 0.09, cx + width * 0.025, horizon), fill=SHORE)
        p.polygon([(cx - 1, horizon - width * 0.09), (cx + width * 0.0125, horizon - width * 0.15),
                   (cx + width * 0.025 + 1, horizon - width * 0.09)], fill=SHORE)
    # The water: darker with depth, with streaks of light.
    p.gradient((x1, horizon, x2, y2), (70, 56, 96), WATER_DEEP)
    for _ in range((x2 - x1) * (y2 - horizon) // 500):
        sx = rng.uniform(x1, x2)
        sy = rng.uniform(horizon + 2, y2)
        length = rng.uniform(6, 24) * (0.4 + (sy - horizon) / max(1, y2 - horizon))
        p.line([(sx, sy), (sx + length, sy)], fill=(110, 96, 150, 140), width=1)
    if moon:
        mx = moon[0]
        y = horizon + 3
        while y < y2:
            spread = moon[2] * (0.5 + (y - horizon) / max(1, y2 - horizon))
            w = rng.uniform(0.4, 1.0) * spread
            p.line([(mx - w, y), (mx + w, y)], fill=(250, 235, 190, 200), width=1.5)
            y += rng.uniform(3, 6)


# ---- Rooms ----

def wallpaper(p, box, base, stripe, motif):
    """Striped wallpaper with small diamonds between the stripes."""
    x1, y1, x2, y2 = box
    p.rect(box, fill=base)
    x = x1
    while x < x2:
        p.rect((x, y1, min(x2, x + 6), y2), fill=stripe)
        mx = x + 22
        y = y1 + 20
        while y < y2 - 6 and mx < x2:
            p.polygon([(mx, y - 5), (mx + 4, y), (mx, y + 5), (mx - 4, y)], fill=motif)
            y += 40
        x += 44


def wainscot(p, box, wood, dark, light):
    """Wooden panelling along the foot of a wall, with a rail on top."""
    x1, y1, x2, y2 = box
    p.rect(box, fill=wood)
    p.rect((x1, y1, x2, y1 + 8), fill=light)
    p.rect((x1, y1 + 8, x2, y1 + 10), fill=dark)
    x = x1 + 10
    while x + 60 < x2:
        p.rect((x, y1 + 20, x + 60, y2 - 14), fill=None, outline=dark, width=2)
        p.line([(x + 2, y2 - 16), (x + 58, y2 - 16)], fill=light, width=1)
        x += 76
    p.rect((x1, y2 - 8, x2, y2), fill=dark)


def plank_floor(p, box, vanish, wood, seam, light):
    """Boards running into the picture towards the point vanish."""
    x1, y1, x2, y2 = box
    p.gradient(box, mix(wood, seam, 0.35), wood)
    vx, vy = vanish
    for k in range(-14, 15):
        bottom = x1 + (x2 - x1) / 2 + k * 70
        # Where the line from the bottom point towards the vanishing point
        # crosses the top of the floor.
        t = (y2 - y1) / (y2 - vy)
        top = bottom + (vx - bottom) * t
        p.line([(top, y1), (bottom, y2)], fill=seam, width=1.5)
    y, gap = y1 + 10, 10
    row = 0
    while y < y2:
        p.line([(x1, y), (x2, y)], fill=mix(seam, wood, 0.4), width=1)
        row += 1
        gap *= 1.25
        y += gap
    p.line([(x1, y1 + 1), (x2, y1 + 1)], fill=light, width=1)


def books(p, shelf_left, shelf_right, surface, rng, gaps=(), tallest=70):
    """Book spines standing on a shelf whose top is at surface, leaving the
    gaps (x1, x2) free."""
    colours = [(120, 30, 30), (30, 60, 110), (40, 90, 50), (130, 95, 40), (80, 40, 90),
               (150, 120, 80), (60, 30, 20)]
    x = shelf_left + 4
    while x < shelf_right - 8:
        w = rng.randint(8, 16)
        if any(g1 - 2 < x + w and x < g2 + 2 for g1, g2 in gaps) or x + w > shelf_right - 4:
            x += 4
            continue
        h = rng.randint(tallest - 26, tallest)
        colour = rng.choice(colours)
        p.rect((x, surface - h, x + w, surface), fill=colour, outline=mix(colour, (0, 0, 0), 0.5))
        p.line([(x + 2, surface - h + 8), (x + w - 2, surface - h + 8)], fill=(220, 180, 80),
               width=1)
        p.line([(x + 2, surface - 10), (x + w - 2, surface - 10)], fill=(220, 180, 80), width=1)
        x += w + (1 if rng.random() < 0.8 else 6)

