#!/usr/bin/env python3
"""Writes the shared level templates (assets/Shared/*.json) that every level places.

Run from anywhere: python3 tools/assetgen/make_shared.py. The ragdoll's hats and the art of the
anchor, goal, sea, spikes and no-draw zone are flat shapes in the game's palette; the hat shapes
come from the hat skins of assets/skeletons/player.json so both forms of the character wear the
same hat. Layers: 0 terrain, 1 hazards, 3 no-draw zones, 8 the player's bodies, 9 the anchor.
"""
import json
import math
import os

import raster
import scenegen
import skins

from scenegen import ASSETS, ref, shape, write_json

HERE = os.path.join(ASSETS, "Shared")

INK = "#343a4a"
SKIN = "#fff8ee"
HATS = ["Hat_Cat", "Hat_Elf", "Hat_Royal", "Hat_Toilet", "Hat_Banana", "Hat_Fighter", "Hat_Witch", "Hat_Spider"]
EMOTIONS = ["Normal", "Cross", "Irritated", "Worried", "Thinking", "Excited", "Envious", "Angry",
            "Crying_1", "Crying_2", "Dead"]
# Brush colours in the store's brush order (Brush_Blue .. Brush_Pink).
BRUSHES = [("Blue", "#3a86ff"), ("Green", "#2a9d8f"), ("Red", "#e63946"), ("Yellow", "#f4a261"),
           ("Purple", "#8e6bd8"), ("Pink", "#ef6fa8")]


def obj(name, pos=(0, 0), components=None, children=None, **kw):
    return scenegen.obj(name, pos, components, children, digits=4, **kw)


def ellipse(cx, cy, rx, ry, n=28):
    return [[round(cx + rx * math.cos(2 * math.pi * i / n), 4), round(cy + ry * math.sin(2 * math.pi * i / n), 4)]
            for i in range(n)]


def capsule_art(length, width, color, order):
    return shape("RoundedBox", color, order, size=[width, length], radius=width / 2)


def write(path, data):
    write_json(os.path.join("Shared", path + ".json"), data)


# ---------------------------------------------------------------- player
def skin_shapes(skin, slot, dx=0.0, dy=0.0, order=0, prefix="s"):
    """Objects drawing the attachment shapes of one skin slot of the player skeleton."""
    skel = json.load(open(os.path.join(ASSETS, "skeletons", "player.json")))
    att = skel["skins"].get(skin, {}).get(slot, {})
    out = []
    for name, shapes in att.items():
        for i, s in enumerate(shapes):
            t = s["type"]
            nm = "%s%d" % (prefix, len(out))
            if t == "circle":
                ry = s.get("radiusY", s["radius"])
                out.append(obj(nm, (s["x"] + dx, s["y"] + dy), [
                    shape("Polygon", s["color"], order, points=ellipse(0, 0, s["radius"], ry, 24))]))
            elif t == "polygon":
                p = s["points"]
                pts = [[round(p[k] + dx, 4), round(p[k + 1] + dy, 4)] for k in range(0, len(p), 2)]
                out.append(obj(nm, (0, 0), [shape("Polygon", s["color"], order, points=pts)]))
            elif t == "polyline":
                p = s["points"]
                pts = [[round(p[k] + dx, 4), round(p[k + 1] + dy, 4), 0] for k in range(0, len(p), 2)]
                out.append(obj(nm, (0, 0), [{"type": "LineRenderer", "positions": pts, "useWorldSpace": False,
                                             "widthMultiplier": s["width"], "startColor": s["color"],
                                             "endColor": s["color"], "sortingOrder": order}]))
    return out


def limb(name, a, b, width, tag, order, hand=False):
    """A capsule body from point a to point b (player space)."""
    mx, my = (a[0] + b[0]) / 2, (a[1] + b[1]) / 2
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    rot = math.degrees(math.atan2(-dx, dy))  # local +y points from a to b
    art = [capsule_art(length + width, width, INK, order)]
    children = []
    if hand:
        children.append(obj("Hand", (0, length / 2), [shape("Circle", INK, order, radius=0.075)]))
    return obj(name, (mx, my), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 0.6, "angularDrag": 0.5},
        {"type": "CapsuleCollider2D", "size": [width, length + width], "density": 1.0, "friction": 0.6},
    ] + art, children, rotation=round(rot, 3), tag=tag, layer=8), length


