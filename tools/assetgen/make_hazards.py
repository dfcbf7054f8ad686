#!/usr/bin/env python3
"""Writes the shared hazard templates (assets/Shared/*.json) the levels place.

Run from anywhere: python3 tools/assetgen/make_hazards.py. Each hazard has its own flat-shape art in
the game's palette: a toothed saw that spins, a fan, a swinging axe, an orbiting mace, a wrecking
ball on a chain, a crusher, a swinging gate, an umbrella, lava with heat shimmer, a cannon with a
muzzle flash and its ball, a bomb with a lit fuse and a blast, laser beams that glow, an ice
catapult, a patrolling bird that flaps, the green bird anchor and two creatures. Deadly parts carry
a Fail on layer 1; solid props are on layer 0 or 1. Sizes are in world units (the level shows 9 x 16).
"""
import math

import scenegen
from scenegen import ref, shape, write_json

INK = "#343a4a"
STEEL = "#aab4c3"
STEEL_DARK = "#6c7789"
STEEL_LIGHT = "#dfe5ee"
WOOD = "#b5835a"
WOOD_DARK = "#8d6446"
RED = "#e63946"


def obj(name, pos=(0, 0), components=None, children=None, **kw):
    return scenegen.obj(name, pos, components, children, digits=4, **kw)


def r4(v):
    return round(v, 4)


def circle_pts(cx, cy, rad, n=24, phase=0.0):
    return [[r4(cx + rad * math.cos(phase + 2 * math.pi * i / n)), r4(cy + rad * math.sin(phase + 2 * math.pi * i / n))]
            for i in range(n)]


def poly(points, color, order, **kw):
    return shape("Polygon", color, order, points=[[r4(x), r4(y)] for x, y in points], **kw)


def line(points, width, color, order, loop=False):
    return {"type": "LineRenderer", "useWorldSpace": False, "widthMultiplier": width, "loop": loop,
            "positions": [[r4(x), r4(y), 0] for x, y in points], "startColor": color, "endColor": color,
            "sortingOrder": order}


def particles(**kw):
    p = {"type": "ParticleEffect", "playOnAwake": False, "rate": 0, "sortingOrder": 42}
    p.update(kw)
    return p


def write(name, data):
    write_json("Shared/%s.json" % name, data)


# ---------------------------------------------------------------- 4.1: moving and static hazards
def saw():
    teeth, n, outer, inner = [], 18, 0.62, 0.5
    for i in range(n):
        a0 = 2 * math.pi * i / n
        a1 = 2 * math.pi * (i + 0.55) / n
        teeth.append((inner * math.cos(a0), inner * math.sin(a0)))
        teeth.append((outer * math.cos(a1), outer * math.sin(a1)))
    write("Saw", obj("Saw", (0, 0), [
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
        {"type": "Fail"},
        {"type": "SawBlade", "rotationSpeed": 360},
    ], [
        obj("Shadow", (0.05, -0.05), [poly(circle_pts(0, 0, 0.6, 36), "#00000022", 19)]),
        obj("Teeth", (0, 0), [poly(teeth, STEEL, 20, outlineColor=STEEL_DARK, outlineWidth=0.025)]),
        obj("Disc", (0, 0), [shape("Circle", STEEL_LIGHT, 21, radius=0.42)]),
        obj("Groove", (0, 0), [line(circle_pts(0, 0, 0.3, 24), 0.03, STEEL_DARK, 22, loop=True)]),
        obj("Slot1", (0, 0), [shape("Box", STEEL, 22, size=[0.5, 0.07])]),
        obj("Slot2", (0, 0), [shape("Box", STEEL, 22, size=[0.07, 0.5])]),
        obj("Hub", (0, 0), [shape("Circle", STEEL_DARK, 23, radius=0.11)]),
        obj("Bolt", (0, 0), [shape("Circle", STEEL_LIGHT, 24, radius=0.045)]),
    ], layer=1))


