#!/usr/bin/env python3
"""Draws the pictures of the console's six skins into skins/: for each skin
its caption bar, its border picture of seven square tiles and its four
caption-button strips (minimise, maximise, restore, close; three cells each:
up, over, down); and, shared by all skins, the command-button picture of five
18 x 21 cells (normal, pressed, disabled, hover, focused) and the image list
of six 16 x 16 icons on magenta.

Pictures are drawn here as pixels and written as 24-bit BMPs; skin 3's border
and strips and the command-button picture are then converted with
ImageMagick's convert (GIF and JPEG). Run it to remake them."""
import os
import subprocess
import sys
import tempfile

from make_pictures import write_bmp

MAGENTA = (0xFF, 0x00, 0xFF)


def mix(a, b, t):
    return tuple(int(round(x + (y - x) * t)) for x, y in zip(a, b))


def lighter(c, t):
    return mix(c, (0xFF, 0xFF, 0xFF), t)


def darker(c, t):
    return mix(c, (0, 0, 0), t)


def canvas(width, height, colour=(0, 0, 0)):
    return [[colour for _ in range(width)] for _ in range(height)]


def fill(px, x0, y0, x1, y1, colour):
    for y in range(max(y0, 0), min(y1, len(px))):
        for x in range(max(x0, 0), min(x1, len(px[0]))):
            px[y][x] = colour


def put(px, x, y, colour):
    if 0 <= y < len(px) and 0 <= x < len(px[0]):
        px[y][x] = colour


# Each skin: its sizes (which bind) and its colours (ours).
SKINS = [
    dict(name="skin1", bar=(250, 29), tile=10, cell=(21, 17), left_end=224, active_right=225,
         top=(0x3C, 0x6E, 0xC0), bottom=(0x12, 0x2C, 0x66), plate=(0x6C, 0x9C, 0xE6),
         edge=(0x0A, 0x16, 0x38), border=(0x2E, 0x58, 0xA8), button=(0x2A, 0x52, 0x9E),
         close=(0xC8, 0x3C, 0x2C), glyph=(0xFF, 0xFF, 0xFF), style="rounded"),
    dict(name="skin2", bar=(350, 32), tile=6, cell=(32, 16), left_end=250, active_right=251,
         top=(0x6A, 0x6C, 0x72), bottom=(0x1C, 0x1D, 0x21), plate=(0x8A, 0x8C, 0x94),
         edge=(0x08, 0x08, 0x0A), border=(0x40, 0x42, 0x48), button=(0x34, 0x36, 0x3C),
         close=(0xE0, 0x7A, 0x1E), glyph=(0xF0, 0xF0, 0xF0), style="pill", accent=(0xE0, 0x7A, 0x1E)),
    dict(name="skin3", bar=(350, 32), tile=6, cell=(32, 16), left_end=250, active_right=251,
         top=(0x3A, 0xA8, 0x6E), bottom=(0x0E, 0x4A, 0x2C), plate=(0x6E, 0xD0, 0x98),
         edge=(0x04, 0x26, 0x14), border=(0x24, 0x80, 0x50), button=(0x1C, 0x6C, 0x42),
         close=(0xB8, 0x2A, 0x2A), glyph=(0xFF, 0xFF, 0xFF), style="pill", accent=(0xC8, 0xF0, 0xD8),
         gif=True),
    dict(name="skin4", bar=(250, 27), tile=7, cell=(23, 23), left_end=224, active_right=225,
         top=(0x9C, 0x2A, 0x3A), bottom=(0x4A, 0x0C, 0x16), plate=(0xC8, 0x50, 0x5E),
         edge=(0x26, 0x04, 0x0A), border=(0x84, 0x22, 0x30), button=(0x70, 0x1A, 0x26),
         close=(0xE8, 0x9C, 0x2C), glyph=(0xFF, 0xF4, 0xE0), style="square"),
    dict(name="skin5", bar=(383, 34), tile=10, cell=(17, 17), left_end=250, active_right=251,
         top=(0x7C, 0x96, 0xA4), bottom=(0x34, 0x46, 0x52), plate=(0xA0, 0xB8, 0xC4),
         edge=(0x1A, 0x24, 0x2C), border=(0x6C, 0x82, 0x8E), button=(0x50, 0x66, 0x72),
         close=(0xD0, 0x48, 0x40), glyph=(0xFF, 0xFF, 0xFF), style="round"),
    dict(name="skin6", bar=(250, 25), tile=15, cell=(23, 16), left_end=224, active_right=225,
         top=(0x8A, 0x5C, 0xC0), bottom=(0x3E, 0x1E, 0x66), plate=(0xB0, 0x88, 0xE0),
         edge=(0x1E, 0x0A, 0x36), border=(0x6E, 0x48, 0xA4), button=(0x5A, 0x36, 0x8E),
         close=(0xD8, 0x4C, 0x8C), glyph=(0xFF, 0xFF, 0xFF), style="square", groove=True),
]


