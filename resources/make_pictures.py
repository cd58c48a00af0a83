#!/usr/bin/env python3
"""Draws the editor's own cursor, toolbar and gallery pictures into pictures/ as PNG files.

Cursors are 32 x 32 with transparent backgrounds; the toolbar strip holds one 16 x 16 picture per
button of toolbar 128, in button order, on magenta (the strip's key colour).
Run it again after changing a picture; the PNG files are checked in.
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "pictures")


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * width:(y + 1) * width] for c in px) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


class Canvas:
    def __init__(self, w, h, fill):
        self.w, self.h = w, h
        self.px = [fill] * (w * h)

    def set(self, x, y, c):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.px[y * self.w + x] = c

    def line(self, x0, y0, x1, y1, c):
        n = max(abs(x1 - x0), abs(y1 - y0), 1)
        for i in range(n + 1):
            self.set(round(x0 + (x1 - x0) * i / n), round(y0 + (y1 - y0) * i / n), c)

    def rect(self, x0, y0, x1, y1, c, fill=None):
        if fill is not None:
            for y in range(y0 + 1, y1):
                for x in range(x0 + 1, x1):
                    self.set(x, y, fill)
        self.line(x0, y0, x1, y0, c)
        self.line(x1, y0, x1, y1, c)
        self.line(x1, y1, x0, y1, c)
        self.line(x0, y1, x0, y0, c)


BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)


def outlined(c, points):
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        for dx in (-1, 0, 1):
            for dy in (-1, 0, 1):
                c.line(x0 + dx, y0 + dy, x1 + dx, y1 + dy, WHITE)
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        c.line(x0, y0, x1, y1, BLACK)


def arrow(c):
    outlined(c, [(1, 1), (1, 17), (5, 13), (8, 20), (10, 19), (7, 12), (12, 12), (1, 1)])


def cross(c):
    outlined(c, [(15, 3), (15, 27)])
    outlined(c, [(3, 15), (27, 15)])


def double_arrow(c, a, b):
    (x0, y0), (x1, y1) = a, b
    outlined(c, [a, b])
    dx, dy = (x1 - x0), (y1 - y0)
    n = max(abs(dx), abs(dy))
    ux, uy = dx / n, dy / n
    for (px, py, sx) in ((x0, y0, 1), (x1, y1, -1)):
        for s in (1, -1):
            tx = px + sx * (ux * 5) + s * (-uy * 4)
            ty = py + sx * (uy * 5) + s * (ux * 4)
            outlined(c, [(px, py), (round(tx), round(ty))])


# Each cursor: resource id -> (picture drawing, hot spot).
def cursor_pictures():
    def mark(kind):
        def draw(c):
            cross(c)
            # A small figure at the lower right tells the tools apart.
            if kind == "rect":
                c.rect(19, 19, 29, 27, BLACK, WHITE)
            elif kind == "ellipse":
                for i in range(64):
                    import math
                    c.set(round(24 + 5 * math.cos(i / 10.2)), round(23 + 4 * math.sin(i / 10.2)), BLACK)
            elif kind == "line":
                outlined(c, [(19, 28), (29, 18)])
            elif kind == "arc":
                outlined(c, [(19, 28), (21, 21), (29, 19)])
            elif kind == "bezier":
                outlined(c, [(19, 28), (22, 19), (26, 28), (29, 19)])
            elif kind == "text":
                outlined(c, [(20, 19), (28, 19)])
                outlined(c, [(24, 19), (24, 29)])
            elif kind == "connector":
                outlined(c, [(19, 19), (24, 19), (24, 28), (29, 28)])
            elif kind == "point":
                c.rect(21, 21, 27, 27, BLACK, WHITE)
                c.line(21, 21, 27, 27, BLACK)
            elif kind == "pen":
                outlined(c, [(19, 29), (29, 19)])
                outlined(c, [(19, 29), (22, 29)])
        return draw

    def sizing(a, b):
        return lambda c: double_arrow(c, a, b)

    def arrow_with(kind):
        def draw(c):
            arrow(c)
            if kind == "move":
                double_arrow(c, (14, 24), (30, 24))
                double_arrow(c, (22, 16), (22, 30))
            elif kind == "copy":
                c.rect(16, 20, 26, 30, BLACK, WHITE)
                c.line(21, 22, 21, 28, BLACK)
                c.line(18, 25, 24, 25, BLACK)
            elif kind == "rotate":
                outlined(c, [(18, 20), (24, 18), (29, 22), (29, 28)])
                outlined(c, [(29, 28), (26, 25)])
            elif kind == "link":
                c.rect(17, 20, 23, 26, BLACK, WHITE)
                c.rect(23, 24, 29, 30, BLACK, WHITE)
            elif kind == "no":
                for i in range(72):
                    import math
                    c.set(round(23 + 6 * math.cos(i / 11.5)), round(24 + 6 * math.sin(i / 11.5)), BLACK)
                c.line(19, 20, 27, 28, BLACK)
            elif kind == "guide":
                outlined(c, [(15, 26), (31, 26)])
        return draw

    centre = (15, 15)
    return {
        151: (arrow_with("move"), (1, 1)),
        152: (arrow_with("copy"), (1, 1)),
        179: (mark("rect"), centre),
        180: (mark("point"), centre),
        181: (mark("ellipse"), centre),
        182: (arrow_with("link"), (1, 1)),
        183: (mark("line"), centre),
        184: (mark("text"), centre),
        185: (sizing((4, 4), (27, 27)), centre),
        186: (sizing((27, 4), (4, 27)), centre),
        187: (arrow_with("rotate"), (1, 1)),
        188: (sizing((15, 3), (15, 28)), centre),
        189: (sizing((3, 15), (28, 15)), centre),
        190: (mark("arc"), centre),
        191: (mark("bezier"), centre),
        192: (mark("connector"), centre),
        193: (mark("pen"), centre),
        194: (arrow_with("guide"), (1, 1)),
        195: (sizing((15, 3), (15, 28)), centre),
        196: (sizing((4, 4), (27, 27)), centre),
        197: (sizing((3, 15), (28, 15)), centre),
        198: (sizing((27, 4), (4, 27)), centre),
        199: (lambda c: arrow(c), (1, 1)),
        200: (arrow_with("no"), (1, 1)),
        201: (cross, centre),
    }


# Toolbar 128, one picture per button in order.
TOOLBAR = [32820, 57600, 57601, 57604, 57607, 33018, 57635, 57634, 57637, 32887, 57643, 57644,
           32780, 32782, 32783, 32781, 32847, 32849, 32815, 32784, 32851, 32790, 32786, 32787, 32898, 32789, 32895]


def button(c, ox, cmd):
    B = (0, 0, 0, 255)
    blue = (30, 80, 200, 255)
    yellow = (240, 200, 40, 255)
    white = (255, 255, 255, 255)
    red = (200, 30, 30, 255)
    green = (30, 150, 60, 255)

    def r(x0, y0, x1, y1, col=B, fill=None):
        c.rect(ox + x0, y0, ox + x1, y1, col, fill)

    def l(x0, y0, x1, y1, col=B):
        c.line(ox + x0, y0, ox + x1, y1, col)

    if cmd == 32820:
        r(1, 2, 6, 13, B, yellow); r(7, 2, 14, 13, B, white)
    elif cmd == 57600:
        r(3, 1, 12, 14, B, white); l(9, 1, 12, 4)
    elif cmd == 57601:
        r(1, 5, 14, 13, B, yellow); l(1, 5, 5, 3); l(5, 3, 8, 5)
    elif cmd == 57604:
        r(2, 2, 13, 13, B, blue); r(4, 2, 11, 6, B, white); r(5, 9, 10, 13, B, white)
    elif cmd == 57607:
        r(2, 7, 13, 12, B, (190, 190, 190, 255)); r(4, 2, 11, 7, B, white); r(4, 10, 11, 14, B, white)
    elif cmd == 33018:
        r(2, 2, 13, 13, red); l(2, 7, 13, 7, red)
    elif cmd == 57635:
        l(4, 1, 10, 10); l(11, 1, 5, 10); r(2, 10, 6, 14); r(9, 10, 13, 14)
    elif cmd == 57634:
        r(1, 1, 8, 10, B, white); r(6, 5, 14, 14, B, white)
    elif cmd == 57637:
        r(2, 2, 11, 14, B, yellow); r(6, 6, 14, 14, B, white)
    elif cmd == 32887:
        l(3, 3, 12, 12, red); l(12, 3, 3, 12, red); l(4, 3, 13, 12, red); l(13, 3, 4, 12, red)
    elif cmd == 57643:
        l(3, 6, 12, 6, blue); l(3, 6, 6, 3, blue); l(3, 6, 6, 9, blue); l(12, 6, 12, 12, blue)
    elif cmd == 57644:
        l(3, 6, 12, 6, blue); l(12, 6, 9, 3, blue); l(12, 6, 9, 9, blue); l(3, 6, 3, 12, blue)
    elif cmd == 32780:
        l(4, 2, 4, 13); l(4, 2, 12, 10); l(4, 13, 7, 10); l(7, 10, 12, 10)
    elif cmd == 32782:
        r(2, 3, 13, 12, B, blue)
    elif cmd == 32783:
        import math
        for i in range(80):
            c.set(ox + round(7.5 + 6 * math.cos(i / 12.7)), round(7.5 + 5 * math.sin(i / 12.7)), B)
    elif cmd == 32781:
        l(2, 13, 13, 2)
    elif cmd == 32847:
        l(2, 13, 4, 6); l(4, 6, 8, 3); l(8, 3, 13, 2)
    elif cmd == 32849:
        l(2, 13, 5, 3); l(5, 3, 10, 13); l(10, 13, 13, 2)
    elif cmd == 32815:
        r(1, 1, 5, 5, B, white); r(10, 10, 14, 14, B, white); l(5, 3, 8, 3); l(8, 3, 8, 12); l(8, 12, 10, 12)
    elif cmd == 32784:
        l(3, 2, 12, 2); l(7, 2, 7, 13); l(8, 2, 8, 13)
    elif cmd == 32851:
        r(1, 2, 14, 13, B, white); l(2, 12, 6, 7, green); l(6, 7, 9, 10, green); l(9, 10, 13, 5, green)
    elif cmd == 32790:
        l(2, 13, 7, 2); l(7, 2, 12, 13); l(4, 9, 10, 9); l(1, 14, 14, 14, red)
    elif cmd == 32786:
        l(2, 4, 13, 4); l(2, 8, 13, 8, blue); l(2, 9, 13, 9, blue); l(2, 12, 13, 12, red)
    elif cmd == 32787:
        r(2, 5, 10, 13, B, yellow); l(10, 3, 13, 9, blue); l(13, 9, 13, 12, blue)
    elif cmd == 32898:
        r(1, 1, 8, 8, B, blue); r(6, 6, 14, 14, B, yellow)
    elif cmd == 32789:
        r(3, 3, 11, 11, B, white); l(10, 10, 14, 14)
    elif cmd == 32895:
        r(2, 2, 13, 13, blue, white); l(7, 4, 7, 5, blue); l(7, 7, 7, 11, blue); l(8, 7, 8, 11, blue)


def main():
    os.makedirs(HERE, exist_ok=True)
    for rid, (draw, _) in cursor_pictures().items():
        c = Canvas(32, 32, CLEAR)
        draw(c)
        write_png(os.path.join(HERE, "cursor_%d.png" % rid), 32, 32, c.px)
    strip = Canvas(16 * len(TOOLBAR), 16, (255, 0, 255, 255))
    for i, cmd in enumerate(TOOLBAR):
        button(strip, 16 * i, cmd)
    write_png(os.path.join(HERE, "toolbar_128.png"), strip.w, 16, strip.px)
    # Bitmap 155: the small picture of every gallery item, a framed shape on magenta.
    small = Canvas(16, 16, (255, 0, 255, 255))
    small.rect(1, 3, 14, 12, (0, 0, 128, 255), (255, 255, 255, 255))
    small.rect(4, 6, 11, 9, (0, 0, 128, 255), (128, 192, 255, 255))
    write_png(os.path.join(HERE, "bitmap_155.png"), 16, 16, small.px)


if __name__ == "__main__":
    main()
