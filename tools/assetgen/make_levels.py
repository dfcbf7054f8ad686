#!/usr/bin/env python3
"""Writes the level templates assets/StageLevel/Level_1.json .. Level_36.json.

Run from anywhere: python3 tools/assetgen/make_levels.py, then build/levelcheck --render DIR to
look at them and build/levelcheck --update-golden when a change is meant.

Each level is described below in world units (the camera shows x -4.5..4.5 and y -8..8 around the
origin): terrain blocks given by their top outline, the player's and the goal's spots on the ground,
the shared hazards (sea, spikes, no-draw zones) and the solution stroke, which starts at the start
point 2.5 above the player. Terrain is a static polygon collider on layer 0 drawn from its own
outline (earth with a grass cap); decorations are shapes only.
"""
import json
import math
import os
import random

import scenegen
from scenegen import shape, write_json

# Calm palette.
SKY_TOP = "#a9d6e5"
SKY_BOTTOM = "#e9f5f2"
FAR_HILL = "#cfe6d8"
NEAR_HILL = "#b7dbc4"
EARTH = "#c9a27e"
EARTH_DARK = "#b08968"
GRASS = "#7fb069"
GRASS_DARK = "#5e9a4d"
ROCK = "#a3acb9"
ROCK_DARK = "#8792a2"
CLOUD = "#ffffffd9"
SUN = "#ffe8a3"
FLOWERS = ["#f4acb7", "#ffd166", "#ffffff"]
INK = "#343a4a"

START_ABOVE_PLAYER = 2.5
GRASS_DEPTH = 0.28


def r(v):
    return round(v, 3)


def pt(p):
    return [r(p[0]), r(p[1])]


def obj(name, pos=(0, 0), components=None, children=None, **kw):
    return scenegen.obj(name, pos, components, children, digits=3, **kw)


def poly(points, color, order, **kw):
    return shape("Polygon", color, order, points=[pt(p) for p in points], **kw)


def height_at(top, x):
    """y of a top outline (points left to right) at x."""
    for (x0, y0), (x1, y1) in zip(top, top[1:]):
        if x0 <= x <= x1:
            t = 0 if x1 == x0 else (x - x0) / (x1 - x0)
            return y0 + (y1 - y0) * t
    raise ValueError("x %.2f is outside the outline" % x)


# ---- terrain ----

# The camera glides to 3 units below the goal when a level ends, so the ground, sky and sea reach
# well past the play area on every side.
WORLD_EDGE = 12.0
WORLD_BOTTOM = -18.0


def block(name, top, bottom=WORLD_BOTTOM, under=None):
    """A terrain block: `top` outline left to right; the bottom is flat at `bottom`, or follows the
    outline `under` (left to right) for floating pieces. Ground blocks that reach the screen's edge
    run on flat to the world's edge."""
    if not under:
        top = list(top)
        if top[0][0] <= -5.4:
            top.insert(0, (-WORLD_EDGE, top[0][1]))
        if top[-1][0] >= 5.4:
            top.append((WORLD_EDGE, top[-1][1]))
    base = list(reversed(under)) if under else [(top[-1][0], bottom), (top[0][0], bottom)]
    outline = list(top) + base
    cap = list(top) + [(x, y - GRASS_DEPTH) for x, y in reversed(top)]
    return obj(name, (0, 0), [
        {"type": "PolygonCollider2D", "points": [pt(p) for p in outline], "friction": 0.6},
        poly(outline, EARTH, 1),
    ], [obj("Grass", (0, 0), [poly(cap, GRASS, 2)])], layer=0)


def rock_wall(name, outline):
    """A plain rock piece (walls, ceilings): any simple outline."""
    return obj(name, (0, 0), [
        {"type": "PolygonCollider2D", "points": [pt(p) for p in outline], "friction": 0.6},
        poly(outline, ROCK, 1, outlineColor=ROCK_DARK, outlineWidth=0.06),
    ], layer=0)


# ---- decorations ----

def cloud(name, x, y, s=1.0):
    puffs = [(-0.55, 0, 0.38), (0, 0.18, 0.5), (0.55, 0.02, 0.4), (0.2, -0.12, 0.36), (-0.25, -0.12, 0.34)]
    return obj(name, (x, y), [], [obj("Puff%d" % i, (dx * s, dy * s), [shape("Circle", CLOUD, -60, radius=r(rr * s))])
                                  for i, (dx, dy, rr) in enumerate(puffs)])


def tuft(name, x, y, s=1.0):
    blades = [(-0.12, 0.22), (0.0, 0.32), (0.12, 0.24)]
    pts = [(-0.2 * s, 0)]
    for bx, by in blades:
        pts += [((bx - 0.05) * s, 0.02 * s), (bx * s, by * s), ((bx + 0.05) * s, 0.02 * s)]
    pts += [(0.2 * s, 0)]
    return obj(name, (x, y - 0.04), [poly(pts, GRASS_DARK, 5)])


def rock(name, x, y, s=1.0):
    pts = [(-0.35, 0), (-0.28, 0.2), (-0.08, 0.3), (0.18, 0.26), (0.34, 0.1), (0.38, 0)]
    return obj(name, (x, y - 0.06), [poly([(px * s, py * s) for px, py in pts], ROCK, 5,
                                          outlineColor=ROCK_DARK, outlineWidth=0.04)])


def flower(name, x, y, color):
    return obj(name, (x, y), [], [
        obj("Stem", (0, 0.1), [shape("Box", GRASS_DARK, 5, size=[0.04, 0.22])]),
        obj("Bloom", (0, 0.24), [shape("Circle", color, 6, radius=0.07)]),
    ])


# Sky and distant hills sit behind the play area, reach past it for the end-of-level camera glide,
# and the hills follow the camera as a parallax layer at half its speed. The hills' crest is a tiled
# picture (1024 x 64, so a repeat is 16 times its height wide); their body is a flat box under it.
SKY_HEIGHT = 16.0
HILLS_TOP, HILLS_CREST, HILLS_RATIO = -0.4, 1.6, 0.5
HILLS_BODY = 22.0  # down past the world's bottom, with room for the layer's own glide


def sky(seed, hills=True):
    """The backdrop: the camera's colour at the top blending smoothly into the horizon colour, plain
    horizon colour below it, the sun, clouds and rolling far hills."""
    rnd = random.Random(seed)
    kids = [
        obj("Skyline", (0, 0), [{"type": "SkyGradient", "color": SKY_BOTTOM, "size": [2 * WORLD_EDGE, SKY_HEIGHT],
                                 "sortingOrder": -100}]),
        obj("SkyBelow", (0, -13), [shape("Box", SKY_BOTTOM, -100, size=[2 * WORLD_EDGE, 10.05])]),
        obj("Sun", (2.9, 6.0), [shape("Circle", SUN, -90, radius=0.8)]),
    ]
    for i in range(3):
        kids.append(cloud("Cloud%d" % i, rnd.uniform(-3.8, 3.8), rnd.uniform(2.5, 6.8), rnd.uniform(0.7, 1.1)))
    if hills:
        follow = {"type": "ScrollingMesh", "meshRenderer": {"ref": "Backdrop/FarHills", "component": "SpriteRenderer"},
                  "followMainCamera": True, "targetFollowRatio": HILLS_RATIO}
        body = obj("Body", (0, r(-HILLS_CREST / 2 + 0.05 - HILLS_BODY / 2)),
                   [shape("Box", FAR_HILL, -50, size=[2 * WORLD_EDGE, HILLS_BODY])])
        kids.append(obj("FarHills", (0, HILLS_TOP - HILLS_CREST / 2), [
            {"type": "SpriteRenderer", "sprite": "Pictures/Hills", "color": FAR_HILL, "drawMode": "Tiled",
             "size": [2 * WORLD_EDGE, HILLS_CREST], "tileOffset": r((seed * 0.37) % 1), "sortingOrder": -50},
            dict(follow, scrollingDirection="Horizontal"),
            dict(follow, scrollingDirection="Vertical"),
        ], [body]))
    return obj("Backdrop", (0, 0), [
        {"type": "GradientBackground", "skyline": {"ref": "Backdrop/Skyline", "component": "SkyGradient"},
         "colorPairs": [{"CameraColor": SKY_TOP, "SkylineColor": SKY_BOTTOM}]},
    ], kids)


# ---- shared pieces ----

def sea(top=-6.5):
    depth = top - WORLD_BOTTOM
    return {"template": "Shared/Sea", "name": "Sea", "position": pt((0, top - depth / 2)), "scale": [2 * WORLD_EDGE, depth]}