GRIP_FORCE = 800.0  # newtons per hand; the hanging character weighs about 270 N (its torso falls at 20 g)
GRIP_TORQUE = 50.0  # newton-metres per hand
GRIP_CORRECTION = 0.3  # share of the hands' offset from the bar made good in each physics step


def player():
    # The figure stands with its feet on the root; the ragdoll is laid out to match it, hands up on
    # the anchor's bar 2.22 above the feet (the anchor sits 2.5 above the root).
    head_c = (0.0, 2.14)
    hands = [(-0.66, 2.22), (0.66, 2.22)]
    shoulders = [(-0.1, 1.58), (0.1, 1.58)]
    hips = [(-0.07, 0.96), (0.07, 0.96)]
    feet = [(-0.2, 0.06), (0.2, 0.06)]

    # The ragdoll's hat is drawn over the anchor's looks (33..49), which sit on the head while the
    # anchor carries the character.
    hats = []
    for h in HATS:
        hats.append(obj(h, (0, 0), [], skin_shapes(h, "hat", 0, -0.36, 50, "p"), active=False))
    head = obj("Head", head_c, [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 0.8, "angularDrag": 0.5},
        {"type": "CircleCollider2D", "radius": 0.37, "friction": 0.6},
        shape("Circle", INK, 11, radius=0.37),
        {"type": "HingeJoint2D", "connectedBody": ref("Ragdoll/Torso"), "anchor": [0, -0.36],
         "useLimits": True, "lowerAngle": -40, "upperAngle": 40},
    ], [
        obj("Skin", (0, 0), [shape("Circle", SKIN, 12, radius=0.315)]),
        obj("Face", (0, 0), [{"type": "SpriteRenderer", "sprite": "Pictures/Faces/Normal.png",
                              "size": [0.63, 0.63], "sortingOrder": 13}]),
        obj("Hats", (0, 0), [], hats),
    ], tag="Player", layer=8)

    torso_len = 0.9
    torso = obj("Torso", (0, 1.3), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 1.2, "angularDrag": 0.5},
        {"type": "CapsuleCollider2D", "size": [0.2, torso_len], "friction": 0.6},
        capsule_art(torso_len - 0.04, 0.15, INK, 10),
    ], tag="Player", layer=8)

    bodies = [head, torso]
    for side, s, hnd in (("L", shoulders[0], hands[0]), ("R", shoulders[1], hands[1])):
        arm, length = limb("Arm" + side, s, hnd, 0.12, "FourLimbs", 9, hand=True)
        arm["components"].append({"type": "HingeJoint2D", "connectedBody": ref("Ragdoll/Torso"),
                                  "anchor": [0, -length / 2]})
        # The hands hold the anchor's bar with a bounded grip: caught on a ledge, the whole character
        # lags behind the anchor instead of the arms being torn from the body.
        arm["components"].append({"type": "FixedJoint2D", "anchor": [0, length / 2], "enabled": True,
                                  "maxForce": GRIP_FORCE, "maxTorque": GRIP_TORQUE, "correction": GRIP_CORRECTION})
        bodies.append(arm)
    for side, hp, ft in (("L", hips[0], feet[0]), ("R", hips[1], feet[1])):
        leg, length = limb("Leg" + side, hp, ft, 0.13, "FourLimbs", 9)
        # The leg runs from hip (a) to foot (b): local +y points at the foot.
        leg["components"].append({"type": "HingeJoint2D", "connectedBody": ref("Ragdoll/Torso"),
                                  "anchor": [0, -length / 2], "useLimits": True,
                                  "lowerAngle": -75, "upperAngle": 75})
        foot = obj("Foot", (0, length / 2), [shape("Circle", INK, 9, radius=0.085)])
        leg.setdefault("children", []).append(foot)
        bodies.append(leg)

    names = ["Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"]
    collider_types = ["CircleCollider2D", "CapsuleCollider2D"] + ["CapsuleCollider2D"] * 4
    hinge_owners = ["Head", "ArmL", "ArmR", "LegL", "LegR"]
    pc = {
        "type": "PlayerController",
        "physicJoint2Ds": [ref("Ragdoll/ArmL", "FixedJoint2D"), ref("Ragdoll/ArmR", "FixedJoint2D")],
        "rigid": ref("Ragdoll/Torso"),
        "face": ref("Ragdoll/Head/Face"),
        "spineStickman": ref("Figure"),
        "rigidbody2Ds": [ref("Ragdoll/" + n) for n in names],
        "colliders": [ref("Ragdoll/" + n, t) for n, t in zip(names, collider_types)],
        "physicHingeJoint2D": [ref("Ragdoll/" + n, "HingeJoint2D") for n in hinge_owners],
        "lsEmotions": [{"Name": e, "sprite": "Pictures/Faces/%s.png" % e} for e in EMOTIONS],
        "lsHats": [ref("Ragdoll/Head/Hats/" + h) for h in HATS],
        "figureHatPivot": ref("Figure/Hats"),
        "figureHats": [ref("Figure/Hats/" + h) for h in HATS],
        "physicJointRigids": [ref("Ragdoll/ArmL"), ref("Ragdoll/ArmR")],
        "speed": 20,
        "emotions": "Normal",
        "animName": "binh_thuong",
    }
    # The figure draws its hat under the anchor's looks as well; the same shapes at the ragdoll's hat
    # order follow the skeleton's head bone over them (PlayerController places them each frame).
    figure_hats = [obj(h, (0, 0), [], skin_shapes(h, "hat", 0, 0, 50, "f"), active=False) for h in HATS]
    figure = obj("Figure", (0, 0), [
        {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/player.json", "startingAnimation": "Idle",
         "sortingOrder": 10},
        {"type": "SpineAnimManager", "spine": ref("Figure")},
    ], [obj("Hats", (0, 0), [], figure_hats)])
    write("Player", obj("Player", (0, 0), [pc], [figure, obj("Ragdoll", (0, 0), [], bodies)]))


