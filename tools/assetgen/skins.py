"""The character skins of the catalogue as the anchor shows them: 14 looks (birds, a flying poop,
airplanes, balloons), each with its own trail, in the anchor's local world units (the bar the
ragdoll hangs from runs along y = -0.28 from x = -0.78 to 0.78 and is shared by every look).

Shapes use the skeleton format (circle with optional radiusY, polygon, polyline, rect), so the same
data builds the anchor template (make_shared.py) and the shop pictures (make_items.py).
"""
import math

INK = "#343a4a"
WHITE = "#ffffff"
STRING = INK
BAR_Y = -0.28


def rnd(v):
    return round(v, 4)


def circle(r, x=0.0, y=0.0, color=INK, ry=None):
    s = {"type": "circle", "x": rnd(x), "y": rnd(y), "radius": rnd(r), "color": color}
    if ry is not None:
        s["radiusY"] = rnd(ry)
    return s


def poly(points, color=INK):
    return {"type": "polygon", "points": [rnd(v) for p in points for v in p], "color": color}


def line(points, width, color=INK):
    return {"type": "polyline", "points": [rnd(v) for p in points for v in p], "width": rnd(width), "color": color}


def rect(w, h, x=0.0, y=0.0, color=INK, radius=0.0, rotation=0.0):
    s = {"type": "rect", "x": rnd(x), "y": rnd(y), "width": rnd(w), "height": rnd(h), "color": color}
    if radius:
        s["radius"] = rnd(radius)
    if rotation:
        s["rotation"] = rotation
    return s


def strings(top_l=(-0.12, -0.12), top_r=(0.12, -0.12)):
    return [line([top_l, (-0.7, BAR_Y)], 0.035, STRING), line([top_r, (0.7, BAR_Y)], 0.035, STRING)]


# ---------------------------------------------------------------- birds
def bird(body, belly, wing, beak="#e76f51", crest=None, mask=None, owl=False, crown=None):
    s = [circle(0.48, 0.03, 0.09, "#00000022", ry=0.32),
         poly([(-0.38, 0.2), (-0.68, 0.36), (-0.62, 0.08), (-0.38, 0.06)], wing)]
    if crest:
        s.append(poly([(0.02, 0.38), (0.12, 0.66), (0.2, 0.4)], crest))
        s.append(poly([(-0.1, 0.36), (-0.04, 0.58), (0.06, 0.4)], crest))
    if owl:
        s.append(poly([(0.02, 0.36), (0.06, 0.6), (0.16, 0.4)], wing))
        s.append(poly([(0.28, 0.36), (0.4, 0.58), (0.42, 0.34)], wing))
    s += [circle(0.46, 0, 0.12, body, ry=0.31),
          circle(0.3, 0.06, 0.03, belly, ry=0.17),
          poly([(-0.2, 0.22), (0.1, 0.24), (-0.05, 0.58), (-0.32, 0.5)], wing)]
    if mask:
        s.append(circle(0.16, 0.25, 0.22, mask, ry=0.1))
    if owl:
        s += [circle(0.13, 0.16, 0.25, WHITE), circle(0.13, 0.36, 0.25, WHITE),
              circle(0.06, 0.19, 0.25, INK), circle(0.06, 0.38, 0.25, INK)]
    else:
        s += [circle(0.09, 0.22, 0.24, WHITE), circle(0.045, 0.25, 0.24, INK)]
    s.append(poly([(0.42, 0.2), (0.62, 0.12), (0.42, 0.06)], beak))
    if crown:
        s.append(poly([(-0.14, 0.4), (-0.1, 0.62), (-0.02, 0.5), (0.06, 0.66), (0.14, 0.5), (0.22, 0.62),
                       (0.24, 0.4)], crown))
    return s + strings()


def poop():
    brown, light, dark = "#8d6748", "#a87f5c", "#6e4f36"
    s = [circle(0.5, 0.0, 0.0, "#00000022", ry=0.12),
         circle(0.5, 0.0, 0.06, brown, ry=0.2),
         circle(0.38, 0.0, 0.3, light, ry=0.17),
         circle(0.25, 0.0, 0.5, brown, ry=0.13),
         poly([(-0.1, 0.58), (0.1, 0.62), (0.14, 0.82)], light),
         circle(0.08, -0.13, 0.3, WHITE), circle(0.08, 0.13, 0.3, WHITE),
         circle(0.04, -0.11, 0.3, INK), circle(0.04, 0.15, 0.3, INK),
         line([(-0.1, 0.14), (0.0, 0.1), (0.1, 0.14)], 0.035, dark)]
    for x in (-0.3, 0.0, 0.3):
        s.append(line([(x, 0.78), (x + 0.06, 0.88), (x - 0.02, 0.98), (x + 0.05, 1.08)], 0.035, "#9cc57a"))
    return s + strings((-0.3, -0.08), (0.3, -0.08))


# ---------------------------------------------------------------- airplanes
def airplane(hull, wing, window="#8ecae6", stripe=None, jet=False):
    s = [circle(0.62, 0.0, 0.08, "#00000022", ry=0.15),
         poly([(-0.5, 0.12), (-0.7, 0.5), (-0.52, 0.5), (-0.3, 0.16)], wing),
         circle(0.62, 0.0, 0.12, hull, ry=0.17)]
    if stripe:
        s.append(rect(1.0, 0.06, -0.05, 0.08, stripe, 0.03))
    s += [poly([(-0.18, 0.06), (0.18, 0.06), (0.0, -0.28), (-0.3, -0.24)], wing),
          circle(0.07, 0.24, 0.16, window), circle(0.07, 0.4, 0.16, window)]
    if jet:
        s += [poly([(-0.62, 0.04), (-0.86, 0.14), (-0.86, 0.02)], "#ffb703"),
              poly([(0.56, 0.18), (0.74, 0.12), (0.56, 0.04)], hull)]
    else:
        s += [rect(0.06, 0.5, 0.66, 0.12, "#6b705c", 0.03), circle(0.05, 0.64, 0.12, INK)]
    return s + strings((-0.15, 0.0), (0.15, 0.0))