def fan():
    blades = []
    for i in range(3):
        a = i * 120
        blades.append(obj("Blade%d" % i, (0, 0), [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [0.95, 0.22], "offset": [0.55, 0]},
            {"type": "Fail"},
            shape("RoundedBox", "#e76f51", 21, size=[0.95, 0.24], radius=0.1, outlineColor="#b5523a",
                  outlineWidth=0.03),
        ], [obj("Edge", (0.55, 0.07), [shape("Box", "#f4a261", 22, size=[0.8, 0.05])])], rotation=a))
        blades[-1]["components"][2]["type"] = "ShapeRenderer"
        blades[-1]["components"][2]["shape"] = "RoundedBox"
    for b in blades:  # the art sits out along the blade like its collider
        b["children"].insert(0, obj("Art", (0.55, 0), [b["components"].pop(2)]))
    write("Fan", obj("Fan", (0, 0), [], [
        obj("Pole", (0, -1.1), [shape("Box", STEEL_DARK, 18, size=[0.16, 2.2])]),
        obj("Foot", (0, -2.15), [shape("RoundedBox", STEEL_DARK, 18, size=[0.8, 0.16], radius=0.06)]),
        obj("Rotor", (0, 0), [{"type": "Trap", "trapType": "Fan", "speed": 240}],
            blades + [obj("Hub", (0, 0), [shape("Circle", INK, 23, radius=0.16)]),
                      obj("Cap", (0, 0), [shape("Circle", "#f4a261", 24, radius=0.07)])]),
    ], layer=1))


def axe():
    blade = [(-0.55, -2.15), (0.55, -2.15), (0.75, -2.5), (0.5, -2.9), (0, -3.05), (-0.5, -2.9), (-0.75, -2.5)]
    write("Axe", obj("Axe", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "RotatePingpong", "corner": 1.6, "rotationSpeed": 110},
    ], [
        obj("Rod", (0, -1.1), [shape("Box", WOOD_DARK, 18, size=[0.14, 2.2])]),
        obj("Blade", (0, 0), [
            {"type": "PolygonCollider2D", "isTrigger": True, "points": [[r4(x), r4(y)] for x, y in blade]},
            {"type": "Fail"},
            poly(blade, STEEL, 20, outlineColor=STEEL_DARK, outlineWidth=0.04),
        ], [obj("Edge", (0, 0), [line([(-0.62, -2.72), (-0.35, -2.92), (0, -3.0), (0.35, -2.92), (0.62, -2.72)],
                                      0.05, STEEL_LIGHT, 21)])]),
        obj("Pin", (0, 0), [shape("Circle", INK, 22, radius=0.14)]),
        obj("PinCap", (0, 0), [shape("Circle", STEEL_LIGHT, 23, radius=0.06)]),
    ], layer=1))


def spiked_ball(name, radius, pos=(0, 0), comps=(), order=20):
    spikes = []
    n = 10
    for i in range(n):
        a = 2 * math.pi * i / n
        spikes.append((radius * 0.85 * math.cos(a - 0.22), radius * 0.85 * math.sin(a - 0.22)))
        spikes.append(((radius + 0.18) * math.cos(a), (radius + 0.18) * math.sin(a)))
        spikes.append((radius * 0.85 * math.cos(a + 0.22), radius * 0.85 * math.sin(a + 0.22)))
    return obj(name, pos, list(comps), [
        obj("Spikes", (0, 0), [poly(spikes, STEEL_DARK, order)]),
        obj("Ball", (0, 0), [shape("Circle", "#5c677d", order + 1, radius=radius)]),
        obj("Shine", (-radius * 0.35, radius * 0.35), [shape("Circle", "#8792a2", order + 2, radius=radius * 0.3)]),
    ], layer=1)


def mace():
    ball = spiked_ball("Ball", 0.38, (2.0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.48},
        {"type": "Fail"},
    ])
    dashes = []
    for i in range(16):
        a0, a1 = 2 * math.pi * i / 16, 2 * math.pi * (i + 0.5) / 16
        dashes.append(obj("Dash%d" % i, (0, 0), [line([(2 * math.cos(a0), 2 * math.sin(a0)),
                                                       (2 * math.cos((a0 + a1) / 2), 2 * math.sin((a0 + a1) / 2)),
                                                       (2 * math.cos(a1), 2 * math.sin(a1))], 0.05, "#ffffff88", 8)]))
    write("Mace", obj("Mace", (0, 0), [
        {"type": "RotateAroundPoint", "rotationSpeed": 80, "pendulum": ref("Ball")},
    ], [
        obj("Track", (0, 0), [], dashes),
        obj("Post", (0, 0), [shape("Circle", INK, 18, radius=0.16)]),
        ball,
    ], layer=1))