# ---------------------------------------------------------------- anchor (one look per skin, a bar)
def skin_objects(shapes):
    """The look's shapes as objects: strings (ink polylines) under the body at order 32, the rest in
    paint order from 33 up, all over the drawn line (30) and the trail (31)."""
    out, order = [], 33
    for k, s in enumerate(shapes):
        t = s["type"]
        if t == "polyline":
            z = 32 if s["color"] == skins.STRING else min(order, 49)
            pts = s["points"]
            out.append(obj("Line%d" % k, (0, 0), [{
                "type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": s["width"],
                "positions": [[pts[i], pts[i + 1], 0] for i in range(0, len(pts), 2)],
                "startColor": s["color"], "endColor": s["color"], "sortingOrder": z}]))
            if z != 32:
                order += 1
            continue
        if t == "circle" and "radiusY" not in s:
            out.append(obj("Shape%d" % k, (s["x"], s["y"]), [shape("Circle", s["color"], min(order, 49),
                                                                     radius=s["radius"])]))
        elif t == "circle":
            out.append(obj("Shape%d" % k, (0, 0), [shape("Polygon", s["color"], min(order, 49),
                                                         points=ellipse(s["x"], s["y"], s["radius"], s["radiusY"]))]))
        else:
            pts = s["points"] if t == "polygon" else [v for q in raster.rect_points(s) for v in q]
            out.append(obj("Shape%d" % k, (0, 0), [shape("Polygon", s["color"], min(order, 49),
                                                         points=[[round(pts[i], 4), round(pts[i + 1], 4)]
                                                                 for i in range(0, len(pts), 2)])]))
        order += 1
    return out


