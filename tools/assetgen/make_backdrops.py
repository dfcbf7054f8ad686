#!/usr/bin/env python3
"""Writes the level backdrop picture assets/Pictures/Hills.png: the crest of a row of rolling hills,
white with coverage in alpha (the levels tint it), repeating seamlessly left to right, for a tiled,
scrolling parallax layer. Only the crest band is a picture; the hills' body below it is a flat box,
which the software renderer fills far faster than a picture.

Run from anywhere: python3 tools/assetgen/make_backdrops.py
"""
import math
import struct
import zlib

import scenegen


def write_png(rel, width, height, alpha_at):
    """A white RGBA picture whose alpha at (x, y) (y = 0 at the top) is alpha_at(x, y) in 0..1."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)  # no filter
        for x in range(width):
            a = max(0, min(255, round(alpha_at(x, y) * 255)))
            rows += bytes((255, 255, 255, a))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(scenegen.asset_path(rel), "wb") as f:
        f.write(png)


# HILL_PERIODS whole waves across the width, so the picture tiles without a seam; the bottom rows
# are solid so the body box below can overlap them.
HILL_W, HILL_H, HILL_PERIODS = 1024, 64, 4
CREST_Y, CREST_AMP = 32.0, 24.0  # pixels from the top


def hills(x, y):
    crest = CREST_Y - CREST_AMP * math.sin(2 * math.pi * HILL_PERIODS * (x + 0.5) / HILL_W)
    return min(1.0, max(0.0, y + 1.0 - crest))  # one-pixel soft edge


write_png("Pictures/Hills.png", HILL_W, HILL_H, hills)
