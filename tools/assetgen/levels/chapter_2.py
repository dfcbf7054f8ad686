"""Chapter 2 of the levels, in play order."""
from make_levels import *  # noqa: F401,F403 (the level kit)


def first_mace():
    # One mace circles over the slot between two spiked lids: up, over, and down the slot while the
    # ball is round the far side of its track.
    ground = [(-5.5, -2.0), (-0.6, -2.0)]
    floor = [(-0.6, -5.8), (3.4, -5.8)]
    right = [(3.4, -2.0), (5.5, -2.0)]
    lid_l = [(-0.6, -2.0), (0.8, -2.0), (0.8, -1.4), (-0.6, -1.4)]
    lid_r = [(2.0, -2.0), (3.4, -2.0), (3.4, -1.4), (2.0, -1.4)]
    gx = 1.4
    return level(seed=101, release=(6.0, 0.6, 1.6), player=(-3.8, -2.0), goal=(gx, -5.8),
                 solution=[(-2.8, 2.4), (-1.2, 3.9), (gx, 4.0), (gx, -2.6)],
                 terrain=[block("Ground", ground), block("Floor", floor), block("Right", right),
                          rock_wall("LidL", lid_l), rock_wall("LidR", lid_r)],
                 hazards=[place("Mace", "Mace", gx, 1.3, rotation=180, overrides={"": comp("RotateAroundPoint", rotationSpeed=60),
                                                                     "Ball": {"position": [1.6, 0]},
                                                                     "Track": {"scale": [0.8, 0.8]}}),
                          spikes("LidSpikesL", 0.1, -1.4, 1.4), spikes("LidSpikesR", 2.7, -1.4, 1.4)],
                 decor=dress(ground, [-4.9, -2.6, -1.2], 102) + dress(right, [4.2, 5.0], 103))


def hold_for_the_axe():
    # An axe swings across the mouth of the slot: draw the path over and down the slot, keep the
    # finger on the screen at the path's end, and let go as the axe swings away.
    ROT, SPEED, CORNER = -60, 90, 1.5  # from -60 degrees to 60 and back, every 4.2 s
    ledge = [(-5.5, 0.0), (-2.4, 0.0)]
    floor = [(-0.2, -5.8), (3.4, -5.8)]
    right = [(3.4, -2.0), (5.5, -2.0)]
    wall = [(-0.6, -6.6), (-0.6, -2.0), (-0.2, -2.0), (-0.2, -6.6)]
    lid_l = [(-0.6, -2.0), (0.8, -2.0), (0.8, -1.4), (-0.6, -1.4)]
    lid_r = [(2.0, -2.0), (3.4, -2.0), (3.4, -1.4), (2.0, -1.4)]
    gx = 1.4
    return level(seed=104, release=(2 * math.pi / CORNER, 1.5, 2.3), player=(-3.6, 0.0), goal=(gx, -5.8),
                 solution=[(-2.0, 4.6), (-0.4, 5.8), (gx, 5.8), (gx, -2.6)],
                 terrain=[block("Ledge", ledge, under=[(-5.5, -0.8), (-2.4, -0.8)]), block("Floor", floor),
                          block("Right", right), rock_wall("Wall", wall), rock_wall("LidL", lid_l), rock_wall("LidR", lid_r)],
                 hazards=[place("Axe", "Axe", gx, 3.6, rotation=ROT,
                                overrides={"": comp("RotatePingpong", corner=CORNER, rotationSpeed=SPEED)}),
                          sea(), spikes("LidSpikesL", 0.1, -1.4, 1.4), spikes("LidSpikesR", 2.7, -1.4, 1.4)],
                 decor=dress(ledge, [-4.9, -3.0], 105) + dress(right, [4.2, 5.0], 106))


def twin_maces():
    # Two maces turn the opposite ways and clap together over the slot: down it between claps.
    ground = [(-5.5, -2.0), (-0.6, -2.0)]
    floor = [(-0.6, -5.8), (3.4, -5.8)]
    right = [(3.4, -2.0), (5.5, -2.0)]
    lid_l = [(-0.6, -2.0), (0.8, -2.0), (0.8, -1.4), (-0.6, -1.4)]
    lid_r = [(2.0, -2.0), (3.4, -2.0), (3.4, -1.4), (2.0, -1.4)]
    gx = 1.4

    def mace(name, x, speed, rotation):
        return place("Mace", name, x, 2.0, rotation=rotation,
                     overrides={"": comp("RotateAroundPoint", rotationSpeed=speed), "Ball": {"position": [1.6, 0]},
                                "Track": {"scale": [0.8, 0.8]}})
    return level(seed=110, player=(-3.8, -2.0), goal=(gx, -5.8),
                 solution=[(-3.0, 3.6), (-2.0, 6.0), (gx, 6.2), (gx, -2.6)],
                 terrain=[block("Ground", ground), block("Floor", floor), block("Right", right),
                          rock_wall("LidL", lid_l), rock_wall("LidR", lid_r)],
                 hazards=[mace("MaceL", gx - 1.6, 60, 180), mace("MaceR", gx + 1.6, -60, 0),
                          spikes("LidSpikesL", 0.1, -1.4, 1.4), spikes("LidSpikesR", 2.7, -1.4, 1.4)],
                 decor=dress(ground, [-4.9, -2.6, -1.2], 111) + dress(right, [4.2, 5.0], 112))