def caption_bar(s):
    """The caption bar: a left end with a lighter title plate, a body whose
    columns are all alike (the middle piece repeats one of them), and a right
    end that closes the bar. Top and bottom rows are the bevel."""
    width, height = s["bar"]
    px = canvas(width, height)
    body = [mix(s["top"], s["bottom"], y / (height - 1)) for y in range(height)]
    for y in range(height):
        for x in range(width):
            px[y][x] = body[y]
    # The title plate fades into the body well before the left end ends.
    plate_end = s["left_end"] - 40
    fade = 60
    for x in range(s["tile"] + 1, plate_end):
        t = 1.0 if x < plate_end - fade else (plate_end - x) / fade
        for y in range(2, height - 2):
            shade = mix(s["plate"], s["top"], y / (height - 1))
            px[y][x] = mix(body[y], shade, 0.55 * t)
    # A thin accent line under the plate, for the skins that have one.
    if "accent" in s:
        for x in range(s["tile"] + 1, plate_end):
            t = 1.0 if x < plate_end - fade else (plate_end - x) / fade
            px[height - 3][x] = mix(body[height - 3], s["accent"], t)
    # Bevel: a light top row, a dark bottom row, the outline around.
    for x in range(width):
        px[0][x] = s["edge"]
        px[1][x] = lighter(body[1], 0.45)
        px[height - 1][x] = s["edge"]
        px[height - 2][x] = darker(body[height - 2], 0.25)
    for y in range(height):
        px[y][0] = s["edge"]
        px[y][width - 1] = s["edge"]
        if 0 < y < height - 1:
            px[y][1] = lighter(body[y], 0.35)
            px[y][width - 2] = darker(body[y], 0.3)
    # Rounded top corners.
    for (x, y) in ((1, 1), (width - 2, 1)):
        px[y][x] = s["edge"]
    return px