def spikes(name, x, y, width, rotation=0, height=1.0):
    return {"template": "Shared/Spikes", "name": name, "position": pt((x, y)), "rotation": rotation,
            "scale": [r(width), height]}


def saw(name, x, y, size=1.0, speed=360):
    return {"template": "Shared/Saw", "name": name, "position": pt((x, y)), "scale": [size, size],
            "overrides": {"": {"components": [{"type": "SawBlade", "index": 0, "rotationSpeed": speed}]}}}


def place(templ, name, x, y, rotation=0, scale=None, overrides=None, **kw):
    """A shared hazard template placed in the level."""
    e = {"template": "Shared/" + templ, "name": name, "position": pt((x, y))}
    if rotation:
        e["rotation"] = rotation
    if scale:
        e["scale"] = [r(scale[0]), r(scale[1])]
    if overrides:
        e["overrides"] = overrides
    e.update(kw)
    return e


def comp(type_, **fields):
    """An override of the first component of a type."""
    c = {"type": type_, "index": 0}
    c.update(fields)
    return {"components": [c]}


def no_draw(name, x, y, w, h):
    return {"template": "Shared/NotDraw", "name": name, "position": pt((x, y)), "scale": [r(w), r(h)]}


# The in-play gift widget docks high on the right of the screen, or on the left: world boxes of the
# two docks at the level's framing (orthographic size 8 on the 1080 x 1920 design screen).
GIFT_DOCK_RIGHT = (2.37, 4.28, 2.97, 5.88)  # x min, x max, y min, y max
GIFT_DOCK_LEFT = (-4.28, -2.37, 2.97, 5.88)


def gift_docks_left(player, goal):
    """True when the right dock would hide the character (with its anchor above) or the goal, and the
    left one would not."""
    boxes = [(player[0] - 0.9, player[0] + 0.9, player[1] - 1.2, player[1] + 3.0),
             (goal[0] - 1.2, goal[0] + 1.2, goal[1] - 1.2, goal[1] + 1.6)]
    hits = lambda dock: any(b[0] < dock[1] and dock[0] < b[1] and b[2] < dock[3] and dock[2] < b[3] for b in boxes)
    return hits(GIFT_DOCK_RIGHT) and not hits(GIFT_DOCK_LEFT)


def level(n, *, player, goal, solution, terrain, hazards=(), decor=(), tutorial=False, seed=None,
          anchor="Shared/Anchor"):
    start = (player[0], player[1] + START_ABOVE_PLAYER)
    stroke = [start] + list(solution)
    controller = {"type": "GamePlayController", "index": 0, "hasTutorial": tutorial, "hint": {"ref": "Hint"}}
    if gift_docks_left(player, goal):
        controller["isSetPosUnlockItemProgress"] = True
    gameplay = {"template": "Shared/GamePlay", "name": "GamePlay", "overrides": {"": {"components": [controller]}}}
    # The main scene's camera frames every level (orthographic size 8 at the design ratio).
    children = [
        sky(seed if seed is not None else n),
        obj("Terrain", (0, 0), [], list(terrain)),
        obj("Decor", (0, 0), [], list(decor)),
        *hazards,
        {"template": "Shared/Finish", "name": "Finish", "position": pt(goal)},
        {"template": "Shared/Player", "name": "Player", "position": pt(player)},
        {"template": anchor, "name": "Anchor"},
        {"template": "Shared/LineDrawer", "name": "LineDrawer"},
        gameplay,
        {"template": "Shared/Hint", "name": "Hint"},
    ]
    if tutorial:
        # The hand starts where each of its loops does, 0.4 right of the guide's first point.
        children.append({"template": "Shared/TutorialHand", "name": "TutorialHand",
                         "overrides": {"GuideLine": {"components": [
                             {"type": "LineRenderer", "index": 0,
                              "positions": [[r(x), r(y), 0] for x, y in stroke]}]},
                             "tutorial": {"position": pt((start[0] + 0.4, start[1]))}}})
    data = {"name": "Level_%d" % n,
            "components": [{"type": "SingleLevelController"},
                           {"type": "LevelSolution", "points": [pt(p) for p in solution]}],
            "children": children}
    write_json("StageLevel/Level_%d.json" % n, data)


def dress(top, xs, seed):
    """Tufts, rocks and flowers along a top outline at the given x positions."""
    rnd = random.Random(seed)
    out = []
    for i, x in enumerate(xs):
        y = height_at(top, x)
        kind = rnd.choice(["tuft", "tuft", "rock", "flower"])
        if kind == "tuft":
            out.append(tuft("Tuft%d_%d" % (seed, i), x, y, rnd.uniform(0.8, 1.2)))
        elif kind == "rock":
            out.append(rock("Rock%d_%d" % (seed, i), x, y, rnd.uniform(0.6, 1.0)))
        else:
            out.append(flower("Flower%d_%d" % (seed, i), x, y, rnd.choice(FLOWERS)))
    return out


# ---- the levels ----

def level_1():
    top = [(-5.5, -3.0), (-2.2, -3.1), (-0.5, -3.9), (1.5, -4.1), (5.5, -4.0)]
    px, gx = -3.0, 3.0
    level(1, player=(px, height_at(top, px)), goal=(gx, height_at(top, gx)),
          solution=[(-1.6, 0.9), (0.2, 1.5), (2.0, 1.2), (3.0, 0.4)],
          terrain=[block("Ground", top)], decor=dress(top, [-4.3, -1.6, -0.2, 0.9, 4.3], 1), tutorial=True)


def level_2():
    left = [(-5.5, -2.0), (-1.8, -2.2)]
    right = [(1.6, -2.6), (5.5, -2.4)]
    level(2, player=(-3.4, height_at(left, -3.4)), goal=(3.3, height_at(right, 3.3)),
          solution=[(-1.6, 1.6), (0.8, 2.0), (2.6, 1.4), (3.3, 0.4)],
          terrain=[block("CliffL", left), block("CliffR", right)], hazards=[sea()],
          decor=dress(left, [-4.8, -2.4], 2) + dress(right, [2.1, 4.6], 3), tutorial=True)


def level_3():
    low = [(-5.5, -4.4), (1.2, -4.6)]
    high = [(1.2, 0.4), (5.5, 0.5)]
    level(3, player=(-3.0, height_at(low, -3.0)), goal=(3.4, height_at(high, 3.4)),
          solution=[(-2.2, 1.6), (-0.4, 3.8), (1.8, 4.6), (3.4, 3.6)],
          terrain=[block("Ground", low), block("Plateau", high)],
          decor=dress(low, [-4.6, -1.5, -0.3], 4) + dress(high, [1.8, 4.9], 5), tutorial=True)


def level_4():
    left = [(-5.5, -1.5), (-2.3, -1.6)]
    right = [(2.3, -1.6), (5.5, -1.5)]
    level(4, player=(-3.6, height_at(left, -3.6)), goal=(3.6, height_at(right, 3.6)),
          solution=[(-2.4, 3.0), (0.0, 3.8), (2.4, 3.2), (3.6, 1.4)],
          terrain=[block("CliffL", left), block("CliffR", right)],
          hazards=[sea(), no_draw("NoDraw", 0.0, 0.3, 1.6, 3.2)],
          decor=dress(left, [-4.9, -2.8], 6) + dress(right, [2.8, 4.9], 7))


def level_5():
    ground = [(-5.5, -3.0), (5.5, -3.1)]
    pillar = [(0.5, -3.0), (0.5, 0.4), (1.5, 0.4), (1.5, -3.1)]
    level(5, player=(-3.2, height_at(ground, -3.2)), goal=(3.2, height_at(ground, 3.2)),
          solution=[(-1.8, 2.2), (0.4, 4.0), (2.2, 4.0), (3.2, 1.6)],
          terrain=[block("Ground", ground), rock_wall("Pillar", pillar)],
          hazards=[spikes("SpikesTop", 1.0, 0.4, 1.0), spikes("SpikesFace", 0.5, -1.3, 3.4, rotation=90)],
          decor=dress(ground, [-4.6, -1.2, 2.1, 4.5], 8))


