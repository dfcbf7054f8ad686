#!/usr/bin/env python3
"""Writes the pictures of the toolkit demo scenes:
- Pictures/CurveStripe.png: a white-and-soft-grey chevron band the curve demo's line scrolls along;
- Pictures/PixelRocket.png: a small rocket, one pixel per block of the pixel figure demo, with
  transparent pixels around it.

Run from anywhere: python3 tools/assetgen/make_demo_pictures.py
"""
import struct
import zlib

import scenegen


def write_rgba_png(rel, width, height, rgba_at):
    """An RGBA picture whose pixel at (x, y) (y = 0 at the top) is rgba_at(x, y), four 0..255 ints."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows += bytes(rgba_at(x, y))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(scenegen.asset_path(rel), "wb") as f:
        f.write(png)


def stripe(x, y):
    # A chevron pointing along the line: light where (x + |y - 8|) mod 16 < 8.
    light = (x + abs(y - 8)) % 16 < 8
    return (255, 255, 255, 255) if light else (200, 214, 232, 255)


ROCKET = [
    "....R....",
    "...RWR...",
    "...WBW...",
    "..WWBWW..",
    "..WWWWW..",
    "..WWWWW..",
    ".RWWWWWR.",
    "RR.OOO.RR",
    "....Y....",
]
PALETTE = {
    "R": (214, 74, 74, 255),
    "W": (236, 238, 242, 255),
    "B": (74, 144, 214, 255),
    "O": (240, 150, 50, 255),
    "Y": (250, 214, 70, 255),
    ".": (0, 0, 0, 0),
}

write_rgba_png("Pictures/CurveStripe.png", 16, 16, stripe)
write_rgba_png("Pictures/PixelRocket.png", len(ROCKET[0]), len(ROCKET), lambda x, y: PALETTE[ROCKET[y][x]])
