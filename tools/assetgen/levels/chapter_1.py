"""Chapter 1 of the levels, in play order."""
from make_levels import *  # noqa: F401,F403 (the level kit)


def rolling_ground():
    top = [(-5.5, -3.0), (-2.2, -3.1), (-0.5, -3.9), (1.5, -4.1), (5.5, -4.0)]
    px, gx = -3.0, 3.0
    return level(seed=1, player=(px, height_at(top, px)), goal=(gx, height_at(top, gx)),
                 solution=[(-1.6, 0.9), (0.2, 1.5), (2.0, 1.2), (3.0, 0.4)],
                 terrain=[block("Ground", top)], decor=dress(top, [-4.3, -1.6, -0.2, 0.9, 4.3], 1), tutorial=True)


def over_the_sea():
    left = [(-5.5, -2.0), (-1.8, -2.2)]
    right = [(1.6, -2.6), (5.5, -2.4)]
    return level(seed=2, player=(-3.4, height_at(left, -3.4)), goal=(3.3, height_at(right, 3.3)),
                 solution=[(-1.6, 1.6), (0.8, 2.0), (2.6, 1.4), (3.3, 0.4)],
                 terrain=[block("CliffL", left), block("CliffR", right)], hazards=[sea()],
                 decor=dress(left, [-4.8, -2.4], 2) + dress(right, [2.1, 4.6], 3), tutorial=True)


def up_to_the_plateau():
    low = [(-5.5, -4.4), (1.2, -4.6)]
    high = [(1.2, 0.4), (5.5, 0.5)]
    return level(seed=3, player=(-3.0, height_at(low, -3.0)), goal=(3.4, height_at(high, 3.4)),
                 solution=[(-2.2, 1.6), (-0.4, 3.8), (1.8, 4.6), (3.4, 3.6)],
                 terrain=[block("Ground", low), block("Plateau", high)],
                 decor=dress(low, [-4.6, -1.5, -0.3], 4) + dress(high, [1.8, 4.9], 5), tutorial=True)


def round_the_no_draw_zone():
    # Over the no-draw zone in the gap and straight down into the notch between the spiked rims.
    left = [(-5.5, -1.5), (-2.3, -1.6)]
    rim = [(2.3, -1.6), (3.0, -1.6)]
    notch = [(3.0, -4.4), (4.2, -4.4)]
    right = [(4.2, -1.6), (5.5, -1.5)]
    gx = 3.6
    return level(seed=4, player=(-3.6, height_at(left, -3.6)), goal=(gx, -4.4),
                 solution=[(-2.4, 3.0), (0.0, 3.8), (2.4, 3.4), (gx, 2.6), (gx, -1.2)],
                 terrain=[block("CliffL", left), block("Rim", rim), block("Notch", notch), block("CliffR", right)],
                 hazards=[sea(), no_draw("NoDraw", 0.0, 0.3, 1.6, 3.2), spikes("RimSpikes", 2.65, -1.6, 0.7),
                          spikes("CliffSpikes", 4.85, -1.6, 1.3)],
                 decor=dress(left, [-4.9, -2.8], 6))


def spiked_pillar():
    # Over the spiked pillar and straight down into the well behind it.
    ground = [(-5.5, -3.0), (0.5, -3.0)]
    well = [(1.5, -5.6), (2.7, -5.6)]
    right = [(2.7, -3.0), (5.5, -3.1)]
    pillar = [(0.5, -5.7), (0.5, 0.4), (1.5, 0.4), (1.5, -5.7)]
    gx = 2.1
    return level(seed=5, player=(-3.2, height_at(ground, -3.2)), goal=(gx, -5.6),
                 solution=[(-1.8, 2.2), (0.4, 4.0), (gx, 4.0), (gx, -1.6)],
                 terrain=[block("Ground", ground), block("Well", well), block("Right", right), rock_wall("Pillar", pillar)],
                 hazards=[spikes("SpikesTop", 1.0, 0.4, 1.0), spikes("SpikesFace", 0.5, -1.3, 3.4, rotation=90),
                          spikes("RimSpikes", 3.5, -3.05, 1.6)],
                 decor=dress(ground, [-4.6, -1.2], 8) + dress(right, [4.6], 71))


