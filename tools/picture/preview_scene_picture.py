#!/usr/bin/python3
"""Shows the scene's picture where the scene draws it: a 320 x 200 frame with
the picture's top-left pixel at (91, 50), in the palette table's colours, and
the same frame enlarged to 960 x 720 as a 4:3 screen shows it.

usage: preview_scene_picture.py [OUTPUT_DIR]   (default: ./preview)
"""
import os
import sys

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SCENE = os.path.join(HERE, "..", "..", "resources", "scene")
LEFT, TOP = 91, 50


def palette_table():
    colours = {}
    with open(os.path.join(SCENE, "scene_palette.txt")) as f:
        for line in f:
            fields = line.split("#")[0].split()
            if fields:
                index, r, g, b = map(int, fields)
                colours[index] = tuple(v * 255 // 63 for v in (r, g, b))
    return colours


def main():
    out_dir = sys.argv[1] if len(sys.argv) > 1 else "preview"
    os.makedirs(out_dir, exist_ok=True)
    colours = palette_table()
    picture = Image.open(os.path.join(SCENE, "scene_picture.png"))
    frame = Image.new("RGB", (320, 200))
    src, dst = picture.load(), frame.load()
    for y in range(picture.height):
        for x in range(picture.width):
            if src[x, y]:
                dst[LEFT + x, TOP + y] = colours[src[x, y]]
    frame.save(os.path.join(out_dir, "scene_picture_frame.png"))
    frame.resize((960, 720), Image.NEAREST).save(os.path.join(out_dir, "scene_picture_4x3.png"))
    print(os.path.join(out_dir, "scene_picture_frame.png"))


if __name__ == "__main__":
    main()