def level_6():
    left = [(-5.5, -1.0), (-2.6, -1.1)]
    right = [(2.4, -0.6), (5.5, -0.5)]
    level(6, player=(-3.7, height_at(left, -3.7)), goal=(3.7, height_at(right, 3.7)),
          solution=[(-2.2, -1.0), (0.0, -2.2), (2.0, -1.2), (3.0, 1.0), (3.7, 1.8)],
          terrain=[block("CliffL", left), block("CliffR", right)],
          hazards=[sea(), no_draw("NoDraw", 0.0, 2.6, 1.8, 5.6), saw("Saw", 1.3, 0.55, 1.3)],
          decor=dress(left, [-4.9, -3.0], 9) + dress(right, [2.8, 5.0], 10))


def level_7():
    left = [(-5.5, 0.0), (-2.4, -0.1)]
    island = [(0.6, -3.2), (1.2, -3.0), (2.6, -3.0), (3.2, -3.3)]
    reef = [(-1.5, -6.6), (-1.3, -2.2), (-0.5, -2.0), (-0.3, -6.6)]
    level(7, player=(-3.8, height_at(left, -3.8)), goal=(1.9, height_at(island, 1.9)),
          solution=[(-2.4, 3.4), (-0.9, 3.0), (0.6, 1.4), (1.9, -0.1)],
          terrain=[block("CliffL", left), block("Island", island, bottom=-6.8), rock_wall("Reef", reef)],
          hazards=[sea(), spikes("ReefSpikes", -0.9, -2.05, 1.2), no_draw("NoDraw", 1.9, 4.2, 3.0, 3.6)],
          decor=dress(left, [-5.0, -3.0], 11) + dress(island, [1.0, 2.8], 12))


def level_8():
    left = [(-5.5, -0.6), (-2.7, -0.7)]
    right = [(2.6, -1.1), (5.5, -1.0)]
    level(8, player=(-4.0, height_at(left, -4.0)), goal=(3.8, height_at(right, 3.8)),
          solution=[(-2.9, -1.6), (-0.5, -1.7), (0.4, 2.4), (2.4, 2.6), (3.8, 1.4)],
          terrain=[block("CliffL", left), block("CliffR", right)],
          hazards=[sea(), no_draw("NoDrawHigh", -1.5, 3.0, 1.4, 7.6), no_draw("NoDrawLow", 1.5, -2.6, 1.4, 7.6),
                   saw("Saw", 1.5, -0.9, 1.3)],
          decor=dress(left, [-5.0, -3.2], 13) + dress(right, [3.0, 4.9], 14))


def level_9():
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    ledge = [(1.8, 2.2), (5.5, 2.3)]
    roof = [(-5.6, -1.0), (-0.4, -1.0), (-0.2, -1.35), (-0.4, -1.7), (-5.6, -1.7)]
    level(9, player=(3.3, height_at(ledge, 3.3)), goal=(-3.2, -5.0),
          solution=[(1.2, 4.0), (0.9, -1.9), (-3.2, -2.0)],
          terrain=[block("Ground", ground), block("Ledge", ledge, under=[(1.8, 1.4), (5.5, 1.4)]),
                   rock_wall("Roof", roof)],
          hazards=[spikes("RoofSpikes", -2.9, -1.0, 5.0), spikes("FloorSpikes", 1.5, -5.0, 2.6),
                   no_draw("NoDraw", 0.0, -0.3, 1.2, 1.2)],
          decor=dress(ground, [-5.0, -1.5, 4.6], 15) + dress(ledge, [2.3, 5.0], 16))


def level_10():
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    ledge = [(-5.5, 2.0), (-1.0, 2.0)]
    shelf = [(-5.6, -0.6), (1.4, -0.6), (1.6, -0.9), (1.4, -1.2), (-5.6, -1.2)]
    level(10, player=(-2.6, height_at(ledge, -2.6)), goal=(-2.6, -5.0),
          solution=[(0.4, 4.6), (2.9, 3.2), (2.9, -1.7), (-2.6, -1.7)],
          terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 1.2), (-1.0, 1.2)]),
                   rock_wall("Shelf", shelf)],
          hazards=[spikes("ShelfSpikes", -1.6, -0.6, 5.6), no_draw("NoDraw", -2.6, 3.05, 1.2, 1.7)],
          decor=dress(ground, [-4.8, 0.5, 3.9, 4.9], 17) + dress(ledge, [-4.6, -1.5], 18))


def level_11():
    ground = [(-5.5, -1.0), (-1.9, -1.1)]
    pit = [(-1.9, -5.2), (4.5, -5.2)]
    wall_l = [(-1.9, -1.1), (-1.9, -5.3), (-1.1, -5.3), (-1.1, -1.1)]
    wall_r = [(2.2, -0.2), (2.2, -5.3), (3.0, -5.3), (3.0, -0.2)]
    gx = 0.55
    level(11, player=(-3.8, height_at(ground, -3.8)), goal=(gx, -5.2),
          solution=[(-2.6, 3.2), (-0.6, 4.4), (gx, 4.0), (gx, -2.6)],
          terrain=[block("Ground", ground), block("Pit", pit), rock_wall("WallL", wall_l),
                   rock_wall("WallR", wall_r), block("GroundR", [(3.0, -0.2), (5.5, -0.1)])],
          hazards=[spikes("SpikesL", -1.1, -3.2, 4.2, rotation=-90), spikes("SpikesR", 2.2, -3.0, 5.0, rotation=90),
                   spikes("SpikesTopL", -1.5, -1.1, 0.8)],
          decor=dress(ground, [-5.0, -2.7], 19) + dress([(3.0, -0.2), (5.5, -0.1)], [3.6, 4.9], 20))


def level_12():
    left = [(-5.5, 1.2), (-3.0, 1.1)]
    island = [(1.4, -3.6), (2.0, -3.4), (3.6, -3.4), (4.2, -3.7)]
    pillar = [(-0.9, -6.6), (-0.9, -1.4), (0.1, -1.4), (0.1, -6.6)]
    level(12, player=(-3.7, height_at(left, -3.7)), goal=(2.8, height_at(island, 2.8)),
          solution=[(-2.9, 0.2), (-1.8, 0.2), (-0.4, 2.4), (1.2, 2.6), (2.8, -0.6)],
          terrain=[block("CliffL", left), block("Island", island, bottom=-6.8), rock_wall("Pillar", pillar)],
          hazards=[sea(), spikes("PillarSpikes", -0.4, -1.4, 1.0), no_draw("NoDrawHigh", -1.4, 4.6, 3.2, 3.0),
                   no_draw("NoDrawLow", -2.1, -3.6, 1.2, 5.0), saw("Saw", 1.1, -1.4, 1.4)],
          decor=dress(left, [-5.0, -3.5], 21) + dress(island, [1.8, 3.9], 22))


# ---- levels with hazards ----

def level_13():
    # Saw alone; the goal is below the start, under a roof, reached round a saw in the way down.
    ledge = [(-5.5, 3.0), (-2.2, 3.0)]
    ground = [(-5.5, -6.0), (5.5, -6.0)]
    roof = [(-0.6, -1.8), (5.6, -1.8), (5.6, -2.5), (-0.6, -2.5)]
    gx = 3.0
    level(13, player=(-3.4, 3.0), goal=(gx, -6.0),
          solution=[(-0.9, 5.4), (-1.0, 2.0), (-1.1, -3.2), (gx, -3.3)],
          terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-2.2, 2.2)]), block("Ground", ground),
                   rock_wall("Roof", roof)],
          hazards=[saw("Saw", -3.3, -0.9, 1.6, 300), saw("SawLow", 0.6, -0.2, 1.2, -240),
                   spikes("RoofSpikes", 2.5, -1.8, 6.0)],
          decor=dress(ground, [-4.8, -2.6, 0.6, 4.8], 23) + dress(ledge, [-4.9, -2.9], 24))


def level_14():
    # A fan before a slot in the cliff: the goal is above the start, under an overhang.
    ground = [(-5.5, -5.0), (0.6, -5.2)]
    plateau = [(1.2, 1.6), (5.5, 1.7)]
    overhang = [(1.8, 4.6), (5.6, 4.6), (5.6, 5.4), (1.8, 5.4)]
    cliff = [(0.6, -5.2), (0.6, 1.6), (1.2, 1.6), (1.2, -5.2)]
    gx = 3.8
    level(14, player=(-3.2, -5.04), goal=(gx, 1.65),
          solution=[(-2.6, 0.0), (-1.4, 4.4), (0.6, 4.3), (2.4, 4.2), (gx, 3.6)],
          terrain=[block("Ground", ground), block("Plateau", plateau, under=[(1.2, 0.8), (5.5, 0.8)]),
                   rock_wall("Cliff", cliff), rock_wall("Overhang", overhang)],
          hazards=[place("Fan", "Fan", -0.2, 0.2, overrides={"Rotor": comp("Trap", speed=90)}),
                   spikes("CliffSpikes", 0.6, -2.0, 5.0, rotation=90), sea(-9.0)],
          decor=dress(ground, [-4.8, -1.8, 0.1], 25) + dress(plateau, [1.7, 5.0], 26))