# ---------------------------------------------------------------- balloons
def balloon(cx, cy, r, color, shine="#ffffff66", knot_to=(0.0, -0.04)):
    return [line([(cx, cy - r * 1.15), (cx * 0.5 + knot_to[0] * 0.5, (cy - r * 1.15 + knot_to[1]) / 2 - 0.05),
                  knot_to], 0.03, STRING),
            circle(r, cx, cy, color, ry=r * 1.15),
            poly([(cx - 0.06, cy - r * 1.15 + 0.01), (cx + 0.06, cy - r * 1.15 + 0.01), (cx, cy - r * 1.15 + 0.1)],
                 color),
            circle(r * 0.22, cx - r * 0.42, cy + r * 0.45, shine, ry=r * 0.32)]


def balloons(specs):
    s = [circle(0.2, 0.0, -0.06, "#00000022", ry=0.06)]
    for cx, cy, r, c in specs:
        s += balloon(cx, cy, r, c)
    return s + [circle(0.05, 0.0, -0.04, INK)] + strings((-0.02, -0.04), (0.02, -0.04))


def bear_balloon():
    pink, dark = "#ef7fb0", "#d9628f"
    s = [circle(0.2, 0.0, -0.06, "#00000022", ry=0.06)]
    s += balloon(0.0, 0.62, 0.4, pink)
    s += [circle(0.13, -0.3, 0.98, pink), circle(0.13, 0.3, 0.98, pink),
          circle(0.06, -0.3, 0.98, dark), circle(0.06, 0.3, 0.98, dark),
          circle(0.05, -0.13, 0.68, INK), circle(0.05, 0.13, 0.68, INK),
          circle(0.08, -0.24, 0.54, "#ffb3cf"), circle(0.08, 0.24, 0.54, "#ffb3cf"),
          line([(-0.1, 0.54), (0.0, 0.49), (0.1, 0.54)], 0.035, INK)]
    return s + [circle(0.05, 0.0, -0.04, INK)] + strings((-0.02, -0.04), (0.02, -0.04))


def trail(color, width=0.5, time=0.7):
    """One translucent colour along the whole trail, tapering from `width` to a point over `time`
    seconds."""
    return {"startColor": color, "endColor": color, "startWidth": width, "endWidth": 0.0, "time": time}


# id, name, preview type of the shop, shapes, trail
SKINS = [
    ("Sunny", "Bird", bird("#f6bd60", "#fbe3b0", "#e9a03b"), trail("#ffd166cc")),
    ("Teal", "Bird", bird("#5fb3a7", "#d9f0ec", "#3f8a80", "#f4a261", crest="#3f8a80"), trail("#2a9d8fcc")),
    ("Jay", "Bird", bird("#4d96d9", "#dcebfa", "#2f6fb0", "#f4a261", crest="#2f6fb0"), trail("#3a86ffcc")),
    ("Cardinal", "Bird", bird("#e63946", "#f8c9cc", "#b02a35", "#ffb703", crest="#b02a35", mask="#2b2d42"),
     trail("#e63946cc", width=0.4)),
    ("Owl", "Bird", bird("#6c5ba7", "#d8d0f0", "#4a3d80", "#ffb703", owl=True), trail("#8e6bd8cc", 0.5, 1.0)),
    ("Stinky", "Shit", poop(), trail("#9cc57acc", 0.55, 0.9)),
    ("Flamingo", "Bird", bird("#ef6fa8", "#ffd6e8", "#c94f88", "#343a4a"), trail("#ef6fa8cc", width=0.35)),
    ("Biplane", "Airplane", airplane("#f1ead8", "#e07a5f"), trail("#ffffffdd", 0.3, 1.2)),
    ("Jet", "Airplane", airplane("#3a86ff", "#1d4e89", "#d7f0ff", stripe="#ffffff", jet=True),
     trail("#ffb703dd", 0.35, 0.8)),
    ("Sky", "Balloon_Tarvo", balloons([(0.0, 0.62, 0.42, "#4d96d9")]), trail("#8ecae6cc", width=0.4)),
    ("Golden", "Bird", bird("#ffc83d", "#fff1c1", "#e0a100", "#e76f51", crown="#f4a261"),
     trail("#ffd700ee", 0.5, 0.9)),
    ("Trio", "Balloon_Multiple", balloons([(-0.36, 0.6, 0.3, "#f4a261"), (0.36, 0.6, 0.3, "#8e6bd8"),
                                           (0.0, 0.86, 0.32, "#4d96d9")]), trail("#f4a261cc", 0.5)),
    ("Party", "Balloon_Multiple", balloons([(-0.5, 0.52, 0.24, "#7fd8be"), (0.5, 0.52, 0.24, "#ffd6e8"),
                                            (-0.24, 0.86, 0.26, "#ffe066"), (0.24, 0.86, 0.26, "#a0c4ff"),
                                            (0.0, 0.55, 0.24, "#ff8fab")]), trail("#7fd8becc", 0.55, 1.0)),
    ("Teddy", "Balloon_RidOdi", bear_balloon(), trail("#ff8fabcc", width=0.45, time=0.9)),
]
