"""Chapter 4 of the levels, in play order."""
from make_levels import *  # noqa: F401,F403 (the level kit)


def cannon_cave():
    # A cannon guards the way down to a cave: set it off from above, let the shot pass, then drop.
    ledge = [(-5.5, 3.0), (-1.8, 3.0)]
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    roof = [(1.0, -1.6), (5.6, -1.6), (5.6, -2.3), (1.0, -2.3)]
    perch = [(3.3, -0.6), (5.6, -0.6), (5.6, -1.6), (3.3, -1.6)]
    gx = 3.4
    return level(seed=19, player=(-3.6, 3.0), goal=(gx, -5.0),
                 solution=[(-1.2, 5.4), (0.2, 4.8), (0.2, 3.8), (-0.8, 4.0), (0.0, 3.9), (0.2, -2.6), (gx, -2.9)],
                 terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-1.8, 2.2)]), block("Ground", ground),
                          rock_wall("Roof", roof), rock_wall("Perch", perch)],
                 hazards=[cannon("Cannon", 3.9, -0.6, (1.6, 0.0), facing=-1, range_size=(5, 3), range_offset=(2.6, 0.35)),
                          spikes("RoofSpikes", 2.4, -1.6, 2.8), saw("Saw", -3.6, -3.2, 1.3, 300)],
                 decor=dress(ground, [-4.9, -1.8, 0.4, 4.9], 34) + dress(ledge, [-4.9, -2.4], 35))


def ice_cave():
    # An ice catapult freezes the mouth of a low cave one second in three; a bird patrols the way down.
    ICE = 2
    ledge = [(-5.5, 3.0), (-1.8, 3.0)]
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    roof = [(0.8, -2.2), (5.6, -2.2), (5.6, -1.5), (0.8, -1.5)]
    gx = 3.6
    return level(seed=22, player=(-3.6, 3.0), goal=(gx, -5.0),
                 solution=[(-1.0, 5.4)] + [(-0.4, 5.6), (-1.0, 5.4)] * ICE + [(0.0, 3.0), (-0.4, -1.8), (0.4, -2.5),
                                                                                 (2.2, -2.5), (gx, -2.5)],
                 terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-1.8, 2.2)]), block("Ground", ground),
                          rock_wall("Roof", roof)],
                 hazards=[place("IceCatapult", "IceCatapult", -1.6, -5.0, overrides={"Ice": {"position": [2.4, 0]}}),
                          place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-3.6, 0.4]}, "B": {"position": [1.4, 0.4]},
                                                                  "Bird": dict(comp("Bird", speed=0.35),
                                                                               position=[-3.6, 0.4])}),
                          spikes("RoofSpikes", 3.2, -1.5, 4.8)],
                 decor=dress(ground, [-4.9, 4.9], 42) + dress(ledge, [-4.9, -2.4], 43))


def umbrella_cup():
    # A cup behind the start under an umbrella that lets the character through after one bounce; a
    # mace circles above it and a cannon covers the way across.
    WAIT = 0
    ledge = [(1.0, 3.4), (5.5, 3.4)]
    floor = [(-4.6, -5.0), (-1.4, -5.0)]
    wall_l = [(-4.6, -6.8), (-4.6, -0.6), (-4.2, -0.6), (-4.2, -6.8)]
    wall_r = [(-1.8, -6.8), (-1.8, -0.6), (-1.4, -0.6), (-1.4, -6.8)]
    gx = -3.0
    return level(seed=24, player=(3.6, 3.4), goal=(gx, -5.0),
                 solution=[(2.4, 6.6)] + [(3.0, 7.0), (2.4, 6.6)] * WAIT + [(0.4, 6.8), (-1.6, 6.4), (gx, 5.6),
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


def island_cup():
    # A cup on an island: a laser blinks across its mouth, a bird patrols above it, a bomb sits on its
    # rim and lava fills the gap before it.
    WAIT = 4
    LASER = 1.8
    left = [(-5.5, -0.6), (-2.6, -0.6)]
    floor = [(1.3, -4.4), (2.9, -4.4)]
    wall_l = [(0.2, -6.8), (0.2, 2.6), (1.3, 2.6), (1.3, -6.8)]
    wall_r = [(2.9, -6.8), (2.9, 2.6), (4.0, 2.6), (4.0, -6.8)]
    gx = 2.1
    return level(seed=25, player=(-4.0, -0.6), goal=(gx, -4.4),
                 solution=[(-3.0, 3.6)] + [(-3.6, 3.8), (-3.0, 3.6)] * WAIT + [(-1.4, 6.2), (0.6, 6.8), (gx, 6.4),
                                                                              (gx, -1.8)],
                 terrain=[block("Left", left), block("Floor", floor, bottom=-6.8), rock_wall("WallL", wall_l),
                          rock_wall("WallR", wall_r)],
                 hazards=[place("Lava", "Lava", -1.2, -6.2, scale=(3.4, 1.6)),
                          laser("Laser", gx, 1.2, 1.2, on=1.0, off=1.2, delay=0.3),
                          laser("LaserLow", gx, -1.6, 1.2, on=0.9, off=1.3, delay=LASER),
                          place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-2.0, 4.6]}, "B": {"position": [3.0, 4.6]},
                                                                  "Bird": dict(comp("Bird", speed=0.4),
                                                                               position=[-2.0, 4.6])}),
                          place("Bomb", "Bomb", 0.5, 3.0), sea(-7.0), spikes("WallSpikes", 0.2, -1.2, 7.6, rotation=90)],
                 decor=dress(left, [-5.0, -3.2], 47))


