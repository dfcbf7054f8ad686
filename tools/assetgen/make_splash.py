#!/usr/bin/env python3
"""Writes the splash scene's interface into assets/Scenes/Splash.json: a sky backdrop, the game's
logo (a ragdoll hanging from its anchor over the name) and the loading bar with its percent text.
The bar's fill is drawn filled by its UIProgress. The rest of the scene (the services under DontDestroyController, the SplashController) is kept.

Run from anywhere: python3 tools/assetgen/make_splash.py.
"""
import json

import scenegen
from scenegen import ref

BOLD = "fonts/DejaVuSans-Bold.ttf"
NAVY = "#1b2a49"
WHITE = "#ffffff"
ORANGE = "#ff8a3d"
SKY = "#8fc9ec"


def rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}


def image(color, radius=0, **kw):
    c = {"type": "UIImage", "color": color, "cornerRadius": radius, "raycastTarget": False}
    c.update(kw)
    return c


def text(t, size, color=WHITE):
    return {"type": "UIText", "text": t, "fontSize": size, "color": color, "alignment": "MiddleCenter",
            "font": BOLD, "wrap": False}


def node(name, pos=(0, 0), components=None, children=None, **kw):
    return scenegen.obj(name, pos, components, children, **kw)


def limb(name, pos, size, angle=0):
    return node(name, pos, [rect(size), image(NAVY, min(size) / 2)], rotation=angle)


# The emblem: the anchor (a bird-like hook) with a rope and a little ragdoll hanging from it.
emblem = node("Emblem", (0, 330), [rect((420, 520))], [
    node("Anchor", (0, 210), [rect((190, 70)), image(ORANGE, 35)], [
        node("Eye", (45, 8), [rect((20, 20)), image(WHITE, 10)])]),
    node("Rope", (0, 130), [rect((10, 110)), image(WHITE, 5)]),
    node("Head", (0, 40), [rect((90, 90)), image(WHITE, 45)]),
    limb("Body", (0, -60), (34, 130)),
    limb("ArmL", (-55, -30), (24, 100), 40),
    limb("ArmR", (55, -30), (24, 100), -40),
    limb("LegL", (-30, -175), (26, 115), 15),
    limb("LegR", (30, -175), (26, 115), -15),
])

canvas = node("Canvas", (0, 0), [
    {"type": "UICanvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 0},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
     "matchWidthOrHeight": 0},
], [
    node("Backdrop", (0, 0), [rect((0, 0), (0, 0), (0.5, 0.5), (1, 1)), image(SKY)]),
    node("Hill", (0, -980), [rect((1800, 900)), image("#7cc47a", 450)]),
    emblem,
    node("Title", (0, -110), [rect((1000, 200)), text("SKYHOOK", 150)]),
    node("Tagline", (0, -240), [rect((1000, 80)), text("Draw the path. Save the ragdoll.", 46, "#e8efff")]),
    node("LoadingBar", (0, -620), [rect((760, 64)), {
        "type": "UIProgress", "fill": ref("Canvas/LoadingBar/Fill"), "txtPercent": ref("Canvas/LoadingBar/Percent")}], [
        node("Track", (0, 0), [rect((0, 0), (0, 0), (0.5, 0.5), (1, 1)), image("#00000040", 32)]),
        node("Fill", (0, 0), [rect((0, 0), (0, 0), (0.5, 0.5), (1, 1)),
                              image(ORANGE, 32, fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        node("Percent", (0, -80), [rect((400, 70)), text("0%", 44)]),
    ]),
])

path = scenegen.asset_path("Scenes", "Splash.json")
with open(path) as f:
    scene = json.load(f)
scene["objects"] = [canvas if o.get("name") == "Canvas" else o for o in scene["objects"]]
with open(path, "w") as f:
    json.dump(scene, f, indent=1)
    f.write("\n")
