#!/usr/bin/env python3
"""Writes the game's scene and template files under assets/ from the layout below.

The JSON files it writes are the scene content the game reads; this script is where their layout
is kept readable (the road, the build spots, the screen panels). Run it after changing the layout
and commit both:   python3 tools/make_scenes.py
"""
import json
import math
import os

ROOT = os.environ.get("SPIREGUARD_ASSETS_OUT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def obj(name, components=None, children=None, position=None, rotation=None, scale=None, tag=None, active=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    if position is not None:
        o["position"] = [round(v, 4) for v in position]
    if rotation is not None:
        o["rotation"] = rotation
    if scale is not None:
        o["scale"] = scale
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def ref(path):
    return {"object": path}


def res(path):
    return {"resource": path}


def renderer(mesh, color, **extra):
    r = {"mesh": mesh, "color": color}
    r.update(extra)
    return {"Renderer": r}


def model(name, color=(1, 1, 1, 1), **extra):
    """A renderer drawing a model of assets/models (made by tools/models/*.py), tinted by `color`."""
    r = {"model": name, "color": list(color)}
    r.update(extra)
    return {"Renderer": r}


def box(size, center=None, trigger=False):
    c = {"size": size}
    if center:
        c["center"] = center
    if trigger:
        c["is_trigger"] = True
    return {"BoxCollider": c}


# ---- Screen controls (canvas units, reference 800 x 480, origin of anchored positions at the anchor)

def rect(anchored=(0, 0), size=(100, 40), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=None):
    r = {"anchored_position": list(anchored), "size_delta": list(size), "pivot": list(pivot)}
    if stretch:
        r["anchor_min"], r["anchor_max"] = list(stretch[0]), list(stretch[1])
    else:
        r["anchor_min"] = r["anchor_max"] = list(anchor)
    return {"ScreenRect": r}


def label(name, text, anchored=(0, 0), size=(200, 40), font=22, anchor=(0.5, 0.5), color=(1, 1, 1, 1), active=None,
          align="center", pivot=(0.5, 0.5)):
    return obj(name, [rect(anchored, size, anchor, pivot), {"Label": {"text": text, "font_size": font, "color": list(color),
                                                                      "alignment": align}}], active=active)


def button(name, text, operation, target, anchored, size=(120, 44), anchor=(0.5, 0.5), color=(0.2, 0.45, 0.8, 1),
           font=20, active=None, extra_children=None):
    children = [label("Text", text, size=size, font=font)] if text else []
    children += extra_children or []
    bindings = [{"target": ref(target), "operation": operation}] if operation else []
    return obj(name, [rect(anchored, size, anchor), {"Image": {"color": list(color)}}, {"Button": {"on_click": bindings}}],
               children, active=active)


def panel(name, anchored, size, color, children, anchor=(0.5, 0.5), active=None, pivot=(0.5, 0.5)):
    return obj(name, [rect(anchored, size, anchor, pivot), {"Image": {"color": list(color)}}], children, active=active)


# ---- The battle ----------------------------------------------------------------------------

SPAWN = (1.52, 101.6)
# Corners of the road, walked in order from the spawn point; each corner has the marker that turns
# the enemies there. The last leg ends in the home tower.
ROAD = [
    ((1.52, 106.0), "for1"),    # forward -> right
    ((8.0, 106.0), "right1"),   # right -> forward
    ((8.0, 112.0), "back1"),    # forward -> left
    ((-2.0, 112.0), "for2"),    # left -> forward
    ((-2.0, 120.0), "right2"),  # forward -> right
    ((14.0, 120.0), "back2"),   # right -> back
    ((14.0, 108.0), "right2"),  # back -> right
    ((21.0, 108.0), "for2"),    # right -> forward
    ((21.0, 116.0), "back3"),   # forward -> left
]
FINISH = (17.0, 116.0)
ENEMY_HALF = 0.2    # half the enemy collider's side
MARKER_DEPTH = 0.2  # a marker is thin along the road and wide across it
MARKER_WIDTH = 1.6


def direction(a, b):
    dx, dz = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dz)
    return (dx / length, dz / length)


def markers():
    out = []
    previous = SPAWN
    for corner, name in ROAD:
        d = direction(previous, corner)
        # an enemy turns when its front touches the marker: put the marker just beyond the corner
        offset = ENEMY_HALF + MARKER_DEPTH / 2
        x, z = corner[0] + d[0] * offset, corner[1] + d[1] * offset
        size = [MARKER_DEPTH, 1, MARKER_WIDTH] if abs(d[0]) > 0.5 else [MARKER_WIDTH, 1, MARKER_DEPTH]
        out.append(obj(name, [box(size, center=[0, 0.5, 0])], position=[x, 0, z]))
        previous = corner
    return out


ROAD_HALF = 0.7   # half the road's width
KERB = 0.16       # the stones along its edges


def road_points():
    return [SPAWN] + [c for c, _ in ROAD] + [FINISH]


def road_pieces():
    pieces = []
    points = road_points()
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        sx, sz = abs(x1 - x0) + 2 * ROAD_HALF, abs(z1 - z0) + 2 * ROAD_HALF
        pieces.append(obj("Road (%d)" % i, [renderer("box", [0.58, 0.49, 0.37, 1], shadows=False)], position=[cx, 0.01, cz],
                          scale=[sx, 0.02, sz]))
    return pieces + road_edges()


def road_edges():
    """A row of stones along both edges of every leg: longer on the outside of a corner and shorter
    on the inside, so that the edges meet round the bends and never cross the road."""
    edges = []
    points = road_points()
    out = ROAD_HALF + KERB / 2
    for i in range(len(points) - 1):
        a, b = points[i], points[i + 1]
        d = direction(a, b)
        length = math.hypot(b[0] - a[0], b[1] - a[1])
        before = direction(points[i - 1], a) if i > 0 else None
        after = direction(b, points[i + 2]) if i + 2 < len(points) else None
        for side in (-1, 1):
            n = (d[1] * side, -d[0] * side)  # across the road, to this side
            # at a corner this side is the inside when the other leg heads off towards it
            start = 0.0 if before is None else (-out if n[0] * -before[0] + n[1] * -before[1] > 0 else out)
            end = 0.0 if after is None else (-out if n[0] * after[0] + n[1] * after[1] > 0 else out)
            span = length + start + end
            mid = (span / 2) - start
            x, z = a[0] + d[0] * mid + n[0] * out, a[1] + d[1] * mid + n[1] * out
            size = [span, 0.07, KERB] if abs(d[0]) > 0.5 else [KERB, 0.07, span]
            edges.append(obj("Edge (%d%s)" % (i, "a" if side < 0 else "b"), [renderer("box", [0.56, 0.55, 0.52, 1], shadows=False)],
                             position=[x, 0.035, z], scale=size))
    return edges


def distance_to_road(x, z):
    best = 1e9
    points = road_points()
    for (x0, z0), (x1, z1) in zip(points, points[1:]):
        dx, dz = x1 - x0, z1 - z0
        t = max(0.0, min(1.0, ((x - x0) * dx + (z - z0) * dz) / (dx * dx + dz * dz)))
        best = min(best, math.hypot(x - (x0 + t * dx), z - (z0 + t * dz)))
    return best


def field_decor():
    """Trees and rocks on the field, clear of the road, the build pads and the home tower; they
    have no colliders, so they take no part in play and no tap lands on them."""
    import random
    rng = random.Random(23)
    placed = []
    looks = ["board/tree_pine", "board/tree_round", "board/rock"]
    tries = 0
    while len(placed) < 26 and tries < 4000:
        tries += 1
        x, z = rng.uniform(-9.5, 28.5), rng.uniform(95.5, 129.0)
        if distance_to_road(x, z) < 2.2 or any(math.hypot(x - sx, z - sz) < 2.0 for sx, sz in SPOTS):
            continue
        if math.hypot(x - FINISH[0], z - FINISH[1]) < 3.5 or any(math.hypot(x - px, z - pz) < 2.0 for px, pz, _ in placed):
            continue
        placed.append((x, z, looks[len(placed) % 3]))
    return [obj("Decor (%d)" % k, [model(look)], position=[x, 0, z], rotation=[0, (k * 47) % 360, 0],
                scale=[s, s, s])
            for k, (x, z, look) in enumerate(placed) for s in [0.8 + 0.1 * (k % 4)]]


# Build spots beside the road: (x, z). "yol (184)", the second, is the one the tutorial points at.
SPOTS = [(4.0, 103.0), (23.5, 112.0), (11.0, 104.0), (11.0, 110.0), (3.0, 115.0), (1.0, 109.0),
         (-4.5, 116.0), (2.0, 122.5), (8.0, 117.0), (11.0, 123.0), (17.0, 112.0), (17.5, 104.5),
         (5.0, 109.0), (18.0, 120.5)]


def spot_numbers():
    # spots are numbered 171 on; the second one, beside the last stretch before the home tower, is
    # the tutorial's "yol (184)": a tower there lets some of the tutorial's wave through, which the
    # tutorial waits for
    numbers = list(range(171, 171 + len(SPOTS) - 1))
    numbers.insert(1, 184)
    return numbers


def spots():
    # a stone pad 1.6 across, its top 0.3 above the ground; the pad's own renderer shows the highlight
    return [obj("yol (%d)" % n, [box([1, 1, 1]), model("board/pad", material="mat0"),
                                  {"BuyTower": {}}, {"ChangeColor": {}}],
                position=[x, 0.15, z], scale=[1.6, 0.3, 1.6])
            for (x, z), n in zip(SPOTS, spot_numbers())]