def wrecking_ball():
    length = 2.6
    links = []
    for i in range(9):
        y = 0.3 + i * (length - 0.5) / 8
        links.append(obj("Link%d" % i, (0, y), [shape("RoundedBox", STEEL_DARK, 17, size=[0.09, 0.22], radius=0.04)]))
    ball = spiked_ball("Ball", 0.5, (0, -length), [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 10, "gravityScale": 1, "angularDrag": 0.2},
        {"type": "CircleCollider2D", "radius": 0.52, "friction": 0.3},
        {"type": "HingeJoint2D", "anchor": [0, length]},
        {"type": "Fail"},
    ])
    ball["children"] = [obj("Chain", (0, 0), [], links)] + ball["children"]
    write("WreckingBall", obj("WreckingBall", (0, 0), [
        {"type": "SwingingBall", "pendulum": ref("Ball"), "thrust": 40},
    ], [
        obj("Beam", (0, 0.12), [shape("RoundedBox", WOOD, 16, size=[1.2, 0.24], radius=0.08, outlineColor=WOOD_DARK,
                                      outlineWidth=0.04)]),
        obj("Pin", (0, 0), [shape("Circle", INK, 18, radius=0.09)]),
        ball,
    ], layer=1))


def crusher():
    teeth = []
    n = 6
    for i in range(n):
        x0 = -0.9 + 1.8 * i / n
        teeth += [(x0, 0), (x0 + 0.15, -0.4), (x0 + 0.3, 0)]
    block = obj("Block", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "BoxCollider2D", "size": [1.8, 1.0], "offset": [0, 0.5]},
        {"type": "Movement", "target": ref("Stop"), "speed": 1.2},
    ], [
        obj("Face", (0, 0.5), [shape("RoundedBox", "#8792a2", 20, size=[1.8, 1.0], radius=0.08, outlineColor="#5c677d",
                                     outlineWidth=0.05)]),
        obj("Rivets", (0, 0.5), [], [obj("R%d" % i, (x, 0.3), [shape("Circle", "#5c677d", 21, radius=0.05)])
                                    for i, x in enumerate((-0.7, 0, 0.7))]),
        obj("Teeth", (0, 0), [
            {"type": "PolygonCollider2D", "isTrigger": True, "points": [[-0.9, 0], [0.9, 0], [0.9, -0.35], [-0.9, -0.35]]},
            {"type": "Fail"},
            poly(teeth, STEEL_LIGHT, 19, outlineColor=STEEL_DARK, outlineWidth=0.03),
        ]),
    ], layer=1)
    write("Crusher", obj("Crusher", (0, 0), [], [block, obj("Stop", (0, -3), [])], layer=1))


def gate():
    write("Gate", obj("Gate", (0, 0), [], [
        obj("Plank", (0, 0), [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "BoxCollider2D", "size": [2.4, 0.26], "offset": [1.2, 0]},
            {"type": "Balance", "targetRotation": 0, "force": 1.0},
            # The character's core bumps the gate once and then slips past it.
            {"type": "IgnoreCollisions"},
        ], [
            obj("Wood", (1.2, 0), [shape("RoundedBox", WOOD, 18, size=[2.4, 0.26], radius=0.08, outlineColor=WOOD_DARK,
                                         outlineWidth=0.04)]),
            obj("Stripe", (1.2, 0), [shape("Box", "#f2cc8f", 19, size=[2.0, 0.06])]),
            obj("Hinge", (0, 0), [shape("Circle", INK, 20, radius=0.13)]),
        ]),
    ], layer=0))