def cannon_pillar():
    # Behind and above the start, round a pillar: a cannon on the goal's ledge covers the way over,
    # and a mace circles the pillar's top.
    WAIT = 1
    MACE = 60
    ground = [(-1.0, -4.4), (5.5, -4.4)]
    ledge = [(-5.5, 2.6), (-2.6, 2.6)]
    pillar = [(0.2, -4.5), (0.2, 0.6), (1.0, 0.6), (1.0, -4.5)]
    gx = -4.0
    return level(seed=30, player=(3.6, -4.4), goal=(gx, 2.6),
                 solution=[(2.6, 0.6)] + [(3.2, 0.8), (2.6, 0.6)] * WAIT + [(1.8, 4.0), (0.2, 5.6), (-1.8, 5.8), (gx, 5.4),
                                                                              (gx, 4.6)],
                 terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 1.8), (-2.6, 1.8)]),
                          rock_wall("Pillar", pillar)],
                 hazards=[sea(), cannon("Cannon", -3.0, 2.6, (1.4, 0.3), facing=1, range_size=(5, 4), range_offset=(3.4, 1.6)),
                          place("Mace", "Mace", 0.6, 0.6, rotation=MACE,
                                overrides={"": comp("RotateAroundPoint", rotationSpeed=80), "Ball": {"position": [2.0, 0]}}),
                          spikes("PillarSpikes", 0.6, 0.6, 0.8), spikes("SeaSpikes", -2.8, -6.4, 2.4)],
                 decor=dress(ground, [4.9, 2.2, -0.4], 55) + dress(ledge, [-5.0], 56))


def bird_cave():
    # Behind and below the start, into a low cave: a saw turns by the way down, and a bird patrols
    # the cave mouth under a spiked roof.
    BIRD = 0.35
    WAIT = 0
    ledge = [(2.2, 3.0), (5.5, 3.0)]
    ground = [(-5.5, -6.0), (5.5, -6.0)]
    roof = [(-5.6, -1.8), (0.6, -1.8), (0.6, -2.5), (-5.6, -2.5)]
    gx = -3.2
    return level(seed=31, player=(3.6, 3.0), goal=(gx, -6.0),
                 solution=[(0.9, 5.4)] + [(1.5, 5.6), (0.9, 5.4)] * WAIT + [(1.0, 2.0), (1.1, -3.4), (gx, -3.5)],
                 terrain=[block("Ledge", ledge, under=[(2.2, 2.2), (5.5, 2.2)]), block("Ground", ground),
                          rock_wall("Roof", roof)],
                 hazards=[saw("Saw", 3.4, -0.9, 1.6, -300), saw("SawLow", -0.6, 0.2, 1.2, 240),
                          place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-3.8, -4.0]}, "B": {"position": [1.6, -4.0]},
                                                                  "Bird": dict(comp("Bird", speed=BIRD),
                                                                               position=[-3.8, -4.0])}),
                          spikes("RoofSpikes", -2.5, -1.8, 6.0)],
                 decor=dress(ground, [-4.8, -1.4, 2.6, 4.8], 57) + dress(ledge, [2.9, 4.9], 58))