def home_tower():
    x, z = FINISH
    return obj("Finish", [
        {"TowerHealth": {"places": ["yol (%d)" % n for n in spot_numbers()], "panel": ref("Canvas/GameOver"),
                         "slider": ref("Canvas/TowerHealth/Slider"), "healUp": ref("Canvas/TowerHealth/HealUp")}},
        box([1.6, 3, 1.6], center=[0, 1.5, 0], trigger=True),
    ], [
        # the biggest building on the board, its gate towards the last leg of the road (from +x)
        obj("Keep", [model("board/home_tower")], rotation=[0, 90, 0]),
        obj("Roof"),
        obj("Flag"),
    ], position=[x, 0, z])


# The battle screen is laid out in groups anchored to the screen's corners, sized in canvas units
# that stand for a fixed length under the finger (UNIT_MM): the canvas is 480 units tall on a
# phone, between 640 (4:3) and 1120 (21:9) wide, and a button is at least TAP units on each side,
# 7.6 mm. The groups: top left pause, speed and view; top middle the inventory bar and its tab;
# top right the wave and the home tower; bottom left the three powers and the craft button;
# bottom right the shop and the start button; the tower panel slides in at the left middle; the
# pop-ups, the pause menu, the game over and the craft panel take the middle. The battle camera
# frames the build spots in what the groups leave free.
UNIT_MM = 67.7 / 480   # the short side of a 6.5-inch 20:9 phone over the canvas's 480 units
TAP = 54               # the side of a button
GAP = 6                # between buttons, and from the screen's edges
ROW = GAP + TAP        # one button and its gap


def at_corner(corner, column, row, size=(TAP, TAP)):
    """The anchored position of a button's centre `column` buttons in and `row` buttons up (or
    down) from a corner of the screen: corner is (0 or 1, 0 or 1)."""
    sx = 1 if corner[0] == 0 else -1
    sy = 1 if corner[1] == 0 else -1
    return (sx * (GAP + column * (size[0] + GAP) + size[0] / 2), sy * (GAP + row * (size[1] + GAP) + size[1] / 2))


def dim(name="Dim"):
    # a modal panel's backdrop: darkens the battle and takes every tap meant for what is behind
    return obj(name, [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0, 0, 0, 0.55]}}])


def modal(name, size, color, children, active=None):
    """A panel that covers the screen: its own image dims what is behind and takes its taps, and its
    box in the middle holds the panel's controls (anchored, like the box, at the middle)."""
    box = obj("Box", [rect((0, 0), size), {"Image": {"color": list(color), "raycast_target": False}}])
    return obj(name, [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0, 0, 0, 0.55]}}],
               [box] + children, active=active)


def icon_button(name, icon, operation, target, anchored, anchor, color=(0.2, 0.45, 0.8, 1), caption=None, size=(TAP, TAP)):
    children = [obj("Icon", [rect((0, 6 if caption else 0), (34, 34)), {"Image": {"sprite": icon, "raycast_target": False}}])]
    if caption is not None:
        children.append(label("Text", caption, (0, -17), (size[0], 18), font=12))
    return obj(name, [rect(anchored, size, anchor), {"Image": {"color": list(color)}},
                      {"Button": {"on_click": [{"target": ref(target), "operation": operation}]}}], children)


# The follow camera follows the wave from the moment it is picked, and from every wave start on.
FOLLOW = {"target": ref("Cameras/Camera (1)"), "operation": "FindEnemy.CameraStart"}


def following(b):
    next(c for c in b["components"] if "Button" in c)["Button"]["on_click"].append(FOLLOW)
    return b


def heal_button(name):
    # a heal is a rewarded ad: armed first, then the ad is asked for; the button rests after a press
    return obj(name, [rect((-45, -20), (80, TAP)), {"Image": {"color": [0.2, 0.65, 0.3, 1]}},
                      {"Button": {"on_click": [{"target": ref("Finish"), "operation": "TowerHealth.HealUptrue"},
                                               {"target": ref("AdsManager"), "operation": "AdsManager.TowerReklam"},
                                               {"target": ref("Canvas/TowerHealth/" + name), "operation": "ButtonRest.Rest"}]}},
                      {"ButtonRest": {"seconds": 3}}],
               [label("Text", "Heal", size=(80, TAP), font=15)], active=False)