def umbrella():
    dome = [(1.3 * math.cos(math.pi * i / 12), 0.75 * math.sin(math.pi * i / 12)) for i in range(13)]
    scallops = []
    for i in range(4):
        x0 = -1.3 + i * 0.65
        scallops += [(x0 + 0.65 * k / 6, -0.12 * math.sin(math.pi * k / 6)) for k in range(7)]
    canopy = dome + list(reversed(scallops))
    collider = [(1.3 * math.cos(math.pi * i / 6), 0.75 * math.sin(math.pi * i / 6)) for i in range(7)]
    stripes = [obj("Stripe%d" % i, (0, 0), [poly([(0, 0.75 * 0.98), (1.3 * math.cos(math.pi * (i + 0.5) / 6) * 0.98,
                                                                  0.75 * math.sin(math.pi * (i + 0.5) / 6) * 0.98),
                                                  (1.3 * math.cos(math.pi * (i + 1) / 6) * 0.98,
                                                   0.75 * math.sin(math.pi * (i + 1) / 6) * 0.98)], "#ffffff", 21)])
               for i in (0, 2, 4)]
    write("Umbrella", obj("Umbrella", (0, 0), [
        {"type": "PolygonCollider2D", "points": [[r4(x), r4(y)] for x, y in collider], "friction": 0.5},
        {"type": "Umbrela"},
    ], [
        obj("Canopy", (0, 0), [poly(canopy, "#ef476f", 20, outlineColor="#c9184a", outlineWidth=0.04)]),
        obj("Stripes", (0, 0), [], stripes),
        obj("Shaft", (0, -0.9), [shape("Box", INK, 19, size=[0.07, 1.8])]),
        obj("Handle", (0, 0), [line([(0, -1.8), (0, -1.95), (0.1, -2.05), (0.22, -1.95)], 0.08, INK, 19)]),
        obj("Tip", (0, 0.8), [shape("Circle", INK, 19, radius=0.06)]),
    ], layer=0))


def lava():
    top = [(-0.5 + i / 16, 0.5 + 0.03 * math.sin(i * 1.7)) for i in range(17)]
    bubbles = [obj("Bubble%d" % i, (x, 0.3 - 0.25 * (i % 2)), [shape("Circle", "#ffd166", 37, radius=0.035 + 0.01 * (i % 3))])
               for i, x in enumerate((-0.4, -0.22, -0.05, 0.12, 0.3, 0.42))]
    write("Lava", obj("Lava", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 0.9], "offset": [0, -0.05]},
        {"type": "Fail"},
    ], [
        obj("Pool", (0, 0), [poly(top + [(0.5, -0.5), (-0.5, -0.5)], "#f3722c", 35)]),
        obj("Glow", (0, 0.1), [shape("Box", "#f9c74f66", 36, size=[1, 0.55])]),
        obj("Bubbles", (0, 0), [], bubbles),
        # The heat shimmer above the pool widens for as long as the attempt lasts.
        obj("Heat", (0, 0.95), [shape("Box", "#ffb70320", 34, size=[1, 0.9]), {"type": "HeatWaves", "speed": 0.03}]),
        obj("Heat2", (0, 1.2), [shape("Box", "#ffb70318", 34, size=[0.8, 0.5]), {"type": "HeatWaves", "speed": 0.05}]),
    ], layer=1, scale=[3, 1]))