def anchor():
    n = len(skins.SKINS)
    looks, trails = [], []
    for i, (name, _, shapes, tr) in enumerate(skins.SKINS):
        looks.append(obj("Skin%d" % i, (0, 0), [], skin_objects(shapes), active=(i == 0)))
        trails.append(obj("Trail%d" % i, (0, 0), [{
            "type": "TrailRenderer", "time": tr["time"], "startWidth": tr["startWidth"], "endWidth": tr["endWidth"],
            "startColor": tr["startColor"], "endColor": tr["endColor"], "minVertexDistance": 0.08,
            "sortingOrder": 31}], active=(i == 0)))
    manager = obj("Skins", (0, 0), [{
        "type": "SkinAssetsManager",
        "skinTrails": [ref("Skins/Trails/Trail%d" % i, "TrailRenderer") for i in range(n)],
        "lsSkin": [{"isHasAnim": False, "nameAnim": "", "objectAnchor": ref("Skins/Looks/Skin%d" % i)}
                   for i in range(n)],
    }], [obj("Trails", (0, 0), [], trails), obj("Looks", (0, 0), [], looks)])
    bar = obj("Bar", (0, 0), [{"type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": 0.07,
                               "positions": [[-0.78, skins.BAR_Y, 0], [0.78, skins.BAR_Y, 0]],
                               "startColor": "#8d6e63", "endColor": "#8d6e63", "sortingOrder": 32}])
    write("Anchor", obj("Anchor", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "MoveOnLine", "objectToMove": ref(""), "speed": 10},
    ], [manager, bar], layer=9))


# ---------------------------------------------------------------- goal
def finish():
    hearts = []
    for i, (x, y) in enumerate([(-0.5, 2.9), (0.45, 3.2), (0.0, 3.5)]):
        s = 0.16 + 0.04 * i
        pts = [[0, -s], [-s * 1.1, 0.1 * s], [-s * 0.9, s * 0.8], [-s * 0.3, s * 0.95], [0, s * 0.5],
               [s * 0.3, s * 0.95], [s * 0.9, s * 0.8], [s * 1.1, 0.1 * s]]
        hearts.append(obj("Heart%d" % i, (x, y), [shape("Polygon", "#ef476f", 20, points=pts)]))
    write("Finish", obj("Finish", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1.3, 2.5], "offset": [0, 1.25]},
        {"type": "Finish", "spineFinish": ref("Figure"), "isWearingAHat": True,
         "lsEnable": [ref("Hearts")], "lsFadeOut": [ref("Glow")]},
    ], [
        obj("Glow", (0, 1.2), [shape("Polygon", "#ffd16640", 5, points=ellipse(0, 0, 1.0, 1.4, 32))]),
        obj("Figure", (0, 0), [
            {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/goal.json", "startingAnimation": "Wave",
             "sortingOrder": 10},
            {"type": "SpineAnimManager", "spine": ref("Figure")},
        ]),
        obj("EffectPos", (0, 1.6), []),
        obj("Hearts", (0, 0), [], hearts, active=False),
    ]))


# ---------------------------------------------------------------- line drawer and brushes
def line_drawer():
    write("LineDrawer", obj("LineDrawer", (0, 0), [
        {"type": "DrawPhysicsLine", "minGap": 0.15,
         "brushTemplates": ["Shared/Brushes/Brush_%d" % (i + 1) for i in range(len(BRUSHES))],
         "eFinish": ref("FinishEffect"), "eImpact": ref("ImpactEffect")},
    ], [
        obj("FinishEffect", (0, 0), [{"type": "ParticleEffect", "playOnAwake": False, "duration": 0.6, "burst": 70,
                                      "rate": 0, "lifetime": [0.9, 1.6], "speed": [3, 7], "size": [0.12, 0.22],
                                      "direction": 90, "spread": 140, "gravity": 7, "shape": "Confetti",
                                      "colors": ["#ef476f", "#ffd166", "#06d6a0", "#118ab2", "#8e6bd8"],
                                      "sortingOrder": 40}]),
        obj("ImpactEffect", (0, 0), [{"type": "ParticleEffect", "playOnAwake": False, "duration": 0.3, "burst": 26,
                                      "rate": 0, "lifetime": [0.3, 0.6], "speed": [2, 5], "size": [0.08, 0.16],
                                      "spread": 360, "gravity": 4, "colors": ["#e63946", "#ffffff", "#f4a261"],
                                      "sortingOrder": 40}]),
    ]))
    for i, (name, color) in enumerate(BRUSHES):
        write("Brushes/Brush_%d" % (i + 1), obj("Brush_%d" % (i + 1), (0, 0), [
            {"type": "LineRenderer", "positions": [[0, 0, 0], [0, 0, 0]], "useWorldSpace": True,
             "widthMultiplier": 0.2, "startColor": color, "endColor": color, "roundCaps": True,
             "sortingOrder": 30},
        ]))