def battle_canvas():
    gm = "GameManager"
    money = "GameManager/MoneyManager"
    top_left, top_right, bottom_left, bottom_right = (0, 1), (1, 1), (0, 0), (1, 0)

    # top right: the wave and the home tower, its health bar and under it the heal button
    health_slider = obj("Slider", [rect((-10, 18), (150, 18)), {"Image": {"color": [0.15, 0.15, 0.15, 0.8]}},
                                   {"Slider": {"min_value": 0, "max_value": 100, "value": 100, "whole_numbers": True}}],
                        [obj("Fill", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                                      {"Image": {"color": [0.85, 0.2, 0.2, 1], "fill_method": "horizontal", "raycast_target": False}}])])
    tower_health = obj("TowerHealth", [rect((-GAP, -GAP), (170, 100), anchor=top_right, pivot=(1, 1))], [
        label("Caption", "Home tower", (-10, 38), (150, 18), font=13),
        health_slider,
        # the regular heal button, and over it the tutorial's own, which the tutorial shows with it
        # while it runs and takes away when it ends
        heal_button("HealUp"),
        heal_button("HealUp (1)"),
        # the home tower's health as a number over its bar
        obj("Value", [rect((-10, 18), (150, 18)), {"Label": {"text": "100 / 100", "font_size": 12, "color": [1, 1, 1, 1]}},
                      {"SliderText": {"slider": ref("Canvas/TowerHealth/Slider")}}]),
    ])
    wave = obj("WaveText", [rect((-182, -GAP), (64, 46), anchor=top_right, pivot=(1, 1))], [
        label("Caption", "Wave", (0, 12), (64, 18), font=13),
        label("Number", "1", (0, -9), (64, 26), font=22),
    ])

    pause_menu = modal("PauseMenu", (300, 300), (0.05, 0.05, 0.1, 0.92), [
        label("Title", "Paused", (0, 118), font=28),
        button("Resume", "Resume", "GameManager.Cancel", gm, (0, 62), (220, TAP)),
        button("Sound", "Sound on/off", "GameManager.GameSound", gm, (0, 2), (220, TAP)),
        button("Music", "Music on/off", "GameManager.GameMusic", gm, (0, -58), (220, TAP)),
        button("Menu", "Main menu", "GameManager.LoadMenu", gm, (0, -118), (220, TAP), color=(0.6, 0.25, 0.2, 1)),
    ], active=False)
    game_over = modal("GameOver", (360, 230), (0.12, 0.02, 0.02, 0.94), [
        label("Title", "Game Over", (0, 72), (300, 44), font=34, color=(1, 0.85, 0.8, 1)),
        label("Hint", "The home tower has fallen", (0, 30), (320, 30), font=16),
        button("Restart", "Restart", "TowerHealth.Restart", "Finish", (-82, -60), (150, TAP), color=(0.7, 0.3, 0.2, 1)),
        obj("Restore", [rect((82, -60), (150, TAP)), {"Image": {"color": [0.2, 0.6, 0.3, 1]}},
                        {"Button": {"on_click": [{"target": ref("Finish"), "operation": "TowerHealth.HealUptrue"},
                                                 {"target": ref("AdsManager"), "operation": "AdsManager.TowerReklam"}]}}],
            [label("Text", "Watch ad: heal", size=(150, TAP), font=16)]),
    ], active=False)

    # the tower panel slides in at the left (x 100 shown, -100 hidden: 192 wide, it is then just off
    # the screen), standing on the powers at the bottom left: low enough that the build spots on the
    # left of the field stay clear of it, with their finger's reach, on a 4:3 screen as on a wide one
    def panel_item(i):
        return obj("item%d" % i, [rect((-62 + 62 * i, -50), (46, 46)), {"Picture": {"color": [1, 1, 1, 1]}}])
    PANEL_H = 204
    properties = panel("TowerProperties", (-100, GAP + POWER[1] + GAP + PANEL_H / 2), (192, PANEL_H), (0.08, 0.1, 0.16, 0.92), [
        label("Title", "Tower", (-28, 83), (128, 22), font=16, align="left"),
        label("Level", "Level 1", (-28, 62), (128, 20), font=14, align="left"),
        label("AdCaption", "Damage", (-42, 30), (96, 20), font=13), label("Ad", "0", (48, 30), (80, 20), font=15),
        label("AsCaption", "Speed", (-42, 9), (96, 20), font=13), label("AS", "0", (48, 9), (80, 20), font=15),
        label("RangeCaption", "Range", (-42, -12), (96, 20), font=13), label("Range", "0", (48, -12), (80, 20), font=15),
        panel_item(0), panel_item(1), panel_item(2),
        label("ItemName0", "", (-62, -86), (62, 24), font=9), label("ItemName1", "", (0, -86), (62, 24), font=9),
        label("ItemName2", "", (62, -86), (62, 24), font=9),
        obj("Close", [rect((63, 73), (TAP, TAP)), {"Image": {"color": [0.5, 0.2, 0.2, 1]}},
                      {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.hideSeek"}]}}],
            [obj("Icon", [rect((0, 0), (26, 26)), {"Image": {"sprite": "ui/close", "raycast_target": False}}])]),
    ], anchor=(0, 0))
    properties["components"].append({"TowerPanelCaptions": {
        "title": ref("Canvas/TowerProperties/Title"),
        "itemNames": [ref("Canvas/TowerProperties/ItemName%d" % i) for i in range(3)],
        "upgrade": ref("Canvas/ShopPanel/Upgrade/Text"),
        "kinds": list(TOWER_NAMES), "kindNames": list(TOWER_NAMES.values()),
        "codes": ITEM_CODES, "names": [ITEM_NAMES[c] for c in ITEM_CODES]}})

    # top middle: the inventory bar hangs from the top edge, 140 up when open and 210 (out of
    # sight) when closed; each slot shows its item's name under the picture. Its tab stands beside
    # it on the right at the top edge (20 down, 10 with the bar closed), off the field's far build
    # spots. The bar sits
    # left of the middle, so that on a 4:3 screen the bar and its tab fit between the top corners'
    # groups
    BAR_X = -68
    BAR_W = 292
    TAB_X = BAR_X + BAR_W / 2 + 4 + TAP / 2
    slots = [obj("Slot%d" % i, [rect((-116 + 58 * i, 33), (TAP, TAP), anchor=(0.5, 0)), {"Image": {"color": [0.2, 0.2, 0.25, 0.9]}},
                                {"Slot": {"i": i}}])
             for i in range(5)]
    # each slot's item named over the foot of its picture
    names = [label("Name%d" % i, "", (-116 + 58 * i, 13), (TAP, 13), font=9, anchor=(0.5, 0)) for i in range(5)]
    slot_bar = obj("Slot", [rect((BAR_X, 140), (BAR_W, 206), anchor=(0.5, 1), pivot=(0.5, 1)),
                            {"Image": {"color": [0.1, 0.1, 0.14, 0.88]}},
                            {"SlotCaptions": {"slots": [ref("Canvas/Slot/Slot%d" % i) for i in range(5)],
                                              "captions": [ref("Canvas/Slot/Name%d" % i) for i in range(5)],
                                              "codes": ITEM_CODES, "names": [ITEM_SHORT_NAMES[c] for c in ITEM_CODES]}}],
                   slots + names)
    opener = obj("SlotOpener", [rect((TAB_X, -20), (TAP, TAP), anchor=(0.5, 1), pivot=(0.5, 1)), {"Image": {"color": [0.2, 0.25, 0.35, 0.95]}},
                                {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.hideSeekShop"}]}}],
                 [obj("Icon", [rect((-11, 0), (26, 26)), {"Image": {"sprite": "ui/bag", "raycast_target": False}}]),
                  obj("Arrow", [rect((15, 0), (18, 13)), {"Image": {"sprite": "ui/tab_arrow", "raycast_target": False}}])])

    # bottom right: the shop (the balance, the four towers, the upgrade) and the start button. The
    # shop's own object covers the screen without catching taps, so that thunder, which the
    # tutorial finds in it, can stand with the other powers at the bottom left.
    shop_buttons = []
    for i, (name, text, operation, color) in enumerate([
            ("Normal", "Normal\n500", "Money.ButtonClick", (0.45, 0.45, 0.5, 1)),
            ("Range", "Range\n700", "Money.ButtonClick1", (0.35, 0.4, 0.6, 1)),
            ("Multi", "Double\n900", "Money.ButtonClick2", (0.6, 0.4, 0.3, 1)),
            ("Tesla", "Tesla\n1000", "Money.TeslaButon", (0.35, 0.35, 0.7, 1))]):
        size = (74, TAP)
        shop_buttons.append(button(name, text, operation, money, (-(GAP + (3 - i) * 80 + 37), GAP + TAP / 2), size, anchor=bottom_right,
                                   color=color, font=13))
    shop_back = obj("Back", [rect((-GAP + 3, GAP - 3), (332, 2 * TAP + GAP + 6), anchor=bottom_right, pivot=(1, 0)),
                             {"Image": {"color": [0.08, 0.1, 0.16, 0.85]}}])
    thunder_at = at_corner(bottom_left, 2, 0, POWER)
    # the tower buttons the balance cannot pay for are greyed (they still answer a tap)
    shop = obj("ShopPanel", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                             {"ShopAffordability": {"buttons": [ref("Canvas/ShopPanel/" + n) for n in ("Normal", "Range", "Multi", "Tesla")]}}], [
        shop_back,
        label("Balance", "3500", (-(GAP + 320 - 46), GAP + ROW + TAP / 2 + 8), (92, 26), font=20, color=(1, 0.85, 0.3, 1),
              anchor=bottom_right),
        label("Caption", "gold", (-(GAP + 320 - 46), GAP + ROW + 12), (92, 16), font=12, anchor=bottom_right),
        button("Upgrade", "Upgrade", "Money.UpgraButton", money, (-(GAP + 116 + 6 + 50), GAP + ROW + TAP / 2), (100, TAP),
               anchor=bottom_right, color=(0.25, 0.6, 0.35, 1), font=14),
    ] + shop_buttons + [
        # thunder is bought here with the towers; it stands with the other two powers
        obj("ThunderFace", [rect(thunder_at, POWER, anchor=bottom_left), {"Image": {"color": [0.3, 0.3, 0.65, 1], "raycast_target": False}}]),
        obj("RawImage (5)", [rect(thunder_at, POWER, anchor=bottom_left),
                             {"Image": {"color": [0, 0, 0, 0.6], "fill_method": "radial", "fill_amount": 0}},
                             {"Button": {"on_click": [{"target": ref(gm), "operation": "EffectsInstantiator.Electric"}]}}],
            [label("Text", "Thunder\n400", size=POWER, font=13)]),
    ])
    return obj("Canvas", [{"Canvas": {"reference_resolution": [800, 480], "unit_mm": round(UNIT_MM, 5)}}], [
        # the texts that stand over the field ("+25" over a coin) are drawn first, under every
        # control and every panel's dim, as the field itself is
        obj("Floating", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))]),
        icon_button("PauseBut", "ui/pause", "GameManager.PauseButton", gm, at_corner(top_left, 0, 0), top_left),
        obj("SpeedBut", [rect(at_corner(top_left, 1, 0), (TAP, TAP), top_left), {"Image": {"color": [0.2, 0.45, 0.8, 1]}},
                         {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.TimeFast"}]}}],
            [obj("Icon", [rect((0, 7), (30, 30)), {"Image": {"sprite": "ui/speed", "raycast_target": False}}]),
             obj("Text", [rect((0, -16), (TAP, 18)), {"Label": {"text": "1x", "font_size": 14}}, {"SpeedLabel": {}}])]),
        following(icon_button("CamBut", "ui/view", "ChangeCamera.CamButton", "CameraSwitch", at_corner(top_left, 2, 0),
                              top_left, color=(0.3, 0.35, 0.45, 1), caption="View")),
        wave,
        tower_health,
        shop,
        properties,
        opener,
        label("Warning", "", (0, 70), (420, 36), font=22, color=(1, 0.85, 0.3, 1)),
        icon_button("CraftBut", "ui/craft", "GameManager.BlackSmith", gm, at_corner(bottom_left, 3, 0, POWER), bottom_left,
                    color=(0.55, 0.4, 0.2, 1), caption="Craft", size=POWER),
        # the special powers that come with an advertisement: the flame ball with a rewarded ad and
        # the rock with a full-screen one (thunder, bought with gold, stands beside them)
        *power_button("Fire", "Flame\n(ad)", (0.75, 0.35, 0.1, 1), 0,
                      [(gm, "EffectsInstantiator.Flametrue"), ("AdsManager", "AdsManager.EffectReklam")]),
        *power_button("Stone", "Rock\n(ad)", (0.45, 0.42, 0.38, 1), 1,
                      [(gm, "EffectsInstantiator.Stonetrue"), ("AdsManager", "AdsManager.ShowGecis")]),
        label("AdWarning", "", (0, -40), (420, 36), font=22, color=(1, 0.85, 0.3, 1)),
        label("NotEnough", "Not Enough Money !!", (0, 20), (320, 32), font=20, color=(1, 0.4, 0.3, 1), active=False),
        tutorial_canvas(),
        # blinks over a freshly crafted item in the bar
        obj("ShowCrafted", [rect((0, 0), (58, 58)), {"Image": {"color": [1, 0.85, 0.2, 0.55], "raycast_target": False}}],
            active=False),
        # presentation only: what the next start brings, shown between waves
        obj("NextWave", [rect((-(GAP + 55), GAP + 2 * ROW + 10), (300, 20), anchor=bottom_right, pivot=(1, 0.5)),
                         {"Label": {"text": "", "font_size": 14, "color": [1, 1, 1, 0.9], "alignment": "right"}}, {"NextWave": {}}]),
        following(button("StartBut", "Start", "StartBut.BeginButton", "StartButton", (-(GAP + 55), GAP + ROW + TAP / 2),
                         (110, TAP), anchor=bottom_right, color=(0.2, 0.6, 0.25, 1), font=24)),
        # the craft panel dims the battle but not the inventory bar above it, whose items it takes
        craft_panel(),
        slot_bar,
        pause_menu,
        game_over,
    ])


# ---- The guided first battle ----------------------------------------------------------------

# The steps' pop-ups, by step index (shown in the order 0, 1, 2, 3, 4, 5, 10, 6, 7, 8, 7, 9, 11).
TUTORIAL_TEXTS = [
    "A good spot. Now buy a tower for it in the shop.",
    "Your tower is ready: press Start to send the first wave.",
    "Here they come! Strike them all with Thunder (400 gold).",
    "Press View to watch from another camera, and three times more to come back.",
    "An item! Tap the crate to put it into your bar.",
    "Pick up the second crate too.",
    "Press >> until the battle runs three times as fast.",
    "Open the craft panel with Craft; close it once the new item is made.",
    "Tap both items in the bar, then press Craft in the panel.",
    "Tap your tower to select it, then tap the new item to equip it.",
    "The home tower was hit: press Heal under its health bar.",
    "Last step: upgrade your tower with Upgrade.",
]
# Step 10 asks for the speed-up and step 6 for the heal; their texts above are in index order.
TUTORIAL_TEXTS[6], TUTORIAL_TEXTS[10] = TUTORIAL_TEXTS[10], TUTORIAL_TEXTS[6]

# The arrow at each of its moves: what it points at, and where it rests beside that, in canvas units
# from the target's centre (the arrow points left at first, and each flip turns it round, so a
# move after an odd number of flips has it to the left of its target pointing right). The arrow's
# tip lies just inside the target; the bounce lowers it by 30.
def beside(half_width, pointing_left, up=12):
    x = half_width + 16
    return [x if pointing_left else -x, up]


SPOT_TIP = 8  # a scene object: the tip a little off its centre
TUTORIAL_ARROW = [  # (target, rest position), in the order of the tutorial's moves
    ("Place/yol (184)", beside(SPOT_TIP, True, 6)),               # back to the spot
    ("Canvas/ShopPanel/Normal", beside(37, True)),                # the shop's first tower
    ("Canvas/StartBut", beside(55, False)),                       # the start button
    ("Canvas/ShopPanel/RawImage (5)", beside(32, False)),         # thunder
    ("Canvas/CamBut", beside(TAP / 2, True)),                     # the view button
    ("TutorialManager/slow", beside(SPOT_TIP, False, 6)),         # the first crate
    ("TutorialManager/slow (1)", beside(SPOT_TIP, False, 6)),     # the second crate
    ("Canvas/SpeedBut", beside(TAP / 2, False)),                  # the speed button
    ("Canvas/TowerHealth/HealUp (1)", beside(40, False)),         # the heal button
    ("Canvas/CraftBut", beside(32, True)),                        # the craft button
    ("Canvas/Slot/Slot0", beside(TAP / 2, False)),                # the first slot of the bar
    ("Canvas/ItemCraft/CraftButton", beside(60, True)),           # the panel's craft button
    ("Canvas/ItemCraft/Close", beside(60, True)),                 # the panel's close button
    ("AllTowers/yol (184)", beside(SPOT_TIP, True, 10)),          # the tower on "yol (184)"
    ("Canvas/Slot/Slot0", beside(TAP / 2, False)),                # the crafted item in the bar
    ("Canvas/ShopPanel/Upgrade", beside(50, True)),               # the upgrade button
]


# Where a pop-up may stand, in canvas units from the screen's middle, tried in this order: low,
# under the build spots and between the bottom corners' groups (room enough on a wide phone); just
# above those groups; at the top, under the inventory bar, when an open panel fills the middle of a
# 4:3 screen.
POP_UP_ROWS = [-138, -68, 126]
# what a pop-up keeps clear of, wherever it is shown
POP_UP_OBSTACLES = ["PauseBut", "SpeedBut", "CamBut", "WaveText", "TowerHealth", "Slot", "SlotOpener",
                    "FireBut", "StoneBut", "ShopPanel/RawImage (5)", "CraftBut", "ShopPanel/Back", "NextWave",
                    "StartBut", "TowerProperties", "ItemCraft/Box", "Tutorial/Skip"]


def tutorial_canvas():
    # the pop-ups only tell: taps go through them to whatever they cover. They stand where the
    # controls leave room on this screen (PopUpPlacer)
    def pop_up(name, text, active=False):
        return obj(name, [rect((0, -138), (420, 40)), {"Image": {"color": [0.06, 0.08, 0.14, 0.9], "raycast_target": False}}],
                   [label("Text", text, (0, 0), (412, 36), font=15)], active=active)
    pop_ups = [pop_up("PopUp%d" % k, text) for k, text in enumerate(TUTORIAL_TEXTS)]
    # the arrow stands on a holder that follows each move's target; it starts pointing left
    arrow = obj("Arrow", [rect((0, 0), (30, 40)), {"Image": {"sprite": "ui/arrow", "raycast_target": False}}],
                rotation=[0, 0, -90], active=False)
    holder = obj("ArrowHolder", [rect((0, 0), (0, 0)), {"ArrowPlacer": {"targets": [t for t, _ in TUTORIAL_ARROW]}}], [arrow])
    skip = obj("Skip", [rect((-40, GAP + TAP / 2), (120, TAP), anchor=(0.5, 0)), {"Image": {"color": [0.3, 0.3, 0.35, 0.9]}},
                        {"Button": {"on_click": [{"target": ref("TutorialManager"), "operation": "Tutorial.SkipTutorial"}]}}],
               [label("Text", "Skip tutorial", size=(120, TAP), font=14)], active=False)
    placer = {"PopUpPlacer": {
        "popUps": [ref("Canvas/Tutorial/PopUp%d" % k) for k in range(len(TUTORIAL_TEXTS))] + [ref("Canvas/Tutorial/PopUpStart")],
        "rows": POP_UP_ROWS, "obstacles": [ref("Canvas/" + path) for path in POP_UP_OBSTACLES],
        "arrow": ref("Canvas/Tutorial/ArrowHolder/Arrow"), "arrowTravel": 30,
        "arrowHolder": ref("Canvas/Tutorial/ArrowHolder"), "targetReach": 40, "gap": GAP}}
    return obj("Tutorial", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), placer],
               pop_ups + [pop_up("PopUpStart", "Tap the marked spot to build here."), holder, skip])


