"""The battlefield: the land round the field (flat where the game is played, then a river beyond the
far edge and hills with woods and rocks on every side, far past what any camera shows), the stone
build pad, the home tower, and the trees and rocks placed on the field itself.

The terrain is centred on the field's middle; FIELD_HALF matches the ground in tools/make_scenes.py
(40 x 36 units round (9.5, 112)).

    blender -b --factory-startup -P tools/models/board.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402

FIELD_HALF = (20.0, 18.0)
EXTENT = 75.0  # the terrain runs this far each way from the field's middle
CELL = 2.5
WATER = -0.7

GRASS = [(0.36, 0.6, 0.28), (0.33, 0.56, 0.26), (0.4, 0.63, 0.3)]
HILL = (0.32, 0.5, 0.25)
ROCK = (0.5, 0.48, 0.45)
SAND = (0.78, 0.72, 0.52)
WATER_BLUE = (0.25, 0.52, 0.78)
BARK = (0.42, 0.28, 0.16)
LEAVES = [(0.2, 0.45, 0.2), (0.25, 0.52, 0.22), (0.18, 0.4, 0.25)]
STONE = (0.6, 0.58, 0.55)


def outside(x, z):
    """How far (x, z) lies beyond the field's flat border."""
    dx = max(0.0, abs(x) - FIELD_HALF[0] - 2.0)
    dz = max(0.0, abs(z) - FIELD_HALF[1] - 2.0)
    return math.hypot(dx, dz)


def height(x, z):
    d = outside(x, z)
    if d <= 0:
        return 0.0
    wave = math.sin(x * 0.21) * math.cos(z * 0.17) + 0.5 * math.sin(x * 0.47 + z * 0.31)
    h = min(d, 30.0) * 0.32 + wave * min(d, 8.0) * 0.25
    if z > FIELD_HALF[1] + 3 and z < FIELD_HALF[1] + 13 and abs(x) < EXTENT:
        # the river beyond the far edge: its bed dips below the water
        across = (z - (FIELD_HALF[1] + 8)) / 5.0
        h = min(h, WATER - 0.6 + 1.6 * across * across)
    if z < -FIELD_HALF[1]:
        # the near side stays low: the battle's camera looks over it
        h = min(h, 0.6 + 0.05 * d)
    return h


CHUNK = 10  # cells a side of one piece of the land