AXE15 = (0.3, 0, -40, 1.0)


def level_15():
    # An axe swings through the only way over a high wall, between the wall and a spiked roof.
    ground = [(-5.5, -4.0), (5.5, -4.1)]
    wall = [(-0.2, -4.1), (-0.2, 1.6), (0.8, 1.6), (0.8, -4.1)]
    roof = [(-1.6, 5.6), (5.6, 5.6), (5.6, 6.4), (-1.6, 6.4)]
    gx = 3.3
    px, rot, spd, cor = AXE15
    level(15, player=(-3.6, -4.0), goal=(gx, -4.08),
          solution=[(-3.0, 1.0), (-1.6, 4.4), (0.3, 4.6), (2.4, 4.5), (gx, 4.2), (gx, 1.8)],
          terrain=[block("Ground", ground), rock_wall("Wall", wall), rock_wall("Roof", roof)],
          hazards=[place("Axe", "Axe", px, 5.6, rotation=rot,
                         overrides={"": comp("RotatePingpong", corner=cor, rotationSpeed=spd)}),
                   spikes("WallSpikes", 0.3, 1.6, 1.0), spikes("RoofSpikes", 2.0, 5.6, 7.2, rotation=180)],
          decor=dress(ground, [-4.8, -1.5, 1.6, 4.8], 27))


MACE16 = 0
# The mace circles round a post above the goal's head, not on its face.
MACE16_Y = -0.2


def level_16():
    # Behind the start: the goal is on an island to the left, a mace circling over it.
    ledge = [(1.6, 2.0), (5.5, 2.1)]
    island = [(-4.2, -3.5), (-3.6, -3.3), (-1.8, -3.3), (-1.2, -3.6)]
    gx = -2.7
    level(16, player=(3.4, 2.05), goal=(gx, -3.3),
          solution=[(2.2, 6.0), (0.0, 6.4), (-1.6, 5.6), (gx, 4.6), (gx, 1.2)],
          terrain=[block("Ledge", ledge, under=[(1.6, 1.2), (5.5, 1.2)]), block("Island", island, bottom=-6.8),
                   rock_wall("Wall", [(-0.9, -6.6), (-0.9, 3.0), (-0.3, 3.0), (-0.3, -6.6)])],
          hazards=[sea(), place("Mace", "Mace", gx, MACE16_Y, rotation=MACE16,
                                overrides={"": comp("RotateAroundPoint", rotationSpeed=70)}),
                   spikes("WallSpikes", -0.3, -1.8, 9.6, rotation=-90),
                   place("Fan", "Fan", 1.4, -1.4, overrides={"Rotor": comp("Trap", speed=-120)})],
          decor=dress(ledge, [2.1, 5.0], 28) + dress(island, [-3.8, -1.7], 29))


def level_17():
    # A wrecking ball swings across the gap; the goal sits under an overhang on the far side.
    left = [(-5.5, -1.0), (-2.4, -1.1)]
    right = [(2.6, 1.0), (5.5, 1.1)]
    overhang = [(2.0, 3.7), (5.6, 3.7), (5.6, 4.4), (2.0, 4.4)]
    back = [(4.9, 1.05), (4.9, 3.75), (5.6, 3.75), (5.6, 1.05)]
    gx = 3.9
    level(17, player=(-3.8, -1.05), goal=(gx, 1.05),
          solution=[(-2.6, 1.6)] + [(-3.3, 1.7), (-2.6, 1.6)] * WAIT17 + [(-0.8, 3.4), (1.2, 3.5), (2.6, 3.5), (gx, 3.4)],
          terrain=[block("CliffL", left), block("CliffR", right, under=[(2.6, -6.8), (5.5, -6.8)]),
                   rock_wall("Overhang", overhang), rock_wall("Back", back)],
          hazards=[sea(), place("WreckingBall", "WreckingBall", BALL17[0], 5.4, rotation=BALL17[1]),
                   spikes("OverhangSpikes", 3.8, 4.4, 3.6), spikes("CliffSpikes", 2.6, -2.0, 6.0, rotation=90)],
          decor=dress(left, [-4.9, -3.0], 30) + dress(right, [2.9, 5.0], 31))


WAIT17 = 1
BALL17 = (0.0, 0)

def level_18():
    # The goal is down a narrow pit that a crusher is closing: drop in before it comes down.
    ground = [(-5.5, -1.0), (1.0, -1.0)]
    right = [(4.2, -1.0), (5.5, -1.0)]
    pit = [(1.0, -5.0), (4.2, -5.0)]
    wall_l = [(1.0, -5.1), (1.0, -1.0), (1.6, -1.0), (1.6, -5.1)]
    wall_r = [(3.6, -5.1), (3.6, -1.0), (4.2, -1.0), (4.2, -5.1)]
    gx = 2.6
    level(18, player=(-3.8, -1.0), goal=(gx, -5.0),
          solution=[(-2.6, 2.4), (-0.4, 3.6), (1.4, 3.2), (gx, 2.4), (gx, -2.2)],
          terrain=[block("Ground", ground), block("Right", right), block("Pit", pit), rock_wall("WallL", wall_l),
                   rock_wall("WallR", wall_r)],
          hazards=[place("Crusher", "Crusher", gx, 6.6, overrides={"Stop": {"position": [0, -8.2]},
                                                                   "Block": comp("Movement", speed=CRUSH18)}),
                   saw("Saw", -0.6, 0.6, 1.2, 360),
                   spikes("EdgeSpikes", -0.4, -1.0, 2.4)],
          decor=dress(ground, [-4.9, -2.6, 0.2], 32) + dress(right, [4.9], 33))


CRUSH18 = 0.8

def cannon(name, x, y, aim, facing=1, range_size=(6, 4), range_offset=(3, 0)):
    """A cannon facing right (1) or left (-1); `aim` is the shot's velocity / 10 in its own frame."""
    return place("Cannon", name, x, y, scale=(facing, 1), overrides={
        "": {"components": [{"type": "BoxCollider2D", "index": 0, "size": list(range_size),
                             "offset": list(range_offset)}]},
        "CheckPoint": {"position": [r(aim[0] * facing), r(aim[1])]},
        "Barrel": {"rotation": r(math.degrees(math.atan2(aim[1], aim[0])))},
    })


def level_19():
    # A cannon guards the way down to a cave: set it off from above, let the shot pass, then drop.
    ledge = [(-5.5, 3.0), (-1.8, 3.0)]
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    roof = [(1.0, -1.6), (5.6, -1.6), (5.6, -2.3), (1.0, -2.3)]
    perch = [(3.3, -0.6), (5.6, -0.6), (5.6, -1.6), (3.3, -1.6)]
    gx = 3.4
    level(19, player=(-3.6, 3.0), goal=(gx, -5.0),
          solution=[(-1.2, 5.4), (0.2, 4.8), (0.2, 3.8), (-0.8, 4.0), (0.0, 3.9), (0.2, -2.6), (gx, -2.9)],
          terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-1.8, 2.2)]), block("Ground", ground),
                   rock_wall("Roof", roof), rock_wall("Perch", perch)],
          hazards=[cannon("Cannon", 3.9, -0.6, (1.6, 0.0), facing=-1, range_size=(5, 3), range_offset=(2.6, 0.35)),
                   spikes("RoofSpikes", 2.4, -1.6, 2.8), saw("Saw", -3.6, -3.2, 1.3, 300)],
          decor=dress(ground, [-4.9, -1.8, 0.4, 4.9], 34) + dress(ledge, [-4.9, -2.4], 35))


