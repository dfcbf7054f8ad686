#!/usr/bin/env python3
"""Writes the brush and hat store's cell template (assets/UI/StoreItem.json): a 260 x 300 card with
the item's picture, the selection marker (a green frame and "IN USE"), a USE button, a watch-video
button, a padlock for items no button unlocks, a purchase button that the cell never shows (store
items have no price) and the brush preview skeleton shown on the chosen brush.

Run from anywhere: python3 tools/assetgen/make_store.py.
"""
from scenegen import ref, write_json
from uikit import BLUE, CREAM, GOLD, GREEN, INK, ORANGE, PURPLE, SHADOW, WHITE, image, node, rect, stretch, text


def label(t, size, color=WHITE):
    return text(t, size, color, wrap=False)


def call(operation):
    return {"target": ref(""), "component": "StoreItem", "operation": operation}


def button(name, color, caption, operation, children=None):
    return node(name, (0, -112), [rect((210, 64)), image(color, 32),
                                  {"type": "UIButton", "onPress": [call(operation)]}],
                [node("Caption", (0, 0), [rect((210, 64)), label(caption, 30)])] + (children or []))


padlock = node("Lock", (88, 118), [rect((64, 72))], [
    node("Shackle", (0, 14), [rect((42, 46)), image("#9aa1b2", 21, raycast=False)], [
        node("Hole", (0, -4), [rect((22, 34)), image(CREAM, 11, raycast=False)])]),
    node("Body", (0, -14), [rect((58, 42)), image("#9aa1b2", 9, raycast=False)]),
])

cell = node("StoreItem", (0, 0), [
    rect((260, 300)),
    {"type": "StoreItem", "avatar": ref("Avatar", "UIImage"), "btnWatchAds": ref("WatchAds"), "btnUse": ref("Use"),
     "select": ref("Select"), "txtUC": ref("WatchAds/Caption", "UIText"), "btnPurchase": ref("Purchase"),
     "txtCost": ref("Purchase/Caption", "UIText"), "txtUnlockAtLevel": ref("Locked", "UIText"),
     "backgroud": ref("Face", "UIImage"), "spineAnimBrush": ref("PreviewBrush", "SpineAnimManager"),
     "lockMark": ref("Lock")},
], [
    node("Shadow", (0, -8), [stretch(), image(SHADOW, 40, raycast=False)]),
    node("Face", (0, 0), [stretch(), image(WHITE, 40, raycast=False)]),
    node("Select", (0, 0), [stretch(), image(GREEN, 40, raycast=False)], [
        node("Inner", (0, 0), [rect((236, 276)), image("#eafaf1", 30, raycast=False)]),
        node("Caption", (0, -112), [rect((210, 64)), label("IN USE", 30, GREEN)]),
    ], active=False),
    node("Avatar", (0, 22), [rect((160, 160)), image(WHITE, 0, raycast=False, preserveAspect=True)]),
    node("PreviewBrush", (0, 22), [rect((200, 200)),
                                   {"type": "SkeletonGraphic", "skeletonDataAsset": "skeletons/preview_brush.json",
                                    "initialSkinName": "default", "startingAnimation": "Idle", "unitSize": 62},
                                   {"type": "UISkeleton"},
                                   {"type": "SpineAnimManager", "skeletonGraphic": ref("PreviewBrush", "SkeletonGraphic")}],
         active=False),
    button("Use", BLUE, "USE", "OnUse"),
    button("WatchAds", PURPLE, "\u25b6 FREE", "WatchAds", [
        node("Ad", (88, 28), [rect((64, 38)), image(GOLD, 12, raycast=False)], [
            node("Mark", (0, 0), [rect((64, 38)), label("AD", 22, INK)])])]),
    button("Purchase", ORANGE, "BUY", "OnPurchase"),
    node("Locked", (0, -112), [rect((210, 64)), label("", 26, "#9aa1b2")]),
    padlock,
])
cell["children"][-3]["active"] = False  # Purchase: store items have no price

write_json("UI/StoreItem.json", cell)
print("UI/StoreItem.json")