def reef_and_island():
    # Over a spiked reef, down the gap behind it and in under the rock that roofs the island.
    left = [(-5.5, 0.0), (-2.5, -0.1)]
    island = [(1.4, -3.2), (2.0, -3.0), (3.4, -3.0), (4.0, -3.3)]
    reef = [(-2.3, -6.6), (-2.1, 1.8), (-1.4, 2.0), (-1.2, -6.6)]
    canopy = [(0.4, 1.0), (4.4, 1.0), (4.4, 1.6), (0.4, 1.6)]
    gx = 2.7
    return level(seed=7, player=(-3.8, height_at(left, -3.8)), goal=(gx, height_at(island, gx)),
                 solution=[(-3.0, 5.4), (-1.8, 6.0), (-0.4, 5.2), (-0.4, 0.4), (1.0, -0.2), (3.4, -0.2)],
                 terrain=[block("CliffL", left), block("Island", island, bottom=-6.8), rock_wall("Reef", reef),
                          rock_wall("Canopy", canopy)],
                 hazards=[sea(), spikes("ReefSpikes", -1.75, 1.95, 1.0)],
                 decor=dress(left, [-5.0, -3.0], 11) + dress(island, [1.8, 3.6], 12))


def under_the_spiked_roof():
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    ledge = [(1.8, 2.2), (5.5, 2.3)]
    roof = [(-5.6, -1.0), (-0.4, -1.0), (-0.2, -1.35), (-0.4, -1.7), (-5.6, -1.7)]
    return level(seed=9, player=(3.3, height_at(ledge, 3.3)), goal=(-3.2, -5.0),
                 solution=[(1.2, 4.0), (0.9, -1.9), (-3.2, -2.0)],
                 terrain=[block("Ground", ground), block("Ledge", ledge, under=[(1.8, 1.4), (5.5, 1.4)]),
                          rock_wall("Roof", roof)],
                 hazards=[spikes("RoofSpikes", -2.9, -1.0, 5.0), spikes("FloorSpikes", 1.5, -5.0, 2.6),
                          no_draw("NoDraw", 0.0, -0.3, 1.2, 1.2)],
                 decor=dress(ground, [-5.0, -1.5, 4.6], 15) + dress(ledge, [2.3, 5.0], 16))


def round_the_shelf():
    ground = [(-5.5, -5.0), (5.5, -5.0)]
    ledge = [(-5.5, 2.0), (-1.0, 2.0)]
    shelf = [(-5.6, -0.6), (1.4, -0.6), (1.6, -0.9), (1.4, -1.2), (-5.6, -1.2)]
    return level(seed=10, player=(-2.6, height_at(ledge, -2.6)), goal=(-2.6, -5.0),
                 solution=[(0.4, 4.6), (2.9, 3.2), (2.9, -1.7), (-2.6, -1.7)],
                 terrain=[block("Ground", ground), block("Ledge", ledge, under=[(-5.5, 1.2), (-1.0, 1.2)]),
                          rock_wall("Shelf", shelf)],
                 hazards=[spikes("ShelfSpikes", -1.6, -0.6, 5.6), no_draw("NoDraw", -2.6, 3.05, 1.2, 1.7)],
                 decor=dress(ground, [-4.8, 0.5, 3.9, 4.9], 17) + dress(ledge, [-4.6, -1.5], 18))


def down_the_spiked_pit():
    # Up over the spiked lids and straight down the slot between them into the pit.
    ground = [(-5.5, -1.0), (-1.9, -1.1)]
    pit = [(-1.9, -5.2), (4.5, -5.2)]
    wall_l = [(-1.9, -1.1), (-1.9, -5.3), (-1.1, -5.3), (-1.1, -1.1)]
    wall_r = [(2.2, -0.2), (2.2, -5.3), (3.0, -5.3), (3.0, -0.2)]
    lid_l = [(-1.9, -1.1), (0.0, -1.1), (0.0, -0.5), (-1.9, -0.5)]
    lid_r = [(1.1, -1.1), (2.2, -1.1), (2.2, -0.5), (1.1, -0.5)]
    gx = 0.55
    return level(seed=11, player=(-3.8, height_at(ground, -3.8)), goal=(gx, -5.2),
                 solution=[(-2.6, 3.2), (-0.6, 4.4), (gx, 4.0), (gx, -2.6)],
                 terrain=[block("Ground", ground), block("Pit", pit), rock_wall("WallL", wall_l),
                          rock_wall("WallR", wall_r), block("GroundR", [(3.0, -0.2), (5.5, -0.1)]),
                          rock_wall("LidL", lid_l), rock_wall("LidR", lid_r)],
                 hazards=[spikes("SpikesL", -1.1, -3.2, 4.2, rotation=-90), spikes("SpikesR", 2.2, -3.0, 5.0, rotation=90),
                          spikes("LidSpikesL", -0.95, -0.5, 1.9), spikes("LidSpikesR", 1.65, -0.5, 1.1)],
                 decor=dress(ground, [-5.0, -2.7], 19) + dress([(3.0, -0.2), (5.5, -0.1)], [3.6, 4.9], 20))