def tutorial_crate(name, code, x, z):
    # one of the two items the tutorial lays out; together they craft "ad+crit"
    return obj(name, [
        {"Body": {"mass": 0.5}}, box([0.45, 0.45, 0.45], center=[0, 0.225, 0]),
        model("props/crate", material="Items/" + code),
        {"ItemScript": {"itemButton": res("ItemSlotPrefab/" + code), "effect": res("PickUpEffect")}},
    ], position=[x, 0, z])


def tutorial_manager():
    return obj("TutorialManager", [{"Tutorial": {
        "popUps": [ref("Canvas/Tutorial/PopUp%d" % k) for k in range(len(TUTORIAL_TEXTS))],
        "arrow": ref("Canvas/Tutorial/ArrowHolder/Arrow"), "skipButton": ref("Canvas/Tutorial/Skip"),
        "startPopUp": ref("Canvas/Tutorial/PopUpStart"), "arrowPositions": [at for _, at in TUTORIAL_ARROW]}}], [
        tutorial_crate("slow", "ad", 7.5, 103),
        tutorial_crate("slow (1)", "critical", 9.5, 103),
    ])


POWER = (64, 58)  # a power button, bottom left


def power_button(name, text, color, column, bindings):
    """A power's face, and over it its button, whose own image is the dark cover that drains over
    the cooldown (the cooldown takes the first image on the button)."""
    at = at_corner((0, 0), column, 0, POWER)
    face = obj(name + "Face", [rect(at, POWER, anchor=(0, 0)), {"Image": {"color": list(color), "raycast_target": False}}])
    cover = obj(name + "But", [rect(at, POWER, anchor=(0, 0)),
                               {"Image": {"color": [0, 0, 0, 0.6], "fill_method": "radial", "fill_amount": 0}},
                               {"Button": {"on_click": [{"target": ref(t), "operation": op} for t, op in bindings]}}],
                [label("Text", text, size=POWER, font=13)])
    return [face, cover]


def craft_panel():
    """The craft panel: two input places, the craft button, the result's picture and the warning box,
    on a backdrop that dims the battle and takes its taps."""
    gm = "GameManager"

    def input_place(name, x):
        return obj(name, [rect((x, 10), (60, 60)), {"Image": {"color": [0.2, 0.2, 0.25, 0.95]}}],
                   [obj("Raw", [rect((0, 0), (52, 52)), {"Picture": {"color": [1, 1, 1, 1], "raycast_target": False}}])])

    return modal("ItemCraft", (320, 200), (0.1, 0.08, 0.06, 0.95), [
        label("Title", "Craft two items", (0, 76), (280, 26), font=18),
        obj("All", [rect((0, 0), (320, 200))], [
            input_place("item0", -80),
            label("Plus", "+", (-10, 10), (40, 40), font=26),
            input_place("item1", 60),
        ]),
        obj("Crafted", [rect((128, 10), (40, 40)), {"Picture": {"color": [1, 1, 1, 1], "raycast_target": False}}]),
        button("CraftButton", "Craft", "ItemCraft.Craft", gm, (-66, -62), (120, TAP), color=(0.6, 0.42, 0.2, 1), font=18),
        button("Close", "Close", "GameManager.BlackSmith", gm, (66, -62), (120, TAP), color=(0.35, 0.35, 0.4, 1), font=16),
        panel("Warning", (0, 10), (280, 44), (0.3, 0.05, 0.05, 0.95), [label("Text", "", (0, 0), (270, 36), font=18)],
              active=False),
    ], active=False)


