#!/usr/bin/env python3
"""Writes the level backdrop pictures under assets/Pictures/ (white with coverage in alpha, so the
levels tint them with their own colours):

  SkyRamp.png  a vertical ramp from clear (top) to opaque (bottom): tinted with the horizon colour
               over the camera's sky colour it gives a smooth sky gradient;
  Hills.png    a row of rolling hills whose crest repeats seamlessly left to right, for a tiled,
               scrolling parallax layer.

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


# The ramp: 512 rows so neighbouring rows differ by at most one alpha step.
write_png("Pictures/SkyRamp.png", 2, 512, lambda x, y: (y + 0.5) / 512)

# The hills: HILL_PERIODS whole waves across the width, so the picture tiles without a seam. The
# crest sits in the top band; everything below it is solid, so the picture can reach far down.
HILL_W, HILL_H, HILL_PERIODS = 1024, 512, 5
CREST_Y, CREST_AMP = 24.0, 17.0  # pixels from the top


def hills(x, y):
    crest = CREST_Y - CREST_AMP * math.sin(2 * math.pi * HILL_PERIODS * (x + 0.5) / HILL_W)
    return min(1.0, max(0.0, y + 1.0 - crest))  # one-pixel soft edge


write_png("Pictures/Hills.png", HILL_W, HILL_H, hills)