def saws_on_the_way_down():
    # Saw alone; the goal is below the start, under a roof, reached round a saw in the way down.
    ledge = [(-5.5, 3.0), (-2.2, 3.0)]
    ground = [(-5.5, -6.0), (5.5, -6.0)]
    roof = [(-0.6, -1.8), (5.6, -1.8), (5.6, -2.5), (-0.6, -2.5)]
    gx = 3.0
    return level(seed=13, player=(-3.4, 3.0), goal=(gx, -6.0),
                 solution=[(-0.9, 5.4), (-1.0, 2.0), (-1.1, -3.2), (gx, -3.3)],
                 terrain=[block("Ledge", ledge, under=[(-5.5, 2.2), (-2.2, 2.2)]), block("Ground", ground),
                          rock_wall("Roof", roof)],
                 hazards=[saw("Saw", -3.3, -0.9, 1.6, 300), saw("SawLow", 0.6, -0.2, 1.2, -240),
                          spikes("RoofSpikes", 2.5, -1.8, 6.0)],
                 decor=dress(ground, [-4.8, -2.6, 0.6, 4.8], 23) + dress(ledge, [-4.9, -2.9], 24))


def axe_over_the_wall():
    # An axe swings through the only way over a high wall, between the wall and a spiked roof.
    AXE = (0.3, 0, -40, 1.0)
    ground = [(-5.5, -4.0), (5.5, -4.1)]
    wall = [(-0.2, -4.1), (-0.2, 1.6), (0.8, 1.6), (0.8, -4.1)]
    roof = [(-1.6, 5.6), (5.6, 5.6), (5.6, 6.4), (-1.6, 6.4)]
    gx = 3.3
    px, rot, spd, cor = AXE
    return level(seed=15, release=(2 * math.pi, 1.4, 2.0), player=(-3.6, -4.0), goal=(gx, -4.08),
                 solution=[(-3.0, 1.0), (-1.6, 4.4), (0.3, 4.6), (2.4, 4.5), (gx, 4.2), (gx, 1.8)],
                 terrain=[block("Ground", ground), rock_wall("Wall", wall), rock_wall("Roof", roof)],
                 hazards=[place("Axe", "Axe", px, 5.6, rotation=rot,
                                overrides={"": comp("RotatePingpong", corner=cor, rotationSpeed=spd)}),
                          spikes("WallSpikes", 0.3, 1.6, 1.0), spikes("RoofSpikes", 2.0, 5.6, 7.2, rotation=180)],
                 decor=dress(ground, [-4.8, -1.5, 1.6, 4.8], 27))


def wrecking_ball_gap():
    # A wrecking ball swings across the gap; the goal sits under an overhang on the far side.
    WAIT = 1
    BALL = (0.0, 0)
    left = [(-5.5, -1.0), (-2.4, -1.1)]
    right = [(2.6, 1.0), (5.5, 1.1)]
    overhang = [(2.0, 3.7), (5.6, 3.7), (5.6, 4.4), (2.0, 4.4)]
    back = [(4.9, 1.05), (4.9, 3.75), (5.6, 3.75), (5.6, 1.05)]
    gx = 3.9
    return level(seed=17, player=(-3.8, -1.05), goal=(gx, 1.05),
                 solution=[(-2.6, 1.6)] + [(-3.3, 1.7), (-2.6, 1.6)] * WAIT + [(-0.8, 3.4), (1.2, 3.5), (2.6, 3.5), (gx, 3.4)],
                 terrain=[block("CliffL", left), block("CliffR", right, under=[(2.6, -6.8), (5.5, -6.8)]),
                          rock_wall("Overhang", overhang), rock_wall("Back", back)],
                 hazards=[sea(), place("WreckingBall", "WreckingBall", BALL[0], 5.4, rotation=BALL[1]),
                          spikes("OverhangSpikes", 3.8, 4.4, 3.6), spikes("CliffSpikes", 2.6, -2.0, 6.0, rotation=90)],
                 decor=dress(left, [-4.9, -3.0], 30) + dress(right, [2.9, 5.0], 31))


