"""Chapter 3 of the levels, in play order."""
from make_levels import *  # noqa: F401,F403 (the level kit)


def fan_by_the_slot():
    # A fan before a slot in the cliff: the goal is above the start, under an overhang.
    ground = [(-5.5, -5.0), (0.6, -5.2)]
    plateau = [(1.2, 1.6), (5.5, 1.7)]
    overhang = [(1.8, 4.6), (5.6, 4.6), (5.6, 5.4), (1.8, 5.4)]
    cliff = [(0.6, -5.2), (0.6, 1.6), (1.2, 1.6), (1.2, -5.2)]
    gx = 3.8
    return level(seed=14, player=(-3.2, -5.04), goal=(gx, 1.65),
                 solution=[(-2.6, 0.0), (-1.4, 4.4), (0.6, 4.3), (2.4, 4.2), (gx, 3.6)],
                 terrain=[block("Ground", ground), block("Plateau", plateau, under=[(1.2, 0.8), (5.5, 0.8)]),
                          rock_wall("Cliff", cliff), rock_wall("Overhang", overhang)],
                 hazards=[place("Fan", "Fan", -0.2, 0.2, overrides={"Rotor": comp("Trap", speed=90)}),
                          spikes("CliffSpikes", 0.6, -2.0, 5.0, rotation=90), sea(-9.0)],
                 decor=dress(ground, [-4.8, -1.8, 0.1], 25) + dress(plateau, [1.7, 5.0], 26))


def first_laser():
    # A laser blinks across the mouth of the slot: down the slot while the beam is off.
    ground = [(-5.5, -1.6), (-0.6, -1.6)]
    floor = [(-0.6, -5.8), (3.4, -5.8)]
    right = [(3.4, -1.6), (5.5, -1.6)]
    lid_l = [(-0.6, -1.6), (0.8, -1.6), (0.8, -1.0), (-0.6, -1.0)]
    lid_r = [(2.0, -1.6), (3.4, -1.6), (3.4, -1.0), (2.0, -1.0)]
    gx = 1.4
    return level(seed=115, player=(-3.8, -1.6), goal=(gx, -5.8),
                 solution=[(-2.8, 2.8), (-1.2, 4.0), (gx, 4.2), (gx, -2.4)],
                 terrain=[block("Ground", ground), block("Floor", floor), block("Right", right),
                          rock_wall("LidL", lid_l), rock_wall("LidR", lid_r)],
                 hazards=[laser("Laser", gx, -0.7, 1.2, on=1.0, off=2.0, delay=1.3),
                          spikes("LidSpikesL", 0.1, -1.0, 1.4), spikes("LidSpikesR", 2.7, -1.0, 1.4)],
                 decor=dress(ground, [-4.9, -2.6, -1.2], 116) + dress(right, [4.2, 5.0], 117))


def over_the_lava():
    # A lava pool fills the low ground before the well: up over its heat and down the well beyond.
    ground = [(-5.5, -1.2), (-2.4, -1.2)]
    pool = [(-2.4, -4.4), (1.4, -4.4)]
    rim = [(1.4, -1.2), (2.0, -1.2)]
    well = [(2.0, -5.6), (3.6, -5.6)]
    right = [(3.6, -1.2), (5.5, -1.2)]
    gx = 2.8
    return level(seed=118, player=(-3.8, -1.2), goal=(gx, -5.6),
                 solution=[(-2.8, 2.4), (-0.6, 4.2), (1.6, 4.6), (gx, 4.6), (gx, -2.0)],
                 terrain=[block("Ground", ground), block("Pool", pool), block("Rim", rim), block("Well", well),
                          block("Right", right)],
                 hazards=[place("Lava", "Lava", -0.5, -3.9, scale=(3.8, 1.0)), spikes("RimSpikes", 1.7, -1.2, 0.5),
                          spikes("RightSpikes", 4.3, -1.2, 1.3)],
                 decor=dress(ground, [-4.9, -3.2], 119) + dress(right, [5.0], 120))