# ---------------------------------------------------------------- 4.2: projectiles and explosions
def cannon():
    # The barrel's art kicks back on a shot (recoilArt) while its fire point stays put; the sight
    # under it draws the range, the ball's flight as dots and a glow as the character nears.
    write("Cannon", obj("Cannon", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [6, 8], "offset": [3, 0]},
        {"type": "CannonManager", "cannonBallTemplate": "Shared/CannonBall", "firePoint": ref("Barrel/FirePoint"),
         "checkPoint": ref("CheckPoint"), "muzzleFlash": ref("Barrel/FirePoint/Flash"), "recoilArt": ref("Barrel/Art")},
    ], [
        obj("Sight", (0, 0.35), [{"type": "CannonSight", "cannon": ref("", "CannonManager"), "ballGravityScale": 0.35,
                                  "aimLength": 7, "dotSpacing": 0.42, "glowRadius": 1.15, "color": RED,
                                  "sortingOrder": 17}]),
        obj("Barrel", (0, 0.35), [], [
            obj("Art", (0, 0), [], [
                obj("Tube", (0.45, 0), [shape("RoundedBox", "#3d405b", 20, size=[1.1, 0.46], radius=0.12)]),
                obj("Band", (0.2, 0), [shape("Box", "#81838f", 21, size=[0.1, 0.5])]),
                obj("Mouth", (0.98, 0), [shape("RoundedBox", "#2b2d42", 21, size=[0.16, 0.56], radius=0.05)]),
                obj("Stripe", (0.6, 0), [shape("Box", RED, 21, size=[0.12, 0.47])]),
            ]),
            obj("FirePoint", (1.25, 0), [], [
                obj("Flash", (0, 0), [particles(duration=0.15, burst=26, lifetime=[0.12, 0.3], speed=[2, 6],
                                                size=[0.12, 0.3], direction=0, spread=70,
                                                colors=["#fff3b0", "#ffd166", "#f4a261", "#e76f51"])]),
            ]),
        ]),
        obj("Wheel", (-0.05, 0.18), [shape("Circle", WOOD_DARK, 22, radius=0.3)], [
            obj("Hub", (0, 0), [shape("Circle", "#f2cc8f", 23, radius=0.09)])]),
        obj("Base", (-0.1, 0.05), [shape("RoundedBox", WOOD, 19, size=[0.9, 0.22], radius=0.06)]),
        obj("CheckPoint", (1.5, 0.0), []),
    ], layer=1))
    # A bright ball with a dark outline reads against sky, earth and sea alike; the art is the
    # collider's size, so what looks deadly is what kills.
    write("CannonBall", obj("bullet", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Dynamic", "mass": 3, "gravityScale": 0.35},
        {"type": "CircleCollider2D", "radius": 0.2, "bounciness": 0.2},
        {"type": "Fail"},
        {"type": "CannonBall", "lifetime": 4, "dropLimit": 25},
        shape("Circle", "#ff5d3a", 22, radius=0.185, outlineColor="#2b2d42", outlineWidth=0.035),
    ], [obj("Core", (0.02, -0.02), [shape("Circle", "#ffb347", 23, radius=0.1)]),
        obj("Shine", (-0.07, 0.07), [shape("Circle", "#fff3b0", 24, radius=0.05)])], tag="Bullet", layer=1))


def bomb():
    fuse = [(0.1, 0.42), (0.2, 0.58), (0.34, 0.62), (0.42, 0.74)]
    write("Bomb", obj("Bomb", (0, 0), [
        {"type": "CircleCollider2D", "radius": 0.4},
        {"type": "Bomb", "explosionEffect": ref("Blast"), "art": ref("Art")},
        {"type": "ExplosionForce", "force": 900, "radius": 3.5, "upliftModifer": 1},
    ], [
        obj("Art", (0, 0), [], [
            obj("Shadow", (0.05, -0.05), [shape("Circle", "#00000026", 19, radius=0.42)]),
            obj("Body", (0, 0), [shape("Circle", "#2b2d42", 20, radius=0.4)]),
            obj("Shine", (-0.14, 0.14), [shape("Circle", "#5c677d", 21, radius=0.11)]),
            obj("Cap", (0.06, 0.38), [shape("RoundedBox", "#81838f", 21, size=[0.24, 0.14], radius=0.03)], rotation=-15),
            obj("Fuse", (0, 0), [line(fuse, 0.05, "#c9a27e", 21)]),
            obj("Spark", (0.42, 0.74), [{"type": "ParticleEffect", "playOnAwake": True, "looping": True, "duration": 1,
                                         "rate": 30, "lifetime": [0.15, 0.35], "speed": [0.6, 1.6],
                                         "size": [0.05, 0.1], "spread": 360, "gravity": 2,
                                         "colors": ["#fff3b0", "#ffd166", "#f77f00"], "sortingOrder": 24}]),
        ]),
        obj("Blast", (0, 0), [particles(duration=0.2, burst=80, lifetime=[0.35, 0.9], speed=[3, 9], size=[0.15, 0.4],
                                        spread=360, gravity=2,
                                        colors=["#fff3b0", "#ffd166", "#f77f00", "#d62828", "#6c757d"])]),
    ], layer=1))