def crusher_pit():
    # The goal is down a slot that a crusher is slowly closing: drop in before it comes down.
    CRUSH = 0.33
    ground = [(-5.5, -1.0), (1.0, -1.0)]
    right = [(4.2, -1.0), (5.5, -1.0)]
    pit = [(1.0, -5.0), (4.2, -5.0)]
    wall_l = [(1.0, -5.1), (1.0, -1.0), (1.6, -1.0), (1.6, -5.1)]
    wall_r = [(3.6, -5.1), (3.6, -1.0), (4.2, -1.0), (4.2, -5.1)]
    gx = 2.6
    return level(seed=18, player=(-3.8, -1.0), goal=(gx, -5.0),
                 solution=[(-2.6, 2.4), (-0.4, 3.6), (1.4, 3.2), (gx, 2.4), (gx, -2.2)],
                 terrain=[block("Ground", ground), block("Right", right), block("Pit", pit), rock_wall("WallL", wall_l),
                          rock_wall("WallR", wall_r), rock_wall("LidL", [(1.0, -1.0), (2.0, -1.0), (2.0, -0.4), (1.0, -0.4)]),
                          rock_wall("LidR", [(3.2, -1.0), (4.2, -1.0), (4.2, -0.4), (3.2, -0.4)])],
                 hazards=[place("Crusher", "Crusher", gx, 6.6, overrides={"Stop": {"position": [0, -6.6]},
                                                                          "Block": comp("Movement", speed=CRUSH)}),
                          saw("Saw", -0.6, 0.6, 1.2, 360),
                          spikes("EdgeSpikes", -0.4, -1.0, 2.4), spikes("LidSpikesL", 1.5, -0.4, 1.0),
                          spikes("LidSpikesR", 3.7, -0.4, 1.0)],
                 decor=dress(ground, [-4.9, -2.6, 0.2], 32) + dress(right, [4.9], 33))


def crusher_and_ball():
    # Behind and below the start: a crusher closes a pit on the left, and a wrecking ball swings
    # across the way over from a beam under the sky.
    CRUSH = 0.4
    WALL = 0.0
    BALL = (0.4, 60, 5.4)
    right = [(-0.6, -1.0), (5.5, -1.0)]
    left = [(-5.5, -1.0), (-4.6, -1.0)]
    pit = [(-4.6, -5.0), (-0.6, -5.0)]
    wall_l = [(-4.6, -5.1), (-4.6, WALL), (-4.0, WALL), (-4.0, -5.1)]
    wall_r = [(-1.2, -5.1), (-1.2, WALL), (-0.6, WALL), (-0.6, -5.1)]
    gx = -2.6
    return level(seed=26, player=(3.8, -1.0), goal=(gx, -5.0),
                 solution=[(2.8, 2.0), (1.6, 2.6), (0.2, 2.8), (-1.4, 2.8), (gx, 2.2), (gx, -2.2)],
                 terrain=[block("Right", right), block("Left", left), block("Pit", pit), rock_wall("WallL", wall_l),
                          rock_wall("WallR", wall_r)],
                 hazards=[place("Crusher", "Crusher", gx, 6.6, overrides={"Stop": {"position": [0, -8.2]},
                                                                          "Block": comp("Movement", speed=CRUSH)}),
                          place("WreckingBall", "WreckingBall", BALL[0], BALL[2], rotation=BALL[1]),
                          spikes("EdgeSpikes", 1.0, -1.0, 2.4), spikes("WallSpikes", -0.9, WALL, 0.6)],
                 decor=dress(right, [4.9, 2.6, -0.1], 48) + dress(left, [-5.0], 49))


def axe_and_umbrella():
    # Above the start: the goal waits on a plateau under an umbrella that bounces the character off
    # once; the way up passes under an axe swinging from a roof.
    AXE = (-0.4, -30, 60, 1.0)
    ground = [(-5.5, -5.0), (0.2, -5.0)]
    plateau = [(0.8, -0.4), (5.5, -0.4)]
    cliff = [(0.2, WORLD_BOTTOM), (0.2, -0.4), (0.8, -0.4), (0.8, WORLD_BOTTOM)]
    roof = [(-5.6, 6.0), (0.6, 6.0), (0.6, 6.7), (-5.6, 6.7)]
    gx = 3.1
    px, rot, spd, cor = AXE
    return level(seed=27, release=(2 * math.pi, 0.8, 1.8), player=(-3.8, -5.0), goal=(gx, -0.4),
                 solution=[(-3.0, 0.4), (-1.8, 3.4), (0.0, 4.2), (1.8, 4.4), (gx, 4.4), (gx, 1.6)],
                 terrain=[block("Ground", ground), block("Plateau", plateau),
                          rock_wall("Cliff", cliff), rock_wall("Roof", roof)],
                 hazards=[place("Axe", "Axe", px, 6.0, rotation=rot,
                                overrides={"": comp("RotatePingpong", corner=cor, rotationSpeed=spd)}),
                          umbrella(gx, 2.2, pole=0.1),
                          spikes("CliffSpikes", 0.2, -2.8, 4.6, rotation=90), spikes("RoofSpikes", -2.5, 6.0, 6.2, rotation=180),
                          saw("Saw", -1.4, -1.6, 1.3, 300)],
                 decor=dress(ground, [-4.9, -2.4, -0.4], 50) + dress(plateau, [1.4, 5.0], 51))


LEVELS = [first_mace, axe_over_the_wall, hold_for_the_axe, twin_maces, wrecking_ball_gap, crusher_pit, saws_on_the_way_down,
          crusher_and_ball, axe_and_umbrella]
