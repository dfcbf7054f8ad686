#!/usr/bin/env python3
"""Writes the main scene's interface template (assets/UI/GameUI.json), the shop's cell template
(assets/UI/ShopItem.json) and pictures (assets/Pictures/Shop/), and the camera rig
(assets/Camera/MainCamera.json).

Run from anywhere: python3 tools/assetgen/make_gameui.py. Everything is flat art: rounded shapes and
DejaVu glyphs on a 1080 x 1920 design canvas, in the game's calm palette. Buttons of the stage flow
call StageFlowButtons on the template root, so the template needs no reference outside itself.
"""
import json
import os

import scenegen
from scenegen import ref, write_json
from uikit import (BLUE, CREAM, GOLD, GREEN, GREY, INK, NAVY, ORANGE, PURPLE, RED, SHADOW, WHITE, image,
                   node, rect, stretch, text)


def group(alpha=1.0, accepts=True):
    return {"type": "CanvasGroup", "alpha": alpha, "interactable": accepts, "blocksRaycasts": accepts}


def call(target, component, operation, argument=None):
    c = {"target": ref(target), "component": component, "operation": operation}
    if argument is not None:
        c["argument"] = argument
    return c


def label(name, t, size, pos=(0, 0), box=(900, 120), color=WHITE, anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return node(name, pos, [rect(box, anchor, pivot), text(t, size, color)])


def shadowed(name, pos, size, color, radius, comps, children, anchor=(0.5, 0.5), pivot=(0.5, 0.5), **kw):
    """A shape with a soft drop shadow: the shadow is a sibling drawn first (in a wrapper)."""
    return node(name + "Slot", pos, [rect(size, anchor, pivot)], [
        node("Shadow", (0, -12), [stretch(), image(SHADOW, radius, raycast=False)]),
        node(name, (0, 0), [stretch(), image(color, radius)] + comps, children, **kw),
    ])


def button(name, pos, size, color, caption, caption_size, on_press, radius=None, one_time=False, extra=None,
           anchor=(0.5, 0.5), pivot=(0.5, 0.5), children=None, draw_guard=False, ink=WHITE):
    # on_press None: the look of a button without the button (nothing to press until it has a job).
    comps = [] if on_press is None else [{"type": "UIButton", "onPress": on_press, "IsOneTimeInteractable": one_time}]
    if draw_guard:
        comps.append({"type": "HandleButtonEvent"})
    kids = [label("Caption", caption, caption_size, (0, 0), size, ink)] + (children or [])
    r = radius if radius is not None else min(size) / 2
    return shadowed(name, pos, size, color, r, comps + (extra or []), kids, anchor, pivot)


def hidden(o):
    """An object that starts inactive."""
    o["active"] = False
    return o


def flow(op):
    return [call("", "StageFlowButtons", op)]


def ui(op, arg=None):
    return [call("", "GameUIController", op, arg)]


# ---------------------------------------------------------------- home panel
def cloud(name, pos, s):
    puff = lambda n, x, y, r: node(n, (x * s, y * s), [rect((2 * r * s, 2 * r * s)), image("#ffffffd0", r * s, raycast=False)])
    return node(name, pos, [rect((10, 10))], [puff("A", -90, -10, 70), puff("B", 0, 20, 95), puff("C", 100, -15, 65)])


def switch(name, caption, x):
    """A settings switch: a white pill with its name, a state dot and ON / OFF."""
    return node(name, (x, 0), [
        rect((320, 120)),
        image(WHITE, 60),
        {"type": "UIToggleSpriteSwap", "stateImage": ref(f"Canvas/Home/Settings/Panel/{name}/Dot", "UIImage"),
         "colorOn": GREEN, "colorOff": GREY, "stateLabel": ref(f"Canvas/Home/Settings/Panel/{name}/State", "UIText")},
    ], [
        node("Dot", (-122, 0), [rect((56, 56)), image(GREEN, 28, raycast=False)]),
        node("Name", (-5, 0), [rect((160, 100)), text(caption, 34, INK, "MiddleLeft")]),
        node("State", (116, 0), [rect((80, 100)), text("ON", 30, "#7a8194", "MiddleCenter")]),
    ], scale=[0, 0])


home = node("Home", (0, 0), [stretch(), group(1, True)], [
    cloud("CloudA", (-330, 30), 0.9),
    cloud("CloudB", (340, 140), 0.7),
    node("HillBack", (-260, -880), [rect((1400, 700)), image("#a8d8a0", 350, raycast=False)]),
    node("HillFront", (330, -960), [rect((1500, 620)), image("#7cc47a", 310, raycast=False)]),
    label("Title", "SKYHOOK", 150, (0, -520), (820, 200), WHITE, (0.5, 1)),
    label("Tagline", "Draw the path. Save the ragdoll.", 46, (0, -670), (900, 80), "#e8efff", (0.5, 1)),
    button("Play", (0, -180), (600, 210), ORANGE, "PLAY", 96, flow("StartGame"), radius=105, one_time=True),
    # Coin display, top right.
    node("Coins", (-40, -60), [rect((330, 110), (1, 1), (1, 1)), image("#00000033", 55, raycast=False)], [
        node("Coin", (-110, 0), [rect((80, 80)), image(GOLD, 40, raycast=False)], [
            label("Mark", "$", 52, (0, 2), (80, 80), "#b7791f")]),
        node("Amount", (45, 0), [rect((200, 100)), text("0", 60, WHITE, "MiddleCenter")]),
    ]),
    # Settings gear, top left, and its row of switches under the top bar (clear of the title).
    button("SettingsButton", (60, -60), (130, 130), "#ffffff33", "\u2699", 84, ui("ShowSetting"),
           anchor=(0, 1), pivot=(0, 1)),
    node("Settings", (0, 0), [stretch(), group(0, False)], [
        node("Panel", (0, -290), [rect((1020, 170), (0.5, 1), (0.5, 0.5))], [
            node("Card", (0, 0), [rect((1020, 170)), image("#1b2a49d8", 50, raycast=False)]),
            switch("Haptic", "HAPTICS", -336),
            switch("Sound", "SOUND", 0),
            switch("Music", "MUSIC", 336),
        ]),
    ]),
    # Shop (with its badge) and level selector, low in the corners but above the bottom 420 units,
    # where the rectangle ad shows while the settings or the shop are open.
    button("Shop", (90, 425), (230, 230), WHITE, "SHOP", 44, [call("Canvas/ShopPanel", "Shop", "Show")], radius=60,
           anchor=(0, 0), pivot=(0, 0), ink=NAVY,
           children=[node("Badge", (95, 95), [rect((66, 66)), image(RED, 33, raycast=False)], [
               label("Mark", "!", 44, (0, 2), (66, 66))])]),
    button("Levels", (-90, 425), (230, 230), WHITE, "LEVELS", 44, flow("GetBackToLevelSelector"), radius=60,
           anchor=(1, 0), ink=NAVY, pivot=(1, 0)),
])

# ---------------------------------------------------------------- gift widget
# The four preview skeletons (a brush moves by its own Idle; the others get their loop from the gift).
PREVIEWS = [("Brush", "preview_brush", "Idle"), ("Shit", "preview_shit", ""), ("Bird", "preview_bird", ""),
            ("Balloon", "preview_balloon", "")]


def ad_tag(name, pos, scale=1.0):
    w, h = 96 * scale, 56 * scale
    return node(name, pos, [rect((w, h)), image(GOLD, 16 * scale, raycast=False)], [
        label("Mark", "AD", 32 * scale, (0, 0), (w, h), INK)])


def gift(path, pos=(0, 0), anchor=(0.5, 0.5)):
    """The gift widget at `path` inside this template: an upright card with the gift's picture, its
    bar and the claim button (a rewarded video). It starts hidden (alpha 0, no input)."""
    name = path.rsplit("/", 1)[-1]
    size, pic, bar, claim = (230, 350), 130, (180, 26), (200, 84)
    previews = [hidden(node(n, (0, -pic * 0.25), [
        rect((pic, pic)),
        {"type": "SkeletonGraphic", "skeletonDataAsset": f"skeletons/{asset}.json", "unitSize": pic * 0.45,
         "startingAnimation": idle, "startingLoop": True},
        {"type": "UISkeleton"},
        {"type": "SpineAnimManager", "skeletonGraphic": ref(f"{path}/Picture/{n}", "SkeletonGraphic")}]))
        for n, asset, idle in PREVIEWS]
    return node(name, pos, [
        rect(size, anchor, (0.5, 0.5)), group(0, False),
        {"type": "SkinUnlockProgress", "canvasGroup": ref(path, "CanvasGroup"),
         "progress": ref(path + "/Bar", "UIProgress"),
         "skinAvatarFade": ref(path + "/Picture/Fade", "UIImage"),
         "skinAvatar": ref(path + "/Picture/Avatar", "UIImage"),
         "adsIcon": ref(path + "/ClaimSlot/Claim/Ad"),
         "effectGet": ref("GiftBurst", "ParticleEffect"),
         "txtPercent": ref(path + "/ClaimSlot/Claim/Caption", "UIText"),
         "isRunInStart": False,
         **{f"spineAnim{n}": ref(f"{path}/Picture/{n}", "SpineAnimManager") for n, _, _ in PREVIEWS}},
    ], [
        node("Shadow", (0, -10), [stretch(), image(SHADOW, 44, raycast=False)]),
        node("Face", (0, 0), [stretch(), image(WHITE, 44, raycast=False)]),
        label("Title", "FREE GIFT", 34, (0, 140), (210, 50), PURPLE),
        node("Picture", (0, 45), [rect((pic, pic)), image("#e8eefc", pic / 2, raycast=False)], [
            # The second copy sits behind, a soft halo when the gift has no moving preview.
            node("Fade", (0, 0), [rect((pic * 1.12, pic * 1.12)), image("#ffffff80", 0, raycast=False,
                                                                       preserveAspect=True)]),
            node("Avatar", (0, 0), [rect((pic * 0.9, pic * 0.9)), image(WHITE, 0, raycast=False, preserveAspect=True)]),
        ] + previews),
        node("Bar", (0, -50), [rect(bar), {"type": "UIProgress", "fill": ref(path + "/Bar/Fill"),
                                          "txtPercent": ref(path + "/ClaimSlot/Claim/Caption")}], [
            node("Track", (0, 0), [stretch(), image("#00000022", bar[1] / 2, raycast=False)]),
            node("Fill", (0, 0), [stretch(), image(GREEN, bar[1] / 2, raycast=False,
                                                   fillMethod="Horizontal", fillOrigin=0, fillAmount=0)]),
        ]),
        button("Claim", (0, -115), claim, ORANGE, "0%", 44,
               [call(path, "SkinUnlockProgress", "WatchAdsUnlockSkin")], draw_guard=True,
               children=[hidden(ad_tag("Ad", (claim[0] / 2 - 20, claim[1] / 2 - 4), 0.8))]),
    ])


# ---------------------------------------------------------------- in-game panel
in_game = node("InGame", (0, 0), [stretch(), group(0, False)], [
    node("LevelPill", (0, -60), [rect((420, 120), (0.5, 1), (0.5, 1)), image("#00000033", 60, raycast=False)], [
        node("Level", (0, 0), [rect((420, 120)), text("Level 1", 64, WHITE)]),
    ]),
    button("Hint", (-50, -50), (140, 140), GOLD, "?", 90, ui("WatchAdsHint"), anchor=(1, 1), pivot=(1, 1),
           draw_guard=True),
    button("HomeButton", (50, -50), (140, 140), "#ffffff33", "\u2302", 80, flow("GetBackHome"), anchor=(0, 1),
           pivot=(0, 1), draw_guard=True),
    # The gift's two docks, high on each side under the corner buttons, where levels keep sky: the
    # level's gameplay controller picks one when it starts (right unless the level says left).
    node("LeftSide", (140, -430), [rect((220, 220), (0, 1))]),
    node("RightSide", (-140, -430), [rect((220, 220), (1, 1))], [gift("Canvas/InGame/RightSide/Gift")]),
])

# ---------------------------------------------------------------- end panel
FRAME = "#0e1630a0"
result_cover = node("ResultCover", (0, 0), [rect((1000, 1300)), image("#00000000", 0, raycast=False)], [
    node("Top", (0, 650 + 1500), [rect((7000, 3000)), image(FRAME, 0, raycast=False)]),
    node("Bottom", (0, -650 - 1500), [rect((7000, 3000)), image(FRAME, 0, raycast=False)]),
    node("Left", (-500 - 1500, 0), [rect((3000, 1300)), image(FRAME, 0, raycast=False)]),
    node("Right", (500 + 1500, 0), [rect((3000, 1300)), image(FRAME, 0, raycast=False)]),
], scale=[6, 6])

result_label = node("ResultLabel", (0, 0), [stretch()], [
    # One even dim over the whole screen behind the end panel (the transition frame fades away).
    node("Dim", (0, 0), [stretch(), image(FRAME, 0, raycast=False)]),
    # The card sits under the goal, which the camera's end glide leaves 3 units above the centre.
    node("Card", (0, -130), [rect((860, 560))], [
        node("Shadow", (0, -14), [stretch(), image(SHADOW, 60, raycast=False)]),
        node("Face", (0, 0), [stretch(), image(CREAM, 60, raycast=False)]),
        node("Win", (0, 0), [stretch(), group(0, False)], [
            label("Stars", "\u2605 \u2605 \u2605", 120, (0, 170), (800, 150), GOLD),
            label("Title", "LEVEL COMPLETE!", 78, (0, 40), (820, 110), INK),
            label("Sub", "Perfect, first try!", 46, (0, -50), (800, 70), "#7a8194"),
            node("Reward", (0, -175), [rect((300, 100)), image("#00000014", 50, raycast=False)], [
                node("Coin", (-85, 0), [rect((72, 72)), image(GOLD, 36, raycast=False)], [
                    label("Mark", "$", 46, (0, 2), (72, 72), "#b7791f")]),
                node("Amount", (35, 0), [rect((170, 90)), text("+0", 60, "#b7791f", "MiddleCenter")]),
            ]),
        ]),
        node("Fail", (0, 0), [stretch(), group(0, False)], [
            label("Face", "\u2639", 160, (0, 130), (800, 180), RED),
            label("Title", "OOPS!", 96, (0, -40), (820, 120), INK),
            label("Sub", "The ragdoll didn't make it.", 46, (0, -150), (800, 80), "#7a8194"),
        ]),
    ]),
    # The gift of every third level, in the lower left corner beside the rectangle ad.
    gift("Canvas/ResultLabel/Gift", (135, 205), (0, 0)),
    # The coin counter of the end screen, upper right and clear of the goal (held to the top right
    # corner on a tall phone too); Next's coins fly to it.
    node("Coins", (-180, -120), [rect((330, 110), (1, 1)), image("#00000055", 55, raycast=False)], [
        node("Coin", (-110, 0), [rect((80, 80)), image(GOLD, 40, raycast=False)], [
            label("Mark", "$", 52, (0, 2), (80, 80), "#b7791f")]),
        node("Amount", (45, 0), [rect((200, 100)), text("0", 60, WHITE, "MiddleCenter")]),
    ]),
], active=False)

result_buttons = node("ResultButtons", (0, -640), [rect((900, 500)), group(0, False)], [
    # After a win, one row under the card and above the rectangle ad: the extra coins for a video
    # (shown only while one can be offered) and Next.
    hidden(button("EarnX", (-230, 155), (430, 130), PURPLE, "x5 COINS", 56, flow("WatchAdsEarnX"),
                  children=[ad_tag("Ad", (180, 45))])),
    button("Next", (230, 155), (430, 130), GREEN, "NEXT  \u25b6", 68, flow("Next"), one_time=True),
    # After a loss, the same row: skip by a video on the left, Replay on the right.
    button("Replay", (230, 155), (430, 130), BLUE, "\u21bb  REPLAY", 64, flow("Restart"), one_time=True),
    # Not one-time: with no video ready the tap does nothing, and the player may try again.
    button("Skip", (-230, 155), (430, 130), PURPLE, "SKIP LEVEL", 52, flow("WatchAdsSkipLevel"),
           children=[ad_tag("Ad", (180, 45))]),
])

# ---------------------------------------------------------------- level selector
def padlock(name):
    return node(name, (0, -5), [rect((120, 140))], [
        node("Shackle", (0, 30), [rect((80, 90)), image("#9aa1b2", 40, raycast=False)], [
            node("Hole", (0, -8), [rect((44, 70)), image(WHITE, 22, raycast=False)])]),
        node("Body", (0, -25), [rect((110, 84)), image("#9aa1b2", 18, raycast=False)], [
            node("Key", (0, 4), [rect((18, 34)), image(WHITE, 9, raycast=False)])]),
    ])


level_item = node("LevelItem", (0, 0), [
    rect((240, 240)), image(WHITE, 56),
    {"type": "UIButton", "onPress": [call("", "LevelItem", "OnPlay")]},
    {"type": "LevelItem", "currentMark": ref("Current"), "checkMark": ref("Check"),
     "buttonScript": ref("", "UIButton"), "lockMark": ref("Lock"), "txtLevel": ref("Number", "UIText")},
], [
    node("Current", (0, 0), [stretch(), image(ORANGE, 56, raycast=False)]),
    node("Number", (0, 0), [rect((220, 160)), text("1", 92, NAVY)]),
    node("Check", (78, 78), [rect((72, 72)), image(GREEN, 36, raycast=False)], [
        label("Mark", "\u2713", 48, (0, 0), (72, 72))]),
    padlock("Lock"),
])

SEL = "Canvas/Selector/"
selector = node("Selector", (0, 0), [stretch(), group(0, False), {
    "type": "LevelSelectorUI", "canvasGroup": ref("Canvas/Selector", "CanvasGroup"), "content": ref(SEL + "Panel"),
    "grid": ref(SEL + "Panel/Scroll/Grid"), "levelItemTemplate": "UI/LevelItem",
    "scroll": ref(SEL + "Panel/Scroll", "ScrollView")}], [
    node("Dim", (0, 0), [stretch(), image("#0e1630b0", 0)]),
    # Like the shop's card, the panel stays clear of the bottom 420 units: the rectangle ad shows
    # there while the selector is open.
    node("Panel", (0, 200), [rect((960, 1460))], [
        node("Shadow", (0, -14), [stretch(), image(SHADOW, 60, raycast=False)]),
        node("Face", (0, 0), [stretch(), image(CREAM, 60)]),
        label("Title", "LEVELS", 84, (0, 645), (600, 120), INK),
        button("Close", (395, 645), (110, 110), "#e4e7ef", "\u2715", 56, ui("HideLevelSelector"), ink=INK),
        node("Scroll", (0, 10), [rect((900, 1100)), {"type": "ScrollView", "content": ref(SEL + "Panel/Scroll/Grid"),
                                                     "movementType": "Elastic"}], [
            node("Grid", (0, 0), [rect((0, 0), (0, 1), (0.5, 1), (1, 1)), {
                "type": "GridLayout", "cellSize": [240, 240], "spacing": [60, 50], "constraintCount": 3,
                "paddingTop": 30, "paddingBottom": 30, "childAlignment": "UpperCenter"}]),
        ]),
        # The number panel: step or type a level number and play it.
        node("Jump", (0, -630), [rect((900, 150)), {"type": "LevelSelectorWidget",
                                                   "inpLevel": ref(SEL + "Panel/Jump/Field", "InputField")}], [
            button("Minus", (-370, 0), (130, 130), "#e4e7ef", "\u2212", 70,
                   [call(SEL + "Panel/Jump", "LevelSelectorWidget", "OnLevelAlter", -1)], ink=INK),
            node("Field", (-95, 0), [rect((360, 130)), image(WHITE, 30), {
                "type": "InputField", "text": "1", "contentType": "IntegerNumber", "characterLimit": 5,
                "textComponent": ref(SEL + "Panel/Jump/Field/Text", "UIText")}], [
                node("Text", (0, 0), [rect((330, 120)), text("1", 64, INK)])]),
            button("Plus", (180, 0), (130, 130), "#e4e7ef", "+", 70,
                   [call(SEL + "Panel/Jump", "LevelSelectorWidget", "OnLevelAlter", 1)], ink=INK),
            button("Go", (355, 0), (170, 130), GREEN, "GO", 60,
                   [call(SEL + "Panel/Jump", "LevelSelectorWidget", "LoadSelectedLevel")], radius=40),
        ]),
    ], scale=[0.7, 0.7]),
], active=False)


# ---------------------------------------------------------------- shop
# The cell of one skin, laid out by the skins page's grid (CELL big): the picture above, and in
# the slot below it whichever the skin's state asks for: price, video, use, the selected marker or
# the level it waits for.
CELL = (270, 360)
LOCKED_CELL = "#e4e7ef"
SHOP_PICTURES = "Pictures/Shop/"


def png(path, w, h, fill, radius, border=None, border_width=0):
    """A rounded rectangle on a transparent background, 2 x 2 supersampled. Pure Python."""
    import struct
    import zlib

    def rgba(t):
        t = t.lstrip("#")
        return [int(t[i:i + 2], 16) for i in (0, 2, 4)] + [int(t[6:8], 16) if len(t) >= 8 else 255]

    fc, bc = rgba(fill), rgba(border) if border else None

    def inside(x, y, inset):
        r = max(0.0, radius - inset)
        lx, ly, hx, hy = inset, inset, w - inset, h - inset
        if x < lx or x > hx or y < ly or y > hy:
            return False
        cx = min(max(x, lx + r), hx - r)
        cy = min(max(y, ly + r), hy - r)
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r

    rows = []
    for py in range(h):
        row = bytearray([0])
        for px in range(w):
            acc = [0, 0, 0, 0]
            for sx, sy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
                x, y = px + sx, py + sy
                if not inside(x, y, 0):
                    continue
                c = fc if (bc is None or inside(x, y, border_width)) else bc
                for k in range(3):
                    acc[k] += c[k] * c[3]
                acc[3] += c[3]
            a = acc[3] / 4
            row += bytes([int(acc[k] / acc[3]) if acc[3] else 0 for k in range(3)] + [int(a)])
        rows.append(bytes(row))
    raw = b"".join(rows)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)

    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
    out += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    full = scenegen.asset_path(path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as f:
        f.write(out)


def write_shop_pictures():
    png(SHOP_PICTURES + "CellUnlocked.png", CELL[0], CELL[1], WHITE, 40, GOLD, 8)
    png(SHOP_PICTURES + "TabOn.png", 280, 100, ORANGE, 50)
    png(SHOP_PICTURES + "TabOff.png", 280, 100, "#e4e7ef", 50)


def cell_button(name, color, caption, op, children=None, extra=None, ink=WHITE):
    comps = [rect((230, 90)), image(color, 45), {"type": "UIButton", "onPress": [call("", "ShopItem", op)]}]
    return node(name, (0, -118), comps + (extra or []), [label("Caption", caption, 40, (0, 0), (230, 90), ink)] +
                (children or []), active=False)


def preview(name, skeleton, animation):
    """A skeletal preview of the chosen skin, in place of its picture (hidden until chosen)."""
    return node(name, (0, 45), [rect((200, 200)), {
        "type": "SkeletonGraphic", "skeletonDataAsset": "skeletons/" + skeleton + ".json", "initialSkinName": "default",
        "startingAnimation": animation, "startingLoop": True, "unitSize": 62}, {"type": "UISkeleton"},
        {"type": "SpineAnimManager", "skeletonGraphic": ref(name, "SkeletonGraphic")}], active=False)


shop_item = node("ShopItem", (0, 0), [
    rect(CELL), image(LOCKED_CELL, 40),
    {"type": "UIButton", "onPress": [call("", "ShopItem", "OnSelect")], "soundOn": True},
    {"type": "ShopItem", "avatar": ref("Avatar", "UIImage"), "btnWatchAds": ref("WatchAds"), "btnUse": ref("Use"),
     "select": ref("Selected"), "txtUC": ref("WatchAds/Count", "UIText"), "btnPurchase": ref("Purchase"),
     "btnPurchaseCanvasGroup": ref("Purchase", "CanvasGroup"), "txtCost": ref("Purchase/Cost", "UIText"),
     "txtUnlockAtLevel": ref("UnlockAtLevel", "UIText"),
     "bgUnlocked": SHOP_PICTURES + "CellUnlocked.png", "backgroud": ref("", "UIImage"),
     "spineAnimBrush": ref("PreviewBrush", "SpineAnimManager"), "spineAnimBird": ref("PreviewBird", "SpineAnimManager"),
     "spineAnimShit": ref("PreviewShit", "SpineAnimManager"),
     "spineAnimBalloon": ref("PreviewBalloon", "SpineAnimManager")},
], [
    node("Avatar", (0, 45), [rect((200, 200)), image(WHITE, 0, raycast=False, preserveAspect=True)]),
    preview("PreviewBrush", "preview_brush", "Idle"),
    preview("PreviewBird", "preview_bird", "Idle"),
    preview("PreviewShit", "preview_shit", "Idle"),
    preview("PreviewBalloon", "preview_balloon", "Airplane"),
    node("Purchase", (0, -118), [rect((230, 90)), image(GREEN, 45), group(1, True),
                                 {"type": "UIButton", "onPress": [call("", "ShopItem", "OnPurchase")]}], [
        node("Coin", (-70, 0), [rect((54, 54)), image(GOLD, 27, raycast=False)], [
            label("Mark", "$", 36, (0, 2), (54, 54), "#b7791f")]),
        node("Cost", (22, 0), [rect((150, 90)), text("0", 42, WHITE)]),
    ], active=False),
    cell_button("WatchAds", PURPLE, "", "WatchAds", children=[
        node("Count", (18, 0), [rect((150, 90)), text("0/1", 42, WHITE)]),
        node("Ad", (-68, 0), [rect((70, 44)), image(GOLD, 12, raycast=False)], [
            label("Mark", "AD", 26, (0, 0), (70, 44), INK)]),
    ]),
    cell_button("Use", BLUE, "USE", "OnUse"),
    node("Selected", (0, -118), [rect((230, 90)), image(ORANGE, 45, raycast=False)], [
        label("Caption", "\u2713 IN USE", 38, (0, 0), (230, 90))], active=False),
    node("UnlockAtLevel", (0, -112), [rect((250, 120)), text("", 34, "#7a8194")], active=False),
])

SH = "Canvas/ShopPanel/"
# Tab pages: the skins (this panel's cells), then the store's brushes and hats (its cells, 260 x 300).
SHOP_TABS = [("Skins", "SKINS", CELL), ("Brushes", "BRUSHES", (260, 300)), ("Hats", "HATS", (260, 300))]
PAGE = (900, 930)


def shop_page(name, cell):
    page = SH + "Card/Pages/" + name
    return node(name, (0, 0), [stretch()], [
        node("Scroll", (0, 0), [stretch(), {"type": "ScrollView", "content": ref(page + "/Scroll/Grid"),
                                            "movementType": "Elastic"}], [
            node("Grid", (0, 0), [rect((0, 0), (0, 1), (0.5, 1), (1, 1)), {
                "type": "GridLayout", "cellSize": list(cell), "spacing": [30, 30], "constraintCount": 3,
                "paddingTop": 20, "paddingBottom": 20, "childAlignment": "UpperCenter"}]),
        ]),
    ], active=False)


def shop_tab(i, name, caption):
    x = (i - (len(SHOP_TABS) - 1) / 2) * 300
    return node(name, (x, 0), [
        rect((280, 100)), image(WHITE, 0, sprite=SHOP_PICTURES + "TabOff.png"), group(0.5, True),
        {"type": "SpriteSwap", "spriteOn": SHOP_PICTURES + "TabOn.png", "spriteOff": SHOP_PICTURES + "TabOff.png"},
        {"type": "UIButton", "onPress": [call("Canvas/ShopPanel", "Shop", "OnTabSelect", i)]},
    ], [label("Caption", caption, 40, (0, 0), (280, 100), NAVY)])


def coin_pack(i, coins, color):
    x = -330 + 220 * i
    return node(f"Pack{i}", (x, 0), [
        rect((200, 150)), image(color, 36),
        {"type": "UIButton", "onPress": [call("Canvas/ShopPanel", "Shop", "OnCoinPackPurchase", i)]},
    ], [
        node("Coin", (0, 30), [rect((60, 60)), image(GOLD, 30, raycast=False)], [
            label("Mark", "$", 40, (0, 2), (60, 60), "#b7791f")]),
        label("Amount", str(coins), 44, (0, -35), (190, 60), WHITE),
    ])


shop_panel = node("ShopPanel", (0, 0), [stretch(), group(0, False), {
    "type": "Shop", "shopItemTemplate": "UI/ShopItem", "txtCoin": ref(SH + "Card/Coins/Amount", "UIText"),
    "canvasGroup": ref("Canvas/ShopPanel", "CanvasGroup"),
    "grids": [ref(SH + "Card/Pages/Skins/Scroll/Grid")],
    "scrolls": [ref(SH + "Card/Pages/" + n + "/Scroll", "ScrollView") for n, _, _ in SHOP_TABS],
    "tabCanvasGroups": [ref(SH + "Card/Tabs/" + n, "CanvasGroup") for n, _, _ in SHOP_TABS],
    "tabContents": [ref(SH + "Card/Pages/" + n) for n, _, _ in SHOP_TABS]}], [
    node("Dim", (0, 0), [stretch(), image("#0e1630b0", 0)]),
    # The card stays clear of the bottom 420 units, where the rectangle ad shows while the shop is open.
    node("Card", (0, 200), [rect((960, 1460))], [
        node("Shadow", (0, -14), [stretch(), image(SHADOW, 60, raycast=False)]),
        node("Face", (0, 0), [stretch(), image(CREAM, 60)]),
        label("Title", "SHOP", 84, (0, 645), (300, 120), INK),
        node("Coins", (-300, 645), [rect((260, 96)), image("#00000018", 48, raycast=False)], [
            node("Coin", (-85, 0), [rect((66, 66)), image(GOLD, 33, raycast=False)], [
                label("Mark", "$", 44, (0, 2), (66, 66), "#b7791f")]),
            node("Amount", (35, 0), [rect((170, 90)), text("0", 50, INK, "MiddleCenter")]),
        ]),
        button("Close", (395, 645), (110, 110), "#e4e7ef", "\u2715", 56, [call("Canvas/ShopPanel", "Shop", "Hide")],
               ink=INK),
        node("Tabs", (0, 525), [rect((900, 100))], [shop_tab(i, n, c) for i, (n, c, _) in enumerate(SHOP_TABS)]),
        node("Pages", (0, -10), [rect(PAGE)], [shop_page(n, cell) for n, _, cell in SHOP_TABS]),
        label("PacksTitle", "GET COINS", 34, (0, -520), (600, 50), "#7a8194"),
        node("Packs", (0, -625), [rect((900, 150))], [
            coin_pack(i, c, col) for i, (c, col) in enumerate(
                [(400, GREEN), (900, GREEN), (1400, BLUE), (2000, PURPLE)])]),
    ]),
], active=False)


# ---------------------------------------------------------------- rating prompt
def star(i):
    return node(f"Star{i}", (-300 + 150 * (i - 1), -40), [
        rect((140, 140)), image("#00000000", 0),
        {"type": "UIButton", "onPress": [call("Canvas/RateUs", "UIRateUs", "OnStarChosen", i)], "soundOn": True},
    ], [
        node("Lit", (0, 0), [rect((140, 140)), text("\u2605", 130, GOLD)], active=False),
        node("Empty", (0, 0), [rect((140, 140)), text("\u2606", 130, "#b9bfcc")]),
    ])


rate = node("RateUs", (0, 0), [stretch(), group(0, False), {
    "type": "UIRateUs", "canvas": ref("Canvas/RateUs", "CanvasGroup"), "content": ref("Canvas/RateUs/Dialog"),
    "txtSay": ref("Canvas/RateUs/Dialog/Say", "UIText"),
    "stars": [ref(f"Canvas/RateUs/Dialog/Star{i}") for i in range(1, 6)]}], [
    node("Dim", (0, 0), [stretch(), image("#0e1630b0", 0)]),
    node("Dialog", (0, 100), [rect((900, 640))], [
        node("Shadow", (0, -14), [stretch(), image(SHADOW, 60, raycast=False)]),
        node("Face", (0, 0), [stretch(), image(CREAM, 60)]),
        label("Title", "ENJOYING THE GAME?", 62, (0, 210), (840, 100), INK),
        node("Say", (0, 90), [rect((820, 120)), text("Tell us how you like it!", 46, "#7a8194")]),
    ] + [star(i) for i in range(1, 6)] + [
        label("Note", "Tap a star to rate", 38, (0, -200), (800, 70), "#9aa1b2"),
    ]),
])

canvas = node("Canvas", (0, 0), [
    {"type": "UICanvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 0},
    {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1080, 1920],
     "matchWidthOrHeight": 0},
], [
    home,
    in_game,
    result_cover,
    result_label,
    result_buttons,
    selector,
    shop_panel,
    rate,
    # A short line for a moment over everything (e.g. no video to show): it takes no input. It sits
    # above the bottom 420 units, where the rectangle ad may show: on the end screens between the
    # button row and the card's line (placed from the centre, as they are).
    node("Notice", (0, -412), [rect((900, 100), (0.5, 0.5), (0.5, 0)), group(0.0, False),
                               image("#1f2a44e6", 50, raycast=False)], [
        label("Text", "", 36, (0, 0), (860, 90)),
    ]),
    node("Cover", (0, 0), [stretch(), image(NAVY, 0, True)]),
])

CONFETTI = ["#ff8a3d", "#3cbf7c", "#3a86ff", "#ffc83d", "#ef6fa8", "#8e6bd8", "#ffffff"]
confetti = node("Confetti", (0, 9), [{
    "type": "ParticleEffect", "sortingOrder": 50, "playOnAwake": False, "looping": False, "duration": 1.2,
    "burst": 140, "rate": 60, "maxParticles": 400, "lifetime": [2.0, 3.2], "speed": [3, 9],
    "size": [0.18, 0.34], "direction": 270, "spread": 150, "radius": 4.5, "gravity": 6,
    "colors": CONFETTI, "shape": "Confetti", "spin": [-540, 540], "fadeOut": True}])

P = "Canvas/"
controller = {
    "type": "GameUIController",
    "canvasScalers": [ref("Canvas", "CanvasScaler")],
    "cover": ref(P + "Cover", "UIImage"),
    "rateUI": ref(P + "RateUs", "UIRateUs"),
    "btnToggleUI": None,
    "uiToToggles": [ref(P + "Home"), ref(P + "InGame")],
    "shopNoti": ref(P + "Home/ShopSlot/Shop/Badge"),
    "startUI": ref(P + "Home", "CanvasGroup"),
    "txtCoin": ref(P + "Home/Coins/Amount", "UIText"),
    "inGameUI": ref(P + "InGame", "CanvasGroup"),
    "leftSide": ref(P + "InGame/LeftSide", "RectTransform"),
    "rightSide": ref(P + "InGame/RightSide", "RectTransform"),
    "resultCover": ref(P + "ResultCover", "UIImage"),
    "resultLabel": ref(P + "ResultLabel"),
    "resultDim": ref(P + "ResultLabel/Dim", "UIImage"),
    "txtReward": ref(P + "ResultLabel/Card/Win/Reward/Amount", "UIText"),
    "txtStars": ref(P + "ResultLabel/Card/Win/Stars", "UIText"),
    "txtWinSub": ref(P + "ResultLabel/Card/Win/Sub", "UIText"),
    "rewardCoin": ref(P + "ResultLabel/Card/Win/Reward/Coin"),
    "txtCoinResult": ref(P + "ResultLabel/Coins/Amount", "UIText"),
    "coinResultIcon": ref(P + "ResultLabel/Coins/Coin"),
    "resultButtons": ref(P + "ResultButtons", "CanvasGroup"),
    "btnNext": ref(P + "ResultButtons/NextSlot"),
    "btnReplay": ref(P + "ResultButtons/ReplaySlot"),
    "btnNextByAds": ref(P + "ResultButtons/SkipSlot"),
    "btnEarnX": ref(P + "ResultButtons/EarnXSlot"),
    "skinUnlockProgress": ref(P + "ResultLabel/Gift"),
    "unlockItemProgress": ref(P + "InGame/RightSide/Gift"),
    "resultWin": ref(P + "ResultLabel/Card/Win", "CanvasGroup"),
    "resultFail": ref(P + "ResultLabel/Card/Fail", "CanvasGroup"),
    "eVictory": ref("Confetti", "ParticleEffect"),
    "levelCurrent": ref(P + "InGame/LevelPill/Level", "UIText"),
    "btnSettings": ref(P + "Home/SettingsButtonSlot/SettingsButton", "UIButton"),
    "btnSound": ref(P + "Home/Settings/Panel/Sound", "UIToggleSpriteSwap"),
    "btnMusic": ref(P + "Home/Settings/Panel/Music", "UIToggleSpriteSwap"),
    "btnHaptic": ref(P + "Home/Settings/Panel/Haptic", "UIToggleSpriteSwap"),
    "settingUI": ref(P + "Home/Settings", "CanvasGroup"),
    "btnHint": ref(P + "InGame/HintSlot"),
    "levelSelectorUI": ref(P + "Selector"),
    "animateButtonHintDelay": 4,
    "notice": ref(P + "Notice", "CanvasGroup"),
    "txtNotice": ref(P + "Notice/Text", "UIText"),
}

# The gift's sparkle when it is claimed: a small world burst that the widget moves to where it shows.
gift_burst = node("GiftBurst", (0, 0), [{
    "type": "ParticleEffect", "sortingOrder": 60, "playOnAwake": False, "looping": False, "duration": 0.2,
    "burst": 40, "rate": 0, "maxParticles": 80, "lifetime": [0.5, 0.9], "speed": [2, 5], "size": [0.12, 0.22],
    "direction": 90, "spread": 360, "radius": 0.3, "gravity": 3, "colors": [GOLD, WHITE, ORANGE, PURPLE],
    "shape": "Dot", "fadeOut": True}])

# The store builds its cells into the shop's brush and hat pages when the scene starts (the line
# drawer and the player read its cell lists in every level), so it sits on an object that is active
# from the start, not on the shop panel, which is switched off while hidden.
store = node("Store", (0, 0), [{
    "type": "Store", "storeItemTemplate": "UI/StoreItem",
    "grids": [ref(SH + "Card/Pages/" + n + "/Scroll/Grid") for n, _, _ in SHOP_TABS],
    "tabContents": [ref(SH + "Card/Pages/" + n) for n, _, _ in SHOP_TABS]}])

game_ui = node("GameUI", (0, 0), [controller, {"type": "StageFlowButtons"}], [canvas, confetti, gift_burst, store])


camera = node("MainCamera", (0, 0), [
    {"type": "CameraController", "GameCamera": ref("GameCamera", "Camera"), "UICamera": ref("UICamera", "Camera"),
     "minOrthoSize": 8, "minPerspectiveFOV": 35, "maxPerspectiveFOV": 40, "anim": ref("GameCamera"),
     "followScript": ref("", "TransformFollow"), "camEndSize": 0},
    {"type": "TransformFollow", "FollowAxis": "XY", "Stickiness": 0.5},
], [
    node("GameCamera", (0, 0), [{"type": "Camera", "orthographicSize": 8, "backgroundColor": "#8fc9ec",
                                 "fieldOfView": 40, "depth": 0}], tag="MainCamera"),
    node("UICamera", (0, 0), [{"type": "Camera", "orthographicSize": 8, "cullingMask": 0, "depth": 1}]),
])


write_json("UI/GameUI.json", game_ui)
write_json("UI/LevelItem.json", level_item)
write_json("UI/ShopItem.json", shop_item)
write_shop_pictures()
write_json("Camera/MainCamera.json", camera)
