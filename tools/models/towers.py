"""The four tower kinds: a base for each of the three levels (each level adds to the one before:
bands and plates at level 2, gold trim, spikes and crystals at level 3), the turning top and its
barrels. Heights match the tower templates in tools/make_scenes.py: the top turns on the base's top,
0.2 below its own centre.

    blender -b --factory-startup -P tools/models/towers.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402

STONE = (0.72, 0.7, 0.66)
STONE_DARK = (0.5, 0.48, 0.46)
WOOD = (0.5, 0.33, 0.18)
IRON = (0.25, 0.26, 0.3)
GOLD = (0.98, 0.78, 0.2)
COPPER = (0.85, 0.5, 0.25)
BLUE = (0.3, 0.5, 0.9)
CRYSTAL = (0.55, 0.9, 1.0)
RED = (0.75, 0.2, 0.18)
GREEN = (0.3, 0.7, 0.35)

# the height of each kind's base (the top stands on it)
HEIGHT = {"normal": 1.0, "range": 1.5, "multi": 1.1, "tesla": 1.3}


def foundation(m, radius=0.72):
    # the stone footing every tower stands on, wider than the pad's readable top is not
    m.cylinder(radius, 0.18, (0, 0, 0), STONE_DARK, segments=8)


def battlements(m, radius, y, color, count=8, size=0.16):
    m.ring_of(count, radius, y, lambda x, z, a: m.box((size, size * 1.2, size), (x, y + size * 0.6, z), color,
                                                      rotate=(0, a, 0)))


def normal_base(m, level):
    h = HEIGHT["normal"]
    foundation(m)
    m.cylinder(0.52, h - 0.18, (0, 0.18, 0), STONE, segments=8, top=0.46)
    m.cylinder(0.56, 0.08, (0, h - 0.08, 0), STONE_DARK, segments=8)
    battlements(m, 0.5, h, STONE)
    m.box((0.18, 0.3, 0.05), (0, 0.4, 0.49), WOOD)  # the door
    if level >= 2:
        m.cylinder(0.55, 0.1, (0, 0.45, 0), IRON, segments=8)
        m.ring_of(4, 0.5, 0, lambda x, z, a: m.box((0.2, 0.32, 0.04), (x, 0.72, z), BLUE, rotate=(0, a + 45, 0)))
    if level >= 3:
        m.cylinder(0.6, 0.07, (0, h - 0.02, 0), GOLD, segments=8)
        battlements(m, 0.5, h + 0.19, GOLD, count=4, size=0.1)


def range_base(m, level):
    h = HEIGHT["range"]
    foundation(m)
    m.cylinder(0.45, h - 0.18, (0, 0.18, 0), (0.68, 0.7, 0.76), segments=6, top=0.34)
    m.cylinder(0.48, 0.1, (0, h - 0.1, 0), BLUE, segments=6)
    m.ring_of(3, 0.3, 0, lambda x, z, a: m.box((0.08, 0.22, 0.04), (x * 1.1, 0.9, z * 1.1), (0.15, 0.15, 0.2),
                                               rotate=(0, a, 0)))
    if level >= 2:
        m.ring_of(3, 0.5, 0, lambda x, z, a: m.wedge((0.18, 0.8, 0.3), (x, 0.55, z), STONE_DARK, rotate=(0, a + 90, 0)))
    if level >= 3:
        m.ring_of(3, 0.52, 0, lambda x, z, a: m.ball(0.1, (x, 1.05, z), CRYSTAL, detail=0))
        m.cylinder(0.5, 0.05, (0, h - 0.02, 0), GOLD, segments=6)


def multi_base(m, level):
    h = HEIGHT["multi"]
    foundation(m, 0.78)
    m.cylinder(0.62, h - 0.18, (0, 0.18, 0), (0.62, 0.45, 0.35), segments=8, top=0.56)
    m.cylinder(0.64, 0.1, (0, h - 0.1, 0), IRON, segments=8)
    m.ring_of(4, 0.6, 0, lambda x, z, a: m.box((0.12, h * 0.7, 0.12), (x, 0.18 + h * 0.35, z), WOOD,
                                               rotate=(0, a + 45, 0)))
    if level >= 2:
        m.ring_of(6, 0.72, 0, lambda x, z, a: m.ball(0.13, (x, 0.28, z), (0.7, 0.62, 0.42), detail=1, scale=(1, 0.6, 1)))
    if level >= 3:
        m.ring_of(8, 0.6, 0, lambda x, z, a: m.cylinder(0.05, 0.25, (x, h - 0.02, z), GOLD, segments=4, top=0))


def tesla_base(m, level):
    h = HEIGHT["tesla"]
    foundation(m)
    m.cylinder(0.42, h - 0.18, (0, 0.18, 0), (0.42, 0.44, 0.56), segments=8, top=0.3)
    # the coil the orb sits on
    for i in range(3 + (level - 1) * 2):
        m.cylinder(0.3, 0.05, (0, h - 0.05 + i * 0.09, 0), COPPER, segments=8)
    m.cylinder(0.2, 0.5, (0, h - 0.1, 0), IRON, segments=6)
    if level >= 2:
        m.ring_of(4, 0.52, 0, lambda x, z, a: m.cylinder(0.06, 0.7, (x, 0.18, z), COPPER, segments=4, top=0.03))
    if level >= 3:
        m.ring_of(4, 0.52, 0, lambda x, z, a: m.ball(0.09, (x, 0.95, z), CRYSTAL, detail=0))


def gun_housing(m, width, height, depth, color):
    m.box((width, height, depth), (0, 0, 0), color)
    m.box((width * 0.7, height * 0.35, depth * 0.7), (0, height * 0.6, 0), lowpoly.shade(color, 0.8))


def barrel(m, length, radius, color=IRON):
    # lies along +z from the top's centre; the muzzle is at its far end
    m.cylinder(radius, length, (0, 0, 0), color, segments=6, rotate=(90, 0, 0))
    m.cylinder(radius * 1.35, length * 0.14, (0, 0, length * 0.86), lowpoly.shade(color, 0.7), segments=6,
               rotate=(90, 0, 0))


def side_barrel(m, length, radius):
    # the two-barrel tower's barrels lie along -x
    m.cylinder(radius, length, (0, 0, 0), IRON, segments=6, rotate=(0, 0, 90))
    m.cylinder(radius * 1.35, length * 0.14, (-length * 0.86, 0, 0), (0.15, 0.15, 0.17), segments=6,
               rotate=(0, 0, 90))


def tesla_orb(m):
    m.ball(0.25, (0, 0, 0), CRYSTAL, detail=1)
    m.ring_of(4, 0.27, 0, lambda x, z, a: m.box((0.05, 0.05, 0.14), (x, 0, z), COPPER, rotate=(0, a, 0)))
    # the prong the arc leaves from
    m.cylinder(0.07, 0.3, (-0.2, 0, 0), (0.75, 0.85, 1.0), segments=5, top=0, rotate=(0, 0, 90))


def main():
    lowpoly.start()
    for level in (1, 2, 3):
        for kind, build in (("normal", normal_base), ("range", range_base), ("multi", multi_base), ("tesla", tesla_base)):
            lowpoly.save_levels("towers/%s_base_%d" % (kind, level), lambda m, b=build, l=level: b(m, l), stands=True)
    lowpoly.save_levels("towers/normal_top", lambda m: gun_housing(m, 0.56, 0.36, 0.6, (0.45, 0.47, 0.55)))
    lowpoly.save_levels("towers/range_top", lambda m: gun_housing(m, 0.46, 0.3, 0.7, (0.35, 0.42, 0.62)))
    lowpoly.save_levels("towers/multi_top", lambda m: gun_housing(m, 0.6, 0.34, 0.62, (0.55, 0.32, 0.24)))
    lowpoly.save_levels("towers/normal_barrel", lambda m: barrel(m, 0.7, 0.09))
    lowpoly.save_levels("towers/range_barrel", lambda m: barrel(m, 1.1, 0.07, (0.2, 0.24, 0.4)))
    lowpoly.save_levels("towers/multi_barrel", lambda m: side_barrel(m, 0.7, 0.08))
    lowpoly.save_levels("towers/tesla_orb", tesla_orb)


main()