def laser():
    length = 4.0
    beam = obj("Beam", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [length, 0.16]},
        {"type": "Fail"},
    ], [
        obj("Glow", (0, 0), [shape("RoundedBox", "#ff2d5533", 30, size=[length, 0.5], radius=0.2)]),
        obj("Halo", (0, 0), [shape("RoundedBox", "#ff2d5588", 31, size=[length, 0.22], radius=0.1)]),
        obj("Core", (0, 0), [shape("RoundedBox", "#fff0f3", 32, size=[length, 0.07], radius=0.035)]),
    ], layer=1)

    def emitter(name, x, flip):
        return obj(name, (x, 0), [], [
            obj("Case", (0, 0), [shape("RoundedBox", "#3d405b", 33, size=[0.36, 0.56], radius=0.08)]),
            obj("Lens", (0.12 * flip, 0), [shape("Circle", "#ff2d55", 34, radius=0.1)]),
            obj("Spark", (0.12 * flip, 0), [shape("Circle", "#fff0f3", 35, radius=0.04)]),
        ])
    write("Laser", obj("Laser", (0, 0), [
        {"type": "Laze", "lstLight": [ref("Beam")]},
        {"type": "LazeTimer", "onTime": 1.2, "offTime": 1.2, "startOn": True},
    ], [beam, emitter("EmitterL", -length / 2 - 0.18, 1), emitter("EmitterR", length / 2 + 0.18, -1)], layer=1))


def ice_catapult():
    shards = []
    for i, (x, h) in enumerate([(-1.2, 0.5), (-0.75, 0.8), (-0.3, 0.6), (0.15, 0.9), (0.6, 0.55), (1.05, 0.75)]):
        shards.append(obj("Shard%d" % i, (x, 0), [poly([(-0.25, 0), (0, h), (0.22, 0)], "#bde0fe", 30,
                                                    outlineColor="#90c2e7", outlineWidth=0.03)]))
    write("IceCatapult", obj("IceCatapult", (0, 0), [
        {"type": "IceCatapult_Trap", "spineStickman": ref("Figure"), "colFail": ref("Ice")},
    ], [
        obj("Figure", (0, 0), [
            {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/ice_catapult.json", "sortingOrder": 18},
            {"type": "SpineAnimManager", "spine": ref("Figure")},
        ]),
        obj("Ice", (2.5, 0), [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [2.8, 1.0], "offset": [0, 0.45]},
            {"type": "Fail"},
        ], [obj("Frost", (0, 0.45), [shape("RoundedBox", "#e0f2ff99", 29, size=[2.9, 1.0], radius=0.2)])] + shards,
            active=False),
    ], layer=1))


# ---------------------------------------------------------------- 4.3: creatures
def wing(name, pos, color, mirror=1):
    pts = [(0, 0), (-0.15 * mirror, 0.45), (-0.45 * mirror, 0.5), (-0.4 * mirror, 0.2)]
    return obj(name, pos, [poly(pts, color, 21), {"type": "RotatePingpong", "corner": 18, "rotationSpeed": 450}])


