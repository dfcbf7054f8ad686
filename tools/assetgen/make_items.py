#!/usr/bin/env python3
"""Writes the pictures of the economy's items, unlocked and locked, in the game's flat style:
- the catalogue's 14 skins (assets/Pictures/Skins/skin_<id>.png and skin_<id>_locked.png), drawn
  from the anchor looks of skins.py, so the shop shows what the level shows;
- its 5 headsets (assets/Pictures/Headsets/headset_<id>.png and headset_<id>_locked.png);
- the store's 6 brushes and 8 hats (assets/Pictures/Store/<Brush_Colour|Hat_Name>.png), drawn from the
  pen skins of skeletons/preview_brush.json and the hat skins of skeletons/player.json.
A locked picture is the item's silhouette with a padlock. It also sets the catalogue's preview types
(AssetController in Scenes/Splash.json): each skin the preview of its look, headsets none (no preview
skeleton shows a headset; the shop shows their picture). With --sheet PATH it also writes a contact
sheet of every picture (for looking at them, not shipped).

Run from anywhere: python3 tools/assetgen/make_items.py [--sheet /tmp/items.png]. Pure Python.
"""
import json
import math
import os
import sys

import raster
import skins
from scenegen import ASSETS

SIZE = 160
SILHOUETTE = "#5b6378"
LOCK = "#9aa1b2"
PICTURES = os.path.join(ASSETS, "Pictures")


def framed(shapes, margin=0.12):
    x0, y0, x1, y1 = raster.bounds(shapes)
    span = max(x1 - x0, y1 - y0) * (1 + 2 * margin)
    return raster.Picture(SIZE, ((x0 + x1) / 2, (y0 + y1) / 2), span)


def padlock(pic):
    """A padlock badge in the lower right quarter of the picture."""
    cx = pic.center[0] + pic.span * 0.3
    cy = pic.center[1] - pic.span * 0.28
    u = pic.span / 10
    pic.draw([skins.circle(1.45 * u, cx, cy, "#ffffffe0"),
              skins.line(skins_arc(cx, cy + 0.25 * u, 0.55 * u), 0.26 * u, LOCK),
              skins.rect(1.5 * u, 1.1 * u, cx, cy - 0.35 * u, LOCK, 0.2 * u),
              skins.circle(0.17 * u, cx, cy - 0.3 * u, "#ffffff")])


def skins_arc(cx, cy, r):
    return [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in range(0, 181, 15)]


def write_pair(folder, stem, shapes):
    os.makedirs(os.path.join(PICTURES, folder), exist_ok=True)
    pic = framed(shapes)
    pic.draw(shapes)
    pic.save(os.path.join(PICTURES, folder, stem + ".png"))
    locked = framed(shapes)
    locked.draw(shapes, SILHOUETTE)
    padlock(locked)
    locked.save(os.path.join(PICTURES, folder, stem + "_locked.png"))
    return [pic, locked]


# ---------------------------------------------------------------- headsets
def headset(band, cup, pad, extra=()):
    arc = skins_arc(0.0, 0.0, 0.62)
    s = [skins.line(arc, 0.13, band),
         skins.rect(0.3, 0.5, -0.66, -0.12, cup, 0.12), skins.rect(0.3, 0.5, 0.66, -0.12, cup, 0.12),
         skins.rect(0.12, 0.4, -0.5, -0.12, pad, 0.05), skins.rect(0.12, 0.4, 0.5, -0.12, pad, 0.05)]
    return s + list(extra)


HEADSETS = [
    headset("#343a4a", "#e63946", "#2b2d42"),
    headset("#3a86ff", "#1d4e89", "#a0c4ff",
            [skins.line([(-0.7, -0.3), (-0.55, -0.62), (-0.2, -0.7)], 0.05, "#1d4e89"),
             skins.circle(0.07, -0.18, -0.7, "#343a4a")]),
    headset("#e0a100", "#ffc83d", "#fff1c1",
            [skins.poly([(-0.2, 0.6), (-0.14, 0.82), (-0.05, 0.7), (0.0, 0.86), (0.05, 0.7), (0.14, 0.82),
                         (0.2, 0.6)], "#ffc83d")]),
    headset("#ef6fa8", "#ffd6e8", "#ef6fa8",
            [skins.poly([(-0.52, 0.36), (-0.36, 0.78), (-0.22, 0.5)], "#ef6fa8"),
             skins.poly([(0.52, 0.36), (0.36, 0.78), (0.22, 0.5)], "#ef6fa8"),
             skins.poly([(-0.46, 0.42), (-0.36, 0.66), (-0.28, 0.5)], "#ffd6e8"),
             skins.poly([(0.46, 0.42), (0.36, 0.66), (0.28, 0.5)], "#ffd6e8")]),
    headset("#2a9d8f", "#264653", "#06d6a0",
            [skins.circle(0.06, -0.66, -0.12, "#06d6a0"), skins.circle(0.06, 0.66, -0.12, "#06d6a0"),
             skins.line([(0.7, -0.3), (0.6, -0.6), (0.25, -0.68)], 0.05, "#264653"),
             skins.rect(0.16, 0.08, 0.2, -0.68, "#06d6a0", 0.04)]),
]