def level_20():
    # Bombs on posts along the way up to a goal behind and above the start; spikes wait below.
    ground = [(1.6, -3.0), (5.5, -3.0)]
    ledge = [(-5.5, 3.2), (-2.4, 3.2)]
    roof = [(-5.6, 6.4), (-1.8, 6.4), (-1.8, 7.0), (-5.6, 7.0)]
    post1 = [(0.5, -6.6), (0.5, -0.6), (0.9, -0.6), (0.9, -6.6)]
    post2 = [(-1.5, -6.6), (-1.5, 1.0), (-1.1, 1.0), (-1.1, -6.6)]
    gx = -3.9
    level(20, player=(3.6, -3.0), goal=(gx, 3.2),
          solution=[(2.8, 1.6), (1.6, 3.4), (0.0, 5.6), (-1.6, 5.9), (gx, 5.8), (gx, 4.6)],
          terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 2.4), (-2.4, 2.4)]),
                   rock_wall("Roof", roof), rock_wall("Post1", post1), rock_wall("Post2", post2)],
          hazards=[sea(), place("Bomb", "Bomb1", 0.7, -0.2), place("Bomb", "Bomb2", -1.3, 1.4),
                   spikes("PitSpikes", -0.4, -6.4, 4.0)],
          decor=dress(ground, [2.2, 4.9], 36) + dress(ledge, [-5.0, -2.8], 37))


def laser(name, x, y, length, rotation=0, on=1.2, off=1.2, delay=0.0, start_on=True):
    k = length / 4.0
    return place("Laser", name, x, y, rotation=rotation, overrides={
        "": comp("LazeTimer", onTime=on, offTime=off, delay=delay, startOn=start_on),
        "Beam": {"scale": [r(k), 1]},
        "EmitterL": {"position": [r(-length / 2 - 0.18), 0]},
        "EmitterR": {"position": [r(length / 2 + 0.18), 0]},
    })


LASER21 = 1.2


def level_21():
    # Two lasers blink across a shaft down to the goal, behind the start; lava waits outside it.
    right = [(1.2, 1.0), (5.5, 1.0)]
    floor = [(-4.4, -5.4), (-1.6, -5.4)]
    wall_l = [(-4.4, -5.5), (-4.4, 3.2), (-3.8, 3.2), (-3.8, -5.5)]
    wall_r = [(-2.2, -5.5), (-2.2, 3.2), (-1.6, 3.2), (-1.6, -5.5)]
    gx = -3.0
    level(21, player=(3.4, 1.0), goal=(gx, -5.4),
          solution=[(2.2, 5.8), (0.0, 6.6), (-1.8, 6.6), (gx, 6.2), (gx, -2.6)],
          terrain=[block("Right", right, under=[(1.2, -6.8), (5.5, -6.8)]), block("Floor", floor, bottom=-6.8),
                   rock_wall("WallL", wall_l), rock_wall("WallR", wall_r)],
          hazards=[laser("LaserTop", gx, 1.6, 1.3, on=0.8, off=1.0, delay=LASER21),
                   laser("LaserMid", gx, -1.4, 1.3, on=0.8, off=1.0, delay=LASER21 + 0.5),
                   place("Lava", "Lava", -0.2, -5.9, scale=(2.6, 1.0)),
                   spikes("WallSpikes", -1.6, -1.0, 7.6, rotation=-90), saw("Saw", 0.0, 3.4, 1.2, 300)],
          decor=dress(right, [1.7, 4.9], 41))


ICE22 = 2


def level_22():
    # An ice catapult freezes the mouth of a low cave one second in three; a bird patrols the way down.
    ledge = [(-5.5, 3.0), (-1.8, 3.0)]
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    roof = [(0.8, -2.2), (5.6, -2.2), (5.6, -1.5), (0.8, -1.5)]
    gx = 3.6
    level(22, player=(-3.6, 3.0), goal=(gx, -5.0),
          solution=[(-1.0, 5.4)] + [(-0.4, 5.6), (-1.0, 5.4)] * ICE22 + [(0.0, 3.0), (-0.4, -1.8), (0.4, -2.5),
                                                                          (2.2, -2.5), (gx, -2.5)],
          terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-1.8, 2.2)]), block("Ground", ground),
                   rock_wall("Roof", roof)],
          hazards=[place("IceCatapult", "IceCatapult", -1.6, -5.0, overrides={"Ice": {"position": [2.4, 0]}}),
                   place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-3.6, 0.4]}, "B": {"position": [1.4, 0.4]},
                                                           "Bird": dict(comp("Bird", speed=0.35),
                                                                        position=[-3.6, 0.4])}),
                   spikes("RoofSpikes", 3.2, -1.5, 4.8)],
          decor=dress(ground, [-4.9, 4.9], 42) + dress(ledge, [-4.9, -2.4], 43))


GATE23 = 0.4


def crate(x, y):
    """A wooden crate standing on the ground at x, y (art only), and its wreck, hidden: the planks
    lying where the crate stood and a few splinters."""
    wood, dark = "#c8956d", "#8b5e3c"
    s = 0.46
    whole = obj("Crate", (x, y + s / 2), [shape("RoundedBox", wood, 7, size=[s, s], radius=0.03, outlineColor=dark,
                                                outlineWidth=0.035)], [
        obj("Slat", (0, 0), [poly([(-s / 2 + 0.05, -s / 2 + 0.09), (s / 2 - 0.09, s / 2 - 0.05),
                                   (s / 2 - 0.05, s / 2 - 0.09), (-s / 2 + 0.09, -s / 2 + 0.05)], dark, 8)]),
    ])
    planks = []
    for i, (dx, dy, w, rot) in enumerate([(-0.2, 0.04, 0.36, 4), (0.07, 0.05, 0.3, -8), (-0.06, 0.12, 0.26, 21),
                                           (0.14, 0.03, 0.16, -3)]):
        planks.append(obj("Plank%d" % i, (x + dx, y + dy), [
            shape("RoundedBox", wood, 7, size=[w, 0.07], radius=0.02, outlineColor=dark, outlineWidth=0.025)],
            rotation=rot))
    for i, (dx, dy, rot) in enumerate([(-0.42, 0.03, 30), (0.2, 0.04, -40), (0.0, 0.24, 70)]):
        planks.append(obj("Splinter%d" % i, (x + dx, y + dy), [
            poly([(-0.05, -0.012), (0.05, 0), (-0.05, 0.012)], dark, 8)], rotation=rot))
    return whole, obj("CrateWreck", (0, 0), [], planks, active=False)


def level_23():
    # Two creatures guard the way to a cup whose lid swings shut; the green bird carries the character.
    # The near creature opens the level by smashing the crate beside it (art only: the level plays
    # the same whether or not the level was begun in a way that lets it).
    left = [(-5.5, -1.0), (-0.6, -1.0)]
    floor = [(1.4, -3.6), (4.6, -3.6)]
    wall_l = [(1.4, -6.8), (1.4, 0.4), (2.0, 0.4), (2.0, -6.8)]
    wall_r = [(4.0, -6.8), (4.0, 0.4), (4.6, 0.4), (4.6, -6.8)]
    gx = 3.0
    box, wreck = crate(-0.84, -1.0)
    level(23, player=(-4.0, -1.0), goal=(gx, -3.6), anchor="Shared/AnchorGreen",
          solution=[(-3.0, 2.8), (-1.6, 4.6), (0.6, 5.0), (2.2, 4.4), (gx, 3.4), (gx, -1.4)],
          terrain=[block("Left", left), block("Floor", floor, bottom=-6.8), rock_wall("WallL", wall_l),
                   rock_wall("WallR", wall_r)],
          hazards=[sea(),
                   place("Tarvo", "Tarvo", -1.8, -1.0,
                         overrides={"": comp("TarvoTrap", isHasAction=True, lsDisable=[{"ref": "Decor/Crate"}],
                                             lsEnable=[{"ref": "Decor/CrateWreck"}])}),
                   place("Zorbik", "Zorbik", 4.4, 0.4, scale=(-1, 1)),
                   place("Gate", "Gate", 0, 0, overrides={"Plank": dict(comp("Balance", force=GATE23), position=[2.0, 0.55],
                                                                       rotation=80)}),
                   spikes("SeaSpikes", 0.4, -6.4, 1.6)],
          decor=dress(left, [-5.0, -3.0], 44) + [box, wreck])


WAIT24 = 0


def umbrella(x, y, pole=None):
    """The shared umbrella; over a goal its pole is cut to `pole` units so that it ends above the
    goal's head (the handle's hook goes with it when there is room for one)."""
    if pole is None:
        return place("Umbrella", "Umbrella", x, y)
    hook = [[0, -pole, 0], [0, -pole - 0.15, 0], [0.1, -pole - 0.25, 0], [0.22, -pole - 0.15, 0]]
    return place("Umbrella", "Umbrella", x, y, overrides={
        "Shaft": {"position": [0, r(-pole / 2)], "components": [
            {"type": "ShapeRenderer", "index": 0, "size": [0.07, pole]}]},
        "Handle": {"active": pole >= 0.6, "components": [{"type": "LineRenderer", "index": 0, "positions": hook}]}})


