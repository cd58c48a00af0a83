#!/usr/bin/env python3
"""Draws the demo host's icon (icon resource 128) into host_pictures/ as PNG files.

The icon is a small flowchart: a blue process box joined by an arrow to a yellow decision diamond,
on a transparent background, drawn four times larger and averaged down, at 32 x 32 and 16 x 16.
Run it again after changing the picture; the PNG files are checked in.
"""
import os
import struct
import zlib

HERE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "host_pictures")
SS = 4  # samples per pixel across


def write_png(path, width, height, pixels):
    rows = b"".join(b"\x00" + bytes(c for px in pixels[y * width:(y + 1) * width] for c in px) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


BLUE = (40, 96, 200)
BLUE_EDGE = (16, 48, 120)
YELLOW = (250, 204, 60)
YELLOW_EDGE = (150, 100, 10)
LINE = (40, 40, 40)


def colour_at(u, v):
    """The colour at a point of the unit square (u right, v down), or None where it is transparent."""
    # The process box, upper left, with rounded corners.
    bx0, by0, bx1, by1, r = 0.04, 0.06, 0.56, 0.40, 0.07
    cx = min(max(u, bx0 + r), bx1 - r)
    cy = min(max(v, by0 + r), by1 - r)
    d = ((u - cx) ** 2 + (v - cy) ** 2) ** 0.5
    if d <= r:
        return BLUE_EDGE if d > r - 0.05 else BLUE
    # The decision diamond, lower right.
    dx, dy, hw, hh = 0.68, 0.70, 0.30, 0.27
    m = abs(u - dx) / hw + abs(v - dy) / hh
    if m <= 1.0:
        return YELLOW_EDGE if m > 0.80 else YELLOW
    # The connector: down from the box, then right to the diamond's left corner, with an arrowhead.
    if 0.24 <= u <= 0.32 and 0.40 <= v <= 0.74:
        return LINE
    if 0.24 <= u <= 0.32 and 0.66 <= v <= 0.74:
        return LINE
    if 0.32 <= u <= 0.40 and abs(v - 0.70) <= 0.10 * (0.40 - u) / 0.08:
        return LINE
    return None


def draw(size):
    pixels = []
    n = size * SS
    for y in range(size):
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(SS):
                for sx in range(SS):
                    c = colour_at((x * SS + sx + 0.5) / n, (y * SS + sy + 0.5) / n)
                    if c:
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                        acc[3] += 1
            if acc[3] == 0:
                pixels.append((0, 0, 0, 0))
            else:
                k = acc[3]
                pixels.append((round(acc[0] / k), round(acc[1] / k), round(acc[2] / k), round(255 * k / (SS * SS))))
    return pixels


def main():
    os.makedirs(HERE, exist_ok=True)
    write_png(os.path.join(HERE, "icon_128.png"), 32, 32, draw(32))
    write_png(os.path.join(HERE, "icon_128_small.png"), 16, 16, draw(16))


if __name__ == "__main__":
    main()
