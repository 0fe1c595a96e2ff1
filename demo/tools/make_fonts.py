#!/usr/bin/python3
"""Draws the demo's bitmap fonts from DejaVu (Debian package fonts-dejavu-core).

Writes, for each font, a "[HGEFONT]" description and its PNG bitmap: white
glyphs whose alpha is the coverage, so the font colour tints them. Run from
anywhere; the output goes under demo/assets/. Needs python3-pil.
"""
import os

from PIL import Image, ImageDraw, ImageFont

FONT_DIR = "/usr/share/fonts/truetype/dejavu"
DEMO_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")

# Printable ASCII, Latin-1 letters and the Russian alphabet.
CODES = (list(range(0x20, 0x7F)) + list(range(0xC0, 0x100)) + [0x401, 0x451] +
         list(range(0x410, 0x450)))

# Titles need no Russian.
TITLE_CODES = list(range(0x20, 0x7F)) + list(range(0xC0, 0x100))

FONTS = [
    # (output .fnt relative to demo/, TrueType file, pixel size, characters,
    # pixels between glyph cells)
    ("assets/system/font/font.fnt", "DejaVuSansMono.ttf", 13, CODES, 1),
    ("assets/fonts/main.fnt", "DejaVuSans.ttf", 18, CODES, 1),
    # The titles of the menu pages and of the main menu's plate. Their larger
    # glyphs reach their cells' edges, and the texture filter would blend in
    # a neighbour one pixel away.
    ("assets/fonts/title.fnt", "DejaVuSerif-Bold.ttf", 24, TITLE_CODES, 3),
]

# Descriptions of a font above whose glyphs are drawn a few pixels right of
# the pen, with the same advance: the player page's list draws its names from
# its left edge, where it also draws its edge line and scroll mark.
# (output .fnt relative to demo/, the font it draws, pixels)
SET_IN = [
    ("assets/fonts/list.fnt", "assets/fonts/main.fnt", 6),
]


def make_font(fnt_path, ttf_name, size, codes, gap):
    font = ImageFont.truetype(os.path.join(FONT_DIR, ttf_name), size)
    ascent, descent = font.getmetrics()
    height = ascent + descent
    sheet_width = 512

    # Lay the glyph cells out in rows, gap pixels apart.
    cells = []
    x, y = gap, gap
    for code in codes:
        advance = max(1, round(font.getlength(chr(code))))
        if x + advance + gap > sheet_width:
            x, y = gap, y + height + gap
        cells.append((code, x, y, advance))
        x += advance + gap
    sheet_height = 1
    while sheet_height < y + height + gap:
        sheet_height *= 2

    image = Image.new("RGBA", (sheet_width, sheet_height), (255, 255, 255, 0))
    coverage = Image.new("L", image.size, 0)
    draw = ImageDraw.Draw(coverage)
    for code, cx, cy, _ in cells:
        draw.text((cx, cy), chr(code), font=font, fill=255)
    image.putalpha(coverage)

    out_fnt = os.path.join(DEMO_DIR, fnt_path)
    os.makedirs(os.path.dirname(out_fnt), exist_ok=True)
    bitmap = os.path.splitext(os.path.basename(fnt_path))[0] + ".png"
    image.save(os.path.join(os.path.dirname(out_fnt), bitmap), optimize=True)
    write_description(out_fnt, bitmap, cells, height, 0)
    return bitmap, cells, height


def write_description(out_fnt, bitmap, cells, height, set_in):
    """Pre space set_in and post space -set_in move each glyph, not the pen."""
    with open(out_fnt, "w", newline="\r\n") as out:
        out.write("[HGEFONT]\n\n")
        out.write("Bitmap=%s\n\n" % bitmap)
        for code, cx, cy, advance in cells:
            out.write("Char=%X,%d,%d,%d,%d,%d,%d\n" %
                      (code, cx, cy, advance, height, set_in, -set_in))


def main():
    made = {}
    for fnt_path, ttf_name, size, codes, gap in FONTS:
        made[fnt_path] = make_font(fnt_path, ttf_name, size, codes, gap)
    for fnt_path, base, set_in in SET_IN:
        bitmap, cells, height = made[base]
        # The bitmap is the base font's, in the same folder.
        assert os.path.dirname(fnt_path) == os.path.dirname(base)
        write_description(os.path.join(DEMO_DIR, fnt_path), bitmap, cells, height, set_in)


if __name__ == "__main__":
    main()