# How much larger than the others the four bosses' looks are drawn (their colliders are the same).
BOSS_SIZE = {0: 2.1, 5: 1.5, 12: 1.7, 18: 2.1}


def enemy_look(kind):
    # the model of each row of the wave table is made by tools/models/enemies.py
    s = BOSS_SIZE.get(kind, 1.0)
    return obj(str(kind), children=[obj("Body", [model("enemies/enemy_%d" % kind)], scale=[s, s, s])], active=False)


def enemy_template():
    looks = [enemy_look(k) for k in range(23)]
    # the bar's z scale runs from 100 at full health to 0; its holder shrinks it to 0.6 units, so
    # that the bars of neighbours in a queue leave a gap, and turns it to the camera
    bar = obj("Bar", [{"HealthBar": {}}, renderer("box", [0.95, 0.2, 0.15, 1], material="glow")], scale=[0.04, 0.09, 100])
    back = obj("Back", [renderer("box", [0.06, 0.05, 0.05, 1], material="glow")], position=[0.04, 0, 0],
               scale=[0.02, 0.15, 108])
    extras = [
        # a flat round, black and faded: drawn with the lit meshes' program, which every frame has
        # built, so that a cold start compiles nothing more for it
        obj("Shadow", [model("props/shadow_blob", [0, 0, 0, 0.25])], position=[0, 0.02, 0],
            scale=[0.6, 1, 0.6]),                                                                                 # 23
        obj("HealthBarHolder", [{"BarFacing": {"bar": ref("HealthBarHolder/Bar"), "back": ref("HealthBarHolder/Back")}}], [bar, back],
            position=[0, 1.3, 0], scale=[1, 1, 0.006]),                                                          # 24
        obj("Mark", [renderer("cone", [1, 0.85, 0.2, 1])], position=[-0.3, 1.96, 0], rotation=[180, 0, 0],
            scale=[0.15, 0.15, 0.15]),                                                                            # 25
        obj("SnowEffect", [{"ParticleEffect": {"start_color": [0.75, 0.9, 1, 1], "rate": 25, "speed": 0.4, "size": 0.08}}],
            position=[0, 0.6, 0], active=False),
        obj("PoisonEffect", [{"ParticleEffect": {"start_color": [0.4, 0.95, 0.3, 1], "rate": 25, "speed": 0.5, "size": 0.08}}],
            position=[0, 0.6, 0], active=False),
    ]
    return {"object": obj("Enemy", [
        {"Turner": {}}, {"EnemyHealth": {}}, {"SoundSource": {}},
        {"Body": {"kinematic": True, "use_gravity": False}},
        box([2 * ENEMY_HALF, 1, 2 * ENEMY_HALF], center=[0, 0.5, 0]),
        # presentation only: the walk, the flash of a hit and the puff of a kill
        {"WalkBob": {}}, {"HitFlash": {"puff": res("KillPuff")}},
    ], looks + extras, tag="Enemy")}


# The sun, the sky and the air of both scenes.
SUN = {"Light": {"directional": True, "color": [1, 0.95, 0.85, 1], "intensity": 0.85}}
ENVIRONMENT = {"Environment": {"sky_top": [0.3, 0.52, 0.85, 1], "sky_horizon": [0.78, 0.86, 0.93, 1],
                               "sky_ambient": [0.5, 0.55, 0.62, 1], "ground_ambient": [0.32, 0.3, 0.24, 1],
                               "fog_start": 45, "fog_end": 150, "shadow_distance": 30}}


def scenery():
    """The land, the air and the trees and rocks on the field: presentation only, none with a collider."""
    return [
        # the land in 6 x 6 pieces (tools/models/board.py), so the ones out of view are left out
        obj("Terrain", children=[obj("%d_%d" % (i, j), [model("board/terrain/%d_%d" % (i, j), shadows=False)])
                                 for i in range(6) for j in range(6)], position=[9.5, 0, 112]),
        obj("Environment", [ENVIRONMENT]),
        obj("Decor", children=field_decor()),
    ]


# The showcase: a director and its eight shots, one more view of the View cycle. While another view
# is picked the group is hidden, so the show neither runs nor takes the screen. Shot 5 is the view
# before the first wave (the show hides it when it starts); shots 3 and 4 are the two tower views,
# over the spots by the first and the fourth corner, looking down the road.
SHOWCASE_SHOTS = [
    ([-4, 6, 98], [30, 0, 0]),       # 0: along +x in front of the field
    ([20, 5, 124], [25, 180, 0]),    # 1: back along -x behind it
    ([8, 6, 125], [20, 180, 0]),     # 2: down over the far end and along -z
    ([4.5, 3.5, 103], [25, 40, 0]),  # 3: over the first corner
    ([-4, 3.5, 116], [25, 110, 0]),  # 4: over the fourth corner
    ([9.5, 16, 98], [45, 0, 0]),     # 5: the whole field, before the show
    ([1.52, 1, 101.6], [0, 0, 0]),   # 6: rides above an enemy
    ([9.5, 12, 96], [37, 0, 0]),     # 7: the last orbit about the field's centre
]


def showcase():
    shots = [obj("Shot (%d)" % i, [{"Camera": {"field_of_view": 60, "depth": 0}}], position=at, rotation=turn,
                 active=(i == 5)) for i, (at, turn) in enumerate(SHOWCASE_SHOTS)]
    director = {"ZVideoScript": {"rotator": ref("Cameras/Showcase/Centre"), "speed": 2,
                                 "cameras": [ref("Cameras/Showcase/Shot (%d)" % i) for i in range(len(SHOWCASE_SHOTS))]}}
    return obj("Showcase", [director], shots + [obj("Centre", position=[9.5, 0, 112])], active=False)


def battle_scene():
    return {"objects": [
        obj("Cameras", children=[
            # the battle's own camera frames every build spot in the middle the screen's groups of
            # buttons leave free, on every shape from 4:3 to 21:9
            obj("Camera (0)", [{"Camera": {"field_of_view": 50, "depth": 0}}], position=[9, 20, 88], rotation=[45, 0, 0]),
            obj("Camera (1)", [{"Camera": {"field_of_view": 60, "depth": -10}}, {"FindEnemy": {}}], position=[0, 5, 100],
                rotation=[30, 45, 0]),
            # W, A, S, D and the mouse; it faces along -x at rest, so it starts east of the field
            obj("FreeLook", [{"Camera": {"field_of_view": 60, "depth": -5}}, {"CameraMove": {"speedH": 2, "speedV": 2}}],
                position=[27, 7, 112], rotation=[30, -90, 0]),
            showcase(),
        ]),
        # the ground plane the touch camera drags, pinches and twists the battle's camera over
        obj("GroundPlane", [{"FloatingCam": {"Camera": ref("Cameras/Camera (0)"), "Rotate": True}}], position=[9.5, 0, 112]),
        obj("CameraSwitch", [{"ChangeCamera": {"cameras": [ref("Cameras/Camera (0)"), ref("Cameras/Camera (1)"),
                                                           ref("Cameras/FreeLook"), ref("Cameras/Showcase")]}}]),
        obj("Directional Light", [SUN], rotation=[50, -30, 0]),
        # the battle music: the intro, then the two themes by turns (the pause menu's Music button mutes it)
        # it keeps its mixer channel however many shots and coins sound at once
        obj("BackgroundMusic", [{"SoundSource": {"clip": "sounds/music/intro", "volume": 0.2, "keep_channel": True}},
                                {"Music": {"musicSources": ref("BackgroundMusic"),
                                           "main": ["sounds/music/theme0", "sounds/music/theme1"]}},
                                {"AudioManager": {}}]),
        # thunder lights up the sky at its strikes
        obj("SkyFlash", [{"SkyFlash": {"environment": ref("Environment"), "sun": ref("Directional Light")}}]),
        # a warm light that keeps above the first living enemy of the wave
        obj("EnemyLight", [{"Light": {"color": [1, 0.85, 0.55, 1], "intensity": 2, "range": 6}}, {"LightController": {}}],
            position=[1.5, 4, 100]),
        # the ground the game plays on (its collider); the land round it, drawn, runs far past every view
        obj("Ground", [box([1, 1, 1])], position=[9.5, -0.5, 112], scale=[40, 1, 36], tag="Plane"),
        *scenery(),
        obj("Road", children=road_pieces()),
        obj("Path", children=markers()),
        home_tower(),
        obj("Place", children=spots()),
        obj("AllEnemies"), obj("AllTowers"), obj("AllItems"),
        obj("Prefabs", active=False, children=[bullet_template()]),
        selection_marker(),
        # presentation only: a ring on the ground as far as the selected tower fires
        obj("RangeRing", [{"LineStrip": {"start_width": 0.06, "end_width": 0.06, "color": [1, 1, 0.6, 0.85], "enabled": False}},
                          {"RangeRing": {}}]),
        # presentation only: before paying, how far each kind would fire from the chosen free spot,
        # each ring in a light shade of its buy button's colour
        obj("BuildPreview", [{"BuildPreview": {"rings": [ref("BuildPreview/" + k) for k in ("Normal", "Range", "Multi", "Tesla")]}}],
            [obj(k, [{"LineStrip": {"start_width": 0.05, "end_width": 0.05, "color": c, "enabled": False}}])
             for k, c in (("Normal", [0.9, 0.9, 0.95, 0.8]), ("Range", [0.55, 0.7, 1, 0.8]), ("Multi", [1, 0.7, 0.45, 0.8]),
                          ("Tesla", [0.75, 0.65, 1, 0.8]))]),
        obj("GameManager", [
            {"GameManager": {"pauseMenu": ref("Canvas/PauseMenu"), "slotOpenerObj": ref("Canvas/SlotOpener"),
                             "ımage": ref("Canvas/SlotOpener/Arrow"), "craft": ref("Canvas/ItemCraft")}},
            {"EffectsInstantiator": {"flameBall": res("Powers/FlameBall"), "rock": res("Powers/Rock"),
                                     "thunder": res("Powers/Thunder"), "thunderImage": ref("Canvas/ShopPanel/RawImage (5)"),
                                     "fireImage": ref("Canvas/FireBut"), "stoneImage": ref("Canvas/StoneBut")}},
            {"Inventory": {"isFull": [False] * 5, "slots": [ref("Canvas/Slot/Slot%d" % i) for i in range(5)]}},
            {"ItemCraft": {"item0": ref("Canvas/ItemCraft/All/item0/Raw"), "item1": ref("Canvas/ItemCraft/All/item1/Raw"),
                           "craftedItem": ref("Canvas/ItemCraft/Crafted"), "warning": ref("Canvas/ItemCraft/Warning"),
                           "warningText": ref("Canvas/ItemCraft/Warning/Text"), "showCrafted": ref("Canvas/ShowCrafted")}},
            {"Detector": {"allTow": ref("AllTowers"), "targetPos": [None] * 20, "realTargetPos": [[0, 0, 0]] * 20}},
            {"ItemCreator": {"itemName": [res("Items/" + code) for code in ITEM_CODES],
                             "audioData": ref("GameManager/Audio Source")}},
        ], [
            obj("EnemyScript", [
                {"EnemyNumber": {"enemPrefab": res("Enemy"), "allEnem": ref("AllEnemies"),
                                 "waveNummmm": ref("Canvas/WaveText/Number")}},
                {"SilinecekKod": {"start": ref("Canvas/StartBut"), "buyPanel": ref("Canvas/ShopPanel"),
                                  "tutorial": ref("TutorialManager")}},
            ]),
            obj("MoneyManager", [{"Money": {
                "tx1": ref("Canvas/ShopPanel/Balance"), "text": ref("Canvas/NotEnough"),
                "go1": res("Towers/Normal"), "go2": res("Towers/Range"), "go3": res("Towers/Multi"), "go4": res("Towers/tesla")}}]),
            obj("Audio Source", [{"SoundSource": {"clip": "sounds/coin", "volume": 0.6}}]),
        ]),
        obj("AdsManager", [{"AdsManager": {"warning": ref("Canvas/AdWarning"), "gameOverPanel": ref("Canvas/GameOver")}}]),
        tutorial_manager(),
        obj("StartButton", [{"StartBut": {"allBullet": res("AllBullets"), "tx": ref("Canvas/StartBut"), "tutorial": ref("TutorialManager"),
                                          "itemCreate": ref("GameManager")}}]),
        battle_canvas(),
    ]}



