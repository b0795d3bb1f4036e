#!/usr/bin/env python3
"""Draws the console's own pictures as 24-bit BMPs: the digit keys (25 x 25,
a raised grey key with its digit: digits/digitN.bmp) and the splash picture
(400 x 100: splash.bmp); and the programs' icons, 16 x 16 and 32 x 32 in one
file each: Corvane's (corvane.ico, a console window with its prompt) and
Quorvet's (quorvet.ico, a page of a batch file). Run it to remake them."""
import os
import struct

SIZE = 25
# 5 x 7 glyphs, one string per row.
GLYPHS = {
    1: ["..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."],
    2: [".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"],
    3: ["####.", "....#", "....#", ".###.", "....#", "....#", "####."],
    4: ["...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."],
    5: ["#####", "#....", "####.", "....#", "....#", "#...#", ".###."],
    6: [".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."],
    7: ["#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."],
    8: [".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."],
    9: [".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."],
}

FACE = (0xD4, 0xD0, 0xC8)
LIGHT = (0xFF, 0xFF, 0xFF)
SHADOW = (0x80, 0x80, 0x80)
DARK = (0x40, 0x40, 0x40)
INK = (0x10, 0x20, 0x60)


def draw(digit):
    px = [[FACE for _ in range(SIZE)] for _ in range(SIZE)]
    for i in range(SIZE):
        px[0][i] = LIGHT
        px[i][0] = LIGHT
        px[SIZE - 1][i] = DARK
        px[i][SIZE - 1] = DARK
        if 0 < i < SIZE - 1:
            px[SIZE - 2][i] = SHADOW
            px[i][SIZE - 2] = SHADOW
    scale = 2
    glyph = GLYPHS[digit]
    left = (SIZE - 5 * scale) // 2
    top = (SIZE - 7 * scale) // 2
    for row, line in enumerate(glyph):
        for col, ch in enumerate(line):
            if ch == "#":
                for dy in range(scale):
                    for dx in range(scale):
                        px[top + row * scale + dy][left + col * scale + dx] = INK
    return px


def write_bmp(path, px):
    height = len(px)
    width = len(px[0])
    stride = (width * 3 + 3) & ~3
    data = bytearray()
    for row in reversed(px):  # bottom-up
        line = bytearray()
        for (r, g, b) in row:
            line += bytes((b, g, r))
        line += b"\0" * (stride - len(line))
        data += line
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    with open(path, "wb") as f:
        f.write(header + info + data)


LETTERS = {
    "C": [".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."],
    "O": [".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."],
    "R": ["####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"],
    "V": ["#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."],
    "A": [".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"],
    "N": ["#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"],
    "E": ["#####", "#....", "#....", "####.", "#....", "#....", "#####"],
}


def draw_splash():
    width, height = 400, 100
    px = []
    for y in range(height):
        t = y / (height - 1)
        top, bottom = (0x10, 0x28, 0x50), (0x20, 0x70, 0x90)
        row_colour = tuple(int(a + (b - a) * t) for a, b in zip(top, bottom))
        px.append([row_colour for _ in range(width)])
    word = "CORVANE"
    scale = 8
    step = 5 * scale + 10
    left = (width - (len(word) * step - 10)) // 2
    top = (height - 7 * scale) // 2
    for shadow, colour in ((3, (0x05, 0x10, 0x20)), (0, (0xF0, 0xF4, 0xFF))):
        for i, letter in enumerate(word):
            for row, line in enumerate(LETTERS[letter]):
                for col, ch in enumerate(line):
                    if ch != "#":
                        continue
                    for dy in range(scale):
                        for dx in range(scale):
                            x = left + i * step + col * scale + dx + shadow
                            y = top + row * scale + dy + shadow
                            if 0 <= x < width and 0 <= y < height:
                                px[y][x] = colour
    return px


