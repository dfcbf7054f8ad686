#!/usr/bin/env python3
"""The page's icons: a rounded sky square with a drawn path, the anchor on it and the hook below.
Writes icon-192.png, icon-512.png (the installed app's icons) and favicon.ico (a 32 px PNG inside)
into the folder given. Plain Python (zlib), drawn at 4x4 samples per pixel."""
import math
import struct
import sys
import zlib
from pathlib import Path

SKY_TOP = (95, 179, 255)
SKY_BOTTOM = (40, 96, 190)
PATH = (255, 255, 255)
ANCHOR = (255, 206, 64)
HOOK = (16, 20, 28)


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


# The path (unit square coordinates, y down): a curve from the lower left up and over to the right.
CURVE = [(0.16 + 0.68 * t, 0.70 - 0.42 * math.sin(math.pi * t * 0.9)) for t in [i / 24 for i in range(25)]]
ANCHOR_AT = CURVE[10]


def colour_at(x, y):
    """RGBA of the unit-square point (x, y)."""
    # Rounded square, corner radius 0.2.
    r = 0.2
    cx, cy = min(max(x, r), 1 - r), min(max(y, r), 1 - r)
    if math.hypot(x - cx, y - cy) > r:
        return (0, 0, 0, 0)
    c = tuple(round(a + (b - a) * y) for a, b in zip(SKY_TOP, SKY_BOTTOM))
    if min(seg_dist(x, y, *CURVE[i], *CURVE[i + 1]) for i in range(len(CURVE) - 1)) < 0.035:
        c = PATH
    ax, ay = ANCHOR_AT
    # The hook hangs under the anchor: a short line and an open arc.
    if seg_dist(x, y, ax, ay, ax, ay + 0.17) < 0.022:
        c = HOOK
    hx, hy = ax - 0.05, ay + 0.17
    d = math.hypot(x - hx, y - hy)
    if abs(d - 0.05) < 0.022 and y > hy - 0.01:
        c = HOOK
    if math.hypot(x - ax, y - ay) < 0.075:
        c = ANCHOR
    return c + (255,)


def render(size, samples=4):
    rows = []
    for j in range(size):
        row = bytearray([0])
        for i in range(size):
            acc = [0, 0, 0, 0]
            for sj in range(samples):
                for si in range(samples):
                    rgba = colour_at((i + (si + 0.5) / samples) / size, (j + (sj + 0.5) / samples) / size)
                    a = rgba[3]
                    for k in range(3):
                        acc[k] += rgba[k] * a
                    acc[3] += a
            n = samples * samples
            a = acc[3] / n
            row += bytes([round(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [round(a)])
        rows.append(bytes(row))
    return rows


def png(size):
    raw = b"".join(render(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def ico(png_bytes, size):
    header = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(png_bytes), 6 + 16)
    return header + entry + png_bytes


def main():
    out = Path(sys.argv[1])
    out.mkdir(parents=True, exist_ok=True)
    for size in (192, 512):
        (out / f"icon-{size}.png").write_bytes(png(size))
    (out / "favicon.ico").write_bytes(ico(png(32), 32))


if __name__ == "__main__":
    main()
