#!/usr/bin/env python3
"""Draws the racers' skin textures into assets/Resources/SkinsData/<skin>.png.

Standard library only. Each texture is 128x128 and holds four bands of 32 rows, top to
bottom: the main cloth (shirt, hoodie, dress, hood), the second cloth (trousers, shoes,
hair), the accent (trims, pocket, cap, belt) and the skin tone (face, arms, bare legs).
The racer's parts sample their band; u runs once around a part, with u = 0 at its front
and u = 0.5 at its back, and both views read u growing towards the screen's left, so
shapes meant to be read (numbers, stars) are drawn mirrored.

Run from the repository root:  python3 scripts/make-skin-textures.py
"""

import json
import math
import os
import struct
import sys
import zlib

SIZE = 128
BAND = 32
OUT = os.path.join(os.path.dirname(__file__), "..", "assets", "Resources", "SkinsData")

SKIN_TONES = {
    "light": (0xF2, 0xC9, 0xA0),
    "tan": (0xD9, 0xA0, 0x6C),
    "brown": (0x9A, 0x63, 0x3C),
    "deep": (0x5E, 0x3B, 0x22),
}


def rgb(hex_value):
    return ((hex_value >> 16) & 0xFF, (hex_value >> 8) & 0xFF, hex_value & 0xFF)


class Band:
    """One 128x32 band; x wraps around the part, y = 0 is the band's top."""

    def __init__(self, color):
        self.px = [[color for _ in range(SIZE)] for _ in range(BAND)]

    def set(self, x, y, color):
        if 0 <= y < BAND:
            self.px[y][x % SIZE] = color

    def rect(self, x0, y0, w, h, color):
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                self.set(x, y, color)


# 3x5 digits and a star, drawn as blocks.
GLYPHS = {
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", "###", "..#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "9": ["###", "#.#", "###", "..#", "###"],
}


def glyphs(band, text, centre_x, top, block, color):
    """Mirrored so it reads right on the model."""
    width = len(text) * 4 * block - block
    # Mirroring flips the order of the characters and each character's columns.
    x = centre_x + width // 2
    for ch in text:
        rows = GLYPHS[ch]
        for gy, row in enumerate(rows):
            for gx, cell in enumerate(row):
                if cell == "#":
                    band.rect(x - (gx + 1) * block, top + gy * block, block, block, color)
        x -= 4 * block


def star(band, centre_x, centre_y, radius, color):
    pts = []
    for k in range(10):
        a = math.pi / 2 + k * math.pi / 5
        r = radius if k % 2 == 0 else radius * 0.45
        pts.append((centre_x + r * math.cos(a), centre_y - r * math.sin(a)))
    for y in range(BAND):
        for x in range(centre_x - radius - 1, centre_x + radius + 2):
            if inside(pts, x + 0.5, y + 0.5):
                band.set(x, y, color)


