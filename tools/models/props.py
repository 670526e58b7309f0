"""What falls and drops on the field: a dropped item's crate (its faces show the item's picture, its
wooden frame does not), the coin, and the three powers' falling copies: a flame
ball, a rock and a thunder bolt. Each fits the unit cube the template scales (the crate is 0.45
across and stands on y = 0, like its collider).

    blender -b --factory-startup -P tools/models/props.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import lowpoly  # noqa: E402

WOOD = (0.55, 0.36, 0.18)
WOOD_DARK = (0.38, 0.24, 0.12)
GOLD = (1.0, 0.8, 0.18)
GOLD_DARK = (0.8, 0.55, 0.1)


def crate():
    # 0.45 across, standing on y = 0 like the crate's collider: the item's picture on every face,
    # inside a frame of laths that shows none of it
    m = lowpoly.Model()
    s, t = 0.45, 0.05  # the crate's side and the thickness of its laths
    half = s / 2
    frame = WOOD + (0.0,)
    frame_dark = WOOD_DARK + (0.0,)
    m.picture_box((s - 0.02, s - 0.02, s - 0.02), (0, s / 2, 0))
    for y in (t / 2, s - t / 2):
        for x in (-half + t / 2, half - t / 2):
            m.box((t, t, s), (x, y, 0), frame)
        for z in (-half + t / 2, half - t / 2):
            m.box((s, t, t), (0, y, z), frame)
    for x in (-half + t / 2, half - t / 2):
        for z in (-half + t / 2, half - t / 2):
            m.box((t * 1.1, s, t * 1.1), (x, s / 2, z), frame_dark)
    return m


def coin():
    # an upright cylinder 1 across and 1 tall, as the template's squashed scale expects
    m = lowpoly.Model()
    m.cylinder(0.5, 1.0, (0, -0.5, 0), GOLD_DARK, segments=12)
    m.cylinder(0.38, 1.3, (0, -0.65, 0), GOLD, segments=12)
    m.box((0.16, 1.5, 0.5), (0, 0, 0), (1.0, 0.92, 0.5))  # the stamp on both faces
    return m


# The falling copies come down by the hundred and stand a dozen pixels across from the battle's
# cameras: their far levels also leave out what does not read at that size (the flame ball's inner
# glow and every other tongue, the rock's second stone), a third to a half of their triangles.
def flame_ball(m):
    m.ball(0.42, (0, 0, 0), (1.0, 0.5, 0.1), detail=1, rough=0.12, seed=3)
    if not m.far:
        m.ball(0.3, (0, 0.1, 0), (1.0, 0.85, 0.3), detail=1)
    m.ring_of(3 if m.far else 6, 0.3, 0,
              lambda x, z, a: m.cylinder(0.12, 0.4, (x, 0.15, z), (1.0, 0.35, 0.05), segments=4, top=0))
    m.cylinder(0.2, 0.55, (0, 0.25, 0), (1.0, 0.6, 0.1), segments=5, top=0)


def rock(m):
    m.ball(0.48, (0, 0, 0), (0.5, 0.46, 0.42), detail=1, rough=0.2, seed=7)
    if not m.far:
        m.ball(0.22, (0.2, 0.22, 0.1), (0.6, 0.56, 0.5), detail=0, rough=0.15, seed=8)


def bolt():
    # a zigzag of light, pointing down, 1 tall: one flat strip, white along its middle and blue at
    # its edges, its front to -z; its renderer turns that to the camera, so it shows one layer of
    # pixels from every side
    m = lowpoly.Model()
    core, edge = (1.0, 1.0, 1.0), (0.55, 0.75, 1.0)
    points = [(0.0, 0.5), (0.18, 0.22), (-0.1, 0.05), (0.14, -0.2), (-0.05, -0.5)]
    half_widths = [0.07, 0.1, 0.1, 0.1, 0.09]
    tip = (-0.05, -0.7)
    # the game stretches it nine times as tall as it is wide, so every link stands nearly upright
    # and the strip's edges lie across it, beside each point
    sides = [((x - w, y), (x, y), (x + w, y)) for (x, y), w in zip(points, half_widths)]

    def at(p):
        return (p[0], p[1], 0.0)

    def face(a, b, c, colors):
        # anticlockwise as the camera sees the front: x to its right, y up
        m.triangle([at(a), at(b), at(c)], core, corner_colors=colors)

    for (l0, c0, r0), (l1, c1, r1) in zip(sides, sides[1:]):
        face(l0, l1, c1, (edge, edge, core))
        face(l0, c1, c0, (edge, core, core))
        face(c0, c1, r1, (core, core, edge))
        face(c0, r1, r0, (core, edge, edge))
    l, c, r = sides[-1]
    face(l, tip, c, (edge, core, core))
    face(c, tip, r, (core, core, edge))
    return m


def shadow_blob():
    # the dark round under an enemy: a flat octagon one unit across, tinted and faded by its renderer
    m = lowpoly.Model()
    m.disc(0.5)
    return m


def main():
    lowpoly.start()
    crate().save("props/crate")
    coin().save("props/coin")
    # the falling copies are drawn half a unit across (tools/make_scenes.py)
    lowpoly.save_levels("props/flame_ball", flame_ball, size=0.5)
    lowpoly.save_levels("props/rock", rock, size=0.45)
    bolt().save("props/thunder_bolt")
    shadow_blob().save("props/shadow_blob")


main()