def bombs_on_posts():
    # Bombs on posts along the way up to a goal behind and above the start; spikes wait below.
    ground = [(1.6, -3.0), (5.5, -3.0)]
    ledge = [(-5.5, 3.2), (-2.4, 3.2)]
    roof = [(-5.6, 6.4), (-1.8, 6.4), (-1.8, 7.0), (-5.6, 7.0)]
    post1 = [(0.5, -6.6), (0.5, -0.6), (0.9, -0.6), (0.9, -6.6)]
    post2 = [(-1.5, -6.6), (-1.5, 1.0), (-1.1, 1.0), (-1.1, -6.6)]
    gx = -3.9
    return level(seed=20, player=(3.6, -3.0), goal=(gx, 3.2),
                 solution=[(2.8, 1.6), (1.6, 3.4), (0.0, 5.6), (-1.6, 5.9), (gx, 5.8), (gx, 4.6)],
                 terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 2.4), (-2.4, 2.4)]),
                          rock_wall("Roof", roof), rock_wall("Post1", post1), rock_wall("Post2", post2)],
                 hazards=[sea(), place("Bomb", "Bomb1", 0.7, -0.2), place("Bomb", "Bomb2", -1.3, 1.4),
                          spikes("PitSpikes", -0.4, -6.4, 4.0)],
                 decor=dress(ground, [2.2, 4.9], 36) + dress(ledge, [-5.0, -2.8], 37))


def laser_shaft():
    # Two lasers blink across a shaft down to the goal, behind the start; lava waits outside it.
    LASER = 1.2
    right = [(1.2, 1.0), (5.5, 1.0)]
    floor = [(-4.4, -5.4), (-1.6, -5.4)]
    wall_l = [(-4.4, -5.5), (-4.4, 3.2), (-3.8, 3.2), (-3.8, -5.5)]
    wall_r = [(-2.2, -5.5), (-2.2, 3.2), (-1.6, 3.2), (-1.6, -5.5)]
    gx = -3.0
    return level(seed=21, player=(3.4, 1.0), goal=(gx, -5.4),
                 solution=[(2.2, 5.8), (0.0, 6.6), (-1.8, 6.6), (gx, 6.2), (gx, -2.6)],
                 terrain=[block("Right", right, under=[(1.2, -6.8), (5.5, -6.8)]), block("Floor", floor, bottom=-6.8),
                          rock_wall("WallL", wall_l), rock_wall("WallR", wall_r)],
                 hazards=[laser("LaserTop", gx, 1.6, 1.3, on=0.8, off=1.0, delay=LASER),
                          laser("LaserMid", gx, -1.4, 1.3, on=0.8, off=1.0, delay=LASER + 0.5),
                          place("Lava", "Lava", -0.2, -5.9, scale=(2.6, 1.0)),
                          spikes("WallSpikes", -1.6, -1.0, 7.6, rotation=-90), saw("Saw", 0.0, 3.4, 1.2, 300)],
                 decor=dress(right, [1.7, 4.9], 41))


def laser_curtain():
    # Under an obstacle: a rock hangs from the sky down to a low tunnel with spikes in its roof, a
    # laser blinks across the tunnel, saws wait above, lava below the way out, the goal beyond it.
    LASER = 0.6
    WAIT = 1
    ground = [(-5.5, -4.6), (1.8, -4.6)]
    right = [(3.0, -4.0), (5.5, -4.0)]
    hang = [(-1.6, -1.4), (1.6, -1.4), (1.6, 8.6), (-1.6, 8.6)]
    gx = 4.0
    return level(seed=29, player=(-3.8, -4.6), goal=(gx, -4.0),
                 solution=[(-2.6, -2.4)] + [(-3.0, -2.2), (-2.6, -2.4)] * WAIT + [(-1.0, -2.9), (1.0, -2.9), (2.6, -2.2),
                                                                                    (gx, -1.6)],
                 terrain=[block("Ground", ground), block("Right", right), block("PitFloor", [(1.7, -6.0), (3.1, -6.0)]),
                          rock_wall("Hang", hang)],
                 hazards=[laser("Laser", 0.0, -3.0, 3.0, rotation=90, on=0.9, off=1.3, delay=LASER),
                          place("Lava", "Lava", 2.4, -5.6, scale=(1.2, 1.6)),
                          spikes("HangSpikes", 0.0, -1.4, 3.2, rotation=180),
                          saw("Saw", -2.6, 0.6, 1.4, 300), saw("SawR", 2.8, 0.2, 1.2, -300)],
                 decor=dress(ground, [-4.9, -2.2], 53) + dress(right, [3.4, 5.0], 54))


