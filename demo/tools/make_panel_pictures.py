#!/usr/bin/python3
"""Draws the backs of the demo's dialogs and tooltips
(demo/assets/images/ui/panels.png, named by static.res).

A dialog or a tooltip draws the left half of its picture and that half's
mirror, each stretched over half of its rectangle; so each back here is the
left half of a framed panel, drawn at the size it is shown at (no stretching
thickens the frame): the dialog's 200 x 160 at (0, 0), the tooltip's 104 x 32
at (256, 0). Their right edges carry no frame: the mirror joins there. Run
from anywhere; needs python3-pil.
"""
import os

from PIL import Image, ImageDraw

DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
OUT = os.path.join(DEMO_DIR, "assets", "images", "ui", "panels.png")

GOLD = (230, 180, 40, 255)
WOOD = (50, 30, 15, 250)
LINE = (20, 12, 6, 255)


def half_panel(draw, x, y, w, h, frame, radius):
    # Drawn a little wider than the half and cut: the cut edge has no frame.
    draw.rounded_rectangle([x, y, x + w + radius + frame, y + h - 1], radius=radius, fill=WOOD,
                           outline=GOLD, width=frame)
    draw.rounded_rectangle([x + frame, y + frame, x + w + radius, y + h - 1 - frame],
                           radius=max(1, radius - frame), outline=LINE, width=1)


def main():
    image = Image.new("RGBA", (512, 256), (0, 0, 0, 0))
    draw = ImageDraw.Draw(image)
    half_panel(draw, 0, 0, 200, 160, 4, 10)
    half_panel(draw, 256, 0, 104, 32, 2, 6)
    # Whatever the wider drawing left past each half is cut away.
    draw.rectangle([200, 0, 255, 255], fill=(0, 0, 0, 0))
    draw.rectangle([360, 0, 511, 255], fill=(0, 0, 0, 0))
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    image.save(OUT, optimize=True)


if __name__ == "__main__":
    main()
