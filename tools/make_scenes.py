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


def heal_button(name):
    # a heal is a rewarded ad: armed first, then the ad is asked for; the button rests after a press
    return obj(name, [rect((0, -30), (90, 28)), {"Image": {"color": [0.2, 0.65, 0.3, 1]}},
                      {"Button": {"on_click": [{"target": ref("Finish"), "operation": "TowerHealth.HealUptrue"},
                                               {"target": ref("AdsManager"), "operation": "AdsManager.TowerReklam"},
                                               {"target": ref("Canvas/TowerHealth/" + name), "operation": "ButtonRest.Rest"}]}},
                      {"ButtonRest": {"seconds": 3}}],
               [label("Text", "Heal", size=(90, 28), font=15)], active=False)


def battle_canvas():
    gm = "GameManager"
    health_slider = obj("Slider", [rect((0, 0), (180, 18)), {"Image": {"color": [0.15, 0.15, 0.15, 0.8]}},
                                   {"Slider": {"min_value": 0, "max_value": 100, "value": 100, "whole_numbers": True}}],
                        [obj("Fill", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                                      {"Image": {"color": [0.85, 0.2, 0.2, 1], "fill_method": "horizontal", "raycast_target": False}}])])
    tower_health = obj("TowerHealth", [rect((-20, -26), (240, 60), anchor=(1, 1), pivot=(1, 1))], [
        label("Caption", "Home tower", (0, 16), (180, 20), font=14),
        health_slider,
        # the regular heal button, and over it the tutorial's own, which the tutorial shows with it
        # while it runs and takes away when it ends
        heal_button("HealUp"),
        heal_button("HealUp (1)"),
    ])
    pause_menu = panel("PauseMenu", (0, 0), (300, 260), (0.05, 0.05, 0.1, 0.85), [
        label("Title", "Paused", (0, 95), font=28),
        button("Resume", "Resume", "GameManager.Cancel", gm, (0, 40), (200, 40)),
        button("Sound", "Sound on/off", "GameManager.GameSound", gm, (0, -10), (200, 40)),
        button("Music", "Music on/off", "GameManager.GameMusic", gm, (0, -60), (200, 40)),
        button("Menu", "Main menu", "GameManager.LoadMenu", gm, (0, -110), (200, 40), color=(0.6, 0.25, 0.2, 1)),
    ], active=False)
    game_over = panel("GameOver", (0, 0), (340, 220), (0.12, 0.02, 0.02, 0.9), [
        label("Title", "Game Over", (0, 60), font=34, color=(1, 0.85, 0.8, 1)),
        label("Hint", "The home tower has fallen", (0, 20), (300, 30), font=16),
        button("Restart", "Restart", "TowerHealth.Restart", "Finish", (-60, -50), (110, 44), color=(0.7, 0.3, 0.2, 1)),
        obj("Restore", [rect((60, -50), (110, 44)), {"Image": {"color": [0.2, 0.6, 0.3, 1]}},
                        {"Button": {"on_click": [{"target": ref("Finish"), "operation": "TowerHealth.HealUptrue"},
                                                 {"target": ref("AdsManager"), "operation": "AdsManager.TowerReklam"}]}}],
            [label("Text", "Watch ad", size=(110, 44), font=16)]),
    ], active=False)
    properties = panel("TowerProperties", (-100, 0), (190, 206), (0.08, 0.1, 0.16, 0.88), [
        label("Title", "Tower", (0, 82), (170, 26), font=18),
        label("Ad", "0", (30, 60), (90, 24), font=16), label("AdCaption", "Damage", (-40, 60), (90, 24), font=14),
        label("AS", "0", (30, 34), (90, 24), font=16), label("AsCaption", "Speed", (-40, 34), (90, 24), font=14),
        label("Range", "0", (30, 8), (90, 24), font=16), label("RangeCaption", "Range", (-40, 8), (90, 24), font=14),
        label("Level", "Level 1", (0, -20), (170, 24), font=16),
        obj("item0", [rect((-55, -58), (44, 44)), {"Picture": {"color": [1, 1, 1, 1]}}]),
        obj("item1", [rect((0, -58), (44, 44)), {"Picture": {"color": [1, 1, 1, 1]}}]),
        obj("item2", [rect((55, -58), (44, 44)), {"Picture": {"color": [1, 1, 1, 1]}}]),
        button("Close", "x", "GameManager.hideSeek", gm, (80, 88), (26, 26), color=(0.5, 0.2, 0.2, 1), font=14),
    ], anchor=(0, 0.5))
    slots = [obj("Slot%d" % i, [rect((-120 + 60 * i, 30), (50, 50), anchor=(0.5, 0)), {"Image": {"color": [0.2, 0.2, 0.25, 0.9]}},
                                {"Slot": {"i": i}}])
             for i in range(5)]
    # the bar sits left of centre so its opener tab, which hangs under the bar's middle, stays off the field
    slot_bar = obj("Slot", [rect((-180, 140), (330, 200), anchor=(0.5, 1), pivot=(0.5, 1)),
                            {"Image": {"color": [0.1, 0.1, 0.14, 0.85]}}], slots)
    opener = obj("SlotOpener", [rect((-180, -75), (70, 30), anchor=(0.5, 1), pivot=(0.5, 1)), {"Image": {"color": [0.2, 0.25, 0.35, 0.95]}},
                                {"Button": {"on_click": [{"target": ref(gm), "operation": "GameManager.hideSeekShop"}]}}],
                 [obj("Arrow", [rect((0, 0), (22, 14)), {"Image": {"color": [1, 1, 1, 1], "raycast_target": False}}])])
    money = "GameManager/MoneyManager"
    shop_buttons = []
    for i, (name, text, operation, color) in enumerate([
            ("Normal", "Normal 500", "Money.ButtonClick", (0.45, 0.45, 0.5, 1)),
            ("Range", "Range 700", "Money.ButtonClick1", (0.35, 0.4, 0.6, 1)),
            ("Multi", "Double 900", "Money.ButtonClick2", (0.6, 0.4, 0.3, 1)),
            ("Tesla", "Tesla 1000", "Money.TeslaButon", (0.35, 0.35, 0.7, 1))]):
        shop_buttons.append(button(name, text, operation, money, (-105 + 70 * i, -8), (66, 40), color=color, font=12))
    shop = panel("ShopPanel", (-10, 10), (300, 96), (0.08, 0.1, 0.16, 0.85), [
        label("Balance", "3500", (-60, 30), (160, 26), font=20, color=(1, 0.85, 0.3, 1)),
        label("Caption", "gold", (25, 30), (60, 22), font=13),
        button("Upgrade", "Upgrade", "Money.UpgraButton", money, (95, 30), (90, 26), color=(0.25, 0.6, 0.35, 1), font=14),
    ] + shop_buttons + [
        # thunder is bought here with the towers; it stands above the panel's left end
        obj("ThunderFace", [rect((-137, 84), (68, 56)), {"Image": {"color": [0.3, 0.3, 0.65, 1], "raycast_target": False}}]),
        obj("RawImage (5)", [rect((-137, 84), (68, 56)),
                             {"Image": {"color": [0, 0, 0, 0.6], "fill_method": "radial", "fill_amount": 0}},
                             {"Button": {"on_click": [{"target": ref(gm), "operation": "EffectsInstantiator.Electric"}]}}],
            [label("Text", "Thunder\n400", size=(68, 56), font=13)]),
    ], anchor=(1, 0), pivot=(1, 0))
    return obj("Canvas", [{"Canvas": {"reference_resolution": [800, 480], "match_width_or_height": 0.5}}], [
        obj("WaveText", [rect((75, -20), (120, 50), anchor=(0.5, 1), pivot=(0.5, 1))], [
            label("Caption", "Wave", (0, 12), (120, 20), font=14),
            label("Number", "1", (0, -10), (120, 30), font=26),
        ]),
        button("PauseBut", "II", "GameManager.PauseButton", gm, (40, -100), (44, 44), anchor=(0, 1)),
        button("SpeedBut", ">>", "GameManager.TimeFast", gm, (96, -100), (44, 44), anchor=(0, 1)),
        tower_health,
        shop,
        properties,
        slot_bar,
        opener,
        label("Warning", "", (0, 60), (400, 36), font=22, color=(1, 0.85, 0.3, 1)),
        button("CraftBut", "Craft", "GameManager.BlackSmith", gm, (160, -100), (70, 44), anchor=(0, 1), color=(0.55, 0.4, 0.2, 1),
               font=16),
        button("CamBut", "View", "ChangeCamera.CamButton", "CameraSwitch", (-44, -112), (60, 34), anchor=(1, 1),
               color=(0.3, 0.35, 0.45, 1), font=14),
        craft_panel(),
        # the special powers that come with an advertisement: the flame ball with a rewarded ad and
        # the rock with a full-screen one (thunder is bought in the shop)
        *power_button("Fire", "Flame\nad", (0.75, 0.35, 0.1, 1), 118,
                      [(gm, "EffectsInstantiator.Flametrue"), ("AdsManager", "AdsManager.EffectReklam")]),
        *power_button("Stone", "Rock\nad", (0.45, 0.42, 0.38, 1), 180,
                      [(gm, "EffectsInstantiator.Stonetrue"), ("AdsManager", "AdsManager.ShowGecis")]),
        label("AdWarning", "", (0, -20), (400, 36), font=22, color=(1, 0.85, 0.3, 1)),
        label("NotEnough", "Not Enough Money !!", (0, 20), (320, 32), font=20, color=(1, 0.4, 0.3, 1), active=False),
        tutorial_canvas(),
        # blinks over a freshly crafted item in the bar
        obj("ShowCrafted", [rect((0, 0), (58, 58)), {"Image": {"color": [1, 0.85, 0.2, 0.55], "raycast_target": False}}],
            active=False),
        # presentation only: what the next start brings, shown between waves
        obj("NextWave", [rect((-135, 200), (240, 24), anchor=(1, 0)),
                         {"Label": {"text": "", "font_size": 15, "color": [1, 1, 1, 0.9]}}, {"NextWave": {}}]),
        button("StartBut", "Start", "StartBut.BeginButton", "StartButton", (-85, 150), (130, 50), anchor=(1, 0),
               color=(0.2, 0.6, 0.25, 1), font=24),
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
    "Open the craft panel with Craft.",
    "Tap both items in the bar, then press Craft in the panel.",
    "Tap your tower to select it, then tap the new item to equip it.",
    "The home tower was hit: press Heal under its health bar.",
    "Last step: upgrade your tower with Upgrade.",
]
# Step 10 asks for the speed-up and step 6 for the heal; their texts above are in index order.
TUTORIAL_TEXTS[6], TUTORIAL_TEXTS[10] = TUTORIAL_TEXTS[10], TUTORIAL_TEXTS[6]

# Where the arrow rests at each of its moves, in canvas units from the screen's centre, beside what
# the step points at (the arrow points down; a move that turns it makes it point up).
TUTORIAL_ARROW = [
    [261, 60],    # the spot "yol (184)"
    [148, -137],  # the shop's first tower
    [328, -129],  # the start button (from below)
    [116, -140],  # thunder (from below)
    [369, 160],   # the view button
    [-47, -190],  # the first crate (from below)
    [0, -190],    # the second crate (from below)
    [-317, 89],   # the speed button (from below)
    [273, 111],   # the heal button (from below)
    [-253, 177],  # the craft button
    [-300, 156],  # the first slot of the bar (from below)
    [-45, -5],    # the panel's craft button
    [75, -5],     # the panel's close button
    [258, 85],    # the tower on "yol (184)"
    [-300, 156],  # the crafted item in the bar (from below)
    [348, -109],  # the upgrade button
]


def tutorial_canvas():
    # the pop-ups only tell: taps go through them to whatever they cover
    pop_ups = [obj("PopUp%d" % k, [rect((0, 100), (400, 40)), {"Image": {"color": [0.06, 0.08, 0.14, 0.9], "raycast_target": False}}],
                   [label("Text", text, (0, 0), (392, 36), font=15)], active=False)
               for k, text in enumerate(TUTORIAL_TEXTS)]
    arrow = obj("Arrow", [rect((261, 60), (30, 40)), {"Image": {"sprite": "ui/arrow", "raycast_target": False}}],
                active=False)
    skip = obj("Skip", [rect((-40, 18), (90, 30), anchor=(0.5, 0)), {"Image": {"color": [0.3, 0.3, 0.35, 0.9]}},
                        {"Button": {"on_click": [{"target": ref("TutorialManager"), "operation": "Tutorial.SkipTutorial"}]}}],
               [label("Text", "Skip tutorial", size=(90, 30), font=12)], active=False)
    return obj("Tutorial", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))], pop_ups + [arrow, skip])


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
        "arrow": ref("Canvas/Tutorial/Arrow"), "skipButton": ref("Canvas/Tutorial/Skip"),
        "arrowPositions": TUTORIAL_ARROW}}], [
        tutorial_crate("slow", "ad", 7.5, 103),
        tutorial_crate("slow (1)", "critical", 9.5, 103),
    ])