# ---------------------------------------------------------------- store items from the skeletons
def bone_world(bones):
    """Setup-pose affine map of every bone (x, y, rotation, scaleX/Y), parent first."""
    out = {}
    for b in bones:
        r = math.radians(b.get("rotation", 0))
        sx, sy = b.get("scaleX", 1), b.get("scaleY", 1)
        local = (math.cos(r) * sx, math.sin(r) * sx, -math.sin(r) * sy, math.cos(r) * sy, b.get("x", 0), b.get("y", 0))
        p = out.get(b.get("parent"))
        if p:
            a, bb, c, d, tx, ty = p
            la, lb, lc, ld, ltx, lty = local
            local = (a * la + c * lb, bb * la + d * lb, a * lc + c * ld, bb * lc + d * ld,
                     a * ltx + c * lty + tx, bb * ltx + d * lty + ty)
        out[b["name"]] = local
    return out


def skeleton_shapes(skel, skin):
    world = bone_world(skel["bones"])
    shapes = []
    for slot in skel["slots"]:
        name = slot.get("attachment")
        if not name:
            continue
        att = skel["skins"].get(skin, {}).get(slot["name"], {}).get(name)
        if att is None:
            att = skel["skins"]["default"].get(slot["name"], {}).get(name, [])
        shapes += [raster.transform(s, world[slot["bone"]]) for s in att]
    return shapes


def store_items():
    out = []
    brush = json.load(open(os.path.join(ASSETS, "skeletons", "preview_brush.json")))
    for colour in ("Blue", "Green", "Red", "Yellow", "Purple", "Pink"):
        out.append(("Brush_" + colour, skeleton_shapes(brush, "Pen_" + colour)))
    player = json.load(open(os.path.join(ASSETS, "skeletons", "player.json")))
    head = [skins.circle(0.37, 0.0, 0.36, skins.INK), skins.circle(0.315, 0.0, 0.36, "#fff8ee")]
    for hat in ("Hat_Cat", "Hat_Elf", "Hat_Royal", "Hat_Toilet", "Hat_Banana", "Hat_Fighter", "Hat_Witch",
                "Hat_Spider"):
        out.append((hat, head + player["skins"][hat]["hat"]["hat"]))
    return out


def sheet(path, pictures, columns=8):
    pad = 8
    rows_n = (len(pictures) + columns - 1) // columns
    w, h = columns * (SIZE + pad) + pad, rows_n * (SIZE + pad) + pad
    canvas = [[(143, 201, 236, 255)] * w for _ in range(h)]  # the game's sky
    for k, pic in enumerate(pictures):
        ox, oy = pad + (k % columns) * (SIZE + pad), pad + (k // columns) * (SIZE + pad)
        for j, row in enumerate(pic.rows()):
            for i, (r, g, b, a) in enumerate(row):
                br, bg, bb, _ = canvas[oy + j][ox + i]
                t = a / 255
                canvas[oy + j][ox + i] = (round(r * t + br * (1 - t)), round(g * t + bg * (1 - t)),
                                          round(b * t + bb * (1 - t)), 255)
    raster.write_png(path, canvas)


def catalogue():
    path = os.path.join(ASSETS, "Scenes", "Splash.json")
    with open(path) as f:
        scene = json.load(f)

    def walk(o):
        for c in o.get("components", []):
            if c.get("type") == "AssetController":
                for item in c.get("ListSkinItemData", []):
                    item["spineAnimType"] = skins.SKINS[item["ID"]][1]
                for item in c.get("ListHeadsetItemData", []):
                    item["spineAnimType"] = "None"
        for ch in o.get("children", []):
            walk(ch)

    for o in scene["objects"]:
        walk(o)
    with open(path, "w") as f:
        json.dump(scene, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    catalogue()
    shown = []
    for i, (_, _, shapes, _) in enumerate(skins.SKINS):
        shown += write_pair("Skins", "skin_%d" % i, shapes)
        print("Skins/skin_%d.png" % i)
    for i, shapes in enumerate(HEADSETS):
        shown += write_pair("Headsets", "headset_%d" % i, shapes)
        print("Headsets/headset_%d.png" % i)
    os.makedirs(os.path.join(PICTURES, "Store"), exist_ok=True)
    for name, shapes in store_items():
        pic = framed(shapes)
        pic.draw(shapes)
        pic.save(os.path.join(PICTURES, "Store", name + ".png"))
        shown.append(pic)
        print("Store/%s.png" % name)
    if "--sheet" in sys.argv:
        sheet(sys.argv[sys.argv.index("--sheet") + 1], shown)
