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


def road_pieces():
    pieces = []
    points = [SPAWN] + [c for c, _ in ROAD] + [FINISH]
    for i in range(len(points) - 1):
        (x0, z0), (x1, z1) = points[i], points[i + 1]
        cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
        sx, sz = abs(x1 - x0) + 1.4, abs(z1 - z0) + 1.4
        pieces.append(obj("Road (%d)" % i, [renderer("box", [0.55, 0.47, 0.36, 1])], position=[cx, 0.01, cz],
                          scale=[sx, 0.02, sz]))
    return pieces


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
    # a low pad 1.6 across, its top 0.3 above the ground; the pad's own renderer shows the highlight
    return [obj("yol (%d)" % n, [box([1, 1, 1]), renderer("cylinder", [1, 1, 1, 1], material="mat0"),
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
        obj("Keep", [renderer("cylinder", [0.62, 0.62, 0.7, 1])], position=[0, 1.2, 0], scale=[1.5, 2.4, 1.5]),
        obj("Roof", [renderer("cone", [0.7, 0.2, 0.2, 1])], position=[0, 2.9, 0], scale=[1.9, 1.2, 1.9]),
        obj("Flag", [renderer("box", [0.95, 0.8, 0.2, 1])], position=[0.25, 3.9, 0], scale=[0.5, 0.3, 0.05]),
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

    # the tower panel slides in at the left middle (x 100 shown, -100 hidden: 192 wide, it is then
    # just off the screen), between the top-left buttons and the powers
    def panel_item(i):
        return obj("item%d" % i, [rect((-62 + 62 * i, -52), (46, 46)), {"Picture": {"color": [1, 1, 1, 1]}}])
    properties = panel("TowerProperties", (-100, -18), (192, 226), (0.08, 0.1, 0.16, 0.92), [
        label("Title", "Tower", (-28, 93), (128, 22), font=16, align="left"),
        label("Level", "Level 1", (-28, 71), (128, 20), font=14, align="left"),
        label("AdCaption", "Damage", (-42, 36), (96, 20), font=13), label("Ad", "0", (48, 36), (80, 20), font=15),
        label("AsCaption", "Speed", (-42, 14), (96, 20), font=13), label("AS", "0", (48, 14), (80, 20), font=15),
        label("RangeCaption", "Range", (-42, -8), (96, 20), font=13), label("Range", "0", (48, -8), (80, 20), font=15),
        panel_item(0), panel_item(1), panel_item(2),
        label("ItemName0", "", (-62, -91), (62, 24), font=9), label("ItemName1", "", (0, -91), (62, 24), font=9),
        label("ItemName2", "", (62, -91), (62, 24), font=9),
        obj("Close", [rect((63, 80), (TAP, TAP)), {"Image": {"color": [0.5, 0.2, 0.2, 1]}},
                      {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.hideSeek"}]}}],
            [obj("Icon", [rect((0, 0), (26, 26)), {"Image": {"sprite": "ui/close", "raycast_target": False}}])]),
    ], anchor=(0, 0.5))
    properties["components"].append({"TowerPanelCaptions": {
        "title": ref("Canvas/TowerProperties/Title"),
        "itemNames": [ref("Canvas/TowerProperties/ItemName%d" % i) for i in range(3)],
        "upgrade": ref("Canvas/ShopPanel/Upgrade/Text"),
        "kinds": list(TOWER_NAMES), "kindNames": list(TOWER_NAMES.values()),
        "codes": ITEM_CODES, "names": [ITEM_NAMES[c] for c in ITEM_CODES]}})

    # top middle: the inventory bar hangs from the top edge, 140 up when open and 210 (out of
    # sight) when closed, with its tab under it; each slot shows its item's name under the picture.
    # Left of the middle, so that on a 4:3 screen it clears both top corners' groups
    BAR_X = -30
    slots = [obj("Slot%d" % i, [rect((-116 + 58 * i, 33), (TAP, TAP), anchor=(0.5, 0)), {"Image": {"color": [0.2, 0.2, 0.25, 0.9]}},
                                {"Slot": {"i": i}}])
             for i in range(5)]
    # each slot's item named over the foot of its picture
    names = [label("Name%d" % i, "", (-116 + 58 * i, 13), (TAP, 13), font=9, anchor=(0.5, 0)) for i in range(5)]
    slot_bar = obj("Slot", [rect((BAR_X, 140), (292, 206), anchor=(0.5, 1), pivot=(0.5, 1)),
                            {"Image": {"color": [0.1, 0.1, 0.14, 0.88]}},
                            {"SlotCaptions": {"slots": [ref("Canvas/Slot/Slot%d" % i) for i in range(5)],
                                              "captions": [ref("Canvas/Slot/Name%d" % i) for i in range(5)],
                                              "codes": ITEM_CODES, "names": [ITEM_SHORT_NAMES[c] for c in ITEM_CODES]}}],
                   slots + names)
    opener = obj("SlotOpener", [rect((BAR_X, -75), (80, TAP), anchor=(0.5, 1), pivot=(0.5, 1)), {"Image": {"color": [0.2, 0.25, 0.35, 0.95]}},
                                {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.hideSeekShop"}]}}],
                 [obj("Icon", [rect((-14, 0), (28, 28)), {"Image": {"sprite": "ui/bag", "raycast_target": False}}]),
                  obj("Arrow", [rect((16, 0), (20, 14)), {"Image": {"sprite": "ui/tab_arrow", "raycast_target": False}}])])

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
        icon_button("PauseBut", "ui/pause", "GameManager.PauseButton", gm, at_corner(top_left, 0, 0), top_left),
        obj("SpeedBut", [rect(at_corner(top_left, 1, 0), (TAP, TAP), top_left), {"Image": {"color": [0.2, 0.45, 0.8, 1]}},
                         {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.TimeFast"}]}}],
            [obj("Icon", [rect((0, 7), (30, 30)), {"Image": {"sprite": "ui/speed", "raycast_target": False}}]),
             obj("Text", [rect((0, -16), (TAP, 18)), {"Label": {"text": "1x", "font_size": 14}}, {"SpeedLabel": {}}])]),
        icon_button("CamBut", "ui/view", "ChangeCamera.CamButton", "CameraSwitch", at_corner(top_left, 2, 0), top_left,
                    color=(0.3, 0.35, 0.45, 1), caption="View"),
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
        button("StartBut", "Start", "StartBut.BeginButton", "StartButton", (-(GAP + 55), GAP + ROW + TAP / 2), (110, TAP),
               anchor=bottom_right, color=(0.2, 0.6, 0.25, 1), font=24),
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
    "Press View to watch from another camera, and twice more to come back.",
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


def tutorial_canvas():
    # the pop-ups only tell: taps go through them to whatever they cover. They stand low, below
    # the build spots and above the bottom row of buttons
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
    return obj("Tutorial", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))],
               pop_ups + [pop_up("PopUpStart", "Tap the marked spot to build here."), holder, skip])


def tutorial_crate(name, code, x, z):
    # one of the two items the tutorial lays out; together they craft "ad+crit"
    return obj(name, [
        {"Body": {"mass": 0.5}}, box([0.45, 0.45, 0.45], center=[0, 0.225, 0]),
        renderer("box", [1, 1, 1, 1], material="Items/" + code),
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


LOOK_MESHES = {1: "box", 2: "box", 3: "box", 4: "box", 6: "sphere", 7: "sphere", 8: "sphere", 9: "sphere",
               10: "sphere", 11: "sphere", 13: "cylinder", 14: "cylinder", 15: "cylinder", 16: "cylinder",
               17: "cylinder", 19: "cone", 20: "cone", 21: "cone", 22: "box"}
BOSS_SIZE = {0: 2.6, 5: 1.1, 12: 1.4, 18: 2.6}


def enemy_look(kind):
    hue = (kind * 0.137) % 1.0
    r = 0.5 + 0.5 * math.cos(2 * math.pi * hue)
    g = 0.5 + 0.5 * math.cos(2 * math.pi * (hue - 1 / 3))
    b = 0.5 + 0.5 * math.cos(2 * math.pi * (hue - 2 / 3))
    color = [round(0.25 + 0.7 * r, 3), round(0.25 + 0.7 * g, 3), round(0.25 + 0.7 * b, 3), 1]
    if kind in BOSS_SIZE:
        s = BOSS_SIZE[kind]
        parts = [obj("Body", [renderer("sphere", color)], position=[0, s * 0.55, 0], scale=[s, s, s]),
                 obj("Horns", [renderer("cone", [0.2, 0.15, 0.15, 1])], position=[0, s * 1.05, 0], scale=[s * 0.5, s * 0.4, s * 0.5])]
    else:
        mesh = LOOK_MESHES[kind]
        s = 0.75 + 0.01 * kind
        parts = [obj("Body", [renderer(mesh, color)], position=[0, s / 2, 0], scale=[s, s, s]),
                 obj("Eye", [renderer("sphere", [1, 1, 1, 1])], position=[0, s * 0.7, s * 0.45], scale=[0.15, 0.15, 0.15])]
    return obj(str(kind), children=parts, active=False)


def enemy_template():
    looks = [enemy_look(k) for k in range(23)]
    # the bar's z scale runs from 100 at full health to 0; its holder shrinks it to a unit's width
    bar = obj("Bar", [{"HealthBar": {}}, renderer("box", [0.9, 0.15, 0.15, 1])], scale=[0.08, 0.08, 100])
    extras = [
        obj("Shadow", [renderer("cylinder", [0, 0, 0, 0.35])], position=[0, 0.02, 0], scale=[0.7, 0.01, 0.7]),   # 23
        obj("HealthBarHolder", children=[bar], position=[0, 1.3, 0], scale=[1, 1, 0.008]),                       # 24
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
    ], looks + extras, tag="Enemy")}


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
        ]),
        # the ground plane the touch camera drags, pinches and twists the battle's camera over
        obj("GroundPlane", [{"FloatingCam": {"Camera": ref("Cameras/Camera (0)"), "Rotate": True}}], position=[9.5, 0, 112]),
        obj("CameraSwitch", [{"ChangeCamera": {"cameras": [ref("Cameras/Camera (0)"), ref("Cameras/Camera (1)"),
                                                           ref("Cameras/FreeLook")]}}]),
        obj("Directional Light", [{"Light": {"directional": True, "intensity": 1.0}}], rotation=[50, -30, 0]),
        # the battle music: the intro, then the two themes by turns (the pause menu's Music button mutes it)
        obj("BackgroundMusic", [{"SoundSource": {"clip": "sounds/music/intro", "volume": 0.2}},
                                {"Music": {"musicSources": ref("BackgroundMusic"),
                                           "main": ["sounds/music/theme0", "sounds/music/theme1"]}},
                                {"AudioManager": {}}]),
        # a warm light that keeps above the first living enemy of the wave
        obj("EnemyLight", [{"Light": {"color": [1, 0.85, 0.55, 1], "intensity": 2, "range": 6}}, {"LightController": {}}],
            position=[1.5, 4, 100]),
        obj("Ground", [box([1, 1, 1]), renderer("box", [0.33, 0.55, 0.28, 1])], position=[9.5, -0.5, 112], scale=[40, 1, 36],
            tag="Plane"),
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
#   Normal    500    6.0    14   1.05   5      0.91               the cheap all-rounder
#   Range     700    9.0    12   0.85   10     0.77               reaches across two legs of the road
#   Multi     900    6.5    22   1.00   5      0.87               heavy hits, two barrels for show
#   tesla    1000    5.0    9    1.75   0      2.50               fast, always the nearest enemy
TOWER_TUNING = {
    "Normal": {"Range": 6.0, "Ad": 14, "As": 1.05, "crit": 5},
    "Range": {"Range": 9.0, "Ad": 12, "As": 0.85, "crit": 10},
    "Multi": {"Range": 6.5, "Ad": 22, "As": 1.00, "crit": 5},
    "tesla": {"Range": 5.0, "Ad": 9, "As": 1.75, "crit": 0},
}
PROJECTILE_SPEED = 25.0  # world units per second


def tower_base(color, height):
    return [
        obj("Base", [renderer("cylinder", color)], position=[0, height / 2, 0], scale=[1.1, height, 1.1]),
        obj("Ring", [renderer("cylinder", [0.25, 0.25, 0.3, 1])], position=[0, 0.05, 0], scale=[1.4, 0.1, 1.4]),
        obj("LevelGlow", [{"ParticleEffect": {"start_color": [1, 1, 1, 1], "rate": 6, "speed": 0.3, "size": 0.12,
                                              "lifetime": 1.2}}], position=[0, 0.2, 0]),
    ]


def tower_template(tag):
    stats = TOWER_TUNING[tag]
    common = [{"TowerManager": {}}, {"HitPoint": {}}, {"SoundSource": {"clip": "sounds/zap" if tag == "tesla" else "sounds/shot",
                                                                      "volume": 0.5}},
              {"Animator": {"animation": "build"}}, box([1.2, 1.6, 1.2], center=[0, 0.8, 0])]
    if tag in ("Normal", "Range"):
        height = 1.0 if tag == "Normal" else 1.5
        color = [0.55, 0.55, 0.6, 1] if tag == "Normal" else [0.45, 0.5, 0.62, 1]
        barrel = 0.7 if tag == "Normal" else 1.1
        top = obj("Top", [renderer("box", [0.35, 0.38, 0.45, 1])], [
            obj("Barrel", [renderer("cylinder", [0.2, 0.2, 0.22, 1])], position=[0, 0, barrel / 2], rotation=[90, 0, 0],
                scale=[0.16, barrel, 0.16]),
            obj("Muzzle", position=[0, 0, barrel]),
        ], position=[0, height + 0.2, 0], scale=[1, 1, 1])
        firing = {"KuleHit": dict(stats, PlatformUst=ref("Top"), bulletStart=ref("Top/Muzzle"),
                                  healthBarChoosen=ref("Marker"))}
        children = tower_base(color, height) + [top, obj("Marker", [renderer("box", [0.9, 0.8, 0.2, 1])],
                                                         position=[0, 0.02, 0.7], scale=[0.3, 0.02, 0.1])]
    elif tag == "Multi":
        height = 1.1
        # the two-barrel top turns 90 degrees past its target, so its barrels lie along its -x
        top = obj("Top", [renderer("box", [0.5, 0.32, 0.3, 1])], [
            obj("Barrel1", [renderer("cylinder", [0.2, 0.2, 0.22, 1])], position=[-0.35, 0, 0.18], rotation=[0, 0, 90],
                scale=[0.14, 0.7, 0.14]),
            obj("Barrel2", [renderer("cylinder", [0.2, 0.2, 0.22, 1])], position=[-0.35, 0, -0.18], rotation=[0, 0, 90],
                scale=[0.14, 0.7, 0.14]),
            obj("Muzzle1", position=[-0.7, 0, 0.18]),
            obj("Muzzle2", position=[-0.7, 0, -0.18]),
        ], position=[0, height + 0.2, 0])
        firing = {"MultipleTower": dict(stats, PlatformUst=ref("Top"), bulletStart1=ref("Top/Muzzle1"),
                                        bulletStart2=ref("Top/Muzzle2"))}
        children = tower_base([0.62, 0.45, 0.35, 1], height) + [top]
    else:
        height = 1.3
        emitter = obj("Emitter", [renderer("sphere", [0.6, 0.8, 1, 1])], [
            obj("Prong", [renderer("cone", [0.75, 0.85, 1, 1])], position=[-0.3, 0, 0], rotation=[0, 0, 90],
                scale=[0.15, 0.3, 0.15]),
        ], position=[0, height + 0.55, 0], scale=[0.5, 0.5, 0.5])
        firing = {"Electric": dict(stats, transformPointA=ref("Emitter"))}
        children = tower_base([0.4, 0.42, 0.55, 1], height) + [
            obj("Coil", [renderer("cylinder", [0.75, 0.55, 0.2, 1])], position=[0, height + 0.15, 0], scale=[0.5, 0.4, 0.5]),
            emitter]
        common.append({"LineStrip": {"material": "lightning", "start_width": 0.12, "end_width": 0.06, "enabled": False}})
    return {"object": obj(tag, [firing] + common, children, tag=tag)}


def bullet_template():
    return obj("Bullet", [{"Bullet": {"speed": PROJECTILE_SPEED}}, renderer("sphere", [1, 0.9, 0.3, 1])],
               scale=[0.18, 0.18, 0.18])


def coin_template():
    return {"object": obj("coin", [
        {"Body": {"mass": 0.2}}, {"SphereCollider": {"radius": 0.2, "is_trigger": True}},
        {"GoldArranger": {}}, {"SoundSource": {"clip": "sounds/coin", "volume": 0.5}},
        renderer("cylinder", [1, 0.82, 0.15, 1]),
    ], scale=[0.35, 0.06, 0.35], rotation=[90, 0, 0])}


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
        renderer("box", [1, 1, 1, 1], material="Items/" + code),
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
    "FlameBall": {"mesh": "sphere", "color": [1, 0.45, 0.1, 1], "size": 0.45, "spark": [1, 0.6, 0.2, 1]},
    "Rock": {"mesh": "box", "color": [0.45, 0.4, 0.35, 1], "size": 0.4, "spark": [0.75, 0.7, 0.6, 1]},
    "Thunder": {"mesh": "sphere", "color": [0.7, 0.85, 1, 1], "size": 0.3, "spark": [0.75, 0.9, 1, 1]},
}


def power_template(name):
    look = POWER_LOOKS[name]
    size = look["size"]
    return {"object": obj(name, [
        {"Body": {"mass": 1}}, {"SphereCollider": {"radius": 0.5, "is_trigger": True}},
        {"EffectDestroyer": {}}, renderer(look["mesh"], look["color"]),
    ], [
        obj("Flight", [{"ParticleEffect": {"rate": 16, "lifetime": 0.4, "speed": 0.6, "size": 0.12,
                                           "start_color": look["spark"]}}]),
        obj("Impact", [{"ParticleEffect": {"play_on_awake": False, "looping": False, "duration": 0.25, "rate": 120,
                                           "lifetime": 0.5, "speed": 2.5, "size": 0.16, "start_color": look["spark"]}}]),
    ], scale=[size, size, size])}


def selection_marker():
    return obj("SelectionMarker", [{"SelectCone": {}}, renderer("cone", [1, 0.85, 0.2, 1])], position=[0, -10, 0],
               rotation=[180, 0, 0], scale=[0.45, 0.6, 0.45])


def write_tower_resources():
    for tag in TOWER_TUNING:
        write("resources/Towers/%s.template.json" % tag, tower_template(tag))
    write("resources/coin.template.json", coin_template())
    for code in ITEM_CODES:
        write("resources/Items/%s.template.json" % code, item_template(code))
        write("resources/Items/%s.material.json" % code, {"color": [1, 1, 1, 1], "texture": "ITEM/" + code})
        write("resources/ItemSlotPrefab/%s.template.json" % code, item_slot_template(code))
    write("resources/PickUpEffect.template.json", pick_up_effect())
    for name in POWER_LOOKS:
        write("resources/Powers/%s.template.json" % name, power_template(name))


# ---- The main menu -------------------------------------------------------------------------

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
        obj("Main Camera", [{"Camera": {"field_of_view": 50, "background": [0.1, 0.12, 0.2, 1]}}], position=[0, 3, -8], rotation=[12, 0, 0]),
        obj("Directional Light", [{"Light": {"directional": True}}], rotation=[50, -30, 0]),
        obj("Spire", [renderer("cylinder", [0.6, 0.6, 0.68, 1])], position=[4.6, 0.9, 2], scale=[1.2, 2.4, 1.2]),
        obj("Spire Roof", [renderer("cone", [0.7, 0.2, 0.2, 1])], position=[4.6, 2.7, 2], scale=[1.6, 1.2, 1.6]),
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
    write("resources/mat0.material.json", {"color": [0.78, 0.78, 0.74, 1]})
    write_tower_resources()
    write("resources/Selector.material.json", {"color": [0.35, 0.85, 1.0, 1]})