# ---- Towers, projectiles, coins and dropped items -------------------------------------------

# The towers' starting stats, one row a kind. A hit deals Ad (twice on a critical hit, chance
# (crit + 1) / 100); after each hit a tower pauses 2.05 - As seconds (plus the 0.1 s flight, or the
# tesla's 0.05 s). Range is the firing radius in world units. Upgrades add Ad +5, As +0.25 and
# Range +1 per level (the tesla gets no range at level 2).
#   kind     price  Range   Ad   As     crit   hits/s at level 1   why
#   Normal    500    6.0    14   1.05   5      0.91               the cheap all-rounder, best on the first waves
#   Range     700    9.0    17   1.00   10     0.87               reaches across two legs of the road
#   Multi     900    6.5    28   1.00   5      0.87               heavy hits for the tough waves
#   tesla    1000    5.0    36   1.05   0      0.95               short reach, the most damage per gold
# Every As stays at or below about 1.05: the +0.25 of an upgrade then shortens the pause by at most
# a third, so no step more than doubles a tower's damage per second. A fast tesla (As 1.75, a pause
# of 0.3 s) went from 26 to 123 damage per second at level 2 and to the one-frame floor at level 3.
# `spireguard --balance` measures all of it; docs/balance/report.md is its report of this table.
TOWER_TUNING = {
    "Normal": {"Range": 6.0, "Ad": 14, "As": 1.05, "crit": 5},
    "Range": {"Range": 9.0, "Ad": 17, "As": 1.00, "crit": 10},
    "Multi": {"Range": 6.5, "Ad": 28, "As": 1.00, "crit": 5},
    "tesla": {"Range": 5.0, "Ad": 36, "As": 1.05, "crit": 0},
}
PROJECTILE_SPEED = 25.0  # world units per second


# The towers' models, by tag (tools/models/towers.py): a base for each level, the turning top and its barrels.
TOWER_MODELS = {"Normal": "normal", "Range": "range", "Multi": "multi", "tesla": "tesla"}


def tower_base(tag):
    kind = TOWER_MODELS[tag]
    return [
        obj("Base", [model("towers/%s_base_1" % kind)]),
        obj("Ring"),
        # the level effect: sparks rising round the base, white, then green and blue with the levels
        obj("LevelGlow", [{"ParticleEffect": {"start_color": [1, 1, 1, 0.9], "rate": 12, "speed": 0.6, "size": 0.16,
                                              "lifetime": 1.1}}], position=[0, 0.3, 0]),
    ]


def muzzle_flash():
    return obj("Flash", [renderer("sphere", [1, 0.85, 0.35, 0.9], material="glow")], scale=[0.3, 0.3, 0.3], active=False)


def tower_look(tag, barrels, flashes, axis):
    kind = TOWER_MODELS[tag]
    return {"TowerLook": {"base": ref("Base"), "models": ["towers/%s_base_%d" % (kind, level) for level in (1, 2, 3)],
                          "barrels": [ref(b) for b in barrels], "flashes": [ref(f) for f in flashes], "kickAxis": axis}}


def tower_template(tag):
    stats = TOWER_TUNING[tag]
    kind = TOWER_MODELS[tag]
    common = [{"TowerManager": {}}, {"HitPoint": {}}, {"SoundSource": {"clip": "sounds/zap" if tag == "tesla" else "sounds/shot",
                                                                      "volume": 0.5}},
              {"Animator": {"animation": "build"}}, box([1.2, 1.6, 1.2], center=[0, 0.8, 0])]
    if tag in ("Normal", "Range"):
        height = 1.0 if tag == "Normal" else 1.5
        barrel = 0.7 if tag == "Normal" else 1.1
        top = obj("Top", [model("towers/%s_top" % kind)], [
            obj("Barrel", [model("towers/%s_barrel" % kind)]),
            obj("Muzzle", children=[muzzle_flash()], position=[0, 0, barrel]),
        ], position=[0, height + 0.2, 0], scale=[1, 1, 1])
        firing = {"KuleHit": dict(stats, PlatformUst=ref("Top"), bulletStart=ref("Top/Muzzle"),
                                  healthBarChoosen=ref("Marker"))}
        children = tower_base(tag) + [top, obj("Marker", [renderer("box", [0.9, 0.8, 0.2, 1])],
                                               position=[0, 0.02, 0.7], scale=[0.3, 0.02, 0.1])]
        look = tower_look(tag, ["Top/Barrel"], ["Top/Muzzle/Flash"], [0, 0, 1])
    elif tag == "Multi":
        height = 1.1
        # the two-barrel top turns 90 degrees past its target, so its barrels lie along its -x
        top = obj("Top", [model("towers/multi_top")], [
            obj("Barrel1", [model("towers/multi_barrel")], position=[0, 0, 0.18]),
            obj("Barrel2", [model("towers/multi_barrel")], position=[0, 0, -0.18]),
            obj("Muzzle1", children=[muzzle_flash()], position=[-0.7, 0, 0.18]),
            obj("Muzzle2", children=[muzzle_flash()], position=[-0.7, 0, -0.18]),
        ], position=[0, height + 0.2, 0])
        firing = {"MultipleTower": dict(stats, PlatformUst=ref("Top"), bulletStart1=ref("Top/Muzzle1"),
                                        bulletStart2=ref("Top/Muzzle2"))}
        children = tower_base(tag) + [top]
        look = tower_look(tag, ["Top/Barrel1", "Top/Barrel2"], ["Top/Muzzle1/Flash", "Top/Muzzle2/Flash"], [-1, 0, 0])
    else:
        height = 1.3
        emitter = obj("Emitter", [model("towers/tesla_orb")], [
            obj("Prong"),
            obj("Flash", [renderer("sphere", [0.6, 0.85, 1, 0.8], material="glow")], scale=[0.8, 0.8, 0.8], active=False),
        ], position=[0, height + 0.55, 0])
        firing = {"Electric": dict(stats, transformPointA=ref("Emitter"))}
        children = tower_base(tag) + [obj("Coil", position=[0, height + 0.15, 0]), emitter]
        # a thick glowing ribbon, bright in its middle (the lightning picture) and soft at its edges
        common.append({"LineStrip": {"material": "lightning", "start_width": 0.75, "end_width": 0.5, "enabled": False}})
        look = tower_look(tag, [], ["Emitter/Flash"], [0, 0, 1])
    return {"object": obj(tag, [firing] + common + [look], children, tag=tag)}


