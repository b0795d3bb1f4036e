#!/usr/bin/env python3
"""Draws the console's own pictures as 24-bit BMPs: the digit keys (25 x 25,
a raised grey key with its digit: digits/digitN.bmp) and the splash picture
(400 x 100: splash.bmp). Run it to remake them."""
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


if __name__ == "__main__":
    here = os.path.dirname(os.path.abspath(__file__))
    os.makedirs(os.path.join(here, "digits"), exist_ok=True)
    for d in range(1, 10):
        write_bmp(os.path.join(here, "digits", "digit%d.bmp" % d), draw(d))
    write_bmp(os.path.join(here, "splash.bmp"), draw_splash())
