#!/usr/bin/env python3
"""Writes the character's face pictures (assets/Pictures/Faces/<Emotion>.png) from the face
shapes of assets/skeletons/player.json, so the ragdoll's face matches the animated figure's.

Each picture covers the head's inner disc (0.63 x 0.63 world units centred on the head) on a
transparent background; shapes are rasterised with 4 x 4 supersampling. Pure Python, no packages.
"""
import json
import os

import raster
from scenegen import ASSETS

HERE = os.path.join(ASSETS, "Pictures")
SIZE = 96           # pixels per side
SPAN = 0.63         # world units per side
CENTER = (0.0, 0.36)  # head centre in the head bone's space
SS = 4


if __name__ == "__main__":
    skel = json.load(open(os.path.join(ASSETS, "skeletons", "player.json")))
    faces = skel["skins"]["default"]["face"]
    os.makedirs(os.path.join(HERE, "Faces"), exist_ok=True)
    for name, shapes in faces.items():
        picture = raster.Picture(SIZE, CENTER, SPAN, ss=SS)
        picture.draw(shapes)
        picture.save(os.path.join(HERE, "Faces", name + ".png"))
        print("Faces/%s.png" % name)