def bullet_template():
    # a glowing shot with a short tail behind it
    return obj("Bullet", [{"Bullet": {"speed": PROJECTILE_SPEED}}, renderer("sphere", [1, 0.92, 0.45, 1], material="glow"),
                          {"LineStrip": {"material": "trail", "start_width": 0.34, "end_width": 0.0, "color": [1, 0.8, 0.3, 0.85],
                                         "enabled": False}},
                          {"Trail": {"points": 6}}],
               scale=[0.4, 0.4, 0.4])


def coin_template():
    return {"object": obj("coin", [
        {"Body": {"mass": 0.2}}, {"SphereCollider": {"radius": 0.2, "is_trigger": True}},
        {"GoldArranger": {}}, {"SoundSource": {"clip": "sounds/coin", "volume": 0.5}},
        {"CoinPop": {"look": ref("Look"), "text": res("GoldPop")}},
    ], [
        # the coin's look jumps out of the kill on its own, clear of the crate that may drop with it
        obj("Look", [model("props/coin")]),
    ], scale=[0.35, 0.06, 0.35], rotation=[90, 0, 0])}


def gold_pop():
    # "+N" in gold over a coin that has just dropped
    return {"object": obj("GoldPop", [rect((0, 0), (120, 40)),
                                      {"Label": {"text": "+0", "font_size": 26, "color": [1, 0.85, 0.2, 1]}},
                                      {"FloatingText": {}}])}


def kill_puff():
    # a short grey-white puff where an enemy died; gone a second later
    return {"object": obj("KillPuff", [
        {"ParticleEffect": {"looping": False, "duration": 0.15, "rate": 160, "lifetime": 0.55, "speed": 1.8, "size": 0.3,
                            "start_color": [0.92, 0.9, 0.85, 0.9]}},
        {"Destroy": {}},
    ])}


# The drop table's three bands: basic items (85 %), pair items (10 %), OP items (5 %).
ITEM_BANDS = [["ad", "as", "critical", "poison", "slow"],
              ["ad+as", "ad+crit", "ad+poison", "ad+slow", "as+crit", "as+poison", "as+slow", "poison+crit",
               "poison+slow", "slow+crit"],
              ["adOP", "asOP", "critOP", "poisonOP", "slowOP"]]
ITEM_CODES = [code for band in ITEM_BANDS for code in band]
# What a player reads for each item: the tower panel's names, and shorter ones for the bar's captions.
BASIC_NAMES = {"ad": ("Power", "Pow"), "as": ("Haste", "Hst"), "critical": ("Crit", "Crit"), "crit": ("Crit", "Crit"),
               "poison": ("Venom", "Ven"), "slow": ("Frost", "Frst")}
ITEM_NAMES, ITEM_SHORT_NAMES = {}, {}
for _code in ITEM_CODES:
    if _code.endswith("OP"):
        _base = BASIC_NAMES[_code[:-2] if _code[:-2] in BASIC_NAMES else "ad"][0]
        ITEM_NAMES[_code] = ITEM_SHORT_NAMES[_code] = _base + " OP"
    elif "+" in _code:
        _a, _b = (BASIC_NAMES[p] for p in _code.split("+"))
        ITEM_NAMES[_code] = _a[0] + " + " + _b[0]
        ITEM_SHORT_NAMES[_code] = _a[1] + "+" + _b[1]
    else:
        ITEM_NAMES[_code] = ITEM_SHORT_NAMES[_code] = BASIC_NAMES[_code][0]
TOWER_NAMES = {"Normal": "Normal tower", "Range": "Range tower", "Multi": "Double tower", "tesla": "Tesla tower"}


def item_template(code):
    # a small crate showing the item's picture, falling where it drops and resting on the ground;
    # a press on it puts it into the inventory bar
    return {"object": obj(code, [
        {"Body": {"mass": 0.5}}, box([0.45, 0.45, 0.45], center=[0, 0.225, 0]),
        model("props/crate", material="Items/" + code),
        {"ItemScript": {"itemButton": res("ItemSlotPrefab/" + code), "effect": res("PickUpEffect")}},
    ], scale=[1, 1, 1])}


def item_slot_template(code):
    # the item in the inventory bar: named and tagged with its code, showing its picture; a press on
    # it moves it into the craft panel or onto the selected tower
    return {"object": obj(code, [
        rect((0, 0), (52, 52)), {"Picture": {"texture": "ITEM/" + code, "color": [1, 1, 1, 1]}}, {"ItemAtama": {}},
        {"Button": {"on_click": [{"target": ref("."), "operation": "ItemAtama.AssignItem"}]}},
    ], tag=code)}


def pick_up_effect():
    # a short burst of sparks where an item was picked up; gone a second later
    return {"object": obj("PickUpEffect", [
        {"ParticleEffect": {"looping": False, "duration": 0.3, "rate": 60, "lifetime": 0.6, "speed": 1.5, "size": 0.12,
                            "start_color": [1, 0.95, 0.6, 1]}},
        {"Destroy": {}},
    ])}


# The special powers' falling copies: a body that falls, a trigger that stops it on the first
# touch, its flight effect (child 0) and its impact effect (child 1).
POWER_LOOKS = {
    "FlameBall": {"model": "props/flame_ball", "size": 0.5, "spark": [1, 0.6, 0.2, 1], "material": "glow"},
    "Rock": {"model": "props/rock", "size": 0.45, "spark": [0.75, 0.7, 0.6, 1]},
    # a bolt: tall and thin, drawn by its own child; its copy's scale stays the collider's
    "Thunder": {"model": None, "size": 0.3, "spark": [0.8, 0.92, 1, 1], "material": "glow"},
}


def power_template(name):
    look = POWER_LOOKS[name]
    size = look["size"]
    return {"object": obj(name, [
        {"Body": {"mass": 1}}, {"SphereCollider": {"radius": 0.5, "is_trigger": True}},
        {"EffectDestroyer": {}},
    ] + ([{"StrikeFlash": {}}] if name == "Thunder" else []) + ([model(look["model"], **({"material": look["material"]} if "material" in look else {}))] if look["model"] else []), [
        obj("Flight", [{"ParticleEffect": {"rate": 16, "lifetime": 0.4, "speed": 0.6, "size": 0.12,
                                           "start_color": look["spark"]}}]),
        obj("Impact", [{"ParticleEffect": {"play_on_awake": False, "looping": False, "duration": 0.25, "rate": 120,
                                           "lifetime": 0.5, "speed": 2.5, "size": 0.5 if name == "Thunder" else 0.16,
                                           "start_color": look["spark"]}}]),
    ] + ([obj("Bolt", [model("props/thunder_bolt", material="glow", faces_camera=True)], position=[0, 24.6, 0], scale=[4, 30, 4])]
         if name == "Thunder" else []), scale=[size, size, size])}


def selection_marker():
    return obj("SelectionMarker", [{"SelectCone": {}}, renderer("cone", [1, 0.85, 0.2, 1])], position=[0, -10, 0],
               rotation=[180, 0, 0], scale=[0.45, 0.6, 0.45])


def write_tower_resources():
    for tag in TOWER_TUNING:
        write("resources/Towers/%s.template.json" % tag, tower_template(tag))
    write("resources/coin.template.json", coin_template())
    write("resources/SponsorCard.template.json", sponsor_card())
    for code in ITEM_CODES:
        write("resources/Items/%s.template.json" % code, item_template(code))
        write("resources/Items/%s.material.json" % code, {"color": [1, 1, 1, 1], "texture": "ITEM/" + code})
        write("resources/ItemSlotPrefab/%s.template.json" % code, item_slot_template(code))
    write("resources/PickUpEffect.template.json", pick_up_effect())
    write("resources/KillPuff.template.json", kill_puff())
    write("resources/GoldPop.template.json", gold_pop())
    for name in POWER_LOOKS:
        write("resources/Powers/%s.template.json" % name, power_template(name))


# ---- The sponsor card --------------------------------------------------------------------------

# Where the game runs without an ad network, the stand-in service shows this card in place of an
# advertisement: the game's own screen over everything, a few seconds long, with nothing fetched and
# nothing recorded. The Skip button appears after three seconds; at six the card closes by itself.
def sponsor_card():
    backdrop = obj("Backdrop", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0.07, 0.09, 0.16, 0.97]}}], [
        label("Caption", "A word from our sponsor", (0, 150), (600, 28), font=16, color=(0.65, 0.72, 0.85, 1)),
        label("Title", "Spireguard", (0, 92), (640, 70), font=52, color=(1, 0.85, 0.3, 1)),
        label("Message", "is made by two friends in their spare time.", (0, 30), (680, 34), font=22),
        label("Thanks", "Thank you for playing, and for keeping the towers standing!", (0, -6), (680, 30), font=18,
              color=(0.85, 0.88, 0.95, 1)),
        label("Reward", "Your reward comes when this card closes.", (0, -60), (600, 26), font=16,
              color=(0.6, 0.9, 0.6, 1)),
        label("Countdown", "", (0, -150), (300, 26), font=15, color=(0.75, 0.78, 0.85, 1)),
        button("Skip", "Skip", "SponsorCard.Skip", ".", (-110, 60), (120, 44), anchor=(1, 0), color=(0.3, 0.35, 0.5, 1),
               font=20, active=False),
    ])
    return {"object": obj("SponsorCard", [
        {"Canvas": {"reference_resolution": [800, 480], "match_width_or_height": 0.5, "sort_order": 100, "modal": True}},
        {"SponsorCard": {"skipAfter": 3, "closeAfter": 6, "countdown": ref("Backdrop/Countdown"),
                         "skipButton": ref("Backdrop/Skip")}},
    ], [backdrop])}


