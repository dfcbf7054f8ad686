"""The interface generators' common pieces: the game's palette and the UI components (rectangle,
image, text, object) every panel and cell template is made of."""
import scenegen

BOLD = "fonts/DejaVuSans-Bold.ttf"
NAVY = "#1b2a49"
INK = "#343a4a"
WHITE = "#ffffff"
CREAM = "#fff8ee"
ORANGE = "#ff8a3d"
GREEN = "#3cbf7c"
BLUE = "#3a86ff"
GOLD = "#ffc83d"
PURPLE = "#8e6bd8"
RED = "#e63946"
GREY = "#c9ceda"
SHADOW = "#00000040"


def rect(size, anchor=(0.5, 0.5), pivot=(0.5, 0.5), anchor_max=None):
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor_max or anchor),
            "pivot": list(pivot), "sizeDelta": list(size)}


def stretch():
    return rect((0, 0), (0, 0), (0.5, 0.5), (1, 1))


def image(color, radius=0, raycast=True, **kw):
    c = {"type": "UIImage", "color": color, "cornerRadius": radius, "raycastTarget": raycast}
    c.update(kw)
    return c


def text(t, size, color=WHITE, align="MiddleCenter", font=BOLD, wrap=True):
    return {"type": "UIText", "text": t, "fontSize": size, "color": color, "alignment": align, "font": font,
            "wrap": wrap}


def node(name, pos=(0, 0), components=None, children=None, **kw):
    return scenegen.obj(name, pos, components, children, **kw)