# ---------------------------------------------------------------- gameplay controller
def gameplay():
    bubble = [
        obj("Bubble", (0, 0), [shape("RoundedBox", "#ffffff", 24, size=[2.0, 0.62], radius=0.26,
                                     outlineColor=INK, outlineWidth=0.03)]),
        obj("Tail", (0, 0), [shape("Polygon", "#ffffff", 25, points=[[-0.65, -0.28], [-0.95, -0.55], [-0.4, -0.3]])]),
        obj("Text", (0, 0), [{"type": "TextRenderer", "text": "Draw a path!", "font": "fonts/DejaVuSans-Bold.ttf",
                              "fontSize": 0.28, "color": INK, "sortingOrder": 26}]),
    ]
    write("GamePlay", obj("GamePlay", (0, 0), [
        {"type": "GamePlayController", "startPosition": ref("StartPosition"),
         "speechBall": ref("StartPosition/SpeechBall"), "hasTutorial": False},
    ], [
        # The bubble picks its own spot around the start point when the level starts (inside the
        # screen, clear of faces and of the tutorial hand's way).
        obj("StartPosition", (0, 0), [], [obj("SpeechBall", (1.55, 0.15), [
            {"type": "SpeechBubble", "size": [2.0, 0.62], "tail": ref("StartPosition/SpeechBall/Tail")}], bubble)]),
    ]))


# ---------------------------------------------------------------- tutorial hand and hint
def tutorial():
    # The hand and its guide pass behind the character and the anchor (10 and up), so they never
    # cover a face; the speech bubble keeps off their way.
    hand = [
        obj("Palm", (0.05, -0.42), [shape("RoundedBox", "#ffffff", 8, size=[0.42, 0.46], radius=0.14,
                                          outlineColor=INK, outlineWidth=0.035)]),
        obj("Finger", (-0.06, -0.12), [shape("RoundedBox", "#ffffff", 9, size=[0.15, 0.46], radius=0.075,
                                             outlineColor=INK, outlineWidth=0.035)]),
        obj("Tip", (0, 0), [shape("Circle", "#ffd16688", 7, radius=0.16)]),
    ]
    write("TutorialHand", obj("TutorialHand", (0, 0), [], [
        obj("GuideLine", (0, 0), [{"type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": 0.12,
                                   "positions": [[0, 0, 0], [2, 0, 0]], "startColor": "#ffffff99",
                                   "endColor": "#ffffff44", "sortingOrder": 6}]),
        # The hand starts 0.4 right of the first guide point, where each loop puts it: a trip that
        # starts within 0.1 of its point ends at once, so a hand placed on point 0 would never move.
        obj("tutorial", (0.4, 0), [{"type": "Tutorial", "speed": 4, "minDistance": 0.1,
                                  "lineRenderer": ref("GuideLine")}], hand),
    ]))


def hint():
    # A dark casing under a bright core: one of the two stands out on every backdrop (light sky,
    # earth, rock, sea, the hazards' own colours).
    write("Hint", obj("Hint", (0, 0), [
        {"type": "LineRenderer", "useWorldSpace": True, "widthMultiplier": 0.28, "positions": [],
         "startColor": "#2b2d42e6", "endColor": "#2b2d42e6", "sortingOrder": 27},
        {"type": "HintLine"},
    ], [
        obj("Core", (0, 0), [{"type": "LineRenderer", "useWorldSpace": True, "widthMultiplier": 0.13, "positions": [],
                              "startColor": "#ffffff", "endColor": "#ffd166", "sortingOrder": 28}]),
    ], active=False))