# ---- The main menu -------------------------------------------------------------------------

def menu_battlefield():
    """The battle's board for the menu's view: the land, the road, the pads, the home tower, a few
    towers and a wave on the road, as looks only (nothing here plays)."""
    pads = [obj("Pad (%d)" % i, [model("board/pad")], position=[x, 0.15, z], scale=[1.6, 0.3, 1.6])
            for i, (x, z) in enumerate(SPOTS)]
    towers = []
    for i, (spot, tag, level) in enumerate([(0, "Normal", 1), (3, "Range", 2), (5, "Multi", 3), (8, "tesla", 2),
                                            (10, "Normal", 3), (1, "Range", 1)]):
        x, z = SPOTS[spot]
        kind = TOWER_MODELS[tag]
        parts = [obj("Base", [model("towers/%s_base_%d" % (kind, level))])]
        height = {"Normal": 1.0, "Range": 1.5, "Multi": 1.1, "tesla": 1.3}[tag]
        if tag == "tesla":
            parts.append(obj("Orb", [model("towers/tesla_orb")], position=[0, height + 0.55, 0]))
        else:
            parts.append(obj("Top", [model("towers/%s_top" % kind)], [
                obj("Barrel", [model("towers/%s_barrel" % kind)], position=[0, 0, 0.18] if tag == "Multi" else None)],
                position=[0, height + 0.2, 0]))
        towers.append(obj("Tower (%d)" % i, children=parts, position=[x, 0.3, z], rotation=[0, (i * 71) % 360, 0]))
    walkers = []
    for i, (x, z, yaw) in enumerate([(1.52, 103.0, 0), (1.52, 104.4, 0), (4.0, 106.0, 90), (6.0, 106.0, 90),
                                     (8.0, 108.5, 0), (8.0, 110.5, 0), (5.0, 112.0, -90), (1.0, 112.0, -90),
                                     (-2.0, 114.5, 0), (-2.0, 117.0, 0)]):
        kind = [1, 3, 6, 2, 9, 0, 4, 7, 11, 13][i]
        size = BOSS_SIZE.get(kind, 1.0)
        walkers.append(obj("Walker (%d)" % i, [model("enemies/enemy_%d" % kind)], position=[x, 0.02, z],
                           rotation=[0, yaw, 0], scale=[size, size, size]))
    x, z = FINISH
    return scenery() + [
        obj("Road", children=road_pieces()),
        obj("Pads", children=pads),
        obj("Home", [model("board/home_tower")], position=[x, 0, z], rotation=[0, 90, 0]),
        obj("Towers", children=towers),
        obj("Walkers", children=walkers),
    ]


def menu_scene():
    m = "MenuManager"
    ask = "Canvas/Main Screen/ResetQuestion"
    # erasing cannot be undone: the button asks first, and only the question's own button erases
    question = obj("ResetQuestion", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0, 0, 0, 0.6]}},
                                     {"Confirmation": {}}], [
        panel("Box", (0, 0), (380, 190), (0.12, 0.08, 0.08, 0.96), [
            label("Question", "Erase all progress?", (0, 60), (340, 34), font=24),
            label("Detail", "Gold, towers, items and waves start over.", (0, 22), (350, 24), font=15),
            obj("Erase", [rect((-90, -45), (160, TAP)), {"Image": {"color": [0.7, 0.25, 0.2, 1]}},
                          {"Button": {"on_click": [{"target": ref(m), "operation": "MenuLoad.ResetSave"},
                                                   {"target": ref(ask), "operation": "Confirmation.Dismiss"}]}}],
                [label("Text", "Erase", size=(160, TAP), font=20)]),
            button("Keep", "Keep", "Confirmation.Dismiss", ask, (90, -45), (160, TAP), color=(0.35, 0.35, 0.4, 1)),
        ]),
    ], active=False)
    main = obj("Main Screen", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))], [
        # the turning view passes under the title, the home tower and the bright horizon as well:
        # a dark veil behind the two lines keeps them readable at every angle and every shape
        obj("TitleBack", [rect((0, 152), (560, 116)), {"Image": {"color": [0.04, 0.06, 0.1, 0.45], "raycast_target": False}}]),
        label("Title", "Spireguard", (0, 168), (600, 80), font=60, color=(1, 0.92, 0.7, 1)),
        label("Subtitle", "Hold the spire", (0, 118), (400, 30), font=20, color=(0.85, 0.85, 0.95, 1)),
        button("Play", "Play", "MenuLoad.PlayGame", m, (0, 56), (240, 60), color=(0.2, 0.6, 0.25, 1), font=28),
        button("Contact", "Contact", "MenuLoad.Contact", m, (0, -10), (240, TAP)),
        button("Quit", "Quit", "MenuLoad.QuitGame", m, (0, -70), (240, TAP), color=(0.35, 0.35, 0.4, 1)),
        # kept apart from Play, at the bottom corner, and asking before it erases
        button("Reset", "Reset progress", "Confirmation.Ask", ask, (-(GAP + 90), GAP + TAP / 2), (180, TAP), anchor=(1, 0),
               color=(0.55, 0.3, 0.2, 1), font=17),
        label("ResetText", "Progress erased", (0, -140), (400, 30), font=20, color=(1, 0.8, 0.4, 1), active=False),
        question,
    ])

    def contact_button(name, setting, fallback, y):
        return obj(name, [rect((0, y), (360, TAP)), {"Image": {"color": [0.2, 0.45, 0.8, 1]}},
                          {"Button": {"on_click": [{"target": ref(m), "operation": "MenuLoad." + name}]}}],
                   [obj("Text", [rect((0, 0), (350, TAP)), {"Label": {"text": fallback, "font_size": 17}},
                                 {"ContactCaption": {"setting": setting}}])])
    contact = obj("Contact", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))], [
        label("Title", "Contact us", (0, 130), (400, 60), font=40),
        contact_button("Orlen", "contact.first", "Our first page", 50),
        contact_button("Tavik", "contact.second", "Our second page", -10),
        button("Back", "Back", "MenuLoad.Back", m, (0, -100), (180, TAP), color=(0.35, 0.35, 0.4, 1)),
    ], active=False)
    load = obj("LoadScreen", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0.04, 0.05, 0.09, 1]}}], [
        label("Title", "Loading...", (0, 60), (400, 50), font=34),
        obj("Slider", [rect((0, 0), (420, 22)), {"Image": {"color": [0.2, 0.2, 0.25, 1], "raycast_target": False}}, {"Slider": {}}],
            [obj("Fill", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                          {"Image": {"color": [0.3, 0.75, 0.35, 1], "fill_method": "horizontal", "fill_amount": 0, "raycast_target": False}}])]),
        label("Percent", "0%", (0, -40), (200, 36), font=24),
    ], active=False)
    return {"objects": [
        # the menu stands on a slow turn round the battlefield
        obj("Main Camera", [{"Camera": {"field_of_view": 50, "background": [0.78, 0.86, 0.93, 1]}},
                            {"TurningView": {"centre": [11, 0, 113], "radius": 24, "height": 11, "degreesPerSecond": 3,
                                             "angle": 20}}],
            position=[0, 11, 90]),
        obj("Directional Light", [SUN], rotation=[50, -30, 0]),
        obj("Battlefield", children=menu_battlefield()),
        obj("Canvas", [{"Canvas": {"reference_resolution": [800, 480], "unit_mm": round(UNIT_MM, 5)}}], [main, contact, load]),
        obj(m, [{"MenuLoad": {"loadScreen": ref("Canvas/LoadScreen"), "slider": ref("Canvas/LoadScreen/Slider"),
                              "text": ref("Canvas/LoadScreen/Percent"), "contact": ref("Canvas/Contact"),
                              "mainScene": ref("Canvas/Main Screen")}}]),
    ]}


def write(relative, document):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as out:
        json.dump(document, out, indent=1, ensure_ascii=False)
        out.write("\n")


if __name__ == "__main__":
    write("scenes/index.json", {"scenes": ["menu.json", "battle.json"]})
    write("scenes/menu.json", menu_scene())
    write("scenes/battle.json", battle_scene())
    write("resources/Enemy.template.json", enemy_template())
    write("resources/AllBullets.template.json", {"object": obj("AllBullets")})
    # the pads' own colours show through the normal look; the selected look tints them
    write("resources/mat0.material.json", {"color": [1, 1, 1, 1]})
    # lit by nothing: shots, flashes, the health bars
    write("resources/glow.material.json", {"color": [1, 1, 1, 1], "unlit": True})
    write("resources/trail.material.json", {"color": [1, 1, 1, 1], "texture": "textures/lightning", "unlit": True,
                                            "transparent": True})
    write_tower_resources()
    write("resources/Selector.material.json", {"color": [0.35, 0.85, 1.0, 1]})
