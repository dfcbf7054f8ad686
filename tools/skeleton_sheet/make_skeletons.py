#!/usr/bin/env python3
"""Writes every skeleton file of assets/skeletons/ (our own flat vector art, stick-figure style).

Run from anywhere: python3 tools/skeleton_sheet/make_skeletons.py [assets dir]
Then look at the result with the contact sheet: build/tools/skeleton_sheet/skeleton_sheet.

Conventions: world units (the player figure is about 2 units tall, feet at y = 0), degrees,
seconds. Limb bones point along their local +x. Rotate keys add to the setup rotation, translate
keys add to the setup position, scale keys multiply the setup scale.
"""
import json
import math
import os
import sys

# ---- palette (calm, flat) ----
INK = "#343a4a"
HEAD = "#fff8ee"
CHEEK = "#f4a7a080"
TEAR = "#8ecae6"
TONGUE = "#e98a94"
SHADOW = "#00000024"
WHITE = "#ffffff"


# ---- shapes ----
def circle(r, x=0.0, y=0.0, color=INK, ry=None, rotation=0.0):
    s = {"type": "circle", "x": rnd(x), "y": rnd(y), "radius": rnd(r), "color": color}
    if ry is not None:
        s["radiusY"] = rnd(ry)
    if rotation:
        s["rotation"] = rotation
    return s


def poly(points, color=INK):
    return {"type": "polygon", "points": flat(points), "color": color}


def line(points, width, color=INK, closed=False):
    s = {"type": "polyline", "points": flat(points), "width": rnd(width), "color": color}
    if closed:
        s["closed"] = True
    return s


def rect(w, h, x=0.0, y=0.0, color=INK, radius=0.0, rotation=0.0):
    s = {"type": "rect", "x": rnd(x), "y": rnd(y), "width": rnd(w), "height": rnd(h), "color": color}
    if radius:
        s["radius"] = rnd(radius)
    if rotation:
        s["rotation"] = rotation
    return s


def arc(cx, cy, r, a0, a1, n=12, ry=None):
    ry = r if ry is None else ry
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + ry * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


def rnd(v):
    return round(v, 4)


def flat(points):
    out = []
    for x, y in points:
        out += [rnd(x), rnd(y)]
    return out


def mirror(points):
    return [(-x, y) for x, y in points]


# ---- keys ----
def rot(*pairs, stepped=False):
    return [key(t, {"angle": a}, stepped) for t, a in pairs]


def tr(*triples):
    return [key(t, {"x": rnd(x), "y": rnd(y)}) for t, x, y in triples]


def sc(*triples):
    return [key(t, {"x": rnd(x), "y": rnd(y)}) for t, x, y in triples]


def att(*pairs):
    return [{"time": t, "name": n} for t, n in pairs]


def colk(*pairs, stepped=False):
    return [key(t, {"color": c}, stepped) for t, c in pairs]


def key(t, values, stepped=False):
    k = {"time": rnd(t)}
    k.update(values)
    if stepped:
        k["curve"] = "stepped"
    return k


def wave(period, amp, steps=4, phase=0.0, base=0.0):
    """Sine keys over one period, closing the loop."""
    return [(period * i / steps, rnd(base + amp * math.sin(2 * math.pi * (i / steps + phase)))) for i in range(steps + 1)]


