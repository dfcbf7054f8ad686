#!/usr/bin/env python3
"""The level kit, and the runner that writes the level templates assets/StageLevel/Level_<n>.json.

Run from anywhere: python3 tools/assetgen/make_levels.py, then build/levelcheck --render DIR to
look at them and build/levelcheck --update-golden when a change is meant.

The levels themselves live in tools/assetgen/levels/chapter_1.py .. chapter_5.py, each a list
LEVELS of functions in play order; a level's number is its place in the chapters taken in order, so
a level added to an earlier chapter renumbers the later ones. Each function returns level(...):
in world units (the camera shows x -4.5..4.5 and y -8..8 around the origin) the terrain blocks given
by their top outline, the player's and the goal's spots on the ground, the shared hazards (sea,
spikes, no-draw zones) and the solution stroke, which starts at the start point 2.5 above the
player. Terrain is a static polygon collider on layer 0 drawn from its own outline (earth with a
grass cap); decorations are shapes only.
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


def solution_component(solution, release):
    out = {"type": "LevelSolution", "points": [pt(p) for p in solution]}
    if release is not None:
        cycle, since, until = release
        assert cycle > 0 and 0 <= since <= cycle and 0 <= until <= cycle and since != until, release
        out.update({"releaseCycle": r(cycle), "releaseFrom": r(since), "releaseTo": r(until)})
    return out


def level(*, seed, player, goal, solution, terrain, hazards=(), decor=(), tutorial=False, anchor="Shared/Anchor",
          release=None):
    """One level as its chapter describes it; `seed` lays out the sky's clouds and hills. The runner
    numbers it and writes it with write_level.

    release: (cycle, from, to) in seconds, for a route that opens with a hazard's rhythm: the
    solution's replay holds the finger at the path's end until the time since the level's start,
    modulo cycle, lies in [from, to) (a window with from > to wraps round the cycle's end), and lets
    go then. None: let go as soon as the path is drawn."""
    return dict(seed=seed, player=player, goal=goal, solution=solution, terrain=terrain, hazards=hazards,
                decor=decor, tutorial=tutorial, anchor=anchor, release=release)


def write_level(n, *, seed, player, goal, solution, terrain, hazards, decor, tutorial, anchor, release=None):
    start = (player[0], player[1] + START_ABOVE_PLAYER)
    stroke = [start] + list(solution)
    controller = {"type": "GamePlayController", "index": 0, "hasTutorial": tutorial, "hint": {"ref": "Hint"}}
    if gift_docks_left(player, goal):
        controller["isSetPosUnlockItemProgress"] = True
    gameplay = {"template": "Shared/GamePlay", "name": "GamePlay", "overrides": {"": {"components": [controller]}}}
    # The main scene's camera frames every level (orthographic size 8 at the design ratio).
    children = [
        sky(seed),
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
                           solution_component(solution, release)],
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


# ---- hazard pieces ----

def cannon(name, x, y, aim, facing=1, range_size=(6, 4), range_offset=(3, 0)):
    """A cannon facing right (1) or left (-1); `aim` is the shot's velocity / 10 in its own frame."""
    return place("Cannon", name, x, y, scale=(facing, 1), overrides={
        "": {"components": [{"type": "BoxCollider2D", "index": 0, "size": list(range_size),
                             "offset": list(range_offset)}]},
        "CheckPoint": {"position": [r(aim[0] * facing), r(aim[1])]},
        "Barrel": {"rotation": r(math.degrees(math.atan2(aim[1], aim[0])))},
    })


def laser(name, x, y, length, rotation=0, on=1.2, off=1.2, delay=0.0, start_on=True):
    k = length / 4.0
    return place("Laser", name, x, y, rotation=rotation, overrides={
        "": comp("LazeTimer", onTime=on, offTime=off, delay=delay, startOn=start_on),
        "Beam": {"scale": [r(k), 1]},
        "EmitterL": {"position": [r(-length / 2 - 0.18), 0]},
        "EmitterR": {"position": [r(length / 2 + 0.18), 0]},
    })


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


# ---- the runner ----

CHAPTERS = 5


def all_levels():
    """Every level's function in play order: chapter 1's, then chapter 2's, and so on."""
    import importlib
    return [make for c in range(1, CHAPTERS + 1)
            for make in importlib.import_module("levels.chapter_%d" % c).LEVELS]


def main():
    makers = all_levels()
    for n, make in enumerate(makers, 1):
        write_level(n, **make())
    # A level count that went down leaves no stale level behind.
    folder = scenegen.asset_path("StageLevel")
    for name in os.listdir(folder):
        stem, ext = os.path.splitext(name)
        if ext == ".json" and stem.startswith("Level_") and stem[6:].isdigit() and int(stem[6:]) > len(makers):
            os.remove(os.path.join(folder, name))


if __name__ == "__main__":
    main()
