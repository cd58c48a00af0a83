#!/usr/bin/env python3
"""Draws the print preview's button strips (bitmaps 304 to 310) and the About box's icon (130) into
pictures/ as PNG files.

Each strip holds four 22 x 20 images side by side: normal, pressed, focused and disabled. They are
drawn only in black, dark grey (128), light grey (192) and white, the colours that the system colour
mapping turns into the button text, shadow, face and highlight colours.
Run it again after changing a picture; the PNG files are checked in.
"""
import os

from make_pictures import HERE, Canvas, write_png

BLACK = (0, 0, 0, 255)
DARK = (128, 128, 128, 255)
FACE = (192, 192, 192, 255)
WHITE = (255, 255, 255, 255)
CLEAR = (0, 0, 0, 0)
BLUE = (0, 0, 160, 255)
W, H = 22, 20


def page(c, x, y, w, h):
    c.rect(x, y, x + w, y + h, BLACK, WHITE)
    for i in range(2, h - 1, 2):
        c.line(x + 2, y + i, x + w - 2, y + i, DARK)


def arrow(c, x, y, right):
    # A filled triangle pointing right or left, 6 wide and 11 high.
    for i in range(6):
        col = x + i if right else x + 5 - i
        c.line(col, y + i, col, y + 10 - i, BLACK)


def magnifier(c, x, y, plus):
    for dy in range(-4, 5):
        for dx in range(-4, 5):
            d = dx * dx + dy * dy
            if 12 <= d <= 20:
                c.set(x + dx, y + dy, BLACK)
            elif d < 12:
                c.set(x + dx, y + dy, WHITE)
    c.line(x - 2, y, x + 2, y, BLACK)
    if plus:
        c.line(x, y - 2, x, y + 2, BLACK)
    for i in range(4):
        c.line(x + 3 + i, y + 4 + i, x + 4 + i, y + 4 + i, BLACK)


def printer(c, x, y):
    c.rect(x + 3, y, x + 11, y + 5, BLACK, WHITE)
    c.rect(x, y + 5, x + 14, y + 10, BLACK, DARK)
    c.rect(x + 3, y + 8, x + 11, y + 13, BLACK, WHITE)


GLYPHS = {
    304: lambda c, x, y: arrow(c, x + 6, y + 2, True),
    305: lambda c, x, y: (page(c, x + 1, y + 1, 7, 11), page(c, x + 9, y + 3, 7, 11)),
    306: lambda c, x, y: arrow(c, x + 6, y + 2, False),
    307: lambda c, x, y: printer(c, x + 2, y + 1),
    308: lambda c, x, y: page(c, x + 4, y + 1, 9, 13),
    309: lambda c, x, y: magnifier(c, x + 8, y + 7, True),
    310: lambda c, x, y: magnifier(c, x + 8, y + 7, False),
}


def button(c, ox, glyph, state):
    # The raised (or, pressed, sunken) face of a push button.
    pressed = state == 1
    c.rect(ox, 0, ox + W - 1, H - 1, FACE, FACE)
    top, bottom = (DARK, WHITE) if pressed else (WHITE, BLACK)
    c.line(ox, 0, ox + W - 1, 0, top)
    c.line(ox, 0, ox, H - 1, top)
    c.line(ox, H - 1, ox + W - 1, H - 1, bottom)
    c.line(ox + W - 1, 0, ox + W - 1, H - 1, bottom)
    if not pressed:
        c.line(ox + 1, H - 2, ox + W - 2, H - 2, DARK)
        c.line(ox + W - 2, 1, ox + W - 2, H - 2, DARK)
    shift = 1 if pressed else 0
    g = Canvas(16, 15, CLEAR)
    glyph(g, 0, 0)
    for y in range(15):
        for x in range(16):
            p = g.px[y * 16 + x]
            if p == CLEAR:
                continue
            tx, ty = ox + 3 + x + shift, 2 + y + shift
            if state == 3:
                # Disabled: the dark parts embossed in shadow and highlight, the rest left as face.
                if p == BLACK:
                    c.set(tx + 1, ty + 1, WHITE)
                    c.set(tx, ty, DARK)
            else:
                c.set(tx, ty, p)
    if state == 2:
        # The focus: a dotted frame inside the edge.
        for x in range(ox + 3, ox + W - 3, 2):
            c.set(x, 3, BLACK)
            c.set(x, H - 4, BLACK)
        for y in range(3, H - 3, 2):
            c.set(ox + 3, y, BLACK)
            c.set(ox + W - 4, y, BLACK)


def strip(number):
    c = Canvas(4 * W, H, FACE)
    for state in range(4):
        button(c, state * W, GLYPHS[number], state)
    write_png(os.path.join(HERE, "bitmap_%d.png" % number), c.w, c.h, c.px)


def about_icon(size):
    # A sheet with a flowchart of two boxes joined by a connector, on a transparent ground.
    c = Canvas(size, size, CLEAR)
    s = size / 32
    c.rect(int(3 * s), int(1 * s), int(28 * s), int(30 * s), BLACK, WHITE)
    c.rect(int(8 * s), int(5 * s), int(23 * s), int(11 * s), BLUE, (160, 200, 255, 255))
    c.rect(int(8 * s), int(20 * s), int(23 * s), int(26 * s), BLUE, (160, 200, 255, 255))
    c.line(int(15 * s), int(11 * s), int(15 * s), int(20 * s), BLACK)
    c.line(int(13 * s), int(18 * s), int(15 * s), int(20 * s), BLACK)
    c.line(int(17 * s), int(18 * s), int(15 * s), int(20 * s), BLACK)
    return c


if __name__ == "__main__":
    for n in sorted(GLYPHS):
        strip(n)
    for size, name in ((32, "icon_130"), (16, "icon_130_small")):
        c = about_icon(size)
        write_png(os.path.join(HERE, name + ".png"), c.w, c.h, c.px)