def saw_over_the_gap():
    left = [(-5.5, -1.0), (-2.6, -1.1)]
    right = [(2.4, -0.6), (5.5, -0.5)]
    # Down into the gap under the no-draw zone, past the saw and up under the roof to the goal.
    return level(seed=6, player=(-3.7, height_at(left, -3.7)), goal=(3.7, height_at(right, 3.7)),
                 solution=[(-2.2, -1.0), (0.0, -2.2), (2.0, -1.2), (3.0, 1.0), (3.7, 1.8)],
                 terrain=[block("CliffL", left), block("CliffR", right), rock_wall("Roof", [(1.1, 2.4), (WORLD_EDGE, 2.4), (WORLD_EDGE, 3.0), (1.1, 3.0)])],
                 hazards=[sea(), no_draw("NoDraw", 0.0, 2.6, 1.8, 5.6), saw("Saw", 1.3, 0.55, 1.3)],
                 decor=dress(left, [-4.9, -3.0], 9) + dress(right, [2.8, 5.0], 10))


def zigzag_past_the_saw():
    left = [(-5.5, -0.6), (-2.7, -0.7)]
    right = [(2.6, -1.1), (5.5, -1.0)]
    return level(seed=8, player=(-4.0, height_at(left, -4.0)), goal=(3.8, height_at(right, 3.8)),
                 solution=[(-2.9, -1.6), (-0.5, -1.7), (0.4, 2.4), (2.4, 2.6), (3.8, 1.4)],
                 terrain=[block("CliffL", left), block("CliffR", right)],
                 hazards=[sea(), no_draw("NoDrawHigh", -1.5, 3.0, 1.4, 7.6), no_draw("NoDrawLow", 1.5, -2.6, 1.4, 7.6),
                          saw("Saw", 1.5, -0.9, 1.3)],
                 decor=dress(left, [-5.0, -3.2], 13) + dress(right, [3.0, 4.9], 14))


def pillar_island():
    # Down from the high cliff between the no-draw zones, over the spiked pillar and down the slot
    # in the spiked roof over the island.
    left = [(-5.5, 1.2), (-3.0, 1.1)]
    island = [(1.4, -3.6), (2.0, -3.4), (3.6, -3.4), (4.2, -3.7)]
    pillar = [(-0.9, -6.6), (-0.9, -1.4), (0.1, -1.4), (0.1, -6.6)]
    roof_l = [(0.9, 0.6), (2.1, 0.6), (2.1, 1.2), (0.9, 1.2)]
    roof_r = [(3.5, 0.6), (WORLD_EDGE, 0.6), (WORLD_EDGE, 1.2), (3.5, 1.2)]
    gx = 2.8
    return level(seed=12, player=(-3.7, height_at(left, -3.7)), goal=(gx, height_at(island, gx)),
                 solution=[(-2.9, 0.2), (-1.8, 0.2), (-0.4, 2.4), (1.0, 4.4), (gx, 5.0), (gx, -0.8)],
                 terrain=[block("CliffL", left), block("Island", island, bottom=-6.8), rock_wall("Pillar", pillar),
                          rock_wall("RoofL", roof_l), rock_wall("RoofR", roof_r)],
                 hazards=[sea(), spikes("PillarSpikes", -0.4, -1.4, 1.0), no_draw("NoDrawHigh", -1.4, 4.6, 3.2, 3.0),
                          no_draw("NoDrawLow", -2.1, -3.6, 1.2, 5.0), saw("Saw", 1.1, -1.4, 1.4),
                          spikes("RoofSpikesL", 1.5, 1.2, 1.2), spikes("RoofSpikesR", 4.05, 1.2, 1.1)],
                 decor=dress(left, [-5.0, -3.5], 21) + dress(island, [1.8, 3.9], 22))


LEVELS = [rolling_ground, over_the_sea, up_to_the_plateau, round_the_no_draw_zone, spiked_pillar, reef_and_island, under_the_spiked_roof, round_the_shelf, down_the_spiked_pit, saw_over_the_gap, zigzag_past_the_saw, pillar_island]