# The icons' colours; None is transparent.
OUTLINE = (0x20, 0x28, 0x38)
TITLE = (0x30, 0x68, 0xC8)
CLOSE = (0xE0, 0x40, 0x30)
SCREEN = (0x10, 0x14, 0x1C)
PROMPT = (0x40, 0xE0, 0x60)
CURSOR = (0xE0, 0xE8, 0xF0)
PAGE = (0xFC, 0xFC, 0xF8)
FOLD = (0xC0, 0xC4, 0xCC)
TEXT = (0x30, 0x50, 0xA0)


def outline(px):
    """Gives the shape a one-pixel outline: every pixel at its edge."""
    size = len(px)
    edge = []
    for y in range(size):
        for x in range(size):
            if px[y][x] is None:
                continue
            around = [(x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)]
            if any(not (0 <= ax < size and 0 <= ay < size) or px[ay][ax] is None for ax, ay in around):
                edge.append((x, y))
    for x, y in edge:
        px[y][x] = OUTLINE


def fill_cells(px, cells, colour):
    """Paints cells of a 16 x 16 grid, each as big as the icon is times 16."""
    scale = len(px) // 16
    for cx, cy in cells:
        for dy in range(scale):
            for dx in range(scale):
                px[cy * scale + dy][cx * scale + dx] = colour


def draw_console_icon(size):
    """A console window: a blue title bar with a close box over a dark screen
    that shows a green prompt and a cursor."""
    scale = size // 16
    px = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(size):
            if x in (0, size - 1) and y in (0, size - 1):
                continue  # rounded corners
            px[y][x] = TITLE if y < 4 * scale else SCREEN
    fill_cells(px, [(12, 1), (13, 1), (12, 2), (13, 2)], CLOSE)
    chevron = [(3, 6), (4, 7), (5, 8), (4, 9), (3, 10)]
    fill_cells(px, chevron + [(x + 1, y) for x, y in chevron], PROMPT)
    fill_cells(px, [(x, 10) for x in range(8, 12)], CURSOR)
    outline(px)
    return px


def draw_quorvet_icon(size):
    """A page of a batch file: a sheet with a folded corner and lines of
    commands, the first one a prompt."""
    scale = size // 16
    ear = 4 * scale
    left, right = 2 * scale, 14 * scale - 1
    px = [[None] * size for _ in range(size)]
    for y in range(size):
        for x in range(left, right + 1):
            into_ear = x - (right - ear)
            if into_ear > y:
                continue  # the corner folded away
            px[y][x] = FOLD if into_ear > 0 and y < ear else PAGE
    fill_cells(px, [(4, 4), (5, 5), (4, 6)], PROMPT)
    fill_cells(px, [(x, 5) for x in range(7, 10)], TEXT)
    for row, last in ((8, 11), (10, 10), (12, 11)):
        fill_cells(px, [(x, row) for x in range(4, last + 1)], TEXT)
    outline(px)
    return px


def write_ico(path, images):
    """An icon file of 32-bit images (alpha on or off) with their masks."""
    entries = bytearray()
    data = bytearray()
    offset = 6 + 16 * len(images)
    for px in images:
        size = len(px)
        colour = bytearray()
        mask = bytearray()
        mask_stride = ((size + 31) // 32) * 4
        for row in reversed(px):  # bottom-up
            bits = bytearray(mask_stride)
            for x, pixel in enumerate(row):
                if pixel is None:
                    colour += b"\0\0\0\0"
                    bits[x // 8] |= 0x80 >> (x % 8)
                else:
                    r, g, b = pixel
                    colour += bytes((b, g, r, 0xFF))
            mask += bits
        header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
        image = header + colour + mask
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(image), offset + len(data))
        data += image
    with open(path, "wb") as f:
        f.write(struct.pack("<HHH", 0, 1, len(images)) + entries + data)


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, "digits"), exist_ok=True)
    for d in range(1, 10):
        write_bmp(os.path.join(here, "digits", "digit%d.bmp" % d), draw(d))
    write_bmp(os.path.join(here, "splash.bmp"), draw_splash())
    write_ico(os.path.join(here, "corvane.ico"), [draw_console_icon(16), draw_console_icon(32)])
    write_ico(os.path.join(here, "quorvet.ico"), [draw_quorvet_icon(16), draw_quorvet_icon(32)])
