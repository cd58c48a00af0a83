#!/usr/bin/env python3
"""Draws the Shadow dialog's nudge icons (icon resources 222 to 230) into dialogs/pictures/ as PNG files.

Nine 32 x 32 black glyphs on a transparent background, in button order: arrows pointing up-left, up,
up-right, left, a dot, right, down-left, down, down-right. Each arrow is a shaft with a triangular
head, drawn four times larger and averaged down. Run it again after changing them; the PNG files
are checked in.
"""
import math
import os

from make_host_icon import write_png

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "dialogs", "pictures")
SIZE = 32
SS = 4  # samples per pixel across


def inside_arrow(x, y, dx, dy):
    """Whether (x, y), centred on the icon (units of the icon's half size), lies on an arrow pointing (dx, dy)."""
    length = math.hypot(dx, dy)
    ux, uy = dx / length, dy / length
    # Coordinates along the arrow (a) and across it (b).
    a = x * ux + y * uy
    b = -x * uy + y * ux
    tail, neck, tip = -0.75, 0.15, 0.8
    if tail <= a <= neck and abs(b) <= 0.14:
        return True
    if neck <= a <= tip:
        half = 0.5 * (tip - a) / (tip - neck)
        return abs(b) <= half
    return False


def inside_dot(x, y):
    return x * x + y * y <= 0.3 * 0.3


def draw(direction):
    pixels = []
    for py in range(SIZE):
        for px in range(SIZE):
            hits = 0
            for sy in range(SS):
                for sx in range(SS):
                    x = ((px + (sx + 0.5) / SS) / SIZE) * 2 - 1
                    y = ((py + (sy + 0.5) / SS) / SIZE) * 2 - 1
                    if direction is None:
                        hits += inside_dot(x, y)
                    else:
                        hits += inside_arrow(x, y, *direction)
            pixels.append((0, 0, 0, round(255 * hits / (SS * SS))))
    return pixels


def main():
    os.makedirs(HERE, exist_ok=True)
    directions = [(-1, -1), (0, -1), (1, -1), (-1, 0), None, (1, 0), (-1, 1), (0, 1), (1, 1)]
    for k, direction in enumerate(directions):
        write_png(os.path.join(HERE, "nudge_icon_%d.png" % (222 + k)), SIZE, SIZE, draw(direction))


if __name__ == "__main__":
    main()
