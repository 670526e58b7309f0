"""The 23 enemy looks, one for each row of the wave table: ten kinds of creature in two colourings
each, every second colouring with its own extra (spikes, a hat, a horn, a spear, a crystal, a
lantern), and the four bosses (rows 0, 5, 12 and 18), larger and each of its own build. They face
+z, stand on y = 0 and are about 0.8 tall; the bosses are scaled in.

    blender -b --factory-startup -P tools/models/enemies.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402

WHITE = (0.95, 0.95, 0.92)
BLACK = (0.08, 0.08, 0.1)
GOLD = (0.98, 0.78, 0.2)


def eyes(m, y, z, apart=0.09, size=0.05, color=WHITE):
    for x in (-apart, apart):
        m.ball(size, (x, y, z), color, detail=0)
        m.ball(size * 0.5, (x, y, z + size * 0.7), BLACK, detail=0)


def slime(m, c, extra, s=1.0):
    m.ball(0.4 * s, (0, 0.28 * s, 0), c, detail=1, scale=(1, 0.7, 1))
    m.ball(0.22 * s, (0, 0.5 * s, 0), lowpoly.shade(c, 1.2), detail=1)
    eyes(m, 0.45 * s, 0.28 * s, 0.1 * s, 0.06 * s)
    if extra:
        m.ring_of(5, 0.25 * s, 0, lambda x, z, a: m.cylinder(0.06 * s, 0.22 * s, (x, 0.55 * s, z), WHITE, segments=4, top=0))


def goblin(m, c, extra, s=1.0):
    m.cylinder(0.2 * s, 0.45 * s, (0, 0.1 * s, 0), lowpoly.shade(c, 0.7), segments=6, top=0.14 * s)
    for x in (-0.09, 0.09):
        m.box((0.08 * s, 0.14 * s, 0.1 * s), (x * s, 0.06 * s, 0), (0.3, 0.22, 0.15))
    m.ball(0.17 * s, (0, 0.66 * s, 0), c, detail=1)
    for side in (-1, 1):
        m.wedge((0.05 * s, 0.14 * s, 0.22 * s), (side * 0.2 * s, 0.7 * s, 0), c, rotate=(0, 0, side * 70))
    m.cylinder(0.04 * s, 0.1 * s, (0, 0.64 * s, 0.15 * s), lowpoly.shade(c, 0.8), segments=4, top=0, rotate=(90, 0, 0))
    eyes(m, 0.71 * s, 0.14 * s, 0.07 * s, 0.04 * s, (1, 0.9, 0.3))
    if extra:
        m.cylinder(0.18 * s, 0.28 * s, (0, 0.78 * s, 0), (0.3, 0.2, 0.5), segments=6, top=0)  # a hat
    else:
        m.box((0.04 * s, 0.45 * s, 0.04 * s), (0.25 * s, 0.4 * s, 0.08 * s), (0.45, 0.3, 0.15))  # a club


def beetle(m, c, extra, s=1.0):
    m.ball(0.36 * s, (0, 0.26 * s, 0), c, detail=1, scale=(1, 0.6, 1.25))
    m.box((0.02 * s, 0.22 * s, 0.75 * s), (0, 0.4 * s, -0.05 * s), BLACK)  # the split of the wings
    m.ball(0.16 * s, (0, 0.24 * s, 0.42 * s), lowpoly.shade(c, 0.6), detail=1)
    for z in (-0.18, 0.05, 0.25):
        for side in (-1, 1):
            m.box((0.32 * s, 0.04 * s, 0.04 * s), (side * 0.35 * s, 0.1 * s, z * s), BLACK, rotate=(0, 0, side * -25))
    m.cylinder(0.05 * s, 0.3 * s if extra else 0.16 * s, (0, 0.3 * s, 0.5 * s), GOLD if extra else BLACK, segments=4,
               top=0, rotate=(-60, 0, 0))
    eyes(m, 0.3 * s, 0.54 * s, 0.08 * s, 0.035 * s)


def knight(m, c, extra, s=1.0):
    m.box((0.34 * s, 0.4 * s, 0.24 * s), (0, 0.38 * s, 0), c)
    for x in (-0.09, 0.09):
        m.box((0.12 * s, 0.2 * s, 0.14 * s), (x * s, 0.1 * s, 0), lowpoly.shade(c, 0.6))
    m.cylinder(0.14 * s, 0.24 * s, (0, 0.58 * s, 0), (0.7, 0.72, 0.78), segments=6)
    m.box((0.2 * s, 0.03 * s, 0.02 * s), (0, 0.7 * s, 0.13 * s), BLACK)  # the visor
    m.wedge((0.04 * s, 0.12 * s, 0.24 * s), (0, 0.88 * s, 0), (0.8, 0.15, 0.15))  # the plume
    if extra:
        m.cylinder(0.025 * s, 1.0 * s, (0.24 * s, 0.05 * s, 0.1 * s), (0.45, 0.3, 0.15), segments=4)
        m.cylinder(0.06 * s, 0.16 * s, (0.24 * s, 1.05 * s, 0.1 * s), (0.8, 0.8, 0.85), segments=4, top=0)
    else:
        m.box((0.06 * s, 0.36 * s, 0.3 * s), (-0.22 * s, 0.4 * s, 0.05 * s), (0.75, 0.62, 0.2))  # a shield


def wolf(m, c, extra, s=1.0):
    m.box((0.28 * s, 0.26 * s, 0.62 * s), (0, 0.42 * s, 0), c)
    m.box((0.22 * s, 0.22 * s, 0.26 * s), (0, 0.56 * s, 0.38 * s), c)
    m.box((0.12 * s, 0.1 * s, 0.14 * s), (0, 0.5 * s, 0.56 * s), lowpoly.shade(c, 0.8))
    for side in (-1, 1):
        m.cylinder(0.05 * s, 0.12 * s, (side * 0.07 * s, 0.66 * s, 0.34 * s), c, segments=4, top=0)
    for x in (-0.1, 0.1):
        for z in (-0.22, 0.22):
            m.box((0.08 * s, 0.3 * s, 0.08 * s), (x * s, 0.15 * s, z * s), lowpoly.shade(c, 0.7))
    m.box((0.07 * s, 0.07 * s, 0.3 * s), (0, 0.52 * s, -0.42 * s), c, rotate=(-30, 0, 0))
    eyes(m, 0.6 * s, 0.51 * s, 0.06 * s, 0.03 * s, (1, 0.8, 0.2))
    if extra:
        m.ring_of(3, 0.0, 0, lambda x, z, a: None)
        for z in (-0.2, 0.0, 0.2):
            m.cylinder(0.04 * s, 0.12 * s, (0, 0.55 * s, z * s), WHITE, segments=4, top=0)


def bat(m, c, extra, s=1.0):
    # it flies: its body hangs at head height, the wings spread wide
    m.ball(0.18 * s, (0, 0.62 * s, 0), c, detail=1)
    for side in (-1, 1):
        m.wedge((0.06 * s, 0.2 * s, 0.5 * s), (side * 0.34 * s, 0.66 * s, 0), lowpoly.shade(c, 0.7),
                rotate=(0, 90, side * 70))
        m.cylinder(0.04 * s, 0.1 * s, (side * 0.08 * s, 0.76 * s, 0), c, segments=4, top=0)
    eyes(m, 0.66 * s, 0.15 * s, 0.06 * s, 0.035 * s, (1, 0.3, 0.2) if extra else (1, 0.95, 0.4))
    m.cylinder(0.015 * s, 0.4 * s, (0, 0.1 * s, 0), (0.2, 0.2, 0.2), segments=3)  # its shadow's anchor


def golem(m, c, extra, s=1.0):
    m.box((0.46 * s, 0.4 * s, 0.32 * s), (0, 0.46 * s, 0), c)
    m.box((0.24 * s, 0.2 * s, 0.22 * s), (0, 0.76 * s, 0.02 * s), lowpoly.shade(c, 1.1))
    for side in (-1, 1):
        m.box((0.14 * s, 0.46 * s, 0.16 * s), (side * 0.32 * s, 0.38 * s, 0.02 * s), lowpoly.shade(c, 0.85))
        m.box((0.14 * s, 0.26 * s, 0.16 * s), (side * 0.12 * s, 0.13 * s, 0), lowpoly.shade(c, 0.7))
    eyes(m, 0.78 * s, 0.13 * s, 0.06 * s, 0.03 * s, (0.4, 1, 0.9))
    if extra:
        m.cylinder(0.07 * s, 0.3 * s, (0.1 * s, 0.62 * s, -0.1 * s), (0.55, 0.9, 1.0), segments=4, top=0)
        m.cylinder(0.05 * s, 0.22 * s, (-0.12 * s, 0.62 * s, -0.08 * s), (0.55, 0.9, 1.0), segments=4, top=0)


def spider(m, c, extra, s=1.0):
    m.ball(0.26 * s, (0, 0.36 * s, -0.12 * s), c, detail=1, scale=(1, 0.85, 1.1))
    m.ball(0.15 * s, (0, 0.32 * s, 0.18 * s), lowpoly.shade(c, 0.7), detail=1)
    for i, z in enumerate((-0.15, -0.03, 0.09, 0.2)):
        for side in (-1, 1):
            m.box((0.42 * s, 0.04 * s, 0.04 * s), (side * 0.3 * s, 0.32 * s, z * s), BLACK, rotate=(0, side * (i - 1.5) * 15, side * 35))
            m.box((0.04 * s, 0.3 * s, 0.04 * s), (side * 0.5 * s, 0.16 * s, z * s), BLACK)
    eyes(m, 0.38 * s, 0.3 * s, 0.05 * s, 0.03 * s, (1, 0.2, 0.2))
    if extra:
        m.box((0.2 * s, 0.03 * s, 0.2 * s), (0, 0.58 * s, -0.12 * s), GOLD, rotate=(0, 45, 0))


def ghost(m, c, extra, s=1.0):
    m.cylinder(0.3 * s, 0.6 * s, (0, 0.08 * s, 0), c, segments=7, top=0.12 * s)
    m.ball(0.2 * s, (0, 0.72 * s, 0), c, detail=1)
    eyes(m, 0.74 * s, 0.17 * s, 0.07 * s, 0.045 * s, BLACK)
    for side in (-1, 1):
        m.cylinder(0.06 * s, 0.3 * s, (side * 0.24 * s, 0.45 * s, 0.05 * s), c, segments=4, top=0.03 * s,
                   rotate=(0, 0, side * 60))
    if extra:
        m.box((0.02 * s, 0.2 * s, 0.02 * s), (0.36 * s, 0.42 * s, 0.12 * s), (0.3, 0.3, 0.3))
        m.ball(0.07 * s, (0.36 * s, 0.3 * s, 0.12 * s), (1, 0.9, 0.4), detail=0)  # a lantern


def mushroom(m, c, extra, s=1.0):
    m.cylinder(0.13 * s, 0.42 * s, (0, 0.0, 0), (0.92, 0.88, 0.78), segments=6, top=0.1 * s)
    m.cylinder(0.4 * s, 0.3 * s, (0, 0.4 * s, 0), c, segments=8, top=0.05 * s)
    m.ring_of(5, 0.25 * s, 0, lambda x, z, a: m.ball(0.05 * s, (x, 0.57 * s, z), WHITE, detail=0))
    eyes(m, 0.28 * s, 0.12 * s, 0.05 * s, 0.035 * s)
    if extra:
        for side in (-1, 1):
            m.box((0.16 * s, 0.04 * s, 0.04 * s), (side * 0.18 * s, 0.2 * s, 0), (0.92, 0.88, 0.78), rotate=(0, 0, side * 30))


def ogre(m, c, s):
    m.cylinder(0.35 * s, 0.45 * s, (0, 0.18 * s, 0), c, segments=8, top=0.28 * s)
    for x in (-0.15, 0.15):
        m.box((0.16 * s, 0.22 * s, 0.18 * s), (x * s, 0.1 * s, 0), (0.4, 0.28, 0.18))
    m.ball(0.2 * s, (0, 0.75 * s, 0.03 * s), lowpoly.shade(c, 1.1), detail=1)
    for side in (-1, 1):
        m.box((0.14 * s, 0.4 * s, 0.14 * s), (side * 0.4 * s, 0.45 * s, 0.05 * s), c, rotate=(0, 0, side * 15))
        m.cylinder(0.04 * s, 0.15 * s, (side * 0.1 * s, 0.86 * s, 0.05 * s), WHITE, segments=4, top=0)
    m.cylinder(0.06 * s, 0.55 * s, (0.46 * s, 0.2 * s, 0.18 * s), (0.45, 0.3, 0.15), segments=5, top=0.1 * s)
    eyes(m, 0.8 * s, 0.19 * s, 0.08 * s, 0.04 * s, (1, 0.3, 0.1))


def dragon(m, c, s):
    m.ball(0.3 * s, (0, 0.4 * s, -0.05 * s), c, detail=1, scale=(0.9, 0.8, 1.3))
    m.box((0.18 * s, 0.18 * s, 0.3 * s), (0, 0.68 * s, 0.36 * s), c, rotate=(-20, 0, 0))
    for side in (-1, 1):
        m.wedge((0.05 * s, 0.3 * s, 0.6 * s), (side * 0.4 * s, 0.65 * s, -0.05 * s), lowpoly.shade(c, 0.7),
                rotate=(0, 90, side * 60))
        m.cylinder(0.03 * s, 0.16 * s, (side * 0.06 * s, 0.8 * s, 0.3 * s), GOLD, segments=4, top=0, rotate=(-30, 0, 0))
        m.box((0.1 * s, 0.28 * s, 0.12 * s), (side * 0.16 * s, 0.14 * s, 0.05 * s), lowpoly.shade(c, 0.7))
    m.cylinder(0.1 * s, 0.5 * s, (0, 0.3 * s, -0.35 * s), c, segments=5, top=0.01, rotate=(-110, 0, 0))
    eyes(m, 0.74 * s, 0.5 * s, 0.07 * s, 0.035 * s, (1, 0.85, 0.1))


def crowned(m, c, s):
    # the demon king: a broad body, a crown and curled horns
    m.cylinder(0.3 * s, 0.6 * s, (0, 0.05 * s, 0), (0.25, 0.05, 0.1), segments=8, top=0.2 * s)
    m.box((0.5 * s, 0.3 * s, 0.3 * s), (0, 0.6 * s, 0), c)
    m.ball(0.17 * s, (0, 0.86 * s, 0.02 * s), lowpoly.shade(c, 1.15), detail=1)
    m.cylinder(0.15 * s, 0.08 * s, (0, 0.98 * s, 0), GOLD, segments=8)
    m.ring_of(6, 0.13 * s, 0, lambda x, z, a: m.cylinder(0.03 * s, 0.1 * s, (x, 1.05 * s, z), GOLD, segments=4, top=0))
    for side in (-1, 1):
        m.cylinder(0.05 * s, 0.25 * s, (side * 0.16 * s, 0.92 * s, 0), BLACK, segments=4, top=0, rotate=(0, 0, side * -50))
        m.box((0.1 * s, 0.05 * s, 0.4 * s), (side * 0.32 * s, 0.75 * s, -0.05 * s), GOLD)  # the pauldrons' trim
    eyes(m, 0.88 * s, 0.16 * s, 0.06 * s, 0.035 * s, (1, 0.2, 0.1))


CREATURES = [slime, goblin, beetle, knight, wolf, bat, golem, spider, ghost, mushroom]
COLOURS = [
    ((0.35, 0.8, 0.35), (0.3, 0.55, 0.95)),   # slime
    ((0.45, 0.7, 0.3), (0.8, 0.35, 0.3)),     # goblin
    ((0.25, 0.55, 0.6), (0.55, 0.25, 0.6)),   # beetle
    ((0.55, 0.58, 0.66), (0.3, 0.3, 0.38)),   # knight
    ((0.5, 0.45, 0.4), (0.85, 0.85, 0.88)),   # wolf
    ((0.4, 0.3, 0.5), (0.6, 0.15, 0.2)),      # bat
    ((0.6, 0.55, 0.48), (0.4, 0.55, 0.35)),   # golem
    ((0.3, 0.28, 0.3), (0.5, 0.3, 0.7)),      # spider
    ((0.85, 0.9, 1.0), (0.55, 0.95, 0.6)),    # ghost
    ((0.85, 0.2, 0.2), (0.75, 0.5, 0.2)),     # mushroom
]
BOSSES = {0: (ogre, (0.55, 0.65, 0.35), 1.0), 5: (dragon, (0.75, 0.25, 0.2), 1.0),
          12: (beetle, (0.7, 0.55, 0.15), 1.0), 18: (crowned, (0.55, 0.1, 0.15), 1.0)}


def main():
    lowpoly.start()
    normal = [k for k in range(23) if k not in BOSSES]
    for n, kind in enumerate(normal):
        creature = n % len(CREATURES)
        variant = n // len(CREATURES)
        lowpoly.save_levels("enemies/enemy_%d" % kind,
                            lambda m, c=creature, v=variant: CREATURES[c](m, COLOURS[c][v], v == 1), stands=True)
    for kind, (build, color, s) in BOSSES.items():
        if build is beetle:
            lowpoly.save_levels("enemies/enemy_%d" % kind, lambda m, b=build, c=color, s=s: b(m, c, True, s), stands=True)
        else:
            lowpoly.save_levels("enemies/enemy_%d" % kind, lambda m, b=build, c=color, s=s: b(m, c, s), stands=True)


main()
