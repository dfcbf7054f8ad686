#!/usr/bin/env python3
"""Writes the character's face pictures (assets/Pictures/Faces/<Emotion>.png) from the face
shapes of assets/skeletons/player.json, so the ragdoll's face matches the animated figure's.

Each picture covers the head's inner disc (0.63 x 0.63 world units centred on the head) on a
transparent background; shapes are rasterised with 4 x 4 supersampling. Pure Python, no packages.
"""
import json
import math
import os
import struct
import zlib

from scenegen import ASSETS

HERE = os.path.join(ASSETS, "Pictures")
SIZE = 96           # pixels per side
SPAN = 0.63         # world units per side
CENTER = (0.0, 0.36)  # head centre in the head bone's space
SS = 4


def color(text):
    t = text.lstrip("#")
    r, g, b = int(t[0:2], 16), int(t[2:4], 16), int(t[4:6], 16)
    a = int(t[6:8], 16) if len(t) >= 8 else 255
    return r, g, b, a


def inside_poly(x, y, pts):
    c = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    qx, qy = ax + t * dx, ay + t * dy
    return math.hypot(px - qx, py - qy)


def coverage_fn(s):
    t = s["type"]
    if t == "circle":
        cx, cy, rx = s["x"], s["y"], s["radius"]
        ry = s.get("radiusY", rx)
        return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0, (cx - rx, cy - ry, cx + rx, cy + ry)
    p = s["points"]
    pts = [(p[k], p[k + 1]) for k in range(0, len(p), 2)]
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    if t == "polygon":
        return lambda x, y: inside_poly(x, y, pts), (min(xs), min(ys), max(xs), max(ys))
    h = s["width"] / 2
    segs = list(zip(pts, pts[1:]))
    return (lambda x, y: any(seg_dist(x, y, a[0], a[1], b[0], b[1]) <= h for a, b in segs),
            (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h))


def render(shapes):
    img = [[(0.0, 0.0, 0.0, 0.0)] * SIZE for _ in range(SIZE)]  # premultiplied floats
    px = SPAN / SIZE
    x0w, y1w = CENTER[0] - SPAN / 2, CENTER[1] + SPAN / 2
    for s in shapes:
        inside, (bx0, by0, bx1, by1) = coverage_fn(s)
        r, g, b, a = color(s["color"])
        a /= 255.0
        i0 = max(0, int((bx0 - x0w) / px) - 1)
        i1 = min(SIZE - 1, int((bx1 - x0w) / px) + 1)
        j0 = max(0, int((y1w - by1) / px) - 1)
        j1 = min(SIZE - 1, int((y1w - by0) / px) + 1)
        for j in range(j0, j1 + 1):
            row = img[j]
            for i in range(i0, i1 + 1):
                hits = 0
                for sj in range(SS):
                    wy = y1w - (j + (sj + 0.5) / SS) * px
                    for si in range(SS):
                        wx = x0w + (i + (si + 0.5) / SS) * px
                        if inside(wx, wy):
                            hits += 1
                if hits:
                    c = a * hits / (SS * SS)
                    pr, pg, pb, pa = row[i]
                    row[i] = (r / 255 * c + pr * (1 - c), g / 255 * c + pg * (1 - c), b / 255 * c + pb * (1 - c),
                              c + pa * (1 - c))
    return img


def write_png(path, img):
    raw = bytearray()
    for row in img:
        raw.append(0)
        for pr, pg, pb, pa in row:
            if pa > 0:
                raw += bytes([round(min(1, pr / pa) * 255), round(min(1, pg / pa) * 255),
                              round(min(1, pb / pa) * 255), round(pa * 255)])
            else:
                raw += b"\0\0\0\0"

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))


if __name__ == "__main__":
    skel = json.load(open(os.path.join(ASSETS, "skeletons", "player.json")))
    faces = skel["skins"]["default"]["face"]
    os.makedirs(os.path.join(HERE, "Faces"), exist_ok=True)
    for name, shapes in faces.items():
        write_png(os.path.join(HERE, "Faces", name + ".png"), render(shapes))
        print("Faces/%s.png" % name)
