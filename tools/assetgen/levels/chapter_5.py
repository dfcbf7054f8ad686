"""Chapter 5 of the levels, in play order."""
from make_levels import *  # noqa: F401,F403 (the level kit)


def creatures_and_lid():
    # Two creatures guard the way to a cup whose lid swings shut; the green bird carries the character.
    # The near creature opens the level by smashing the crate beside it (art only: the level plays
    # the same whether or not the level was begun in a way that lets it).
    GATE = 0.4
    left = [(-5.5, -1.0), (-0.6, -1.0)]
    floor = [(1.4, -3.6), (4.6, -3.6)]
    wall_l = [(1.4, -6.8), (1.4, 0.4), (2.0, 0.4), (2.0, -6.8)]
    wall_r = [(4.0, -6.8), (4.0, 0.4), (4.6, 0.4), (4.6, -6.8)]
    gx = 3.0
    box, wreck = crate(-0.84, -1.0)
    return level(seed=23, player=(-4.0, -1.0), goal=(gx, -3.6), anchor="Shared/AnchorGreen",
                 solution=[(-3.0, 2.8), (-1.6, 4.6), (0.6, 5.0), (2.2, 4.4), (gx, 3.4), (gx, -1.4)],
                 terrain=[block("Left", left), block("Floor", floor, bottom=-6.8), rock_wall("WallL", wall_l),
                          rock_wall("WallR", wall_r)],
                 hazards=[sea(),
                          place("Tarvo", "Tarvo", -1.8, -1.0,
                                overrides={"": comp("TarvoTrap", isHasAction=True, lsDisable=[{"ref": "Decor/Crate"}],
                                                    lsEnable=[{"ref": "Decor/CrateWreck"}])}),
                          place("Zorbik", "Zorbik", 4.4, 0.4, scale=(-1, 1)),
                          place("Gate", "Gate", 0, 0, overrides={"Plank": dict(comp("Balance", force=GATE), position=[2.0, 0.55],
                                                                              rotation=80)}),
                          spikes("SeaSpikes", 0.4, -6.4, 1.6)],
                 decor=dress(left, [-5.0, -3.0], 44) + [box, wreck])


def bridge_creatures():
    # Behind and below the start, carried by the green bird: a creature guards the ledge, an ice
    # catapult on the bridge freezes the way down one second in three, and a lid swings shut over
    # the cup while a second creature waits on its rim.
    GATE = 0.4
    TARVO = 2.0
    ICEY = 1.8
    ICE = 3
    right = [(0.8, 2.0), (5.5, 2.0)]
    floor = [(-4.6, -3.6), (-1.4, -3.6)]
    wall_l = [(-4.6, -6.8), (-4.6, 0.4), (-4.0, 0.4), (-4.0, -6.8)]
    wall_r = [(-2.0, -6.8), (-2.0, 0.4), (-1.4, 0.4), (-1.4, -6.8)]
    gx = -3.0
    bridge = obj("Bridge", (0, 0), [], [
        obj("Planks", (-0.3, 1.9), [{"type": "BoxCollider2D", "size": [2.2, 0.2]},
                                    shape("RoundedBox", "#b08968", 5, size=[2.2, 0.2], radius=0.06,
                                          outlineColor="#7f5539", outlineWidth=0.04)])])
    return level(seed=28, player=(4.0, 2.0), goal=(gx, -3.6), anchor="Shared/AnchorGreen",
                 solution=[(3.0, 5.6)] + [(3.6, 5.8), (3.0, 5.6)] * ICE + [(1.2, 6.4), (-0.8, 5.8), (-2.2, 4.6), (gx, 3.4),
                                                                            (gx, -1.4)],
                 terrain=[block("Right", right, under=[(0.8, -6.8), (5.5, -6.8)]), block("Floor", floor, bottom=-6.8),
                          rock_wall("WallL", wall_l), rock_wall("WallR", wall_r), bridge],
                 hazards=[sea(),
                          place("Tarvo", "Tarvo", TARVO, 2.0, scale=(-1, 1)),
                          place("Zorbik", "Zorbik", -4.4, 0.4),
                          place("IceCatapult", "IceCatapult", -0.3, 2.0, scale=(-1, 1), overrides={"Ice": {"position": [2.7, ICEY]}}),
                          place("Gate", "Gate", 0, 0, overrides={"Plank": dict(comp("Balance", force=GATE, targetRotation=180),
                                                                              position=[-1.4, 0.55], rotation=100)}),
                          spikes("SeaSpikes", -0.4, -6.4, 1.6)],
                 decor=dress(right, [1.4, 4.9], 52))


def creature_stairs():
    # Below the start, down a staircase of two ledges, carried by the green bird: past a creature on
    # the lower ledge, along the narrow way between the ledges where a laser blinks across, and down
    # through the circle of a mace to the goal, where a second creature waits.
    WAIT = 1
    LASER = 0.4
    MACE = 90
    top = [(0.6, 3.4), (5.5, 3.4)]
    mid = [(-WORLD_EDGE, -0.6), (1.6, -0.6)]
    ground = [(-5.5, -5.2), (5.5, -5.2)]
    gx = 2.6
    return level(seed=35, player=(3.9, 3.4), goal=(gx, -5.2), anchor="Shared/AnchorGreen",
                 solution=[(3.3, 6.6)] + [(3.9, 6.8), (3.3, 6.6)] * WAIT + [(1.6, 6.6), (0.4, 6.0), (-0.3, 4.4), (-0.3, 2.0),
                                                                              (0.6, 1.8), (2.8, 1.8), (gx, -1.0)],
                 terrain=[block("Top", top, under=[(0.6, 2.6), (5.5, 2.6)]), block("Mid", mid, under=[(-WORLD_EDGE, -1.4), (1.6, -1.4)]),
                          block("Ground", ground)],
                 hazards=[place("Tarvo", "Tarvo", -1.8, -0.6, scale=(-1, 1)),
                          place("Zorbik", "Zorbik", 4.1, -5.2, scale=(-1, 1)),
                          laser("Laser", 1.2, 1.0, 2.6, rotation=90, on=0.9, off=1.1, delay=LASER),
                          place("Mace", "Mace", 3.0, -2.2, rotation=MACE,
                                overrides={"": comp("RotateAroundPoint", rotationSpeed=-110), "Ball": {"position": [1.4, 0]},
                                           "Track": {"scale": [0.7, 0.7]}}),
                          spikes("LedgeSpikes", 2.2, 3.4, 2.0), spikes("TopSpikes", 3.0, 2.6, 4.8, rotation=180)],
                 decor=dress(ground, [-4.8, -2.6, -0.6, 1.0], 65) + dress(top, [4.9, 0.9], 66) + dress(mid, [-4.8, -3.4, 0.8], 67))


LEVELS = [creatures_and_lid, bridge_creatures, creature_stairs]