class Skel:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.skins = {"default": {}}
        self.animations = {}
        self.mix = {"default": 0.1}

    def bone(self, name, parent=None, x=0.0, y=0.0, rotation=0.0, length=0.0, scaleX=1.0, scaleY=1.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        for k, v, d in (("x", x, 0), ("y", y, 0), ("rotation", rotation, 0), ("scaleX", scaleX, 1),
                        ("scaleY", scaleY, 1), ("length", length, 0)):
            if v != d:
                b[k] = rnd(v)
        self.bones.append(b)

    def slot(self, name, bone, attachment=None, shapes=None, color=None):
        s = {"name": name, "bone": bone}
        if attachment:
            s["attachment"] = attachment
        if color:
            s["color"] = color
        self.slots.append(s)
        if shapes is not None:
            self.put("default", name, attachment, shapes)

    def put(self, skin, slot, attachment, shapes):
        self.skins.setdefault(skin, {}).setdefault(slot, {})[attachment] = shapes

    def anim(self, name, duration, bones=None, slots=None):
        a = {"duration": duration}
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        self.animations[name] = a

    def write(self, folder):
        data = {"skeleton": {"name": self.name}, "bones": self.bones, "slots": self.slots,
                "skins": self.skins, "animations": self.animations, "mix": self.mix}
        path = os.path.join(folder, self.name + ".json")
        with open(path, "w") as f:
            json.dump(data, f, indent=1, separators=(",", ": "))
            f.write("\n")
        return path


# ---- the stick figure (player and goal figures) ----
HEAD_Y = 0.36   # head centre above the head bone
HEAD_R = 0.37   # outline radius
HEAD_TOP = HEAD_Y + HEAD_R
LIMB_W = 0.12


def faces():
    """Face pictures by emotion name, in the head bone's space (head centre at (0, HEAD_Y))."""
    y = HEAD_Y
    ex, ey = 0.125, y + 0.05
    dot = lambda x, r=0.045, dy=0.0: circle(r, x, ey + dy)
    cheeks = [circle(0.06, -0.2, y - 0.06, CHEEK, ry=0.04), circle(0.06, 0.2, y - 0.06, CHEEK, ry=0.04)]
    smile = line(arc(0, y - 0.02, 0.12, 215, 325, 10), 0.035)
    f = {}
    f["Normal"] = [dot(-ex), dot(ex), smile] + cheeks
    f["Cross"] = [line([(-0.21, ey + 0.12), (-0.06, ey + 0.08)], 0.035), line([(0.21, ey + 0.12), (0.06, ey + 0.08)], 0.035),
                  dot(-ex, dy=-0.01), dot(ex, dy=-0.01), line([(-0.08, y - 0.12), (0.08, y - 0.12)], 0.035)]
    f["Irritated"] = [line([(-0.19, ey + 0.01), (-0.06, ey + 0.01)], 0.035), line([(0.06, ey + 0.01), (0.19, ey + 0.01)], 0.035),
                      circle(0.032, -ex, ey - 0.025), circle(0.032, ex, ey - 0.025),
                      line([(-0.11, y - 0.12), (-0.055, y - 0.09), (0, y - 0.12), (0.055, y - 0.09), (0.11, y - 0.12)], 0.03)]
    f["Worried"] = [line([(-0.21, ey + 0.09), (-0.07, ey + 0.14)], 0.035), line([(0.21, ey + 0.09), (0.07, ey + 0.14)], 0.035),
                    dot(-ex, 0.05), dot(ex, 0.05), circle(0.05, 0, y - 0.12, INK, ry=0.06),
                    poly([(0.3, y + 0.2), (0.27, y + 0.12), (0.3, y + 0.09), (0.33, y + 0.12)], TEAR)]
    f["Thinking"] = [dot(-0.09, dy=0.025), dot(0.15, dy=0.025), line([(0.07, ey + 0.13), (0.21, ey + 0.15)], 0.035),
                     line([(-0.19, ey + 0.1), (-0.05, ey + 0.1)], 0.035), line([(0.0, y - 0.11), (0.12, y - 0.08)], 0.035)]
    f["Excited"] = [circle(0.068, -ex, ey), circle(0.068, ex, ey), circle(0.024, -ex + 0.022, ey + 0.025, WHITE),
                    circle(0.024, ex + 0.022, ey + 0.025, WHITE),
                    poly(arc(0, y - 0.05, 0.14, 180, 360, 12), INK),
                    poly(arc(0, y - 0.16, 0.07, 20, 160, 8, ry=0.035), TONGUE)] + cheeks
    f["Envious"] = [line([(-0.2, ey + 0.02), (-0.05, ey + 0.02)], 0.035), line([(0.05, ey + 0.02), (0.2, ey + 0.02)], 0.035),
                    circle(0.035, -ex + 0.04, ey - 0.02), circle(0.035, ex + 0.04, ey - 0.02),
                    line(arc(0.04, y - 0.16, 0.07, 40, 140, 6), 0.03),
                    circle(0.06, -0.2, y - 0.06, "#a8c68690", ry=0.04), circle(0.06, 0.2, y - 0.06, "#a8c68690", ry=0.04)]
    f["Angry"] = [line([(-0.22, ey + 0.12), (-0.05, ey + 0.04)], 0.045), line([(0.22, ey + 0.12), (0.05, ey + 0.04)], 0.045),
                  dot(-ex, dy=-0.02), dot(ex, dy=-0.02), line(arc(0, y - 0.2, 0.11, 40, 140, 10), 0.035),
                  line([(0.2, y + 0.29), (0.26, y + 0.23)], 0.03, "#d1495b"), line([(0.26, y + 0.29), (0.2, y + 0.23)], 0.03, "#d1495b")]
    f["Crying_1"] = [line(arc(-ex, ey - 0.03, 0.06, 20, 160, 6), 0.035), line(arc(ex, ey - 0.03, 0.06, 20, 160, 6), 0.035),
                     poly([(-ex, ey - 0.06), (-ex - 0.03, ey - 0.12), (-ex, ey - 0.15), (-ex + 0.03, ey - 0.12)], TEAR),
                     poly([(ex, ey - 0.06), (ex - 0.03, ey - 0.12), (ex, ey - 0.15), (ex + 0.03, ey - 0.12)], TEAR),
                     line(arc(0, y - 0.21, 0.09, 40, 140, 8), 0.035)]
    f["Crying_2"] = [line([(-0.19, ey + 0.02), (-0.07, ey - 0.02), (-0.19, ey - 0.06)], 0.035),
                     line([(0.19, ey + 0.02), (0.07, ey - 0.02), (0.19, ey - 0.06)], 0.035),
                     line([(-0.15, ey - 0.08), (-0.17, y - 0.2), (-0.14, y - 0.3)], 0.05, TEAR),
                     line([(0.15, ey - 0.08), (0.17, y - 0.2), (0.14, y - 0.3)], 0.05, TEAR),
                     circle(0.08, 0, y - 0.13, INK, ry=0.07), circle(0.045, 0, y - 0.17, TONGUE, ry=0.025)]
    f["Dead"] = [line([(-ex - 0.05, ey + 0.05), (-ex + 0.05, ey - 0.05)], 0.035), line([(-ex - 0.05, ey - 0.05), (-ex + 0.05, ey + 0.05)], 0.035),
                 line([(ex - 0.05, ey + 0.05), (ex + 0.05, ey - 0.05)], 0.035), line([(ex - 0.05, ey - 0.05), (ex + 0.05, ey + 0.05)], 0.035),
                 line([(-0.1, y - 0.11), (0.1, y - 0.11)], 0.035), poly(arc(0.05, y - 0.11, 0.045, 180, 360, 8), TONGUE)]
    # Not an emotion of the game's list: the figure's own face for its "Thirsty" animation.
    f["Thirsty"] = [line([(-0.19, ey), (-0.06, ey)], 0.035), line([(0.06, ey), (0.19, ey)], 0.035),
                    circle(0.03, -ex, ey - 0.03), circle(0.03, ex, ey - 0.03),
                    circle(0.075, 0, y - 0.11, INK, ry=0.05), poly(arc(0.0, y - 0.13, 0.055, 180, 360, 8) , TONGUE),
                    poly([(-0.29, y + 0.2), (-0.32, y + 0.12), (-0.29, y + 0.09), (-0.26, y + 0.12)], TEAR)]
    return f


EMOTIONS = ["Normal", "Cross", "Irritated", "Worried", "Thinking", "Excited", "Envious", "Angry",
            "Crying_1", "Crying_2", "Dead"]


def hats():
    """Hat skins: one "hat" attachment on the head bone, the head top at (0, HEAD_TOP)."""
    t = HEAD_TOP
    h = {}
    fur, inner = "#e9a06b", "#f4c2c2"
    h["Hat_Cat"] = [poly([(-0.33, t - 0.18), (-0.27, t + 0.17), (-0.08, t - 0.02)], fur),
                    poly([(0.33, t - 0.18), (0.27, t + 0.17), (0.08, t - 0.02)], fur),
                    poly([(-0.28, t - 0.1), (-0.255, t + 0.08), (-0.15, t - 0.02)], inner),
                    poly([(0.28, t - 0.1), (0.255, t + 0.08), (0.15, t - 0.02)], inner),
                    line(arc(0, HEAD_Y, HEAD_R - 0.01, 35, 145, 14), 0.06, fur)]
    h["Hat_Elf"] = [poly([(-0.34, t - 0.1), (0.3, t - 0.1), (0.1, t + 0.3), (0.42, t + 0.52), (0.05, t + 0.42), (-0.2, t + 0.12)], "#7fb069"),
                    rect(0.74, 0.14, 0, t - 0.1, "#e8dcc2", 0.07),
                    circle(0.08, 0.44, t + 0.52, "#e07a5f")]
    gold, gold2 = "#f2cc8f", "#e0a84e"
    h["Hat_Royal"] = [poly([(-0.3, t - 0.1), (0.3, t - 0.1), (0.34, t + 0.22), (0.17, t + 0.08), (0.0, t + 0.3),
                            (-0.17, t + 0.08), (-0.34, t + 0.22)], gold),
                      rect(0.62, 0.1, 0, t - 0.07, gold2, 0.03),
                      circle(0.045, 0, t + 0.05, "#d1495b"), circle(0.035, -0.19, t + 0.0, "#5fa8d3"), circle(0.035, 0.19, t + 0.0, "#5fa8d3"),
                      circle(0.035, 0.34, t + 0.24, gold2), circle(0.035, -0.34, t + 0.24, gold2), circle(0.04, 0, t + 0.32, gold2)]
    paper, edge = "#fbfaf6", "#bfb8a8"
    h["Hat_Toilet"] = [rect(0.5, 0.42, 0, t + 0.13, edge, 0.07), rect(0.44, 0.36, 0, t + 0.13, paper, 0.05),
                       circle(0.25, 0, t + 0.33, edge, ry=0.08), circle(0.22, 0, t + 0.33, "#eeeae0", ry=0.065),
                       circle(0.08, 0, t + 0.33, "#8d8676", ry=0.03),
                       poly([(0.19, t + 0.22), (0.27, t + 0.2), (0.31, t - 0.22), (0.22, t - 0.2)], edge),
                       poly([(0.2, t + 0.2), (0.255, t + 0.19), (0.29, t - 0.19), (0.23, t - 0.17)], paper),
                       line([(-0.22, t + 0.06), (0.2, t + 0.06)], 0.015, edge)]
    banana = arc(0, t - 0.3, 0.52, 22, 158, 16) + arc(0, t - 0.33, 0.38, 145, 35, 12)
    h["Hat_Banana"] = [poly(banana, "#f6d860"), line(arc(0, t - 0.31, 0.45, 40, 140, 10), 0.025, "#e2b93b"),
                       rect(0.08, 0.12, 0.5, t - 0.1, "#8a6a3c", 0.03, rotation=-35),
                       circle(0.04, -0.47, t - 0.1, "#8a6a3c")]
    band = "#d1495b"
    h["Hat_Fighter"] = [line(arc(0, HEAD_Y, HEAD_R - 0.04, 15, 165, 16), 0.12, band),
                        line([(-0.33, HEAD_Y + 0.12), (-0.52, HEAD_Y + 0.02), (-0.6, HEAD_Y - 0.12)], 0.07, band),
                        line([(-0.33, HEAD_Y + 0.12), (-0.56, HEAD_Y + 0.14), (-0.7, HEAD_Y + 0.05)], 0.07, band),
                        circle(0.06, 0, t - 0.04, WHITE), circle(0.03, 0, t - 0.04, band)]
    purple = "#6d597a"
    h["Hat_Witch"] = [circle(0.56, 0, t - 0.02, purple, ry=0.09),
                      poly([(-0.27, t), (0.27, t), (0.12, t + 0.38), (0.3, t + 0.62), (-0.02, t + 0.46)], purple),
                      poly([(-0.245, t + 0.04), (0.245, t + 0.04), (0.215, t + 0.12), (-0.215, t + 0.12)], "#f2cc8f"),
                      rect(0.08, 0.07, 0, t + 0.08, "#6d597a")]
    h["Hat_Spider"] = []
    for side in (-1, 1):
        for k, (a, b) in enumerate([(0.1, 0.22), (0.06, 0.1), (0.02, -0.02), (-0.02, -0.12)]):
            kx = 0.14 + 0.02 * k
            h["Hat_Spider"].append(line([(side * 0.08, t + 0.1 + a * 0.4), (side * (kx + 0.08), t + 0.18 + a), (side * (kx + 0.18), t + 0.02 + b * 0.3)],
                                        0.035, "#2b2d42"))
    h["Hat_Spider"] += [circle(0.17, 0, t + 0.12, "#2b2d42", ry=0.14), circle(0.1, 0, t + 0.0, "#2b2d42"),
                        circle(0.035, -0.04, t + 0.02, WHITE), circle(0.035, 0.04, t + 0.02, WHITE),
                        circle(0.017, -0.035, t + 0.015, INK), circle(0.017, 0.045, t + 0.015, INK),
                        circle(0.05, 0, t + 0.16, "#d1495b", ry=0.035)]
    return h


HAT_SKINS = ["Hat_Cat", "Hat_Elf", "Hat_Royal", "Hat_Toilet", "Hat_Banana", "Hat_Fighter", "Hat_Witch", "Hat_Spider"]


def limb(length, color, end=None):
    shapes = [line([(0, 0), (length, 0)], LIMB_W, color)]
    if end:
        shapes.append(end)
    return shapes


def stick_figure(name, ink, shirt=None, extra=None):
    s = Skel(name)
    s.bone("root")
    s.bone("hip", "root", 0, 1.0)
    s.bone("body", "hip", rotation=90, length=0.72)
    s.bone("head", "body", x=0.78, rotation=-90)
    s.bone("upperArmL", "body", x=0.64, rotation=150, length=0.4)
    s.bone("lowerArmL", "upperArmL", x=0.4, rotation=15, length=0.38)
    s.bone("upperArmR", "body", x=0.64, rotation=-150, length=0.4)
    s.bone("lowerArmR", "upperArmR", x=0.4, rotation=-15, length=0.38)
    s.bone("upperLegL", "hip", rotation=-100, length=0.52)
    s.bone("lowerLegL", "upperLegL", x=0.52, rotation=-4, length=0.48)
    s.bone("upperLegR", "hip", rotation=-80, length=0.52)
    s.bone("lowerLegR", "upperLegR", x=0.52, rotation=4, length=0.48)

    s.slot("shadow", "root", "shadow", [circle(0.55, 0, 0.0, SHADOW, ry=0.09)])
    foot = lambda: circle(0.085, 0.48, 0, ink)
    hand = lambda: circle(0.075, 0.38, 0, ink)
    s.slot("upperLegL", "upperLegL", "limb", limb(0.52, ink))
    s.slot("lowerLegL", "lowerLegL", "limb", limb(0.48, ink, foot()))
    s.slot("upperLegR", "upperLegR", "limb", limb(0.52, ink))
    s.slot("lowerLegR", "lowerLegR", "limb", limb(0.48, ink, foot()))
    body = [line([(0, 0), (0.78, 0)], LIMB_W + 0.02, ink)]
    if shirt:
        body = [line([(0, 0), (0.78, 0)], LIMB_W + 0.02, ink),
                poly([(-0.04, -0.3), (-0.04, 0.3), (0.66, 0.16), (0.66, -0.16)], shirt),
                line([(-0.04, -0.3), (-0.04, 0.3)], 0.05, "#6a9a85")]
    s.slot("body", "body", "body", body)
    if extra:
        extra(s)
    s.slot("upperArmL", "upperArmL", "limb", limb(0.4, ink))
    s.slot("lowerArmL", "lowerArmL", "limb", limb(0.38, ink, hand()))
    s.slot("upperArmR", "upperArmR", "limb", limb(0.4, ink))
    s.slot("lowerArmR", "lowerArmR", "limb", limb(0.38, ink, hand()))
    s.slot("head", "head", "head", [circle(HEAD_R, 0, HEAD_Y, ink), circle(HEAD_R - 0.055, 0, HEAD_Y, HEAD)])
    s.slot("face", "head", "Normal")
    for n, shapes in faces().items():
        s.put("default", "face", n, shapes)
    s.slot("hat", "head", "hat")
    for n, shapes in hats().items():
        s.put(n, "hat", "hat", shapes)
    return s


def face(name):
    return {"face": {"attachment": att((0, name))}}


def figure_animations(s, which):
    # Each animation keys every limb so switching animations never leaves a limb behind.
    if "Idle" in which:
        s.anim("Idle", 2.0, bones={
            "hip": {"translate": tr((0, 0, 0), (1, 0, -0.02), (2, 0, 0))},
            "body": {"rotate": rot((0, 0), (1, 2), (2, 0))},
            "head": {"rotate": rot((0, 0), (1, -4), (2, 0))},
            "upperArmL": {"rotate": rot((0, 0), (1, 5), (2, 0))},
            "upperArmR": {"rotate": rot((0, 0), (1, -5), (2, 0))},
        }, slots=face("Normal"))
    if "Happy" in which:
        s.anim("Happy", 0.8, bones={
            "hip": {"translate": tr((0, 0, 0), (0.2, 0, 0.22), (0.4, 0, 0), (0.5, 0, -0.04), (0.8, 0, 0))},
            "upperArmL": {"rotate": rot((0, -95), (0.2, -115), (0.4, -95), (0.8, -95))},
            "lowerArmL": {"rotate": rot((0, -20), (0.2, -50), (0.4, -20), (0.6, -45), (0.8, -20))},
            "upperArmR": {"rotate": rot((0, 95), (0.2, 115), (0.4, 95), (0.8, 95))},
            "lowerArmR": {"rotate": rot((0, 20), (0.2, 50), (0.4, 20), (0.6, 45), (0.8, 20))},
            "upperLegL": {"rotate": rot((0, 0), (0.2, -25), (0.4, 0), (0.8, 0))},
            "lowerLegL": {"rotate": rot((0, 0), (0.2, 45), (0.4, 0), (0.8, 0))},
            "upperLegR": {"rotate": rot((0, 0), (0.2, 25), (0.4, 0), (0.8, 0))},
            "lowerLegR": {"rotate": rot((0, 0), (0.2, -45), (0.4, 0), (0.8, 0))},
            "head": {"rotate": rot((0, 0), (0.2, 6), (0.4, 0), (0.6, -6), (0.8, 0))},
        }, slots=face("Excited"))
    if "Wave" in which:
        s.anim("Wave", 1.2, bones={
            "upperArmR": {"rotate": rot((0, 110), (1.2, 110))},
            "lowerArmR": {"rotate": rot((0, 30), (0.3, 70), (0.6, 30), (0.9, 70), (1.2, 30))},
            "body": {"rotate": rot((0, 0), (0.6, -3), (1.2, 0))},
            "head": {"rotate": rot((0, 0), (0.6, -6), (1.2, 0))},
        }, slots=face("Normal"))
    if "Pee" in which:
        s.anim("Pee", 0.6, bones={
            "hip": {"translate": tr((0, -0.04, -0.05), (0.15, 0, -0.02), (0.3, 0.04, -0.05), (0.45, 0, -0.02), (0.6, -0.04, -0.05))},
            "body": {"rotate": rot((0, -5), (0.3, 5), (0.6, -5))},
            "head": {"rotate": rot((0, 6), (0.3, -6), (0.6, 6))},
            "upperLegL": {"rotate": rot((0, 22), (0.3, 18), (0.6, 22))},
            "lowerLegL": {"rotate": rot((0, 8), (0.6, 8))},
            "upperLegR": {"rotate": rot((0, -22), (0.3, -18), (0.6, -22))},
            "lowerLegR": {"rotate": rot((0, -8), (0.6, -8))},
            "upperArmL": {"rotate": rot((0, 35), (0.6, 35))},
            "lowerArmL": {"rotate": rot((0, 40), (0.6, 40))},
            "upperArmR": {"rotate": rot((0, -35), (0.6, -35))},
            "lowerArmR": {"rotate": rot((0, -40), (0.6, -40))},
        }, slots=face("Worried"))
    if "Scared" in which:
        j = 0.025
        s.anim("Scared", 0.32, bones={
            "hip": {"translate": tr((0, -j, -0.1), (0.08, j, -0.1), (0.16, -j, -0.1), (0.24, j, -0.1), (0.32, -j, -0.1))},
            "upperLegL": {"rotate": rot((0, -18), (0.32, -18))},
            "lowerLegL": {"rotate": rot((0, 40), (0.32, 40))},
            "upperLegR": {"rotate": rot((0, 18), (0.32, 18))},
            "lowerLegR": {"rotate": rot((0, -40), (0.32, -40))},
            "upperArmL": {"rotate": rot((0, -105), (0.16, -100), (0.32, -105))},
            "lowerArmL": {"rotate": rot((0, -95), (0.16, -90), (0.32, -95))},
            "upperArmR": {"rotate": rot((0, 105), (0.16, 100), (0.32, 105))},
            "lowerArmR": {"rotate": rot((0, 95), (0.16, 90), (0.32, 95))},
            "head": {"rotate": rot((0, -3), (0.16, 3), (0.32, -3))},
        }, slots=face("Worried"))
    if "Desire" in which:
        s.anim("Desire", 1.2, bones={
            "body": {"rotate": rot((0, -14), (0.6, -17), (1.2, -14))},
            "head": {"rotate": rot((0, -6), (0.6, -10), (1.2, -6))},
            "upperArmR": {"rotate": rot((0, 62), (0.6, 72), (1.2, 62))},
            "lowerArmR": {"rotate": rot((0, 10), (0.6, 0), (1.2, 10))},
            "upperArmL": {"rotate": rot((0, 150), (0.6, 160), (1.2, 150))},
            "lowerArmL": {"rotate": rot((0, -10), (0.6, -20), (1.2, -10))},
            "upperLegL": {"rotate": rot((0, 8), (1.2, 8))},
            "upperLegR": {"rotate": rot((0, -4), (1.2, -4))},
            "hip": {"translate": tr((0, 0, 0), (0.6, 0.04, 0), (1.2, 0, 0))},
        }, slots=face("Envious"))
    if "Angry" in which:
        s.anim("Angry", 0.5, bones={
            "hip": {"translate": tr((0, 0, 0), (0.12, 0, 0.06), (0.25, 0, 0), (0.5, 0, 0))},
            "body": {"rotate": rot((0, 3), (0.25, -3), (0.5, 3))},
            "upperArmL": {"rotate": rot((0, -55), (0.12, -70), (0.25, -55), (0.37, -70), (0.5, -55))},
            "lowerArmL": {"rotate": rot((0, -75), (0.12, -95), (0.25, -75), (0.37, -95), (0.5, -75))},
            "upperArmR": {"rotate": rot((0, 55), (0.12, 70), (0.25, 55), (0.37, 70), (0.5, 55))},
            "lowerArmR": {"rotate": rot((0, 75), (0.12, 95), (0.25, 75), (0.37, 95), (0.5, 75))},
            "upperLegR": {"rotate": rot((0, 0), (0.12, 25), (0.25, 0), (0.5, 0))},
            "lowerLegR": {"rotate": rot((0, 0), (0.12, -30), (0.25, 0), (0.5, 0))},
            "head": {"rotate": rot((0, -3), (0.25, 3), (0.5, -3))},
        }, slots=face("Angry"))
    if "Thirsty" in which:
        s.anim("Thirsty", 1.6, bones={
            "hip": {"translate": tr((0, 0, -0.06), (0.8, 0, -0.09), (1.6, 0, -0.06))},
            "body": {"rotate": rot((0, -8), (0.8, -12), (1.6, -8))},
            "head": {"rotate": rot((0, -14), (0.8, -20), (1.6, -14))},
            "upperArmL": {"rotate": rot((0, 12), (0.8, 16), (1.6, 12))},
            "lowerArmL": {"rotate": rot((0, -8), (1.6, -8))},
            "upperArmR": {"rotate": rot((0, 70), (0.8, 75), (1.6, 70))},
            "lowerArmR": {"rotate": rot((0, 95), (0.8, 100), (1.6, 95))},
            "upperLegL": {"rotate": rot((0, -10), (1.6, -10))},
            "lowerLegL": {"rotate": rot((0, 18), (1.6, 18))},
            "upperLegR": {"rotate": rot((0, 10), (1.6, 10))},
            "lowerLegR": {"rotate": rot((0, -18), (1.6, -18))},
        }, slots=face("Thirsty"))


def player():
    s = stick_figure("player", INK)
    figure_animations(s, ["Idle", "Happy", "Pee", "Scared", "Desire", "Angry", "Thirsty"])
    return s


def goal():
    def bow(sk):
        sk.slot("scarf", "body", "scarf", [line([(0.66, 0.16), (0.7, 0), (0.66, -0.16)], 0.1, "#e07a5f"),
                                           line([(0.68, -0.1), (0.5, -0.24), (0.42, -0.2)], 0.08, "#e07a5f")])
    s = stick_figure("goal", "#3d405b", shirt="#81b29a", extra=bow)
    figure_animations(s, ["Idle", "Happy", "Wave"])
    return s


# ---- creatures ----
def tarvo():
    s = Skel("tarvo")
    fur, belly, horn, dark = "#5f7fa3", "#a9c1d9", "#f2e9dc", "#2b2d42"
    s.bone("root")
    s.bone("body", "root", 0, 0.82)
    s.bone("armL", "body", -0.62, -0.05, rotation=-150, length=0.45)
    s.bone("armR", "body", 0.62, -0.05, rotation=-30, length=0.45)
    s.bone("footL", "root", -0.35, 0.08)
    s.bone("footR", "root", 0.35, 0.08)
    s.bone("brows", "body", 0.18, 0.32)
    s.slot("shadow", "root", "shadow", [circle(0.85, 0, 0, SHADOW, ry=0.12)])
    s.slot("footL", "footL", "foot", [circle(0.22, 0, 0, dark, ry=0.11)])
    s.slot("footR", "footR", "foot", [circle(0.22, 0, 0, dark, ry=0.11)])
    claw = lambda: [line([(0, 0), (0.4, 0)], 0.16, fur), line([(0.42, 0.05), (0.55, 0.1)], 0.04, horn),
                    line([(0.44, 0), (0.57, -0.02)], 0.04, horn), line([(0.42, -0.05), (0.53, -0.12)], 0.04, horn)]
    s.slot("armL", "armL", "arm", claw())
    horns = [poly([(-0.45, 0.55), (-0.62, 1.0), (-0.25, 0.7)], horn), poly([(0.45, 0.55), (0.62, 1.0), (0.25, 0.7)], horn)]
    spikes = [poly([(x - 0.1, 0.78), (x, 0.93), (x + 0.1, 0.78)], fur) for x in (-0.2, 0.0, 0.2)]
    s.slot("body", "body", "body", horns + spikes + [circle(0.82, 0, 0.05, fur, ry=0.78), circle(0.5, 0.05, -0.18, belly, ry=0.45)])
    s.slot("eyes", "body", "eyes", [circle(0.15, -0.02, 0.2, WHITE), circle(0.15, 0.38, 0.2, WHITE),
                                    circle(0.07, 0.04, 0.17, dark), circle(0.07, 0.44, 0.17, dark)])
    s.slot("brows", "brows", "brows", [line([(-0.38, 0.06), (-0.1, -0.06)], 0.09, dark), line([(0.38, 0.06), (0.1, -0.06)], 0.09, dark)])
    s.slot("mouth", "body", "closed", [line(arc(0.2, -0.3, 0.18, 40, 140, 10), 0.06, dark)])
    s.put("default", "mouth", "open", [circle(0.3, 0.22, -0.15, dark, ry=0.22), circle(0.16, 0.22, -0.3, TONGUE, ry=0.07)] +
          [poly([(x - 0.06, 0.05), (x, -0.07), (x + 0.06, 0.05)], horn) for x in (0.06, 0.22, 0.38)] +
          [poly([(x - 0.05, -0.35), (x, -0.26), (x + 0.05, -0.35)], horn) for x in (0.12, 0.32)])
    s.slot("armR", "armR", "arm", claw())
    s.anim("Angry_Idle", 1.2, bones={
        "body": {"scale": sc((0, 1, 1), (0.6, 1.03, 0.96), (1.2, 1, 1)), "translate": tr((0, 0, 0), (0.6, 0, -0.03), (1.2, 0, 0))},
        "brows": {"translate": tr((0, 0, 0), (0.6, 0, -0.03), (1.2, 0, 0))},
        "armL": {"rotate": rot((0, 0), (0.6, 8), (1.2, 0))},
        "armR": {"rotate": rot((0, 0), (0.6, -8), (1.2, 0))},
    }, slots={"mouth": {"attachment": att((0, "closed"))}})
    s.anim("Angry_Attack", 0.8, bones={
        "body": {"translate": tr((0, 0, 0), (0.15, -0.15, -0.12), (0.3, 0.45, 0.1), (0.55, 0.35, 0.02), (0.8, 0, 0)),
                 "rotate": rot((0, 0), (0.15, 6), (0.3, -12), (0.55, -8), (0.8, 0)),
                 "scale": sc((0, 1, 1), (0.15, 1.08, 0.88), (0.3, 0.95, 1.08), (0.8, 1, 1))},
        "brows": {"translate": tr((0, 0, 0), (0.15, 0, -0.06), (0.8, 0, 0))},
        "armR": {"rotate": rot((0, 0), (0.15, -40), (0.3, 70), (0.55, 50), (0.8, 0))},
        "armL": {"rotate": rot((0, 0), (0.15, 30), (0.3, -40), (0.55, -30), (0.8, 0))},
    }, slots={"mouth": {"attachment": att((0, "closed"), (0.15, "open"), (0.65, "closed"))}})
    s.mix = {"default": 0.1}
    return s


def zorbik():
    # A creature that kills: it rises out of its bowl in a warning crouch, red, with angry yellow
    # eyes, bared fangs and raised claws, so that it never reads as a harmless prop.
    s = Skel("zorbik")
    porcelain, shade, red, red2, dark = "#f4f1ea", "#c4bcaa", "#d62839", "#8d0801", "#2b2d42"
    belly, eye, claw = "#ff8fa3", "#ffd60a", "#ffffff"
    s.bone("root")
    s.bone("toilet", "root")
    s.bone("creature", "root", 0.05, 0.75)
    s.bone("jaw", "creature", 0.0, 0.1)
    s.bone("tentacleL", "creature", -0.35, 0.15, rotation=150, length=0.5)
    s.bone("tentacleR", "creature", 0.4, 0.15, rotation=30, length=0.5)
    s.bone("lid", "toilet", -0.62, 0.98)
    s.slot("shadow", "root", "shadow", [circle(0.9, 0, 0, SHADOW, ry=0.1)])
    s.slot("tank", "toilet", "tank", [rect(0.42, 1.15, -0.75, 1.15, shade, 0.08), rect(0.36, 1.05, -0.75, 1.15, porcelain, 0.06),
                                      rect(0.16, 0.05, -0.7, 1.58, shade, 0.02)])
    s.slot("lid", "lid", "lid", [rect(0.1, 0.85, 0.0, 0.42, shade, 0.05, rotation=-8)])
    s.slot("bowlBack", "toilet", "back", [circle(0.72, 0.05, 0.82, shade, ry=0.16)])
    tent = lambda: [line([(0, 0), (0.22, 0.08), (0.42, 0.0), (0.55, 0.08)], 0.15, red2),
                    poly([(0.5, 0.1), (0.72, 0.2), (0.58, 0.04)], claw), poly([(0.52, 0.0), (0.74, -0.06), (0.56, 0.1)], claw),
                    circle(0.07, 0.56, 0.07, red)]
    s.slot("tentacleL", "tentacleL", "tentacle", tent())
    s.slot("tentacleR", "tentacleR", "tentacle", tent())
    spikes = [poly([(x - 0.09, 0.78), (x, 1.0), (x + 0.09, 0.78)], red2) for x in (-0.22, 0.0, 0.22)]
    s.slot("creature", "creature", "head", spikes + [circle(0.5, 0, 0.35, red, ry=0.5), circle(0.3, 0.05, 0.16, belly, ry=0.18)])
    angry = [circle(0.14, -0.13, 0.5, eye), circle(0.14, 0.23, 0.5, eye),
             poly([(-0.15, 0.6), (-0.11, 0.5), (-0.15, 0.4), (-0.19, 0.5)], dark),
             poly([(0.21, 0.6), (0.25, 0.5), (0.21, 0.4), (0.17, 0.5)], dark),
             line([(-0.32, 0.7), (-0.02, 0.6)], 0.07, dark), line([(0.42, 0.7), (0.12, 0.6)], 0.07, dark)]
    s.slot("eye", "creature", "open", angry)
    s.put("default", "eye", "closed", [line([(-0.28, 0.52), (-0.02, 0.48)], 0.06, dark), line([(0.38, 0.52), (0.12, 0.48)], 0.06, dark),
                                       line([(-0.32, 0.7), (-0.02, 0.6)], 0.07, dark), line([(0.42, 0.7), (0.12, 0.6)], 0.07, dark)])
    fangs = [poly([(x - 0.05, 0.2), (x, 0.06), (x + 0.05, 0.2)], WHITE) for x in (-0.12, 0.05, 0.22)] + \
            [poly([(x - 0.05, -0.2), (x, -0.07), (x + 0.05, -0.2)], WHITE) for x in (-0.05, 0.15)]
    s.slot("jaw", "jaw", "snarl", [circle(0.24, 0.05, 0.02, dark, ry=0.12)] +
           [poly([(x - 0.045, 0.13), (x, 0.0), (x + 0.045, 0.13)], WHITE) for x in (-0.1, 0.05, 0.2)])
    s.put("default", "jaw", "open", [circle(0.28, 0.05, 0.0, dark, ry=0.22)] + fangs)
    s.slot("bowlFront", "toilet", "front", [poly(arc(0.05, 0.82, 0.75, 180, 360, 16, ry=0.73), shade),
                                            poly(arc(0.05, 0.82, 0.71, 180, 360, 16, ry=0.69), porcelain),
                                            line(arc(0.05, 0.82, 0.72, 180, 360, 16, ry=0.16), 0.07, shade),
                                            rect(0.5, 0.3, 0.05, 0.15, porcelain, 0.06), rect(0.7, 0.09, 0.05, 0.04, shade, 0.04)])
    # Idle is a warning: half out of the bowl, claws up and twitching, the fangs bared.
    s.anim("Toilet_Idle", 1.6, bones={
        "creature": {"translate": tr((0, 0, -0.18), (0.4, 0, -0.1), (0.8, 0, -0.18), (1.2, 0, -0.1), (1.6, 0, -0.18)),
                     "scale": sc((0, 1, 1), (0.4, 1.04, 0.97), (0.8, 1, 1), (1.2, 1.04, 0.97), (1.6, 1, 1))},
        "tentacleL": {"rotate": rot((0, -45), (0.4, -30), (0.8, -45), (1.2, -30), (1.6, -45))},
        "tentacleR": {"rotate": rot((0, 45), (0.4, 30), (0.8, 45), (1.2, 30), (1.6, 45))},
        "lid": {"rotate": rot((0, 0), (0.4, 4), (0.8, 0), (1.6, 0))},
        "jaw": {"translate": tr((0, 0, 0), (1.6, 0, 0))},
    }, slots={"eye": {"attachment": att((0, "open"), (1.3, "closed"), (1.4, "open"))},
              "jaw": {"attachment": att((0, "snarl"))}})
    s.anim("Attack", 0.9, bones={
        "creature": {"translate": tr((0, 0, -0.18), (0.15, 0, 0.35), (0.3, 0.1, 0.45), (0.55, 0.1, 0.4), (0.9, 0, -0.18)),
                     "scale": sc((0, 1, 1), (0.15, 0.9, 1.15), (0.3, 1.1, 1.0), (0.9, 1, 1)),
                     "rotate": rot((0, 0), (0.3, -10), (0.55, -6), (0.9, 0))},
        "jaw": {"translate": tr((0, 0, 0), (0.3, 0, -0.08), (0.55, 0, 0), (0.9, 0, 0))},
        "tentacleL": {"rotate": rot((0, -45), (0.3, 40), (0.55, 20), (0.9, -45))},
        "tentacleR": {"rotate": rot((0, 45), (0.3, -20), (0.55, -35), (0.9, 45))},
        "lid": {"rotate": rot((0, 0), (0.15, 12), (0.3, -6), (0.45, 4), (0.9, 0))},
    }, slots={"eye": {"attachment": att((0, "open"))},
              "jaw": {"attachment": att((0, "snarl"), (0.2, "open"), (0.5, "snarl"), (0.6, "open"), (0.75, "snarl"))}})
    s.mix = {"default": 0.0}
    return s


def ice_catapult():
    s = Skel("ice_catapult")
    wood, wood2, ice, ice2, frost = "#a07d5c", "#7d5e43", "#bde0fe", "#8ecae6", "#e8f4fd"
    s.bone("root")
    s.bone("frame", "root", 0, 0.3)
    s.bone("arm", "frame", -0.1, 0.45, rotation=150, length=0.95)
    s.bone("iceArea", "root", 1.7, 0.0, scaleX=0.01, scaleY=0.01)
    s.slot("shadow", "root", "shadow", [circle(0.8, 0, 0, SHADOW, ry=0.1)])
    s.slot("frameBack", "frame", "back", [line([(-0.45, 0.0), (-0.1, 0.5), (0.25, 0.0)], 0.1, wood2)])
    s.slot("arm", "arm", "arm", [line([(0, 0), (0.9, 0)], 0.1, wood),
                                 poly(arc(0.95, 0.0, 0.2, -10, 190, 10, ry=0.16) , wood2)])
    s.slot("ball", "arm", "ball", [circle(0.16, 0.95, 0.14, ice), circle(0.06, 0.9, 0.19, frost)])
    s.slot("frame", "frame", "frame", [rect(1.2, 0.22, 0, 0.0, wood, 0.08), line([(-0.4, 0.0), (-0.1, 0.5), (0.2, 0.0)], 0.1, wood),
                                       circle(0.07, -0.1, 0.47, wood2)])
    s.slot("wheels", "root", "wheels", [circle(0.2, -0.4, 0.2, wood2), circle(0.09, -0.4, 0.2, wood),
                                        circle(0.2, 0.4, 0.2, wood2), circle(0.09, 0.4, 0.2, wood)])
    spikes = []
    for x, h, w in ((-0.8, 0.5, 0.28), (-0.45, 0.85, 0.34), (-0.1, 0.6, 0.3), (0.25, 1.0, 0.36), (0.6, 0.55, 0.3), (0.9, 0.75, 0.3)):
        spikes.append(poly([(x - w / 2, 0), (x - w * 0.1, h), (x + w / 2, 0)], ice2))
        spikes.append(poly([(x - w * 0.1, h), (x + w / 2, 0), (x + w * 0.1, 0)], ice))
    s.slot("ice", "iceArea", None)
    s.put("default", "ice", "ice", [circle(1.1, 0.05, 0.02, frost, ry=0.08)] + spikes)
    s.slot("frost", "iceArea", None)
    s.put("default", "frost", "sparkle", [line([(x, y - 0.07), (x, y + 0.07)], 0.03, WHITE) for x, y in ((-0.45, 0.95), (0.25, 1.1), (0.9, 0.85))] +
          [line([(x - 0.07, y), (x + 0.07, y)], 0.03, WHITE) for x, y in ((-0.45, 0.95), (0.25, 1.1), (0.9, 0.85))])
    s.anim("Ice_Start", 0.35, bones={
        "arm": {"rotate": rot((0, 25), (0.08, 30), (0.18, -120), (0.35, -110))},
        "iceArea": {"scale": sc((0, 1, 1), (0.15, 1, 1), (0.27, 115, 115), (0.35, 100, 100))},
    }, slots={"ice": {"attachment": att((0, "ice")), "color": colk((0, "#ffffff00"), (0.2, "#ffffffff"))},
              "ball": {"attachment": att((0, "ball"), (0.18, None))},
              "frost": {"attachment": att((0, None), (0.3, "sparkle"))}})
    s.anim("Ice_Idle", 0.8, bones={
        "arm": {"rotate": rot((0, -110), (0.8, -110))},
        "iceArea": {"scale": sc((0, 100, 100), (0.4, 101, 103), (0.8, 100, 100))},
    }, slots={"ice": {"attachment": att((0, "ice")), "color": colk((0, "#ffffff"), (0.8, "#ffffff"))},
              "ball": {"attachment": att((0, None))},
              "frost": {"attachment": att((0, "sparkle")), "color": colk((0, "#ffffff"), (0.4, "#ffffff30"), (0.8, "#ffffff"))}})
    s.anim("Ice_End", 0.25, bones={
        "arm": {"rotate": rot((0, -110), (0.25, 0))},
        "iceArea": {"scale": sc((0, 100, 100), (0.25, 90, 2))},
    }, slots={"ice": {"attachment": att((0, "ice")), "color": colk((0, "#ffffff"), (0.25, "#ffffff00"))},
              "ball": {"attachment": att((0, None), (0.2, "ball"))},
              "frost": {"attachment": att((0, None))}})
    s.anim("Ice_Hide", 0.5, bones={
        "arm": {"rotate": rot((0, 0), (0.5, 0))},
        "iceArea": {"scale": sc((0, 1, 1), (0.5, 1, 1))},
    }, slots={"ice": {"attachment": att((0, None))}, "ball": {"attachment": att((0, "ball"))},
              "frost": {"attachment": att((0, None))}})
    s.mix = {"default": 0.0}
    return s


# ---- item previews (drawn in the interface) ----
PENS = {"Pen_Blue": "#4d96d9", "Pen_Green": "#5fb37a", "Pen_Red": "#e05a5a", "Pen_Yellow": "#f2c14e",
        "Pen_Purple": "#9b7bd4", "Pen_Pink": "#f08cb8"}


def preview_brush():
    s = Skel("preview_brush")
    s.bone("root")
    s.bone("stroke", "root", -0.9, -0.55)
    s.bone("pen", "root", 0.55, -0.25, rotation=-35)
    squiggle = [(x * 0.18, 0.12 * math.sin(x * 1.1)) for x in range(0, 9)]
    s.slot("stroke", "stroke", "stroke", [line(squiggle, 0.14, "#9aa0a6")])
    s.slot("penBody", "pen", "body", [rect(0.3, 1.3, 0, 0.8, "#f5f1e8", 0.08), rect(0.3, 1.3, 0, 0.8, "#00000010", 0.08)])
    s.slot("penBand", "pen", "band", [rect(0.3, 0.16, 0, 1.1, "#9aa0a6", 0.02), rect(0.32, 0.3, 0, 1.42, "#9aa0a6", 0.08)])
    s.slot("penTip", "pen", "tip", [poly([(-0.15, 0.16), (0.15, 0.16), (0.0, -0.1)], "#d8cbb3"), poly([(-0.055, 0.0), (0.055, 0.0), (0.0, -0.1)], "#9aa0a6")])
    for skin, c in PENS.items():
        s.put(skin, "stroke", "stroke", [line(squiggle, 0.14, c)])
        s.put(skin, "penBand", "band", [rect(0.3, 0.16, 0, 1.1, c, 0.02), rect(0.32, 0.3, 0, 1.42, c, 0.08)])
        s.put(skin, "penTip", "tip", [poly([(-0.15, 0.16), (0.15, 0.16), (0.0, -0.1)], "#d8cbb3"), poly([(-0.055, 0.0), (0.055, 0.0), (0.0, -0.1)], c)])
    s.anim("Idle", 1.6, bones={
        "pen": {"translate": tr((0, 0, 0), (0.4, -0.25, 0.08), (0.8, -0.5, -0.05), (1.2, -0.25, 0.06), (1.6, 0, 0)),
                "rotate": rot((0, 0), (0.4, 6), (0.8, -4), (1.2, 5), (1.6, 0))},
    })
    s.mix = {"default": 0.0}
    return s


def preview_bird():
    s = Skel("preview_bird")
    body, belly, wing, beak, dark = "#5fa8a0", "#d8efe9", "#3f8179", "#f2b84b", "#2b2d42"
    s.bone("root")
    s.bone("body", "root", 0, 0.1)
    s.bone("wing", "body", -0.1, 0.1, rotation=160, length=0.5)
    s.slot("tail", "body", "tail", [poly([(-0.55, 0.1), (-0.95, 0.35), (-0.85, -0.05)], wing)])
    s.slot("body", "body", "body", [circle(0.6, 0, 0, body, ry=0.5), circle(0.35, 0.15, -0.15, belly, ry=0.28),
                                    poly([(0.52, 0.12), (0.85, 0.0), (0.52, -0.08)], beak),
                                    circle(0.09, 0.3, 0.18, WHITE), circle(0.05, 0.33, 0.18, dark),
                                    poly([(-0.05, 0.45), (0.05, 0.68), (0.12, 0.45)], wing)])
    s.slot("feet", "root", "feet", [line([(-0.1, -0.42), (-0.12, -0.55)], 0.05, beak), line([(0.1, -0.42), (0.12, -0.55)], 0.05, beak)])
    s.slot("wing", "wing", "wing", [circle(0.3, 0.25, 0, wing, ry=0.14)])
    s.anim("Idle", 0.5, bones={
        "wing": {"rotate": rot((0, 0), (0.125, 40), (0.25, 0), (0.375, -20), (0.5, 0))},
        "body": {"translate": tr((0, 0, 0), (0.25, 0, 0.06), (0.5, 0, 0))},
    })
    s.mix = {"default": 0.0}
    return s


def preview_shit():
    s = Skel("preview_shit")
    brown, brown2, dark = "#8d6a4f", "#a7825f", "#2b2d42"
    s.bone("root")
    s.bone("body", "root", 0, -0.55)
    s.bone("stink", "root", 0, 0.6)
    s.slot("shadow", "root", "shadow", [circle(0.7, 0, -0.55, SHADOW, ry=0.08)])
    s.slot("body", "body", "body", [circle(0.7, 0, 0.25, brown, ry=0.27), circle(0.52, 0, 0.58, brown2, ry=0.22),
                                    circle(0.34, 0.02, 0.86, brown, ry=0.18), poly([(-0.15, 0.95), (0.12, 1.28), (0.2, 0.95)], brown2),
                                    circle(0.1, -0.18, 0.55, WHITE), circle(0.1, 0.18, 0.55, WHITE),
                                    circle(0.05, -0.16, 0.54, dark), circle(0.05, 0.2, 0.54, dark),
                                    line(arc(0.0, 0.36, 0.14, 210, 330, 8), 0.04, dark)])
    s.slot("stink", "stink", "stink", [line([(x, 0.0), (x + 0.08, 0.15), (x - 0.04, 0.3), (x + 0.06, 0.45)], 0.05, "#a8c686")
                                       for x in (-0.35, 0.0, 0.35)])
    s.anim("Idle", 1.2, bones={
        "body": {"scale": sc((0, 1, 1), (0.3, 1.08, 0.9), (0.6, 0.96, 1.06), (0.9, 1.02, 0.98), (1.2, 1, 1))},
        "stink": {"translate": tr((0, 0, 0), (0.6, 0, 0.12), (1.2, 0, 0))},
    }, slots={"stink": {"color": colk((0, "#ffffffff"), (0.6, "#ffffff40"), (1.2, "#ffffffff"))}})
    s.mix = {"default": 0.0}
    return s


def preview_balloon():
    s = Skel("preview_balloon")
    s.bone("root")
    s.bone("plane", "root", 0, 0.3)
    s.bone("prop", "plane", 0.95, 0.05)
    for name, x, y in (("b1", 0, 0.55), ("b2", -0.5, 0.45), ("b3", 0.5, 0.5), ("b4", 0.0, 0.85)):
        s.bone(name, "root", x, y)
    s.bone("knot", "root", 0, -0.9)

    def balloon(color, r=0.42, shine="#ffffff70", string_to=None):
        shapes = []
        if string_to:
            shapes.append(line([(0, -r * 1.15), (string_to[0] * 0.5 + 0.06, (string_to[1] - r) * 0.5), string_to], 0.025, "#6b705c"))
        shapes += [circle(r, 0, 0, color, ry=r * 1.18), poly([(-0.06, -r * 1.18 - 0.07), (0.06, -r * 1.18 - 0.07), (0, -r * 1.16)], color),
                   circle(r * 0.22, -r * 0.4, r * 0.45, shine, ry=r * 0.32, rotation=30)]
        return shapes

    knot_at = lambda bx, by: (0.0 - bx, -0.9 - by)
    s.slot("planeTrail", "plane", None)
    s.put("default", "planeTrail", "trail", [line([(-1.0, 0.0), (-1.4, 0.05)], 0.05, "#ffffff80"), line([(-1.0, -0.15), (-1.5, -0.1)], 0.05, "#ffffff60")])
    s.slot("plane", "plane", None)
    s.put("default", "plane", "plane", [poly([(-0.1, 0.0), (0.35, 0.0), (0.05, 0.55), (-0.15, 0.55)], "#e07a5f"),
                                         rect(1.9, 0.42, 0, 0, "#f4f1de", 0.2), rect(0.7, 0.12, -0.15, -0.04, "#e07a5f", 0.06),
                                         poly([(-0.95, 0.0), (-0.7, 0.0), (-0.85, 0.42), (-1.0, 0.42)], "#e07a5f"),
                                         circle(0.12, 0.45, 0.07, "#8ecae6"), circle(0.12, 0.15, 0.07, "#8ecae6"),
                                         rect(0.1, 0.25, 0.95, 0, "#7d5e43", 0.04)])
    s.slot("prop", "prop", None)
    s.put("default", "prop", "prop", [rect(0.08, 0.7, 0.04, 0, "#6b705c", 0.04)])
    s.slot("b2", "b2", None)
    s.put("default", "b2", "orange", balloon("#f4a261", 0.36, string_to=knot_at(-0.5, 0.45)))
    s.slot("b3", "b3", None)
    s.put("default", "b3", "purple", balloon("#9b7bd4", 0.36, string_to=knot_at(0.5, 0.5)))
    s.slot("b4", "b4", None)
    s.put("default", "b4", "blue", balloon("#4d96d9", 0.36, string_to=knot_at(0, 0.85)))
    s.slot("b1", "b1", "blue", None)
    s.put("default", "b1", "blue", balloon("#4d96d9", string_to=knot_at(0, 0.55)))
    ridodi = balloon("#f08cb8", string_to=knot_at(0, 0.55)) + [
        circle(0.13, -0.3, 0.42, "#f08cb8"), circle(0.13, 0.3, 0.42, "#f08cb8"),
        circle(0.055, -0.13, 0.08, INK), circle(0.055, 0.13, 0.08, INK), line(arc(0, -0.02, 0.12, 215, 325, 8), 0.035),
        circle(0.06, -0.25, -0.06, CHEEK, ry=0.04), circle(0.06, 0.25, -0.06, CHEEK, ry=0.04)]
    s.put("default", "b1", "ridodi", ridodi)
    s.slot("knot", "knot", None)
    s.put("default", "knot", "knot", [circle(0.05, 0, 0, "#6b705c")])

    hide_all = {n: None for n in ("planeTrail", "plane", "prop", "b1", "b2", "b3", "b4", "knot")}

    def shown(**on):
        d = dict(hide_all)
        d.update(on)
        return {k: {"attachment": att((0, v))} for k, v in d.items()}

    def sway(period, amp, phase):
        return rot(*wave(period, amp, 4, phase))

    s.anim("Airplane", 2.0, bones={
        "plane": {"translate": tr(*[(t, 0, v) for t, v in wave(2.0, 0.08)]), "rotate": sway(2.0, 4, 0.25)},
        "prop": {"scale": sc((0, 1, 1), (0.05, 1, 0.15), (0.1, 1, 1), (0.15, 1, 0.15), (0.2, 1, 1), (2.0, 1, 1))},
    }, slots=shown(planeTrail="trail", plane="plane", prop="prop"))
    s.anim("Balloon_Blue", 2.0, bones={
        "b1": {"translate": tr(*[(t, 0, v) for t, v in wave(2.0, 0.06)]), "rotate": sway(2.0, 4, 0.0)},
    }, slots=shown(b1="blue", knot="knot"))
    s.anim("Balloon_Orange_Purple_Blue", 2.4, bones={
        "b2": {"rotate": sway(2.4, 5, 0.0)}, "b3": {"rotate": sway(2.4, 5, 0.33)}, "b4": {"rotate": sway(2.4, 4, 0.66)},
        "b4-": {},
    }, slots=shown(b2="orange", b3="purple", b4="blue", knot="knot"))
    del s.animations["Balloon_Orange_Purple_Blue"]["bones"]["b4-"]
    s.anim("Balloon_RidOdi", 2.0, bones={
        "b1": {"translate": tr(*[(t, 0, v) for t, v in wave(2.0, 0.07)]), "rotate": sway(2.0, 6, 0.1)},
    }, slots=shown(b1="ridodi", knot="knot"))
    s.mix = {"default": 0.0}
    return s


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..", "assets")
    folder = os.path.join(root, "skeletons")
    os.makedirs(folder, exist_ok=True)
    for make in (player, goal, tarvo, zorbik, ice_catapult, preview_brush, preview_bird, preview_shit, preview_balloon):
        print(make().write(folder))


if __name__ == "__main__":
    main()