def inside(poly, x, y):
    hit = False
    j = len(poly) - 1
    for i in range(len(poly)):
        xi, yi = poly[i]
        xj, yj = poly[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


# Main-band patterns. Each takes the band and the skin's colours.
def plain(band, c):
    pass


def chest_stripe(band, c):
    band.rect(0, 10, SIZE, 6, c["trim"])


def stripes(band, c):
    for y in range(0, BAND, 8):
        band.rect(0, y, SIZE, 4, c["trim"])


def vertical_stripes(band, c):
    for x in range(0, SIZE, 16):
        band.rect(x, 0, 8, BAND, c["trim"])


def back_number(band, c):
    band.rect(0, 2, SIZE, 3, c["trim"])
    glyphs(band, c["number"], 64, 8, 4, c["trim"])
    glyphs(band, c["number"], 0, 10, 2, c["trim"])


def dots(band, c):
    for row, y in enumerate(range(4, BAND, 9)):
        for x in range(row % 2 * 8, SIZE, 16):
            for dy in range(-2, 3):
                for dx in range(-2, 3):
                    if dx * dx + dy * dy <= 5:
                        band.set(x + dx, y + dy, c["trim"])


def tiger(band, c):
    for x0 in range(0, SIZE, 14):
        for y in range(BAND):
            w = 3 + (y % 11 < 5)
            band.rect(x0 + (y // 2) % 6, y, w, 1, c["trim"])


def camo(band, c):
    blobs = [(5, 6, 7), (30, 20, 8), (52, 8, 6), (75, 24, 9), (98, 10, 7), (118, 25, 6),
             (20, 28, 5), (64, 2, 5), (88, 30, 6), (110, 2, 4), (40, 14, 5)]
    for i, (bx, by, r) in enumerate(blobs):
        color = c["trim"] if i % 2 == 0 else c["trim2"]
        for y in range(by - r, by + r + 1):
            for x in range(bx - r - 3, bx + r + 4):
                if ((x - bx) / 1.5) ** 2 + (y - by) ** 2 <= r * r:
                    band.set(x, y, color)


def chevrons(band, c):
    for y in range(BAND):
        for x in range(SIZE):
            if (abs((x % 32) - 16) + y) % 12 < 5:
                band.set(x, y, c["trim"])


def plaid(band, c):
    for y in range(BAND):
        for x in range(SIZE):
            a = x % 16 < 5
            b = y % 16 < 5
            if a and b:
                band.set(x, y, c["trim2"])
            elif a or b:
                band.set(x, y, c["trim"])
    for x in range(0, SIZE, 16):
        band.rect(x + 10, 0, 1, BAND, c["trim2"])


def zigzag(band, c):
    for y0 in (4, 18):
        for x in range(SIZE):
            y = y0 + abs((x % 12) - 6)
            band.rect(x, y, 1, 3, c["trim"])


def stars(band, c):
    star(band, 64, 16, 12, c["trim"])
    star(band, 0, 15, 9, c["trim"])
    band.rect(0, 28, SIZE, 3, c["trim"])


def snow(band, c):
    band.rect(0, 20, SIZE, 12, c["trim"])
    for x in range(0, SIZE, 8):
        for d in range(-2, 3):
            band.set(x + d, 20 - abs(d) - 1, c["trim"])
    for x in range(4, SIZE, 16):
        for d in range(-3, 4):
            band.set(x + d, 8, c["trim2"])
            band.set(x, 8 + d, c["trim2"])
            band.set(x + d, 8 + d, c["trim2"])
            band.set(x + d, 8 - d, c["trim2"])


PATTERNS = {
    "plain": plain,
    "chest_stripe": chest_stripe,
    "stripes": stripes,
    "vertical_stripes": vertical_stripes,
    "back_number": back_number,
    "dots": dots,
    "tiger": tiger,
    "camo": camo,
    "chevrons": chevrons,
    "plaid": plaid,
    "zigzag": zigzag,
    "stars": stars,
    "snow": snow,
}

# name: body model, pattern, main, trim, second trim, trousers/hair, accent, skin tone, extras
SKINS = [
    ("Rookie Tee", "Simple", "chest_stripe", 0xFF7A1A, 0xFFE14D, 0xFFE14D, 0x2B3A67, 0xFFE14D, "light", {}),
    ("Sky Stripes", "Simple", "stripes", 0x49B6FF, 0xFFFFFF, 0xFFFFFF, 0x24324F, 0xFFFFFF, "tan", {}),
    ("Lime Ten", "Simple", "back_number", 0x8BE83A, 0x1A1A1A, 0x1A1A1A, 0x1A1A1A, 0x1A1A1A, "brown", {"number": "10"}),
    ("Cherry Dots", "Simple", "dots", 0xE8304A, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, "light", {}),
    ("Tiger Sprint", "Simple", "tiger", 0xFF9A1F, 0x1A1A1A, 0x1A1A1A, 0x1A1A1A, 0xFFFFFF, "deep", {}),
    ("Night Hood", "Hood", "plain", 0x1F2A5C, 0x3DFF8B, 0x3DFF8B, 0x101424, 0x3DFF8B, "tan", {}),
    ("Camo Hood", "Hood", "camo", 0x6B7F3A, 0x3E4A22, 0xB3A36B, 0x3E4A22, 0xE0D2A0, "brown", {}),
    ("Candy Hood", "Hood", "vertical_stripes", 0xFF6FB5, 0xFFFFFF, 0xFFFFFF, 0x7A2E8C, 0xFFFFFF, "light", {}),
    ("Frost Hood", "Hood", "snow", 0xFFFFFF, 0x4FC3F7, 0x4FC3F7, 0x1565C0, 0x4FC3F7, "deep", {}),
    ("Sunny Penny", "Penny", "chevrons", 0xFFD12E, 0xFF8A00, 0xFF8A00, 0x8A4B1F, 0xFF8A00, "tan", {}),
    ("Plaid Penny", "Penny", "plaid", 0xD62828, 0x2B2B2B, 0xFFD23F, 0x2B1A12, 0x2B2B2B, "light", {}),
    ("Mint Penny", "Penny", "zigzag", 0x5CE1C6, 0xFFFFFF, 0xFFFFFF, 0x1D3557, 0xFFFFFF, "brown", {}),
    ("Royal Penny", "Penny", "stars", 0x7B2FF7, 0xFFC83D, 0xFFC83D, 0x1A1A1A, 0xFFC83D, "deep", {}),
]


def texture(skin):
    name, model, pattern, main, trim, trim2, second, accent, tone, extra = skin
    colors = {"trim": rgb(trim), "trim2": rgb(trim2)}
    colors.update(extra)
    main_band = Band(rgb(main))
    PATTERNS[pattern](main_band, colors)
    second_band = Band(rgb(second))
    # A side seam down the trousers (u = 0.25 and 0.75 are the part's sides).
    for x in (30, 94):
        second_band.rect(x, 0, 4, BAND, rgb(accent))
    accent_band = Band(rgb(accent))
    skin_band = Band(SKIN_TONES[tone])
    rows = []
    for band in (main_band, second_band, accent_band, skin_band):
        rows.extend(band.px)
    return rows


def write_png(path, rows):
    height = len(rows)
    width = len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for px in row:
            raw.extend(px)

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def main():
    os.makedirs(OUT, exist_ok=True)
    names = set()
    for skin in SKINS:
        name = skin[0]
        names.add(name)
        write_png(os.path.join(OUT, name + ".png"), texture(skin))
    print("wrote %d textures to %s" % (len(SKINS), os.path.normpath(OUT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