def level_24():
    # A cup behind the start under an umbrella that lets the character through after one bounce; a
    # mace circles above it and a cannon covers the way across.
    ledge = [(1.0, 3.4), (5.5, 3.4)]
    floor = [(-4.6, -5.0), (-1.4, -5.0)]
    wall_l = [(-4.6, -6.8), (-4.6, -0.6), (-4.2, -0.6), (-4.2, -6.8)]
    wall_r = [(-1.8, -6.8), (-1.8, -0.6), (-1.4, -0.6), (-1.4, -6.8)]
    gx = -3.0
    level(24, player=(3.6, 3.4), goal=(gx, -5.0),
          solution=[(2.4, 6.6)] + [(3.0, 7.0), (2.4, 6.6)] * WAIT24 + [(0.4, 6.8), (-1.6, 6.4), (gx, 5.6),
                                                                       (gx, -2.4)],
          terrain=[block("Ledge", ledge, under=[(1.0, 2.6), (5.5, 2.6)]), block("Floor", floor, bottom=-6.8),
                   rock_wall("WallL", wall_l), rock_wall("WallR", wall_r)],
          hazards=[sea(), umbrella(gx, -0.9, pole=1.0),
                   place("Mace", "Mace", gx, 2.2, overrides={"": comp("RotateAroundPoint", rotationSpeed=-60),
                                                             "Ball": {"position": [1.8, 0]},
                                                             "Track": {"scale": [0.9, 0.9]}}),
                   cannon("Cannon", 1.4, 3.4, (1.4, 0.2), facing=-1, range_size=(3.0, 6), range_offset=(3.0, 1.0)),
                   saw("Saw", 0.0, -0.6, 1.5, 300),
                   spikes("WallSpikes", -1.4, -3.6, 5.4, rotation=-90)],
          decor=dress(ledge, [2.4, 5.0], 46))


WAIT25 = 4
LASER25 = 1.8


def level_25():
    # A cup on an island: a laser blinks across its mouth, a bird patrols above it, a bomb sits on its
    # rim and lava fills the gap before it.
    left = [(-5.5, -0.6), (-2.6, -0.6)]
    floor = [(1.3, -4.4), (2.9, -4.4)]
    wall_l = [(0.2, -6.8), (0.2, 2.6), (1.3, 2.6), (1.3, -6.8)]
    wall_r = [(2.9, -6.8), (2.9, 2.6), (4.0, 2.6), (4.0, -6.8)]
    gx = 2.1
    level(25, player=(-4.0, -0.6), goal=(gx, -4.4),
          solution=[(-3.0, 3.6)] + [(-3.6, 3.8), (-3.0, 3.6)] * WAIT25 + [(-1.4, 6.2), (0.6, 6.8), (gx, 6.4),
                                                                       (gx, -1.8)],
          terrain=[block("Left", left), block("Floor", floor, bottom=-6.8), rock_wall("WallL", wall_l),
                   rock_wall("WallR", wall_r)],
          hazards=[place("Lava", "Lava", -1.2, -6.2, scale=(3.4, 1.6)),
                   laser("Laser", gx, 1.2, 1.2, on=1.0, off=1.2, delay=0.3),
                   laser("LaserLow", gx, -1.6, 1.2, on=0.9, off=1.3, delay=LASER25),
                   place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-2.0, 4.6]}, "B": {"position": [3.0, 4.6]},
                                                           "Bird": dict(comp("Bird", speed=0.4),
                                                                        position=[-2.0, 4.6])}),
                   place("Bomb", "Bomb", 0.5, 3.0), sea(-7.0), spikes("WallSpikes", 0.2, -1.2, 7.6, rotation=90)],
          decor=dress(left, [-5.0, -3.2], 47))


CRUSH26 = 0.7
WALL26 = 0.0
BALL26 = (0.4, 60, 5.4)


def level_26():
    # Behind and below the start: a crusher closes a pit on the left, and a wrecking ball swings
    # across the way over from a beam under the sky.
    right = [(-0.6, -1.0), (5.5, -1.0)]
    left = [(-5.5, -1.0), (-4.6, -1.0)]
    pit = [(-4.6, -5.0), (-0.6, -5.0)]
    wall_l = [(-4.6, -5.1), (-4.6, WALL26), (-4.0, WALL26), (-4.0, -5.1)]
    wall_r = [(-1.2, -5.1), (-1.2, WALL26), (-0.6, WALL26), (-0.6, -5.1)]
    gx = -2.6
    level(26, player=(3.8, -1.0), goal=(gx, -5.0),
          solution=[(2.8, 2.0), (1.6, 2.6), (0.2, 2.8), (-1.4, 2.8), (gx, 2.2), (gx, -2.2)],
          terrain=[block("Right", right), block("Left", left), block("Pit", pit), rock_wall("WallL", wall_l),
                   rock_wall("WallR", wall_r)],
          hazards=[place("Crusher", "Crusher", gx, 6.6, overrides={"Stop": {"position": [0, -8.2]},
                                                                   "Block": comp("Movement", speed=CRUSH26)}),
                   place("WreckingBall", "WreckingBall", BALL26[0], BALL26[2], rotation=BALL26[1]),
                   spikes("EdgeSpikes", 1.0, -1.0, 2.4), spikes("WallSpikes", -0.9, WALL26, 0.6)],
          decor=dress(right, [4.9, 2.6, -0.1], 48) + dress(left, [-5.0], 49))


AXE27 = (-0.4, -30, 60, 1.0)


def level_27():
    # Above the start: the goal waits on a plateau under an umbrella that bounces the character off
    # once; the way up passes under an axe swinging from a roof.
    ground = [(-5.5, -5.0), (0.2, -5.0)]
    plateau = [(0.8, -0.4), (5.5, -0.4)]
    cliff = [(0.2, WORLD_BOTTOM), (0.2, -0.4), (0.8, -0.4), (0.8, WORLD_BOTTOM)]
    roof = [(-5.6, 6.0), (0.6, 6.0), (0.6, 6.7), (-5.6, 6.7)]
    gx = 3.1
    px, rot, spd, cor = AXE27
    level(27, player=(-3.8, -5.0), goal=(gx, -0.4),
          solution=[(-3.0, 0.4), (-1.8, 3.4), (0.0, 4.2), (1.8, 4.4), (gx, 4.4), (gx, 1.6)],
          terrain=[block("Ground", ground), block("Plateau", plateau),
                   rock_wall("Cliff", cliff), rock_wall("Roof", roof)],
          hazards=[place("Axe", "Axe", px, 6.0, rotation=rot,
                         overrides={"": comp("RotatePingpong", corner=cor, rotationSpeed=spd)}),
                   umbrella(gx, 2.2, pole=0.1),
                   spikes("CliffSpikes", 0.2, -2.8, 4.6, rotation=90), spikes("RoofSpikes", -2.5, 6.0, 6.2, rotation=180),
                   saw("Saw", -1.4, -1.6, 1.3, 300)],
          decor=dress(ground, [-4.9, -2.4, -0.4], 50) + dress(plateau, [1.4, 5.0], 51))


GATE28 = 0.4
TARVO28 = 2.0
ICEY28 = 1.8
ICE28 = 3


def level_28():
    # Behind and below the start, carried by the green bird: a creature guards the ledge, an ice
    # catapult on the bridge freezes the way down one second in three, and a lid swings shut over
    # the cup while a second creature waits on its rim.
    right = [(0.8, 2.0), (5.5, 2.0)]
    floor = [(-4.6, -3.6), (-1.4, -3.6)]
    wall_l = [(-4.6, -6.8), (-4.6, 0.4), (-4.0, 0.4), (-4.0, -6.8)]
    wall_r = [(-2.0, -6.8), (-2.0, 0.4), (-1.4, 0.4), (-1.4, -6.8)]
    gx = -3.0
    bridge = obj("Bridge", (0, 0), [], [
        obj("Planks", (-0.3, 1.9), [{"type": "BoxCollider2D", "size": [2.2, 0.2]},
                                    shape("RoundedBox", "#b08968", 5, size=[2.2, 0.2], radius=0.06,
                                          outlineColor="#7f5539", outlineWidth=0.04)])])
    level(28, player=(4.0, 2.0), goal=(gx, -3.6), anchor="Shared/AnchorGreen",
          solution=[(3.0, 5.6)] + [(3.6, 5.8), (3.0, 5.6)] * ICE28 + [(1.2, 6.4), (-0.8, 5.8), (-2.2, 4.6), (gx, 3.4),
                                                                     (gx, -1.4)],
          terrain=[block("Right", right, under=[(0.8, -6.8), (5.5, -6.8)]), block("Floor", floor, bottom=-6.8),
                   rock_wall("WallL", wall_l), rock_wall("WallR", wall_r), bridge],
          hazards=[sea(),
                   place("Tarvo", "Tarvo", TARVO28, 2.0, scale=(-1, 1)),
                   place("Zorbik", "Zorbik", -4.4, 0.4),
                   place("IceCatapult", "IceCatapult", -0.3, 2.0, scale=(-1, 1), overrides={"Ice": {"position": [2.7, ICEY28]}}),
                   place("Gate", "Gate", 0, 0, overrides={"Plank": dict(comp("Balance", force=GATE28, targetRotation=180),
                                                                       position=[-1.4, 0.55], rotation=100)}),
                   spikes("SeaSpikes", -0.4, -6.4, 1.6)],
          decor=dress(right, [1.4, 4.9], 52))


