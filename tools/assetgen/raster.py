"""A small pure-Python rasteriser for the game's flat vector pictures: shapes in the skeleton
format (circle with optional radiusY, polygon, polyline with width, rect with optional corner radius
and rotation) drawn in world units into an RGBA PNG with supersampling."""
import math
import struct
import zlib


def color(text):
    t = text.lstrip("#")
    r, g, b = int(t[0:2], 16), int(t[2:4], 16), int(t[4:6], 16)
    a = int(t[6:8], 16) if len(t) >= 8 else 255
    return r, g, b, a


def _inside_poly(x, y, pts):
    c = False
    n = len(pts)
    for i in range(n):
        x1, y1 = pts[i]
        x2, y2 = pts[(i + 1) % n]
        if (y1 > y) != (y2 > y) and x < (x2 - x1) * (y - y1) / (y2 - y1) + x1:
            c = not c
    return c


def _seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    l2 = dx * dx + dy * dy
    t = 0 if l2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / l2))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def rect_points(s):
    """The outline of a rect shape (rounded corners as arcs), rotated and placed."""
    w, h, r = s["width"] / 2, s["height"] / 2, min(s.get("radius", 0), s["width"] / 2, s["height"] / 2)
    pts = []
    if r <= 0:
        pts = [(-w, -h), (w, -h), (w, h), (-w, h)]
    else:
        for cx, cy, a0 in ((w - r, h - r, 0), (-w + r, h - r, 90), (-w + r, -h + r, 180), (w - r, -h + r, 270)):
            for k in range(7):
                a = math.radians(a0 + 15 * k)
                pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    rot = math.radians(s.get("rotation", 0))
    c, sn = math.cos(rot), math.sin(rot)
    return [(s["x"] + x * c - y * sn, s["y"] + x * sn + y * c) for x, y in pts]


def transform(shape, m):
    """`shape` moved by the affine map m = (a, b, c, d, tx, ty): x' = a x + c y + tx, y' = b x + d y + ty."""
    a, b, c, d, tx, ty = m

    def p(x, y):
        return a * x + c * y + tx, b * x + d * y + ty

    t = shape["type"]
    if t == "circle":
        sx, sy = math.hypot(a, b), math.hypot(c, d)
        if abs(b) < 1e-6 and abs(c) < 1e-6 or shape.get("radiusY", shape["radius"]) == shape["radius"]:
            x, y = p(shape["x"], shape["y"])
            out = dict(shape, x=x, y=y, radius=shape["radius"] * sx)
            if "radiusY" in shape:
                out["radiusY"] = shape["radiusY"] * sy
            return out
        rx, ry = shape["radius"], shape.get("radiusY", shape["radius"])
        pts = [(shape["x"] + rx * math.cos(2 * math.pi * k / 40), shape["y"] + ry * math.sin(2 * math.pi * k / 40))
               for k in range(40)]
        return {"type": "polygon", "points": [v for q in pts for v in p(*q)], "color": shape["color"]}
    if t == "rect":
        pts = rect_points(shape)
        return {"type": "polygon", "points": [v for q in pts for v in p(*q)], "color": shape["color"]}
    pts = shape["points"]
    out = dict(shape, points=[v for k in range(0, len(pts), 2) for v in p(pts[k], pts[k + 1])])
    if t == "polyline":
        out["width"] = shape["width"] * math.hypot(a, b)
    return out


def _coverage(s):
    t = s["type"]
    if t == "rect":
        s = {"type": "polygon", "points": [v for q in rect_points(s) for v in q], "color": s["color"]}
        t = "polygon"
    if t == "circle":
        cx, cy, rx = s["x"], s["y"], s["radius"]
        ry = s.get("radiusY", rx)
        return (lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0), (cx - rx, cy - ry, cx + rx, cy + ry)
    p = s["points"]
    pts = [(p[k], p[k + 1]) for k in range(0, len(p), 2)]
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    if t == "polygon":
        return (lambda x, y: _inside_poly(x, y, pts)), (min(xs), min(ys), max(xs), max(ys))
    h = s["width"] / 2
    if s.get("closed"):
        pts = pts + pts[:1]
    segs = list(zip(pts, pts[1:]))
    return ((lambda x, y: any(_seg_dist(x, y, a[0], a[1], b[0], b[1]) <= h for a, b in segs)),
            (min(xs) - h, min(ys) - h, max(xs) + h, max(ys) + h))


def bounds(shapes):
    box = [1e9, 1e9, -1e9, -1e9]
    for s in shapes:
        _, (x0, y0, x1, y1) = _coverage(s)
        box = [min(box[0], x0), min(box[1], y0), max(box[2], x1), max(box[3], y1)]
    return box


class Picture:
    """size x size pixels showing the world square centred on `center` with side `span`."""

    def __init__(self, size, center, span, ss=3):
        self.size, self.center, self.span, self.ss = size, center, span, ss
        self.img = [[(0.0, 0.0, 0.0, 0.0)] * size for _ in range(size)]  # premultiplied

    def draw(self, shapes, silhouette=None):
        """Paints `shapes` in order; with `silhouette` every solid shape takes that one colour and
        faint ones (shadows, shines) are left out."""
        size, ss, px = self.size, self.ss, self.span / self.size
        x0w, y1w = self.center[0] - self.span / 2, self.center[1] + self.span / 2
        for s in shapes:
            inside, (bx0, by0, bx1, by1) = _coverage(s)
            r, g, b, a = color(s["color"])
            if silhouette:
                if a < 160:
                    continue
                r, g, b, a = color(silhouette)
            a /= 255.0
            i0, i1 = max(0, int((bx0 - x0w) / px) - 1), min(size - 1, int((bx1 - x0w) / px) + 1)
            j0, j1 = max(0, int((y1w - by1) / px) - 1), min(size - 1, int((y1w - by0) / px) + 1)
            for j in range(j0, j1 + 1):
                row = self.img[j]
                for i in range(i0, i1 + 1):
                    hits = 0
                    for sj in range(ss):
                        wy = y1w - (j + (sj + 0.5) / ss) * px
                        for si in range(ss):
                            if inside(x0w + (i + (si + 0.5) / ss) * px, wy):
                                hits += 1
                    if hits:
                        c = a * hits / (ss * ss)
                        pr, pg, pb, pa = row[i]
                        row[i] = (r / 255 * c + pr * (1 - c), g / 255 * c + pg * (1 - c), b / 255 * c + pb * (1 - c),
                                  c + pa * (1 - c))

    def rows(self):
        out = []
        for row in self.img:
            line = []
            for pr, pg, pb, pa in row:
                if pa > 0:
                    line.append((round(min(1, pr / pa) * 255), round(min(1, pg / pa) * 255),
                                 round(min(1, pb / pa) * 255), round(pa * 255)))
                else:
                    line.append((0, 0, 0, 0))
            out.append(line)
        return out

    def save(self, path):
        write_png(path, self.rows())


def write_png(path, rows):
    h, w = len(rows), len(rows[0])
    raw = bytearray()
    for row in rows:
        raw.append(0)
        for p in row:
            raw += bytes(p)

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xffffffff)

    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(bytes(raw), 9)))
        f.write(chunk(b"IEND", b""))