def tower_and_cannon():
    # Round a spiked tower to an island over the sea: up past a bird that patrols across the way,
    # then under the sight of a cannon on a perch, which fires across the top as soon as the
    # character comes into view: show yourself low, let the shot pass overhead, then go over and
    # down through an umbrella that bounces the character off once.
    BIRD = 0.45
    WAIT = 2
    POKE = 3
    ground = [(-5.5, -5.0), (-0.9, -5.0)]
    tower = [(-0.9, WORLD_BOTTOM), (-0.9, 2.4), (0.9, 2.4), (0.9, WORLD_BOTTOM)]
    island = [(2.0, -3.2), (2.4, -3.0), (4.8, -3.0), (5.2, -3.3)]
    perch = [(3.5, 3.0), (5.6, 3.0), (5.6, 3.6), (3.5, 3.6)]
    gx = 3.0
    return level(seed=34, player=(-3.6, -5.0), goal=(gx, -3.0),
                 solution=[(-3.0, 0.6)] + [(-3.4, 0.8), (-3.0, 0.6)] * WAIT + [(-2.6, 3.4)] +
                          [(-3.0, 3.5), (-2.6, 3.4)] * POKE + [(-2.0, 5.2), (-0.6, 5.8), (1.4, 5.6), (gx, 4.4), (gx, 0.6)],
                 terrain=[block("Ground", ground), rock_wall("Tower", tower), block("Island", island, bottom=-6.8),
                          rock_wall("Perch", perch)],
                 hazards=[sea(),
                          place("Bird", "Bird", 0, 0, overrides={"A": {"position": [-4.4, 0.2]}, "B": {"position": [-1.7, 0.2]},
                                                                  "Bird": dict(comp("Bird", speed=BIRD),
                                                                               position=[-4.4, 0.2])}),
                          cannon("Cannon", 4.1, 3.6, (1.4, 0.0), facing=-1, range_size=(7.1, 4.6), range_offset=(3.75, 0.7)),
                          umbrella(gx, -0.2, pole=0.12),
                          spikes("TowerTop", 0.0, 2.4, 1.8), spikes("TowerFace", -0.9, -1.3, 7.4, rotation=90, height=0.7),
                          spikes("SeaSpikes", 1.2, -6.4, 1.4)],
                 decor=dress(ground, [-4.8, -2.4, -1.4], 63) + dress(island, [2.6, 4.7], 64))


def catapult_passage():
    # Behind and above the start, under a spiked slab and up: along the floor of a low passage that
    # an ice catapult freezes one second in three, up over a lava pit through the swing of an axe,
    # and down past a bomb on the goal's ledge.
    WAIT = 4.25
    CLIMB = 1.0
    AXE = (-1.5, -60, 72, 1.2)
    ground = [(-1.6, -5.0), (5.5, -5.0)]
    ledge = [(-WORLD_EDGE, 2.6), (-2.2, 2.6)]
    slab = [(-1.0, -1.2), (2.2, -1.2), (2.2, -1.8), (-1.0, -1.8)]
    roof = [(-WORLD_EDGE, 6.4), (0.2, 6.4), (0.2, 7.2), (-WORLD_EDGE, 7.2)]
    gx = -3.8
    px, rot, spd, cor = AXE
    return level(seed=36, player=(3.6, -5.0), goal=(gx, 2.6),
                 solution=[(3.7, -2.5 + WAIT), (3.5, -2.6)] * (WAIT > 0) + [(2.8, -2.6), (1.2, -2.6), (-0.6, -2.6), (-1.6, -2.2),
                                                                                (-1.6, 1.0)] +
                          [(-1.6 - CLIMB, 1.0), (-1.6, 1.0)] * (CLIMB > 0) + [(-1.4, 4.8), (-2.6, 5.6),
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


LEVELS = [cannon_cave, ice_cave, umbrella_cup, island_cup, cannon_pillar, bird_cave, tower_and_cannon, catapult_passage]