LASER29 = 0.6
WAIT29 = 1


def level_29():
    # Under an obstacle: a rock hangs from the sky down to a low tunnel with spikes in its roof, a
    # laser blinks across the tunnel, saws wait above, lava below the way out, the goal beyond it.
    ground = [(-5.5, -4.6), (1.8, -4.6)]
    right = [(3.0, -4.0), (5.5, -4.0)]
    hang = [(-1.6, -1.4), (1.6, -1.4), (1.6, 8.6), (-1.6, 8.6)]
    gx = 4.0
    level(29, player=(-3.8, -4.6), goal=(gx, -4.0),
          solution=[(-2.6, -2.4)] + [(-3.0, -2.2), (-2.6, -2.4)] * WAIT29 + [(-1.0, -2.9), (1.0, -2.9), (2.6, -2.2),
                                                                             (gx, -1.6)],
          terrain=[block("Ground", ground), block("Right", right), block("PitFloor", [(1.7, -6.0), (3.1, -6.0)]),
                   rock_wall("Hang", hang)],
          hazards=[laser("Laser", 0.0, -3.0, 3.0, rotation=90, on=0.9, off=1.3, delay=LASER29),
                   place("Lava", "Lava", 2.4, -5.6, scale=(1.2, 1.6)),
                   spikes("HangSpikes", 0.0, -1.4, 3.2, rotation=180),
                   saw("Saw", -2.6, 0.6, 1.4, 300), saw("SawR", 2.8, 0.2, 1.2, -300)],
          decor=dress(ground, [-4.9, -2.2], 53) + dress(right, [3.4, 5.0], 54))


WAIT30 = 1
MACE30 = 60


def level_30():
    # Behind and above the start, round a pillar: a cannon on the goal's ledge covers the way over,
    # and a mace circles the pillar's top.
    ground = [(-1.0, -4.4), (5.5, -4.4)]
    ledge = [(-5.5, 2.6), (-2.6, 2.6)]
    pillar = [(0.2, -4.5), (0.2, 0.6), (1.0, 0.6), (1.0, -4.5)]
    gx = -4.0
    level(30, player=(3.6, -4.4), goal=(gx, 2.6),
          solution=[(2.6, 0.6)] + [(3.2, 0.8), (2.6, 0.6)] * WAIT30 + [(1.8, 4.0), (0.2, 5.6), (-1.8, 5.8), (gx, 5.4),
                                                                       (gx, 4.6)],
          terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 1.8), (-2.6, 1.8)]),
                   rock_wall("Pillar", pillar)],
          hazards=[sea(), cannon("Cannon", -3.0, 2.6, (1.4, 0.3), facing=1, range_size=(5, 4), range_offset=(3.4, 1.6)),
                   place("Mace", "Mace", 0.6, 0.6, rotation=MACE30,
                         overrides={"": comp("RotateAroundPoint", rotationSpeed=80), "Ball": {"position": [2.0, 0]}}),
                   spikes("PillarSpikes", 0.6, 0.6, 0.8), spikes("SeaSpikes", -2.8, -6.4, 2.4)],
          decor=dress(ground, [4.9, 2.2, -0.4], 55) + dress(ledge, [-5.0], 56))


BIRD31 = 0.35
WAIT31 = 0


def level_31():
    # Behind and below the start, into a low cave: a saw turns by the way down, and a bird patrols
    # the cave mouth under a spiked roof.
    ledge = [(2.2, 3.0), (5.5, 3.0)]
    ground = [(-5.5, -6.0), (5.5, -6.0)]
    roof = [(-5.6, -1.8), (0.6, -1.8), (0.6, -2.5), (-5.6, -2.5)]
    gx = -3.2
    level(31, player=(3.6, 3.0), goal=(gx, -6.0),
          solution=[(0.9, 5.4)] + [(1.5, 5.6), (0.9, 5.4)] * WAIT31 + [(1.0, 2.0), (1.1, -3.4), (gx, -3.5)],
          terrain=[block("Ledge", ledge, under=[(2.2, 2.2), (5.5, 2.2)]), block("Ground", ground),
                   rock_wall("Roof", roof)],
          hazards=[saw("Saw", 3.4, -0.9, 1.6, -300), saw("SawLow", -0.6, 0.2, 1.2, 240),
                   place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-3.8, -4.0]}, "B": {"position": [1.6, -4.0]},
                                                           "Bird": dict(comp("Bird", speed=BIRD31),
                                                                        position=[-3.8, -4.0])}),
                   spikes("RoofSpikes", -2.5, -1.8, 6.0)],
          decor=dress(ground, [-4.8, -1.4, 2.6, 4.8], 57) + dress(ledge, [2.9, 4.9], 58))


WAIT32 = 0
BALL32 = (0.4, -70)


def level_32():
    # Above and behind the start, round a floating roof: along a low corridor under it, up a chimney
    # by a spiked cliff, and back over its top past a fan while a wrecking ball swings across the way.
    ground = [(-5.5, -5.6), (5.5, -5.6)]
    roof = [(-WORLD_EDGE, 0.0), (0.8, 0.0)]
    cliff = [(3.4, -5.7), (3.4, 1.8), (5.6, 1.8), (5.6, -5.7)]
    gx = -3.4
    level(32, player=(-3.6, -5.6), goal=(gx, 0.0),
          solution=[(-2.4, -3.2)] + [(-3.0, -3.1), (-2.4, -3.2)] * WAIT32 + [(0.6, -3.3), (1.8, -2.8), (2.0, 0.6),
                                                                             (1.6, 4.8), (-0.6, 5.4), (gx, 5.2),
                                                                             (gx, 2.4)],
          terrain=[block("Ground", ground), block("Roof", roof, under=[(-WORLD_EDGE, -1.2), (0.8, -1.2)]),
                   rock_wall("Cliff", cliff)],
          hazards=[place("Fan", "Fan", -0.6, 1.76, scale=(0.8, 0.8), overrides={"Rotor": comp("Trap", speed=150)}),
                   place("WreckingBall", "WreckingBall", BALL32[0], 6.2, rotation=BALL32[1],
                         overrides={"Beam": {"rotation": -BALL32[1]}}),
                   spikes("CliffSpikes", 3.4, -1.9, 7.4, rotation=90), spikes("CliffTop", 4.5, 1.8, 2.2)],
          decor=dress(ground, [-4.8, -1.2, 0.6, 2.6], 59) + dress(roof, [-4.9, -2.0, 0.3], 60))

CRUSH33 = 0.7
LASER33 = 0.6
WAIT33 = 0