def bird():
    body = "#ef476f"
    art = [
        obj("Tail", (0, 0), [poly([(-0.3, 0.05), (-0.6, 0.22), (-0.55, -0.1)], "#c9184a", 19)]),
        obj("WingBack", (-0.05, 0.1), [poly([(0, 0), (-0.15, 0.45), (-0.45, 0.5), (-0.4, 0.2)], "#c9184a", 19),
                                         {"type": "RotatePingpong", "corner": 18, "rotationSpeed": -450}]),
        obj("Body", (0, 0), [shape("Circle", body, 20, radius=0.35)]),
        obj("Belly", (0.06, -0.08), [shape("Circle", "#ffc2d1", 21, radius=0.2)]),
        wing("Wing", (-0.05, 0.1), "#ff8fab"),
        obj("EyeWhite", (0.16, 0.12), [shape("Circle", "#ffffff", 22, radius=0.1)]),
        obj("Eye", (0.19, 0.12), [shape("Circle", INK, 23, radius=0.05)]),
        obj("Brow", (0, 0), [line([(0.08, 0.25), (0.27, 0.2)], 0.04, INK, 23)]),
        obj("Beak", (0, 0), [poly([(0.3, 0.04), (0.52, -0.02), (0.3, -0.1)], "#ffb703", 22)]),
        obj("Crest", (-0.02, 0.36), [poly([(0, 0), (-0.08, 0.18), (0.02, 0.06), (0.1, 0.2), (0.06, 0)], "#c9184a", 19)]),
    ]
    write("Bird", obj("BirdPatrol", (0, 0), [], [
        obj("A", (-2, 0), []),
        obj("B", (2, 0), []),
        obj("Bird", (-2, 0), [
            {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
            {"type": "CircleCollider2D", "radius": 0.36},
            {"type": "Bird", "a": ref("A"), "b": ref("B"), "hand": ref("Bird/Crest"), "speed": 0.5},
            {"type": "ExplosionForce", "force": 700, "radius": 2.5, "upliftModifer": 1},
        ], art),
    ], layer=1))


def green_anchor():
    body, belly, wingc = "#80b918", "#d9ed92", "#55a630"
    art = [
        obj("Shadow", (0.03, -0.03), [poly(circle_pts(0, 0.12, 0.46, 28), "#00000022", 15)]),
        obj("Tail", (0, 0), [poly([(-0.38, 0.2), (-0.68, 0.36), (-0.62, 0.08), (-0.38, 0.06)], wingc, 16)]),
        obj("Body", (0, 0), [shape("Polygon", body, 17, points=[[r4(0.46 * math.cos(2 * math.pi * i / 28)),
                                                                 r4(0.12 + 0.31 * math.sin(2 * math.pi * i / 28))]
                                                                for i in range(28)])]),
        obj("Belly", (0.06, 0.03), [shape("Circle", belly, 18, radius=0.2)]),
        obj("Wing", (-0.05, 0.25), [poly([(0, 0), (-0.15, 0.4), (-0.4, 0.35), (-0.3, 0.05)], wingc, 19),
                                     {"type": "RotatePingpong", "corner": 14, "rotationSpeed": 300}]),
        obj("EyeWhite", (0.22, 0.24), [shape("Circle", "#ffffff", 19, radius=0.09)]),
        obj("Eye", (0.25, 0.24), [shape("Circle", INK, 20, radius=0.045)]),
        obj("Beak", (0, 0), [poly([(0.42, 0.2), (0.62, 0.12), (0.42, 0.06)], "#f77f00", 19)]),
    ]
    bar = [
        obj("Bar", (0, 0), [line([(-0.78, -0.28), (0.78, -0.28)], 0.07, "#8d6e63", 15)]),
        obj("StringL", (0, 0), [line([(-0.12, -0.12), (-0.7, -0.28)], 0.035, INK, 15)]),
        obj("StringR", (0, 0), [line([(0.12, -0.12), (0.7, -0.28)], 0.035, INK, 15)]),
    ]
    write("AnchorGreen", obj("Anchor", (0, 0), [
        {"type": "Rigidbody2D", "bodyType": "Kinematic", "gravityScale": 0},
        {"type": "MoveOnLine", "objectToMove": ref(""), "speed": 10},
    ], [obj("Art", (0, 0), [{"type": "GreenBird"}], art)] + bar, layer=9))


def tarvo():
    write("Tarvo", obj("Tarvo", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [4.0, 3.0], "offset": [0, 1.2]},
        {"type": "TarvoTrap", "spine": ref("Figure"), "isHasAction": False, "isStart": False},
    ], [
        obj("Figure", (0, 0), [
            {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/tarvo.json", "startingAnimation": "Angry_Idle",
             "sortingOrder": 18},
            {"type": "SpineAnimManager", "spine": ref("Figure")},
        ]),
        obj("Claws", (0, 0), [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.9, "offset": [0, 0.9]},
            {"type": "Fail"},
        ]),
    ], layer=1))


def zorbik():
    write("Zorbik", obj("Zorbik", (0, 0), [
        {"type": "BoxCollider2D", "isTrigger": True, "size": [3.6, 3.0], "offset": [0, 1.3]},
        {"type": "ZorbikTrap", "spine": ref("Figure", "SpineAnimController")},
    ], [
        obj("Figure", (0, 0), [
            {"type": "SkeletonAnimation", "skeletonDataAsset": "skeletons/zorbik.json",
             "startingAnimation": "Toilet_Idle", "sortingOrder": 18},
            {"type": "SpineAnimController", "SkeletonData": ref("Figure", "SkeletonAnimation")},
        ]),
        obj("Jaws", (0, 0), [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.7, "offset": [0, 1.0]},
            {"type": "Fail"},
        ]),
    ], layer=1))


if __name__ == "__main__":
    for make in (saw, fan, axe, mace, wrecking_ball, crusher, gate, umbrella, lava, cannon, bomb, laser, ice_catapult,
                 bird, green_anchor, tarvo, zorbik):
        make()
