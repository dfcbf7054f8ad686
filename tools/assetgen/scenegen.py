"""Helpers shared by the scene and template generators: object and component records in the
engine's template format, and writing them under assets/."""
import json
import os

ASSETS = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "assets")


def asset_path(*parts):
    return os.path.join(ASSETS, *parts)


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def obj(name, pos=(0, 0), components=None, children=None, digits=None, **kw):
    """An object entry; `digits` rounds the position (None keeps it as given)."""
    x, y = pos[0], pos[1]
    if digits is not None:
        x, y = round(x, digits), round(y, digits)
    o = {"name": name, "position": [x, y]}
    o.update(kw)
    o["components"] = components or []
    if children:
        o["children"] = children
    return o


def shape(kind, color, order, **kw):
    c = {"type": "ShapeRenderer", "shape": kind, "fillColor": color, "sortingOrder": order}
    c.update(kw)
    return c


def write_json(rel, data):
    """Writes `data` to assets/<rel> (rel includes the extension), one space of indent."""
    path = asset_path(rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")