def power_button(name, text, color, y, bindings):
    """A power's face, and over it its button, whose own image is the dark cover that drains over
    the cooldown (the cooldown takes the first image on the button)."""
    at = (46, y)
    face = obj(name + "Face", [rect(at, (68, 56), anchor=(0, 0)), {"Image": {"color": list(color), "raycast_target": False}}])
    cover = obj(name + "But", [rect(at, (68, 56), anchor=(0, 0)),
                               {"Image": {"color": [0, 0, 0, 0.6], "fill_method": "radial", "fill_amount": 0}},
                               {"Button": {"on_click": [{"target": ref(t), "operation": op} for t, op in bindings]}}],
                [label("Text", text, size=(68, 56), font=13)])
    return [face, cover]


def craft_panel():
    """The craft panel: two input places, the craft button, the result's picture and the warning box."""
    gm = "GameManager"

    def input_place(name, x):
        return obj(name, [rect((x, 10), (56, 56)), {"Image": {"color": [0.2, 0.2, 0.25, 0.95]}}],
                   [obj("Raw", [rect((0, 0), (48, 48)), {"Picture": {"color": [1, 1, 1, 1], "raycast_target": False}}])])

    return panel("ItemCraft", (0, 10), (300, 170), (0.1, 0.08, 0.06, 0.92), [
        label("Title", "Craft two items", (0, 66), (260, 26), font=18),
        obj("All", [rect((0, 0), (300, 170))], [
            input_place("item0", -70),
            label("Plus", "+", (0, 10), (30, 30), font=26),
            input_place("item1", 70),
        ]),
        obj("Crafted", [rect((120, 10), (40, 40)), {"Picture": {"color": [1, 1, 1, 1], "raycast_target": False}}]),
        button("CraftButton", "Craft", "ItemCraft.Craft", gm, (-45, -55), (110, 36), color=(0.6, 0.42, 0.2, 1), font=18),
        button("Close", "Close", "GameManager.BlackSmith", gm, (75, -55), (90, 36), color=(0.35, 0.35, 0.4, 1), font=16),
        panel("Warning", (0, 0), (260, 44), (0.3, 0.05, 0.05, 0.95), [label("Text", "", (0, 0), (250, 36), font=18)],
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
            obj("Camera (0)", [{"Camera": {"field_of_view": 50, "depth": 0}}], position=[9.5, 21, 95], rotation=[52, 0, 0]),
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
        rect((0, 0), (44, 44)), {"Picture": {"texture": "ITEM/" + code, "color": [1, 1, 1, 1]}}, {"ItemAtama": {}},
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
    main = obj("Main Screen", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))], [
        label("Title", "Spireguard", (0, 150), (600, 80), font=60, color=(1, 0.92, 0.7, 1)),
        label("Subtitle", "Hold the spire", (0, 100), (400, 30), font=20, color=(0.85, 0.85, 0.95, 1)),
        button("Play", "Play", "MenuLoad.PlayGame", m, (0, 30), (220, 54), color=(0.2, 0.6, 0.25, 1), font=28),
        button("Reset", "Reset progress", "MenuLoad.ResetSave", m, (0, -35), (220, 44), color=(0.55, 0.3, 0.2, 1)),
        button("Contact", "Contact", "MenuLoad.Contact", m, (0, -90), (220, 44)),
        button("Quit", "Quit", "MenuLoad.QuitGame", m, (0, -145), (220, 44), color=(0.35, 0.35, 0.4, 1)),
        label("ResetText", "Progress erased", (0, -200), (400, 30), font=20, color=(1, 0.8, 0.4, 1), active=False),
    ])
    contact = obj("Contact", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1)))], [
        label("Title", "Contact us", (0, 120), (400, 60), font=40),
        button("Orlen", "First page", "MenuLoad.Orlen", m, (0, 30), (240, 48)),
        button("Tavik", "Second page", "MenuLoad.Tavik", m, (0, -30), (240, 48)),
        button("Back", "Back", "MenuLoad.Back", m, (0, -110), (160, 44), color=(0.35, 0.35, 0.4, 1)),
    ], active=False)
    load = obj("LoadScreen", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))), {"Image": {"color": [0.04, 0.05, 0.09, 1]}}], [
        label("Title", "Loading...", (0, 60), (400, 50), font=34),
        obj("Slider", [rect((0, 0), (420, 22)), {"Image": {"color": [0.2, 0.2, 0.25, 1]}}, {"Slider": {}}],
            [obj("Fill", [rect((0, 0), (0, 0), stretch=((0, 0), (1, 1))),
                          {"Image": {"color": [0.3, 0.75, 0.35, 1], "fill_method": "horizontal", "fill_amount": 0, "raycast_target": False}}])]),
        label("Percent", "0%", (0, -40), (200, 36), font=24),
    ], active=False)
    return {"objects": [
        obj("Main Camera", [{"Camera": {"field_of_view": 50, "background": [0.1, 0.12, 0.2, 1]}}], position=[0, 3, -8], rotation=[12, 0, 0]),
        obj("Directional Light", [{"Light": {"directional": True}}], rotation=[50, -30, 0]),
        obj("Spire", [renderer("cylinder", [0.6, 0.6, 0.68, 1])], position=[4.6, 0.9, 2], scale=[1.2, 2.4, 1.2]),
        obj("Spire Roof", [renderer("cone", [0.7, 0.2, 0.2, 1])], position=[4.6, 2.7, 2], scale=[1.6, 1.2, 1.6]),
        obj("Canvas", [{"Canvas": {"reference_resolution": [800, 480], "match_width_or_height": 0.5}}], [main, contact, load]),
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