def level_33():
    # Below and behind the start, under its own shelf: over a bomb on the shelf's end, down a gap that
    # a crusher is closing, and back under the spiked shelf past a laser that blinks across the way.
    shelf = [(-WORLD_EDGE, 1.0), (1.2, 1.0)]
    ground = [(-5.5, -5.4), (5.5, -5.4)]
    wall = [(4.4, -5.5), (4.4, 4.2), (5.6, 4.2), (5.6, -5.5)]
    gx = -3.6
    level(33, player=(-0.4, 1.0), goal=(gx, -5.4),
          solution=[(0.4, 4.6)] + [(0.0, 4.8), (0.4, 4.6)] * WAIT33 + [(1.6, 4.8), (2.8, 3.8), (2.8, 0.0),
                                                                       (2.2, -1.6), (0.2, -1.8), (gx, -1.8),
                                                                       (gx, -2.6)],
          terrain=[block("Shelf", shelf, under=[(-WORLD_EDGE, 0.0), (1.2, 0.0)]), block("Ground", ground),
                   rock_wall("Wall", wall)],
          hazards=[place("Bomb", "Bomb", 0.8, 1.4), place("Bomb", "BombLow", 3.6, -5.0),
                   place("Crusher", "Crusher", 2.8, 6.6, overrides={"Stop": {"position": [0, -8.2]},
                                                                    "Block": comp("Movement", speed=CRUSH33)}),
                   laser("Laser", -1.8, -2.7, 5.0, rotation=90, on=1.0, off=1.2, delay=LASER33),
                   spikes("ShelfTop", -2.0, 1.0, 2.2), spikes("ShelfSpikes", -2.4, 0.0, 6.4, rotation=180),
                   spikes("WallSpikes", 4.4, -0.6, 9.6, rotation=90, height=0.7)],
          decor=dress(ground, [-4.8, -0.6, 1.2, 2.4], 61) + dress(shelf, [-4.9, -3.6, 0.3], 62))

BIRD34 = 0.45
WAIT34 = 2
POKE34 = 3


def level_34():
    # Round a spiked tower to an island over the sea: up past a bird that patrols across the way,
    # then under the sight of a cannon on a perch, which fires across the top as soon as the
    # character comes into view: show yourself low, let the shot pass overhead, then go over and
    # down through an umbrella that bounces the character off once.
    ground = [(-5.5, -5.0), (-0.9, -5.0)]
    tower = [(-0.9, WORLD_BOTTOM), (-0.9, 2.4), (0.9, 2.4), (0.9, WORLD_BOTTOM)]
    island = [(2.0, -3.2), (2.4, -3.0), (4.8, -3.0), (5.2, -3.3)]
    perch = [(3.5, 3.0), (5.6, 3.0), (5.6, 3.6), (3.5, 3.6)]
    gx = 3.0
    level(34, player=(-3.6, -5.0), goal=(gx, -3.0),
          solution=[(-3.0, 0.6)] + [(-3.4, 0.8), (-3.0, 0.6)] * WAIT34 + [(-2.6, 3.4)] +
                   [(-3.0, 3.5), (-2.6, 3.4)] * POKE34 + [(-2.0, 5.2), (-0.6, 5.8), (1.4, 5.6), (gx, 4.4), (gx, 0.6)],
          terrain=[block("Ground", ground), rock_wall("Tower", tower), block("Island", island, bottom=-6.8),
                   rock_wall("Perch", perch)],
          hazards=[sea(),
                   place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-4.4, 0.2]}, "B": {"position": [-1.7, 0.2]},
                                                           "Bird": dict(comp("Bird", speed=BIRD34),
                                                                        position=[-4.4, 0.2])}),
                   cannon("Cannon", 4.1, 3.6, (1.4, 0.0), facing=-1, range_size=(7.1, 4.6), range_offset=(3.75, 0.7)),
                   umbrella(gx, -0.2, pole=0.12),
                   spikes("TowerTop", 0.0, 2.4, 1.8), spikes("TowerFace", -0.9, -1.3, 7.4, rotation=90, height=0.7),
                   spikes("SeaSpikes", 1.2, -6.4, 1.4)],
          decor=dress(ground, [-4.8, -2.4, -1.4], 63) + dress(island, [2.6, 4.7], 64))

WAIT35 = 1
LASER35 = 0.4
MACE35 = 90


def level_35():
    # Below the start, down a staircase of two ledges, carried by the green bird: past a creature on
    # the lower ledge, along the narrow way between the ledges where a laser blinks across, and down
    # through the circle of a mace to the goal, where a second creature waits.
    top = [(0.6, 3.4), (5.5, 3.4)]
    mid = [(-WORLD_EDGE, -0.6), (1.6, -0.6)]
    ground = [(-5.5, -5.2), (5.5, -5.2)]
    gx = 2.6
    level(35, player=(3.9, 3.4), goal=(gx, -5.2), anchor="Shared/AnchorGreen",
          solution=[(3.3, 6.6)] + [(3.9, 6.8), (3.3, 6.6)] * WAIT35 + [(1.6, 6.6), (0.4, 6.0), (-0.3, 4.4), (-0.3, 2.0),
                                                                       (0.6, 1.8), (2.8, 1.8), (gx, -1.0)],
          terrain=[block("Top", top, under=[(0.6, 2.6), (5.5, 2.6)]), block("Mid", mid, under=[(-WORLD_EDGE, -1.4), (1.6, -1.4)]),
                   block("Ground", ground)],
          hazards=[place("Tarvo", "Tarvo", -1.8, -0.6, scale=(-1, 1)),
                   place("Zorbik", "Zorbik", 4.1, -5.2, scale=(-1, 1)),
                   laser("Laser", 1.2, 1.0, 2.6, rotation=90, on=0.9, off=1.1, delay=LASER35),
                   place("Mace", "Mace", 3.0, -2.2, rotation=MACE35,
                         overrides={"": comp("RotateAroundPoint", rotationSpeed=-110), "Ball": {"position": [1.4, 0]},
                                    "Track": {"scale": [0.7, 0.7]}}),
                   spikes("LedgeSpikes", 2.2, 3.4, 2.0), spikes("TopSpikes", 3.0, 2.6, 4.8, rotation=180)],
          decor=dress(ground, [-4.8, -2.6, -0.6, 1.0], 65) + dress(top, [4.9, 0.9], 66) + dress(mid, [-4.8, -3.4, 0.8], 67))


WAIT36 = 4.25
CLIMB36 = 1.0
AXE36 = (-1.5, -60, 72, 1.2)


def level_36():
    # Behind and above the start, under a spiked slab and up: along the floor of a low passage that
    # an ice catapult freezes one second in three, up over a lava pit through the swing of an axe,
    # and down past a bomb on the goal's ledge.
    ground = [(-1.6, -5.0), (5.5, -5.0)]
    ledge = [(-WORLD_EDGE, 2.6), (-2.2, 2.6)]
    slab = [(-1.0, -1.2), (2.2, -1.2), (2.2, -1.8), (-1.0, -1.8)]
    roof = [(-WORLD_EDGE, 6.4), (0.2, 6.4), (0.2, 7.2), (-WORLD_EDGE, 7.2)]
    gx = -3.8
    px, rot, spd, cor = AXE36
    level(36, player=(3.6, -5.0), goal=(gx, 2.6),
          solution=[(3.7, -2.5 + WAIT36), (3.5, -2.6)] * (WAIT36 > 0) + [(2.8, -2.6), (1.2, -2.6), (-0.6, -2.6), (-1.6, -2.2),
                                                                         (-1.6, 1.0)] +
                   [(-1.6 - CLIMB36, 1.0), (-1.6, 1.0)] * (CLIMB36 > 0) + [(-1.4, 4.8), (-2.6, 5.6),
                                                                         (gx, 5.4), (gx, 4.4)],
          terrain=[block("Ground", ground), block("PitFloor", [(-5.5, -6.4), (-1.6, -6.4)]),
                   block("Ledge", ledge, under=[(-WORLD_EDGE, 1.8), (-2.2, 1.8)]), rock_wall("Slab", slab),
                   rock_wall("Roof", roof)],
          hazards=[place("IceCatapult", "IceCatapult", 3.0, -5.0, scale=(-1, 1), overrides={"Ice": {"position": [2.6, 0]}}),
                   place("Lava", "Lava", -3.6, -5.8, scale=(4.2, 1.2)),
                   place("Axe", "Axe", px, 6.4, rotation=rot,
                         overrides={"": comp("RotatePingpong", corner=cor, rotationSpeed=spd)}),
                   place("Bomb", "Bomb", -2.95, 3.0),
                   spikes("SlabTop", 0.6, -1.2, 3.2), spikes("SlabUnder", 0.6, -1.8, 3.2, rotation=180),
                   spikes("RoofSpikes", -2.6, 6.4, 5.6, rotation=180)],
          decor=dress(ground, [4.9, 2.2, -0.8], 68) + dress(ledge, [-5.0, -4.6], 69))


LEVELS = [level_1, level_2, level_3, level_4, level_5, level_6, level_7, level_8, level_9, level_10, level_11,
          level_12, level_13, level_14, level_15, level_16, level_17, level_18, level_19, level_20, level_21, level_22, level_23, level_24, level_25,
          level_26, level_27, level_28, level_29, level_30, level_31,
          level_32, level_33, level_34, level_35, level_36]

if __name__ == "__main__":
    for make in LEVELS:
        make()