def terrain():
    """The land in CHUNKS x CHUNKS pieces, each its own model (board/terrain/I_J, I along x and J
    along z from the low corner): the renderer leaves out the pieces outside the view, and a software
    rasteriser pays for every triangle it is given, seen or not."""
    n = int(2 * EXTENT / CELL)
    chunks = n // CHUNK
    pieces = [[lowpoly.Model() for _ in range(chunks)] for _ in range(chunks)]

    def piece(x, z):
        i = min(chunks - 1, max(0, int((x + EXTENT) / (CELL * CHUNK))))
        j = min(chunks - 1, max(0, int((z + EXTENT) / (CELL * CHUNK))))
        return pieces[i][j]

    rng = random.Random(11)
    for i in range(n):
        for j in range(n):
            x0, z0 = -EXTENT + i * CELL, -EXTENT + j * CELL
            x1, z1 = x0 + CELL, z0 + CELL
            corners = [(x0, z0), (x1, z0), (x1, z1), (x0, z1)]
            heights = [height(x, z) for x, z in corners]
            # the flat field is cut into the same cells as the hills: one large piece would meet
            # their corners partway along its edges, and the sky would show through the seams
            flat = max(heights) == 0.0 and min(heights) == 0.0
            m = pieces[i // CHUNK][j // CHUNK]
            for tri in ((0, 1, 2), (0, 2, 3)):
                pts = [(corners[k][0], heights[k], corners[k][1]) for k in tri]
                top, low = max(p[1] for p in pts), min(p[1] for p in pts)
                if flat:
                    color = GRASS[0]
                elif top < WATER + 0.3:
                    color = SAND
                elif top - low > 1.6:
                    color = ROCK
                elif top > 2.5:
                    color = HILL
                else:
                    color = GRASS[rng.randrange(len(GRASS))]
                m.triangle(pts, color)
    # the river's water, from edge to edge, cut at the pieces' edges
    zw0, zw1 = FIELD_HALF[1] + 3.2, FIELD_HALF[1] + 12.8
    span = CELL * CHUNK
    for i in range(chunks):
        xa, xb = -EXTENT + i * span, -EXTENT + (i + 1) * span
        m = piece((xa + xb) / 2, (zw0 + zw1) / 2)
        m.triangle([(xa, WATER, zw0), (xb, WATER, zw0), (xb, WATER, zw1)], WATER_BLUE)
        m.triangle([(xa, WATER, zw0), (xb, WATER, zw1), (xa, WATER, zw1)], WATER_BLUE)
    # woods and rocks on the hills
    for k in range(260):
        x, z = rng.uniform(-EXTENT + 3, EXTENT - 3), rng.uniform(-EXTENT + 3, EXTENT - 3)
        d = outside(x, z)
        y = height(x, z)
        if d < 1.5 or y < WATER + 0.4:
            continue
        if rng.random() < 0.82:
            tree(piece(x, z), (x, y, z), rng.uniform(0.8, 1.5), rng)
        else:
            boulder(piece(x, z), (x, y, z), rng.uniform(0.5, 1.2), rng)
    return pieces


def tree(m, at, s, rng):
    x, y, z = at
    m.cylinder(0.12 * s, 0.6 * s, (x, y - 0.05, z), BARK, segments=5)
    leaves = LEAVES[rng.randrange(len(LEAVES))]
    if rng.random() < 0.6:
        m.cylinder(0.6 * s, 0.9 * s, (x, y + 0.5 * s, z), leaves, segments=6, top=0.0)
        m.cylinder(0.45 * s, 0.8 * s, (x, y + 1.0 * s, z), lowpoly.shade(leaves, 1.15), segments=6, top=0.0)
    else:
        m.ball(0.55 * s, (x, y + 0.95 * s, z), leaves, detail=1, rough=0.1, seed=rng.randrange(1000))


def boulder(m, at, s, rng):
    x, y, z = at
    m.ball(0.6 * s, (x, y + 0.15 * s, z), ROCK, detail=0, scale=(1.2, 0.7, 1.0), rough=0.2, seed=rng.randrange(1000))


def pad():
    # fits the unit cube the spot scales (1.6 across, 0.3 high): a stone step with a light, ringed top
    m = lowpoly.Model()
    m.cylinder(0.5, 0.7, (0, -0.5, 0), (0.48, 0.46, 0.44), segments=8)
    m.cylinder(0.46, 0.26, (0, 0.2, 0), (0.62, 0.6, 0.56), segments=8)
    m.cylinder(0.36, 0.08, (0, 0.44, 0), (0.74, 0.72, 0.66), segments=8)
    m.ring_of(8, 0.41, 0, lambda x, z, a: m.box((0.1, 0.06, 0.05), (x, 0.47, z), (0.4, 0.38, 0.36), rotate=(0, a, 0)))
    return m


def home_tower():
    # the biggest building on the board: the keep the enemies walk to, its gate towards the road
    m = lowpoly.Model()
    wall = (0.7, 0.68, 0.62)
    dark = (0.5, 0.48, 0.45)
    m.cylinder(1.6, 0.5, (0, 0, 0), dark, segments=10)
    m.cylinder(1.3, 3.0, (0, 0.5, 0), wall, segments=10, top=1.2)
    m.cylinder(1.38, 0.2, (0, 3.4, 0), dark, segments=10)
    m.ring_of(10, 1.28, 0, lambda x, z, a: m.box((0.3, 0.36, 0.3), (x, 3.78, z), wall, rotate=(0, a, 0)))
    m.cylinder(0.8, 1.8, (0, 3.5, 0), (0.76, 0.74, 0.68), segments=8, top=0.72)
    m.cylinder(0.95, 1.6, (0, 5.3, 0), (0.72, 0.2, 0.18), segments=8, top=0.0)
    m.box((0.05, 1.1, 0.05), (0, 7.3, 0), (0.3, 0.3, 0.3))
    m.box((0.04, 0.34, 0.6), (0, 7.65, 0.3), (0.95, 0.8, 0.2))
    m.box((0.7, 1.1, 0.2), (0, 1.05, 1.2), (0.35, 0.22, 0.12))  # the gate, facing +z
    m.box((0.9, 0.15, 0.25), (0, 1.65, 1.22), dark)
    for a in (60, 150, 240, 310):
        r = math.radians(a)
        m.box((0.16, 0.4, 0.12), (1.22 * math.sin(r), 2.4, 1.22 * math.cos(r)), (0.15, 0.12, 0.12), rotate=(0, a, 0))
    return m


def field_tree(kind):
    m = lowpoly.Model()
    rng = random.Random(kind)
    if kind == 0:
        m.cylinder(0.12, 0.7, (0, 0, 0), BARK, segments=5)
        m.cylinder(0.7, 1.0, (0, 0.55, 0), LEAVES[0], segments=6, top=0.0)
        m.cylinder(0.52, 0.9, (0, 1.1, 0), LEAVES[1], segments=6, top=0.0)
    else:
        m.cylinder(0.13, 0.8, (0, 0, 0), BARK, segments=5)
        m.ball(0.6, (0, 1.15, 0), LEAVES[2], detail=1, rough=0.12, seed=rng.randrange(100))
        m.ball(0.4, (0.3, 0.95, 0.1), LEAVES[1], detail=1, rough=0.1, seed=rng.randrange(100))
    return m


def field_rock():
    m = lowpoly.Model()
    m.ball(0.45, (0, 0.1, 0), ROCK, detail=0, scale=(1.2, 0.65, 1.0), rough=0.2, seed=5)
    m.ball(0.25, (0.35, 0.05, 0.2), STONE, detail=0, rough=0.2, seed=6)
    return m


def main():
    lowpoly.start()
    for i, row in enumerate(terrain()):
        for j, m in enumerate(row):
            m.save("board/terrain/%d_%d" % (i, j))
    pad().save("board/pad")
    home_tower().save("board/home_tower")
    field_tree(0).save("board/tree_pine")
    field_tree(1).save("board/tree_round")
    field_rock().save("board/rock")


main()