def bevel_colour(s, depth, size):
    """The border's colour at a distance from its outer edge: outline,
    highlight, body, shadow, inner line."""
    base = s["border"]
    if depth == 0:
        return s["edge"]
    if depth == size - 1:
        return darker(base, 0.55)
    if depth == 1:
        return lighter(base, 0.5)
    if depth == size - 2 and size > 4:
        return darker(base, 0.3)
    if s.get("groove") and depth in (size // 2 - 1, size // 2):
        return darker(base, 0.35) if depth == size // 2 - 1 else lighter(base, 0.3)
    t = (depth - 1) / max(1, size - 3)
    return mix(lighter(base, 0.15), base, t)


def border_tiles(s):
    """Seven square tiles: 0 left border, 1 unused, 2 bottom-left corner,
    3 bottom border, 4 right border, 5 bottom-right corner, 6 the same with
    a sizing grip."""
    n = s["tile"]
    px = canvas(7 * n, n)
    for tile in range(7):
        for y in range(n):
            for x in range(n):
                if tile in (0, 1):
                    depth = x
                elif tile == 2:
                    depth = min(x, n - 1 - y)
                elif tile == 3:
                    depth = n - 1 - y
                elif tile == 4:
                    depth = n - 1 - x
                else:
                    depth = min(n - 1 - x, n - 1 - y)
                px[y][tile * n + x] = bevel_colour(s, depth, n)
    # The grip: diagonal dots in the sizable corner.
    for k in range(1, n - 2, 3):
        for j in range(0, k + 1, 3):
            x = 6 * n + n - 3 - j
            y = n - 3 - (k - j)
            if 0 <= y < n and 6 * n <= x < 7 * n:
                put(px, x, y, lighter(s["border"], 0.7))
                put(px, x + 1, y + 1, darker(s["border"], 0.6))
    return px


def glyph_points(kind, w, h):
    """The glyph's pixels in a w x h box, 2 pixels thick."""
    pts = set()
    if kind == "min":
        for x in range(w):
            for y in (h - 2, h - 1):
                pts.add((x, y))
    elif kind == "max":
        for x in range(w):
            for y in (0, 1, h - 1):
                pts.add((x, y))
        for y in range(h):
            pts.add((0, y))
            pts.add((w - 1, y))
    elif kind == "rst":
        bw, bh = w - 3, h - 3

        def box(ox, oy):
            edge = set()
            for x in range(bw):
                edge |= {(ox + x, oy), (ox + x, oy + 1), (ox + x, oy + bh - 1)}
            for y in range(bh):
                edge |= {(ox, oy + y), (ox + bw - 1, oy + y)}
            return edge

        # The front window hides the back one where they overlap.
        pts = box(0, 3) | {(x, y) for (x, y) in box(3, 0) if not (x < bw and 3 <= y < 3 + bh)}
    elif kind == "cls":
        for i in range(min(w, h)):
            for d in (0, 1):
                pts.add((i + d, i))
                pts.add((w - 1 - i - d, i))
        pts = {(x, y) for (x, y) in pts if 0 <= x < w}
    return pts


def button_strip(s, kind):
    """Three cells, up, over and down, each a button face with its glyph."""
    cw, ch = s["cell"]
    px = canvas(3 * cw, ch)
    face = s["close"] if kind == "cls" else s["button"]
    for state in range(3):
        if state == 0:
            top, bottom = lighter(face, 0.25), face
        elif state == 1:
            top, bottom = lighter(face, 0.5), lighter(face, 0.15)
        else:
            top, bottom = darker(face, 0.35), darker(face, 0.1)
        x0 = state * cw
        for y in range(ch):
            row = mix(top, bottom, y / max(1, ch - 1))
            for x in range(cw):
                px[y][x0 + x] = row
        # Outline, bevel, and the shape's corners in the bar's own colour.
        bar_row = [mix(s["top"], s["bottom"], y / max(1, ch - 1)) for y in range(ch)]
        hi = lighter(top, 0.5) if state < 2 else darker(face, 0.5)
        lo = darker(bottom, 0.45) if state < 2 else lighter(face, 0.2)
        for x in range(cw):
            px[0][x0 + x] = s["edge"]
            px[ch - 1][x0 + x] = s["edge"]
            if 0 < x < cw - 1:
                px[1][x0 + x] = hi
                px[ch - 2][x0 + x] = lo
        for y in range(ch):
            px[y][x0] = s["edge"]
            px[y][x0 + cw - 1] = s["edge"]
            if 0 < y < ch - 1:
                px[y][x0 + 1] = hi
                px[y][x0 + cw - 2] = lo
        style = s["style"]
        corner = {"rounded": 2, "pill": ch // 2 - 1, "round": ch // 2, "square": 0}[style]
        for y in range(ch):
            for x in range(cw):
                dx = min(x, cw - 1 - x)
                dy = min(y, ch - 1 - y)
                if dx < corner and dy < corner:
                    ddx, ddy = corner - dx - 0.5, corner - dy - 0.5
                    r2 = ddx * ddx + ddy * ddy
                    if r2 > corner * corner:
                        px[y][x0 + x] = bar_row[y]
                    elif r2 > (corner - 1.2) ** 2:
                        px[y][x0 + x] = s["edge"]
        # The glyph, centred; pressed moves it one pixel down and right.
        g = max(5, min(cw, ch) - 8)
        gw = g + (1 if kind == "cls" else 0)
        gx = x0 + (cw - gw) // 2 + (1 if state == 2 else 0)
        gy = (ch - g) // 2 + (1 if state == 2 else 0)
        shadow = darker(face, 0.6)
        for (x, y) in glyph_points(kind, gw, g):
            put(px, gx + x + 1, gy + y + 1, shadow)
        for (x, y) in glyph_points(kind, gw, g):
            put(px, gx + x, gy + y, s["glyph"])
    return px


def command_buttons():
    """Five 18 x 21 cells: normal, pressed, disabled, hover, focused."""
    cw, ch = 18, 21
    px = canvas(5 * cw, ch)
    face = (0xD8, 0xDE, 0xE8)
    edge = (0x40, 0x4C, 0x60)
    for cell in range(5):
        x0 = cell * cw
        if cell == 1:
            top, bottom = darker(face, 0.2), darker(face, 0.05)
        elif cell == 2:
            top = bottom = (0xE4, 0xE4, 0xE4)
        elif cell == 3:
            top, bottom = (0xFF, 0xFF, 0xFF), lighter(face, 0.3)
        else:
            top, bottom = (0xF6, 0xF8, 0xFC), face
        for y in range(ch):
            row = mix(top, bottom, y / (ch - 1))
            for x in range(cw):
                px[y][x0 + x] = row
        outline = (0xA8, 0xA8, 0xA8) if cell == 2 else edge
        hi = darker(face, 0.3) if cell == 1 else (0xFF, 0xFF, 0xFF)
        lo = (0xFF, 0xFF, 0xFF) if cell == 1 else darker(face, 0.25)
        for x in range(cw):
            px[0][x0 + x] = outline
            px[ch - 1][x0 + x] = outline
            if 0 < x < cw - 1 and cell != 2:
                px[1][x0 + x] = hi
                px[ch - 2][x0 + x] = lo
        for y in range(ch):
            px[y][x0] = outline
            px[y][x0 + cw - 1] = outline
            if 0 < y < ch - 1 and cell != 2:
                px[y][x0 + 1] = hi
                px[y][x0 + cw - 2] = lo
        if cell == 3:
            for x in range(2, cw - 2):
                px[ch - 3][x0 + x] = (0xF0, 0xA0, 0x30)
        if cell == 4:
            for x in range(3, cw - 3):
                if x % 2:
                    px[3][x0 + x] = edge
                    px[ch - 4][x0 + x] = edge
            for y in range(3, ch - 3):
                if y % 2:
                    px[y][x0 + 3] = edge
                    px[y][x0 + cw - 4] = edge
    return px


ICONS = {
    # The console's own things: prompt, script, save, tip, run, settings.
    "prompt": ["################", "#..............#", "#.#............#", "#..#...........#",
               "#...#..........#", "#..#...........#", "#.#....#####...#", "#..............#",
               "#..............#", "#..............#", "#..............#", "#..............#",
               "#..............#", "#..............#", "#..............#", "################"],
    "script": ["..##########....", "..#........##...", "..#.######.#.#..", "..#........####.",
               "..#.########..#.", "..#...........#.", "..#.#######...#.", "..#...........#.",
               "..#.#########.#.", "..#...........#.", "..#.######....#.", "..#...........#.",
               "..#.########..#.", "..#...........#.", "..#...........#.", "..#############."],
    "save": ["################", "#..#########.#.#", "#..#########...#", "#..#########...#",
             "#..#########...#", "#..............#", "#..............#", "#.############.#",
             "#.#..........#.#", "#.#.########.#.#", "#.#..........#.#", "#.#.########.#.#",
             "#.#..........#.#", "#.#..........#.#", "#.############.#", "################"],
    "tip": [".....######.....", "....#......#....", "...#........#...", "..#..........#..",
            "..#..........#..", "..#..........#..", "..#..........#..", "...#........#...",
            "....#......#....", ".....#....#.....", ".....######.....", ".....#....#.....",
            ".....######.....", ".....#....#.....", "......####......", "................"],
    "run": ["................", "...##...........", "...#.##.........", "...#...##.......",
            "...#.....##.....", "...#.......##...", "...#.........##.", "...#..........#.",
            "...#..........#.", "...#.........##.", "...#.......##...", "...#.....##.....",
            "...#...##.......", "...#.##.........", "...##...........", "................"],
    "gear": ["......####......", "......#..#......", "..##.##..##.##..", "..#..........#..",
             "..#...####...#..", ".##..#....#..##.", "#....#....#....#", "#...#......#...#",
             "#...#......#...#", "#....#....#....#", ".##..#....#..##.", "..#...####...#..",
             "..#..........#..", "..##.##..##.##..", "......#..#......", "......####......"],
}
ICON_ORDER = ["prompt", "script", "save", "tip", "run", "gear"]
ICON_COLOURS = {
    "prompt": ((0x20, 0x20, 0x28), (0x30, 0xD0, 0x60)),
    "script": ((0x40, 0x40, 0x60), (0xFF, 0xFF, 0xF4)),
    "save": ((0x18, 0x30, 0x70), (0x70, 0x98, 0xE0)),
    "tip": ((0x70, 0x50, 0x00), (0xFF, 0xE8, 0x60)),
    "run": ((0x10, 0x60, 0x20), (0x50, 0xD0, 0x60)),
    "gear": ((0x40, 0x40, 0x48), (0xB8, 0xBC, 0xC8)),
}


def fill_inside(rows):
    """The cells enclosed by each row's outline, between its first and last
    '#', when the row is part of a closed shape."""
    inside = set()
    for y, row in enumerate(rows):
        if "#" not in row:
            continue
        first, last = row.index("#"), row.rindex("#")
        for x in range(first + 1, last):
            if row[x] == ".":
                inside.add((x, y))
    return inside


def image_list():
    px = canvas(16 * len(ICON_ORDER), 16, MAGENTA)
    for i, name in enumerate(ICON_ORDER):
        rows = ICONS[name]
        line, body = ICON_COLOURS[name]
        for (x, y) in fill_inside(rows):
            px[y][16 * i + x] = body
        for y, row in enumerate(rows):
            for x, ch in enumerate(row):
                if ch == "#":
                    px[y][16 * i + x] = line
        if name == "prompt":
            # The prompt's screen is dark and its text green.
            for y in range(1, 15):
                for x in range(1, 15):
                    px[y][16 * i + x] = (0x10, 0x18, 0x20) if rows[y][x] == "." else (0x30, 0xD0, 0x60)
    return px


def convert_to(px, path, args):
    """Writes px in the format that path's extension names, through a BMP."""
    with tempfile.TemporaryDirectory() as scratch:
        source = os.path.join(scratch, "picture.bmp")
        write_bmp(source, px)
        subprocess.run(["convert", source] + args + [path], check=True)


def count_colours(px):
    return len({c for row in px for c in row})


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = os.path.join(here, "skins")
    os.makedirs(out, exist_ok=True)
    for s in SKINS:
        write_bmp(os.path.join(out, s["name"] + "_bar.bmp"), caption_bar(s))
        pictures = [("frame", border_tiles(s))] + [(k, button_strip(s, k)) for k in ("min", "max", "rst", "cls")]
        for kind, px in pictures:
            if s.get("gif"):
                if count_colours(px) > 256:
                    sys.exit("%s %s: too many colours for a GIF" % (s["name"], kind))
                convert_to(px, os.path.join(out, "%s_%s.gif" % (s["name"], kind)), ["-strip"])
            else:
                write_bmp(os.path.join(out, "%s_%s.bmp" % (s["name"], kind)), px)
    convert_to(command_buttons(), os.path.join(out, "buttons.jpg"),
               ["-strip", "-quality", "92", "-sampling-factor", "1x1", "-interlace", "none"])
    write_bmp(os.path.join(out, "imllist.bmp"), image_list())


if __name__ == "__main__":
    main()