def round_the_roof():
    # Above and behind the start, round a floating roof: along the corridor under it, up the
    # chimney by the spiked cliff, and back over its top high above the fan.
    ground = [(-5.5, -5.6), (5.5, -5.6)]
    roof = [(-WORLD_EDGE, 0.6), (0.8, 0.6)]
    cliff = [(3.4, -5.7), (3.4, 1.8), (5.6, 1.8), (5.6, -5.7)]
    gx = -3.4
    return level(seed=32, player=(-3.6, -5.6), goal=(gx, 0.6),
                 solution=[(-2.4, -2.4), (0.4, -2.6), (1.8, -2.2), (2.2, 1.4), (1.8, 5.8), (-0.6, 6.4), (gx, 6.2),
                           (gx, 3.2)],
                 terrain=[block("Ground", ground), block("Roof", roof, under=[(-WORLD_EDGE, -0.4), (0.8, -0.4)]),
                          rock_wall("Cliff", cliff)],
                 hazards=[place("Fan", "Fan", -0.6, 2.36, scale=(0.8, 0.8), overrides={"Rotor": comp("Trap", speed=90)}),
                          spikes("CliffSpikes", 3.4, -1.9, 7.4, rotation=90), spikes("CliffTop", 4.5, 1.8, 2.2)],
                 decor=dress(ground, [-4.8, -1.2, 0.6, 2.6], 59) + dress(roof, [-4.9, -2.0, 0.3], 60))


def under_the_shelf():
    # Below and behind the start, under its own shelf: up over the bomb at the shelf's end, down the
    # gap by the spiked wall, and back under the spiked shelf past a laser that blinks across the way.
    LASER = 0.6
    shelf = [(-WORLD_EDGE, 1.0), (1.2, 1.0)]
    ground = [(-5.5, -5.4), (5.5, -5.4)]
    wall = [(4.4, -5.5), (4.4, 4.2), (5.6, 4.2), (5.6, -5.5)]
    gx = -3.6
    return level(seed=33, player=(-0.4, 1.0), goal=(gx, -5.4),
                 solution=[(0.4, 4.6), (1.6, 4.8), (2.8, 3.8), (2.8, 0.0), (2.2, -1.6), (0.2, -1.8), (gx, -1.8),
                           (gx, -2.6)],
                 terrain=[block("Shelf", shelf, under=[(-WORLD_EDGE, 0.0), (1.2, 0.0)]), block("Ground", ground),
                          rock_wall("Wall", wall)],
                 hazards=[place("Bomb", "Bomb", 0.8, 1.4), place("Bomb", "BombLow", 3.6, -5.0),
                          laser("Laser", -1.8, -2.7, 5.0, rotation=90, on=1.0, off=1.2, delay=LASER),
                          spikes("ShelfTop", -2.0, 1.0, 2.2), spikes("ShelfSpikes", -2.4, 0.0, 6.4, rotation=180),
                          spikes("WallSpikes", 4.4, -0.6, 9.6, rotation=90, height=0.7)],
                 decor=dress(ground, [-4.8, -0.6, 1.2, 2.4], 61) + dress(shelf, [-4.9, -3.6, 0.3], 62))


def mace_over_the_island():
    # Behind the start: the goal is on an island to the left, a mace circling over it.
    MACE = 0
    # The mace circles round a post above the goal's head, not on its face.
    MACE_Y = -0.2
    ledge = [(1.6, 2.0), (5.5, 2.1)]
    island = [(-4.2, -3.5), (-3.6, -3.3), (-1.8, -3.3), (-1.2, -3.6)]
    gx = -2.7
    return level(seed=16, player=(3.4, 2.05), goal=(gx, -3.3),
                 solution=[(2.2, 6.0), (0.0, 6.4), (-1.6, 5.6), (gx, 4.6), (gx, 1.2)],
                 terrain=[block("Ledge", ledge, under=[(1.6, 1.2), (5.5, 1.2)]), block("Island", island, bottom=-6.8),
                          rock_wall("Wall", [(-0.9, -6.6), (-0.9, 3.0), (-0.3, 3.0), (-0.3, -6.6)])],
                 hazards=[sea(), place("Mace", "Mace", gx, MACE_Y, rotation=MACE,
                                       overrides={"": comp("RotateAroundPoint", rotationSpeed=70)}),
                          spikes("WallSpikes", -0.3, -1.8, 9.6, rotation=-90),
                          place("Fan", "Fan", 1.4, -1.4, overrides={"Rotor": comp("Trap", speed=-120)})],
                 decor=dress(ledge, [2.1, 5.0], 28) + dress(island, [-3.8, -1.7], 29))


LEVELS = [first_laser, over_the_lava, bombs_on_posts, fan_by_the_slot, laser_shaft, mace_over_the_island, round_the_roof, laser_curtain,
          under_the_shelf]
