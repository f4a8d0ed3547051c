#!/usr/bin/env python3
"""Draws the program's own bitmaps, icons and cursors into res/ (run once; the outputs are kept).

Bitmaps are small glyphs; their background is the colour of their bottom-left pixel, which the
controls treat as transparent. Icons are 32 x 32 and 16 x 16 with alpha; cursors are 32 x 32.
"""
import math
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))

BLACK = (0, 0, 0)
WHITE = (255, 255, 255)
GREY = (128, 128, 128)
SILVER = (192, 192, 192)
DARK = (64, 64, 64)
NAVY = (0, 0, 128)
BLUE = (0, 0, 255)
RED = (255, 0, 0)
MAROON = (128, 0, 0)
GREEN = (0, 128, 0)
LIME = (0, 255, 0)
YELLOW = (255, 255, 0)
OLIVE = (128, 128, 0)
TEAL = (0, 128, 128)
KEY = (255, 0, 255)  # glyph background, shown transparent
FOLDER = (255, 204, 102)
FOLDER_DARK = (204, 153, 51)


class Canvas:
    def __init__(self, width, height, fill=KEY):
        self.width, self.height = width, height
        self.pixels = [[fill for _ in range(width)] for _ in range(height)]
        self.alpha = [[255 for _ in range(width)] for _ in range(height)]

    def set(self, x, y, color, alpha=255):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = color
            self.alpha[y][x] = alpha

    def rect(self, left, top, right, bottom, color):  # right and bottom exclusive
        for y in range(top, bottom):
            for x in range(left, right):
                self.set(x, y, color)

    def frame(self, left, top, right, bottom, color):
        for x in range(left, right):
            self.set(x, top, color)
            self.set(x, bottom - 1, color)
        for y in range(top, bottom):
            self.set(left, y, color)
            self.set(right - 1, y, color)

    def line(self, x0, y0, x1, y1, color):  # both ends included
        dx, dy = abs(x1 - x0), -abs(y1 - y0)
        sx, sy = (1 if x0 < x1 else -1), (1 if y0 < y1 else -1)
        err = dx + dy
        while True:
            self.set(x0, y0, color)
            if x0 == x1 and y0 == y1:
                return
            e2 = 2 * err
            if e2 >= dy:
                err += dy
                x0 += sx
            if e2 <= dx:
                err += dx
                y0 += sy

    def polygon(self, points, color):
        """Fills pixels whose centres lie inside the polygon (even-odd)."""
        for y in range(self.height):
            cy = y + 0.5
            xs = []
            for i in range(len(points)):
                (ax, ay), (bx, by) = points[i], points[(i + 1) % len(points)]
                if (ay <= cy < by) or (by <= cy < ay):
                    xs.append(ax + (cy - ay) * (bx - ax) / (by - ay))
            xs.sort()
            for i in range(0, len(xs) - 1, 2):
                for x in range(self.width):
                    if xs[i] <= x + 0.5 < xs[i + 1]:
                        self.set(x, y, color)

    def disc(self, cx, cy, r, color, smooth=False):
        """A filled circle; with smooth the edge pixels get partial alpha (4 x 4 samples)."""
        for y in range(self.height):
            for x in range(self.width):
                inside = 0
                for sy in range(4):
                    for sx in range(4):
                        px, py = x + (sx + 0.5) / 4, y + (sy + 0.5) / 4
                        if (px - cx) ** 2 + (py - cy) ** 2 <= r * r:
                            inside += 1
                if inside == 16 or (not smooth and inside >= 8):
                    self.set(x, y, color)
                elif smooth and inside:
                    self.set(x, y, color, inside * 255 // 16)

    def art(self, left, top, rows, colors):
        for dy, row in enumerate(rows):
            for dx, ch in enumerate(row):
                if ch in colors:
                    self.set(left + dx, top + dy, colors[ch])


# --- file writers ---------------------------------------------------------------------------

VGA16 = [BLACK, MAROON, GREEN, OLIVE, NAVY, (128, 0, 128), TEAL, SILVER,
         GREY, RED, LIME, YELLOW, BLUE, KEY, (0, 255, 255), WHITE]


def write_bmp(path, canvas, bits):
    w, h = canvas.width, canvas.height
    if bits <= 8:
        palette = list(VGA16) if bits == 4 else []
        for row in canvas.pixels:
            for c in row:
                if c not in palette:
                    palette.append(c)
        if len(palette) > (1 << bits):
            raise SystemExit(f"{path}: {len(palette)} colours do not fit in {bits} bits")
    else:
        palette = []
    stride = (w * bits + 31) // 32 * 4
    data = bytearray()
    for y in range(h - 1, -1, -1):
        row = bytearray(stride)
        for x in range(w):
            c = canvas.pixels[y][x]
            if bits == 24:
                row[x * 3:x * 3 + 3] = bytes((c[2], c[1], c[0]))
            else:
                index = palette.index(c)
                bit = x * bits
                row[bit // 8] |= index << (8 - bits - bit % 8)
        data += row
    offset = 14 + 40 + 4 * len(palette)
    header = b"BM" + struct.pack("<IHHI", offset + len(data), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, bits, 0, len(data), 3780, 3780, len(palette), 0)
    table = b"".join(bytes((c[2], c[1], c[0], 0)) for c in palette)
    with open(path, "wb") as f:
        f.write(header + info + table + data)


def dib32(canvas, transparent):
    """A 32-bit icon DIB: image then AND mask; `transparent(x, y)` says where the screen shows."""
    w, h = canvas.width, canvas.height
    info = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = bytearray()
    mask_stride = (w + 31) // 32 * 4
    mask = bytearray()
    for y in range(h - 1, -1, -1):
        mrow = bytearray(mask_stride)
        for x in range(w):
            c, a = canvas.pixels[y][x], canvas.alpha[y][x]
            if transparent(x, y):
                pixels += bytes((0, 0, 0, 0))
                mrow[x // 8] |= 0x80 >> (x % 8)
            else:
                pixels += bytes((c[2], c[1], c[0], a))
        mask += mrow
    return info + pixels + mask


def write_icon_file(path, images, cursor=False):
    """images: list of (canvas, hot spot)."""
    header = struct.pack("<HHH", 0, 2 if cursor else 1, len(images))
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for canvas, hot in images:
        blob = dib32(canvas, lambda x, y, c=canvas: c.pixels[y][x] == KEY)
        a, b = (hot if cursor else (1, 32))
        entries += struct.pack("<BBBBHHII", canvas.width % 256, canvas.height % 256, 0, 0, a, b, len(blob), offset)
        offset += len(blob)
        blobs += blob
    with open(path, "wb") as f:
        f.write(header + entries + blobs)


# --- bitmaps --------------------------------------------------------------------------------

def folder(c, top=1, open_=False, tint=FOLDER):
    c.rect(1, top + 1, 7, top + 3, FOLDER_DARK)
    c.rect(1, top + 2, 15, top + 12, tint)
    c.frame(1, top + 2, 15, top + 12, FOLDER_DARK)
    if open_:
        c.polygon([(3, top + 6), (16, top + 6), (14, top + 12), (1, top + 12)], (255, 230, 160))
        c.line(3, top + 6, 15, top + 6, FOLDER_DARK)


def bitmaps():
    out = {}

    c = Canvas(16, 16)
    c.frame(1, 1, 15, 15, DARK)
    for d in range(4):
        c.set(3 + d, 3 + d, BLACK)
        c.set(12 - d, 12 - d, BLACK)
        c.set(12 - d, 3 + d, BLACK)
        c.set(3 + d, 12 - d, BLACK)
    c.rect(3, 3, 6, 4, BLACK)
    c.rect(3, 3, 4, 6, BLACK)
    c.rect(10, 12, 13, 13, BLACK)
    c.rect(12, 10, 13, 13, BLACK)
    out["SP_STRETCH"] = (c, 8)

    c = Canvas(16, 16)
    c.polygon([(4, 2), (13, 8), (4, 14)], GREEN)
    out["SP_PLAY"] = (c, 4)

    c = Canvas(16, 16)
    c.rect(4, 4, 12, 12, MAROON)
    out["SP_STOP"] = (c, 4)

    # Calendar buttons: single and double triangles.
    for name, double, left in (("SP_PRIORMONTH", False, True), ("SP_NEXTMONTH", False, False),
                               ("SP_PRIORYEAR", True, True), ("SP_NEXTYEAR", True, False)):
        c = Canvas(16, 16)
        starts = (3, 8) if double else (6,)
        for s in starts:
            if left:
                c.polygon([(s, 8), (s + 5, 3), (s + 5, 13)], BLACK)
            else:
                c.polygon([(s + 5, 8), (s, 3), (s, 13)], BLACK)
        out[name] = (c, 8)

    c = Canvas(16, 16)
    c.rect(2, 1, 14, 15, NAVY)
    c.rect(4, 1, 12, 6, SILVER)
    c.rect(9, 2, 11, 5, NAVY)
    c.rect(4, 9, 12, 15, WHITE)
    out["SP_FLOPPY"] = (c, 8)

    c = Canvas(16, 16)
    c.rect(1, 5, 15, 12, SILVER)
    c.frame(1, 5, 15, 12, DARK)
    c.rect(3, 9, 5, 10, LIME)
    c.line(8, 9, 13, 9, DARK)
    out["SP_HARD"] = (c, 8)

    c = Canvas(16, 16)
    c.disc(8, 8, 7, SILVER)
    c.disc(8, 8, 6, (200, 220, 255))
    c.disc(8, 8, 2, KEY)
    out["SP_CDROM"] = (c, 8)

    c = Canvas(16, 16)
    c.rect(1, 4, 15, 10, SILVER)
    c.frame(1, 4, 15, 10, BLACK)
    c.rect(7, 10, 9, 13, GREY)
    c.rect(3, 13, 13, 14, BLACK)
    c.rect(3, 7, 5, 8, GREEN)
    out["SP_NETWORK"] = (c, 4)

    c = Canvas(16, 11)
    c.rect(1, 2, 15, 8, GREEN)
    for x in range(2, 15, 3):
        c.rect(x, 3, x + 2, 6, BLACK)
    for x in range(2, 15, 2):
        c.set(x, 8, OLIVE)
        c.set(x, 9, OLIVE)
    out["SP_RAM"] = (c, 4)

    c = Canvas(16, 15)
    folder(c, top=0, open_=True)
    out["SP_OPENFOLDER"] = (c, 8)
    c = Canvas(16, 15)
    folder(c, top=0)
    out["SP_CLOSEDFOLDER"] = (c, 8)
    c = Canvas(16, 15)
    folder(c, top=0, open_=True, tint=(255, 180, 80))
    c.rect(6, 9, 10, 11, NAVY)
    out["SP_CURRENTFOLDER"] = (c, 8)

    c = Canvas(11, 11)
    c.polygon([(5.5, 3), (1.5, 8), (9.5, 8)], BLACK)
    out["SP_BB_UP"] = (c, 8)
    c = Canvas(11, 11)
    c.polygon([(5.5, 8), (1.5, 3), (9.5, 3)], BLACK)
    out["SP_BB_DOWN"] = (c, 8)

    # Picker images.
    for name, vertical, mode in (("SP_GRAD_HORZ_IN", False, "in"), ("SP_GRAD_HORZ_OUT", False, "out"),
                                 ("SP_GRAD_HORZ_INOUT", False, "inout"), ("SP_GRAD_VERT_IN", True, "in"),
                                 ("SP_GRAD_VERT_OUT", True, "out"), ("SP_GRAD_VERT_INOUT", True, "inout")):
        c = Canvas(40, 16, WHITE)
        span = 16 if vertical else 40
        for y in range(1, 15):
            for x in range(1, 39):
                t = (y if vertical else x) / (span - 1)
                if mode == "out":
                    t = 1 - t
                elif mode == "inout":
                    t = 1 - abs(2 * t - 1)
                v = int(255 * t)
                c.set(x, y, (v, v, 255))
        c.frame(0, 0, 40, 16, DARK)
        out[name] = (c, 24)
    hatches = {"SP_BRUSH_CROSS": lambda x, y: x % 4 == 0 or y % 4 == 0,
               "SP_BRUSH_DCROSS": lambda x, y: (x + y) % 4 == 0 or (x - y) % 4 == 0,
               "SP_BRUSH_FD": lambda x, y: (x - y) % 4 == 0,
               "SP_BRUSH_BD": lambda x, y: (x + y) % 4 == 0,
               "SP_BRUSH_H": lambda x, y: y % 4 == 0,
               "SP_BRUSH_V": lambda x, y: x % 4 == 0,
               "SP_BRUSH_SOLID": lambda x, y: True,
               "SP_BRUSH_CLEAR": lambda x, y: False}
    for name, inked in hatches.items():
        c = Canvas(44, 16, WHITE)
        for y in range(2, 14):
            for x in range(2, 42):
                if inked(x, y):
                    c.set(x, y, BLACK)
        c.frame(1, 1, 43, 15, BLACK)
        out[name] = (c, 8)
    dashes = {"SP_PEN_SOLID": [1], "SP_PEN_DASH": [1] * 6 + [0] * 3, "SP_PEN_DOT": [1, 0],
              "SP_PEN_DASHDOT": [1] * 6 + [0] * 2 + [1] + [0] * 2,
              "SP_PEN_DASHDOTDOT": [1] * 6 + [0] * 2 + [1, 0, 1] + [0] * 2}
    for name, pattern in dashes.items():
        c = Canvas(44, 15, WHITE)
        for x in range(3, 41):
            if pattern[(x - 3) % len(pattern)]:
                c.set(x, 7, BLACK)
        out[name] = (c, 8)
    for width in (1, 2, 3, 4, 6):
        c = Canvas(40, 16, WHITE)
        c.rect(3, 8 - width // 2, 37, 8 - width // 2 + width, BLACK)
        out[f"SP_PEN{width}"] = (c, 8)
    for i in range(1, 22):
        c = Canvas(20, 20, WHITE)
        dx, dy = [(1, 1), (2, 2), (3, 3), (-1, 1), (-2, 2), (-3, 3), (1, -1), (2, -2), (3, -3), (-1, -1), (-2, -2),
                  (-3, -3), (0, 2), (0, 3), (2, 0), (3, 0), (0, -2), (0, -3), (-2, 0), (-3, 0), (4, 4)][i - 1]
        c.rect(6 + dx, 6 + dy, 14 + dx, 14 + dy, GREY)
        c.rect(6, 6, 14, 14, WHITE)
        c.frame(6, 6, 14, 14, BLACK)
        out[f"SP_SHADOW{i}"] = (c, 8)
    return out


# --- glyphs ---------------------------------------------------------------------------------

QUESTION = [".XXXX.", "XX..XX", "....XX", "...XX.", "..XX..", "..XX..", "......", "..XX..", "..XX.."]


def glyph(c, rows, cx, top, scale, color):
    width = len(rows[0]) * scale
    left = int(cx - width / 2)
    for dy, row in enumerate(rows):
        for dx, ch in enumerate(row):
            if ch == "X":
                c.rect(left + dx * scale, top + dy * scale, left + (dx + 1) * scale, top + (dy + 1) * scale, color)


# --- cursors --------------------------------------------------------------------------------

ARROW = [
    "X...........",
    "XX..........",
    "XoX.........",
    "XooX........",
    "XoooX.......",
    "XooooX......",
    "XoooooX.....",
    "XooooooX....",
    "XoooooooX...",
    "XooooooooX..",
    "XoooooXXXXX.",
    "XooXooX.....",
    "XoX.XooX....",
    "XX..XooX....",
    "X....XooX...",
    ".....XooX...",
    "......XX....",
]
HAND = [
    ".....XX.........",
    "....XooX........",
    "....XooX........",
    "....XooX........",
    "....XooXXX......",
    "....XooXooXXX...",
    "....XooXooXooXX.",
    "XXX.XooXooXooXoX",
    "XooXXooooooooXoX",
    "XoooXoooooooooooX",
    ".XooXoooooooooooX",
    "..XoooooooooooooX",
    "..XooooooooooooX.",
    "...XoooooooooooX.",
    "...XooooooooooX..",
    "....XooooooooX...",
    "....XooooooooX...",
    "....XXXXXXXXXX...",
]
HOURGLASS = [
    "XXXXXXXXXXX",
    "XoooooooooX",
    ".XoooooooX.",
    ".XoXoXoXoX.",
    "..XoXoXoX..",
    "...XoXoX...",
    "....XoX....",
    "...XoooX...",
    "..XoooooX..",
    ".XoooXoooX.",
    ".XooXoXooX.",
    "XooXoXoXooX",
    "XXXXXXXXXXX",
]
COLORS = {"X": BLACK, "o": WHITE}


def two_way(c, horizontal, cx, cy, length, barred):
    """A double-headed arrow through (cx, cy); `barred` adds the two splitter bars."""
    def p(a, b):
        return (cx + a, cy + b) if horizontal else (cx + b, cy + a)
    outline = [p(-length, 0), p(-length + 5, -5), p(-length + 5, -2), p(length - 5, -2), p(length - 5, -5),
               p(length, 0), p(length - 5, 5), p(length - 5, 2), p(-length + 5, 2), p(-length + 5, 5)]
    c.polygon(outline, BLACK)
    inner = [p(-length + 2, 0), p(-length + 4, -2), p(-length + 4, -1), p(length - 4, -1), p(length - 4, -2),
             p(length - 2, 0), p(length - 4, 2), p(length - 4, 1), p(-length + 4, 1), p(-length + 4, 2)]
    c.polygon(inner, WHITE)
    if barred:
        for off in (-2, 1):
            a, b = p(off, -8), p(off + 1, 8)
            c.rect(int(min(a[0], b[0])), int(min(a[1], b[1])), int(max(a[0], b[0])) + 1, int(max(a[1], b[1])) + 1, BLACK)


def cursor(kind):
    c = Canvas(32, 32)
    hot = (16, 16)
    if kind in ("IDC_ARROW", "IDC_APPSTARTING", "IDC_HELP"):
        c.art(0, 0, ARROW, COLORS)
        hot = (0, 0)
        if kind == "IDC_APPSTARTING":
            c.art(14, 14, HOURGLASS, COLORS)
        if kind == "IDC_HELP":
            glyph(c, QUESTION, 19, 2, 1, BLACK)
    elif kind == "IDC_IBEAM":
        c.art(12, 7, ["XXX.XXX", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
                      "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...", "...X...",
                      "XXX.XXX"], COLORS)
        hot = (15, 15)
    elif kind == "IDC_WAIT":
        c.art(10, 9, HOURGLASS, COLORS)
        hot = (15, 15)
    elif kind == "IDC_CROSS":
        c.rect(15, 5, 16, 26, BLACK)
        c.rect(5, 15, 26, 16, BLACK)
        hot = (15, 15)
    elif kind == "IDC_UPARROW":
        c.polygon([(15.5, 3), (21, 9), (17, 9), (17, 26), (14, 26), (14, 9), (10, 9)], BLACK)
        hot = (15, 3)
    elif kind in ("IDC_SIZEWE", "IDC_SIZENS"):
        two_way(c, kind == "IDC_SIZEWE", 16, 16, 11, False)
    elif kind in ("IDC_SIZENWSE", "IDC_SIZENESW"):
        back = kind == "IDC_SIZENWSE"
        for d in range(-8, 9):
            for w in (-1, 0, 1):
                c.set(16 + d + w, 16 + (d if back else -d), BLACK)
        for sx, sy in ((-1, -1), (1, 1)):
            ex, ey = 16 + sx * 9, 16 + (sy if back else -sy) * 9
            c.polygon([(ex, ey), (ex - sx * 6, ey), (ex, ey - (sy if back else -sy) * 6)], BLACK)
    elif kind == "IDC_SIZEALL":
        two_way(c, True, 16, 16, 11, False)
        two_way(c, False, 16, 16, 11, False)
    elif kind == "IDC_NO":
        c.disc(16, 16, 11, BLACK)
        c.disc(16, 16, 8, KEY)
        for d in range(-1, 2):
            c.line(10 + d, 10, 22 + d, 22, BLACK)
    elif kind in ("IDC_HAND", "EXCOMMON_HANDCURSOR"):
        c.art(8, 2, HAND, COLORS)
        hot = (13, 2)
    elif kind.startswith("EXSPLIT_"):
        horizontal = kind.startswith("EXSPLIT_HORZ")
        two_way(c, horizontal, 16, 16, 12, True)
        if kind.endswith("HOTSPOT"):
            c.disc(16, 16, 2.5, RED)
    return c, hot


def main():
    os.makedirs(os.path.join(HERE, "bitmaps"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "icons"), exist_ok=True)
    os.makedirs(os.path.join(HERE, "cursors"), exist_ok=True)
    for name, (canvas, bits) in bitmaps().items():
        write_bmp(os.path.join(HERE, "bitmaps", name + ".bmp"), canvas, bits)
    # The icons, the file dialogs' tool bar glyphs and the slider's pictures are tools/skingen's now.
    for name in ("IDC_ARROW", "IDC_IBEAM", "IDC_WAIT", "IDC_CROSS", "IDC_UPARROW", "IDC_SIZENWSE", "IDC_SIZENESW",
                 "IDC_SIZEWE", "IDC_SIZENS", "IDC_SIZEALL", "IDC_NO", "IDC_HAND", "IDC_APPSTARTING", "IDC_HELP",
                 "EXSPLIT_HORZ", "EXSPLIT_HORZHOTSPOT", "EXSPLIT_VERT", "EXSPLIT_VERTHOTSPOT", "EXCOMMON_HANDCURSOR"):
        canvas, hot = cursor(name)
        write_icon_file(os.path.join(HERE, "cursors", name + ".cur"), [(canvas, hot)], cursor=True)


if __name__ == "__main__":
    main()
