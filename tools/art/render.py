"""Draws a battle map from its layers the way the battle board shows it: for each cell the tile
of the last non-zero layer among "bg" .. "flag2", turned as its tile id says.  An id whose flag
bits turn no tile keeps the tile below it; the board then shows that tile unturned, this drawing
keeps its turn (the generated maps hold no such ids)."""
import json
import os
import sys

from PIL import Image, ImageDraw

from common import ASSETS, LACQUER, JADE

SHOWN = ["bg", "river", "grass", "moun", "block", "flag1", "flag2"]


def decode(tile_id):
    """(tile number, degrees counter-clockwise) or None when the id keeps the old tile."""
    if tile_id <= 1024:
        return tile_id - 1, 0
    bits = bin(tile_id)[2:]
    number = (tile_id & ~0xE0000000) - 1
    if len(bits) == 32 and bits.startswith("101"):
        return number, 270
    if len(bits) == 31 and bits.startswith("11"):
        return number, 90
    if len(bits) == 32 and bits.startswith("110"):
        return number, 180
    return None


def load_atlas(name):
    with open(os.path.join(ASSETS, "Images", name + ".json"), encoding="utf-8") as fh:
        doc = json.load(fh)
    sheet = Image.open(os.path.join(ASSETS, "Images", doc["sheet"])).convert("RGBA")
    return [sheet.crop((x, y, x + w, y + h)) for (x, y, w, h) in (f["rect"] for f in doc["frames"])]


def render_map(path, cell=20, tiles=None, show_starts=True):
    tiles = tiles or load_atlas("colored")
    with open(path, encoding="utf-8") as fh:
        doc = json.load(fh)
    layers = {l["name"]: l["data"] for l in doc["layers"]}
    img = Image.new("RGBA", (30 * cell, 50 * cell), (0, 0, 0, 255))
    cache = {}
    for j in range(1500):
        x, y = j % 30, j // 30
        face, turn = None, 0
        for name in SHOWN:
            v = layers[name][j]
            if v:
                d = decode(v)
                if d:
                    face, turn = d
        if face is None:
            continue
        k = (face, turn)
        if k not in cache:
            cache[k] = tiles[face].rotate(turn).resize((cell, cell), Image.LANCZOS)
        img.alpha_composite(cache[k], (x * cell, y * cell))
    if show_starts:
        d = ImageDraw.Draw(img)
        for side, col in ((1, LACQUER), (2, JADE)):
            for j, v in enumerate(layers["army%d" % side]):
                if v:
                    x, y = j % 30, j // 30
                    m = cell // 5
                    d.ellipse((x * cell + m, y * cell + m, (x + 1) * cell - m, (y + 1) * cell - m),
                              outline=col + (255,), width=max(1, cell // 8))
    return img


if __name__ == "__main__":
    out = sys.argv[2] if len(sys.argv) > 2 else "/tmp/map.png"
    render_map(sys.argv[1], int(sys.argv[3]) if len(sys.argv) > 3 else 20).save(out)