# ---------------------------------------------------------------- lose triggers and zones
def sea():
    waves = []
    n = 24
    top = []
    for i in range(n + 1):
        x = -0.5 + i / n
        top.append([round(x, 4), round(0.5 + 0.02 * math.sin(i * math.pi / 2), 4)])
    body = top + [[0.5, -0.5], [-0.5, -0.5]]
    waves.append(obj("Water", (0, 0), [shape("Polygon", "#4fb3d9", 35, points=body)]))
    waves.append(obj("Deep", (0, 0), [shape("Box", "#3a95c2", 36, size=[1, 0.55])], [], ))
    waves[-1]["position"] = [0, -0.22]
    foam = [[round(-0.5 + i / n, 4), round(0.5 + 0.02 * math.sin(i * math.pi / 2), 4), 0] for i in range(n + 1)]
    waves.append(obj("Foam", (0, 0), [{"type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": 0.04,
                                       "positions": foam, "startColor": "#e6f7ff", "endColor": "#e6f7ff",
                                       "roundCaps": False, "sortingOrder": 37}]))
    write("Sea", obj("Sea", (0, -8), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1]},
        {"type": "Fail"},
    ], waves, tag="Sea", layer=1, scale=[14, 3]))


def spikes():
    teeth = []
    n = 4
    pts = [[-0.5, 0]]
    for i in range(n):
        x0 = -0.5 + i / n
        pts += [[round(x0 + 0.5 / n, 4), 0.5]]
        pts += [[round(x0 + 1.0 / n, 4), 0]]
    teeth.append(obj("Teeth", (0, 0), [shape("Polygon", "#8d99ae", 20, points=pts)]))
    shine = []
    for i in range(n):
        x0 = -0.5 + i / n
        shine += [[round(x0 + 0.5 / n, 4), 0.5], [round(x0 + 0.62 / n, 4), 0.06], [round(x0 + 0.5 / n, 4), 0.06]]
        teeth.append(obj("Shine%d" % i, (0, 0), [shape("Polygon", "#c9d1dc", 21, points=shine[-3:])]))
    teeth.append(obj("Base", (0, -0.04), [shape("Box", "#5c677d", 22, size=[1.02, 0.1])]))
    write("Spikes", obj("Spikes", (0, 0), [
        {"type": "PolygonCollider2D", "isTrigger": True, "points": [[-0.5, 0], [0.5, 0], [0.5, 0.35], [-0.5, 0.35]]},
        {"type": "Fail"},
    ], teeth, layer=1, scale=[2, 1]))


def not_draw():
    stripes = []
    k = 7
    for i in range(k):
        t = -0.5 + (i + 0.5) / k
        a = [max(-0.5, t - 0.5), min(0.5, t + 0.5) - 0.0]
        # A diagonal from (t-0.5, -0.5)..(t+0.5, 0.5), clipped to the unit square.
        x0, y0 = t - 0.5, -0.5
        x1, y1 = t + 0.5, 0.5
        if x0 < -0.5:
            y0 += -0.5 - x0
            x0 = -0.5
        if x1 > 0.5:
            y1 -= x1 - 0.5
            x1 = 0.5
        stripes.append(obj("Stripe%d" % i, (0, 0), [{"type": "LineRenderer", "useWorldSpace": False,
                                                     "widthMultiplier": 0.035, "roundCaps": False,
                                                     "positions": [[round(x0, 4), round(y0, 4), 0],
                                                                   [round(x1, 4), round(y1, 4), 0]],
                                                     "startColor": "#e6394666", "endColor": "#e6394666",
                                                     "sortingOrder": 3}]))
    write("NotDraw", obj("NotDraw", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1]},
        {"type": "HandleNotDraw"},
        shape("Box", "#e6394622", 2, size=[1, 1]),
    ], stripes + [
        obj("Frame", (0, 0), [{"type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": 0.03,
                               "loop": True, "roundCaps": False,
                               "positions": [[-0.5, -0.5, 0], [0.5, -0.5, 0], [0.5, 0.5, 0], [-0.5, 0.5, 0]],
                               "startColor": "#e63946aa", "endColor": "#e63946aa", "sortingOrder": 4}]),
    ], tag="NotDraw", layer=3, scale=[2, 2]))


if __name__ == "__main__":
    player()
    anchor()
    finish()
    line_drawer()
    gameplay()
    tutorial()
    hint()
    sea()
    spikes()
    not_draw()
