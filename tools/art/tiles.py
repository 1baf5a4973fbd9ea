"""The battle tile set "Images/colored": one atlas of 100 x 100 tiles and its rectangles.

Tile number n (0-based, the order below) is written in a map as tile id n + 1; a map may turn a
tile with the flag bits of the tile id (see battle/tile_id.h), which the river banks, the
bridge and the ford use to get their four orientations from one drawing.

Families repaint the land tiles for the look of a region: "loess" (the northern plains),
"verdant" (the river lands of the centre and south), "highland" (the west) and "frost" (the far
north and north-west).
"""
import math

from PIL import Image, ImageDraw, ImageFilter

from common import (ASSETS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, INK_SOFT, JADE, JADE_DARK, LACQUER,
                    LACQUER_DARK, SAND, WATER, WATER_DEEP, brush, down, mix, parchment, periodic_noise,
                    rng, shade, write_atlas)

T = 100          # final tile size
S = 2            # supersampling
W = T * S

FAMILIES = {
    "loess":    {"ground": (226, 206, 152), "grass": (98, 120, 50), "hill": (160, 142, 106), "tree": (58, 82, 44)},
    "verdant":  {"ground": (208, 212, 158), "grass": (66, 116, 50), "hill": (112, 140, 118), "tree": (40, 84, 48)},
    "highland": {"ground": (204, 196, 168), "grass": (86, 110, 66), "hill": (118, 124, 128), "tree": (44, 74, 56)},
    "frost":    {"ground": (230, 228, 216), "grass": (118, 130, 98), "hill": (150, 158, 170), "tree": (58, 80, 70)},
}
FAMILY_ORDER = ["loess", "verdant", "highland", "frost"]
LAND_KINDS = ["ground0", "ground1", "ground2", "ground3", "grass0", "grass1", "hill0", "hill1", "hill2",
              "forest", "rock", "peak", "wall", "palisade", "tent", "house", "flag1", "flag2", "crag"]
# Water masks: which sides have a bank.  Base drawings and how the others are turned from them.
WATER_BASES = ["water", "bank_n", "bank_ns", "bank_ne", "bank_nes", "pond"]
SHARED = WATER_BASES + ["ford", "bridge", "start1", "start2"]


def tile_names():
    names = []
    for fam in FAMILY_ORDER:
        names += [f"{fam}/{k}" for k in LAND_KINDS]
    names += SHARED
    return names


def canvas(fam, key):
    return parchment(W, W, FAMILIES[fam]["ground"], "ground", fam, key, grain=7, mottle=10).convert("RGBA")


def wrapped(fn):
    """Call fn(dx, dy) for the tile and its eight neighbours so strokes crossing an edge wrap."""
    for dy in (-W, 0, W):
        for dx in (-W, 0, W):
            fn(dx, dy)


def layer():
    im = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    return im, ImageDraw.Draw(im)


def tuft(d, r, x, y, colour, size):
    for _ in range(r.randint(3, 5)):
        a = r.uniform(-0.6, 0.6)
        L = size * r.uniform(0.7, 1.2)
        brush(d, [(x, y), (x + math.sin(a) * L * 0.5, y - L * 0.55), (x + math.sin(a) * L, y - L)],
              r.uniform(2.0, 3.2), colour + (230,), taper=(0.9, 0.1))


def ground(fam, v):
    img = canvas(fam, v)
    r = rng("ground", fam, v)
    lay, d = layer()
    f = FAMILIES[fam]
    if v == 1:      # pebbles
        for _ in range(r.randint(3, 5)):
            x, y = r.uniform(30, 170), r.uniform(30, 170)
            rx, ry = r.uniform(5, 10), r.uniform(4, 7)
            d.ellipse((x - rx, y - ry, x + rx, y + ry), fill=shade(f["ground"], 0.86) + (255,),
                      outline=INK_SOFT + (200,), width=2)
    elif v == 2:    # tufts of grass
        for _ in range(r.randint(2, 3)):
            tuft(d, r, r.uniform(35, 165), r.uniform(60, 170), f["grass"], 22)
    elif v == 3:    # dry cracks, or flowers on the greener ground
        if fam == "verdant":
            for _ in range(5):
                x, y = r.uniform(30, 170), r.uniform(30, 170)
                for k in range(5):
                    a = k * 2 * math.pi / 5
                    d.ellipse((x + 5 * math.cos(a) - 3, y + 5 * math.sin(a) - 3, x + 5 * math.cos(a) + 3,
                               y + 5 * math.sin(a) + 3), fill=(196, 92, 80, 230))
                d.ellipse((x - 2, y - 2, x + 2, y + 2), fill=GOLD + (255,))
        else:
            for _ in range(2):
                x, y = r.uniform(40, 160), r.uniform(40, 160)
                pts = [(x, y)]
                for _ in range(3):
                    x += r.uniform(-18, 18)
                    y += r.uniform(8, 20)
                    pts.append((x, y))
                brush(d, pts, 2.2, INK_SOFT + (120,))
    else:           # a few specks
        for _ in range(6):
            x, y = r.uniform(20, 180), r.uniform(20, 180)
            d.ellipse((x - 1.5, y - 1.5, x + 1.5, y + 1.5), fill=INK_SOFT + (90,))
    img.alpha_composite(lay)
    return img


def grass(fam, v):
    f = FAMILIES[fam]
    img = canvas(fam, "grass%d" % v)
    # a green wash over the whole tile, so that grass cells read as one meadow
    n = periodic_noise(W, W, 4, "grasswash", fam, v)
    wash = Image.new("RGBA", (W, W), f["grass"] + (0,))
    a = ((0.42 + 0.12 * n) * 255).clip(0, 255).astype("uint8")
    wash.putalpha(Image.fromarray(a, "L"))
    img.alpha_composite(wash)
    r = rng("grass", fam, v)
    lay, d = layer()
    if v == 0:
        blades = [(r.uniform(0, W), r.uniform(0, W), r.random()) for _ in range(26)]
        blades.sort(key=lambda b: b[1])

        def draw(dx, dy):
            for (x, y, t) in blades:
                col = shade(f["grass"], 0.55 + 0.35 * t)
                rr = rng("blade", x, y)
                tuft(d, rr, x + dx, y + dy, col, 26)
        wrapped(draw)
    else:
        bushes = [(r.uniform(0, W), r.uniform(0, W), r.uniform(16, 26)) for _ in range(7)]
        bushes.sort(key=lambda b: b[1])

        def draw(dx, dy):
            for (x, y, s) in bushes:
                x, y = x + dx, y + dy
                d.ellipse((x - s, y - s * 0.8, x + s, y + s * 0.7), fill=shade(f["grass"], 0.75) + (255,))
                d.ellipse((x - s * 0.7, y - s * 0.75, x + s * 0.4, y + s * 0.1), fill=shade(f["grass"], 1.15) + (255,))
                d.arc((x - s, y - s * 0.8, x + s, y + s * 0.7), 170, 370, fill=INK + (200,), width=3)
        wrapped(draw)
    img.alpha_composite(lay)
    return img


def peak_shape(r, cx, base, width, height):
    """A mountain outline: a list of points from the left foot over the summit to the right foot."""
    pts = [(cx - width / 2, base)]
    steps = 5
    for i in range(1, steps):
        t = i / steps
        x = cx - width / 2 + width * t
        h = height * (1 - abs(t - 0.5) * 2) ** 0.8
        pts.append((x + r.uniform(-4, 4), base - h + r.uniform(-6, 6) * (1 - abs(t - 0.5))))
    pts.insert(3, (cx + r.uniform(-5, 5), base - height))
    pts.append((cx + width / 2, base))
    return pts


def draw_mountain(img, r, cx, base, width, height, wash, dark=False, snow=False):
    lay, d = layer()
    pts = peak_shape(r, cx, base, width, height)
    summit = min(pts, key=lambda p: p[1])
    d.polygon(pts, fill=shade(wash, 1.12 if not dark else 0.7) + (255,))
    # shadow side to the right of the summit
    right = [summit] + [p for p in pts if p[0] > summit[0]] + [(summit[0] + width * 0.05, base)]
    d.polygon(right, fill=shade(wash, 0.8 if not dark else 0.45) + (255,))
    if snow:
        sx, sy = summit
        cap = [(sx - height * 0.22, sy + height * 0.28), (sx, sy), (sx + height * 0.2, sy + height * 0.3),
               (sx + height * 0.06, sy + height * 0.22), (sx - height * 0.06, sy + height * 0.3)]
        d.polygon(cap, fill=(246, 246, 244, 255))
    # texture strokes on the shadow side
    for _ in range(4):
        t = r.uniform(0.2, 0.8)
        x0 = summit[0] + (width / 2) * t * 0.8
        y0 = summit[1] + (base - summit[1]) * t
        brush(d, [(x0, y0), (x0 - 8, y0 + 14)], 2.5, INK + (150,))
    brush(d, pts[:4], 5 if not dark else 6, INK + (255,), taper=(0.3, 0.6))
    brush(d, pts[3:], 4 if not dark else 6, INK + (235,), taper=(0.6, 0.3))
    lay = lay.filter(ImageFilter.GaussianBlur(0.4))
    img.alpha_composite(lay)


def hill(fam, v):
    f = FAMILIES[fam]
    img = ground(fam, 0 if v != 1 else 2)
    r = rng("hill", fam, v)
    snow = fam == "frost"
    if v == 0:
        draw_mountain(img, r, 100, 168, 170, 120, f["hill"], snow=snow)
    elif v == 1:
        draw_mountain(img, r, 70, 150, 120, 95, f["hill"], snow=snow)
        draw_mountain(img, r, 130, 180, 130, 95, f["hill"], snow=snow)
    else:
        draw_mountain(img, r, 110, 160, 150, 110, f["hill"], snow=snow)
        lay, d = layer()
        for (x, y) in ((40, 178), (168, 182)):
            pine(d, x, y, 26, f["tree"])
        img.alpha_composite(lay)
    return img


def pine(d, x, y, s, colour):
    d.line((x, y, x, y - s * 1.7), fill=(80, 56, 36, 255), width=3)
    for k in range(3):
        yy = y - s * 0.45 - k * s * 0.42
        ww = s * (0.75 - k * 0.18)
        d.polygon([(x - ww, yy), (x, yy - s * 0.6), (x + ww, yy)], fill=shade(colour, 1 + 0.08 * k) + (255,),
                  outline=INK + (255,))


def forest(fam):
    f = FAMILIES[fam]
    img = ground(fam, 2)
    lay, d = layer()
    dark = Image.new("RGBA", (W, W), shade(f["tree"], 0.8) + (90,))
    img.alpha_composite(dark)
    r = rng("forest", fam)
    trees = [(x + r.uniform(-8, 8), y + r.uniform(-6, 6)) for y in (70, 120, 175) for x in (30, 100, 170)]
    trees += [(65, 95), (135, 95), (65, 150), (135, 150)]
    trees.sort(key=lambda p: p[1])
    for (x, y) in trees:
        pine(d, x, y, r.uniform(28, 34), shade(f["tree"], r.uniform(0.8, 1.1)))
    img.alpha_composite(lay)
    return img


def rock(fam):
    f = FAMILIES[fam]
    img = ground(fam, 1)
    r = rng("rock", fam)
    lay, d = layer()
    pts = [(22, 178), (30, 110), (58, 62), (96, 40), (132, 58), (170, 92), (182, 150), (178, 180)]
    pts = [(x + r.uniform(-5, 5), y + r.uniform(-5, 5)) for (x, y) in pts]
    d.polygon(pts, fill=shade(f["hill"], 0.62) + (255,))
    d.polygon([pts[3], pts[4], pts[5], pts[6], pts[7], (100, 180)], fill=shade(f["hill"], 0.4) + (255,))
    for i in range(5):
        x = 50 + i * 24
        brush(d, [(x, 80 + r.uniform(-10, 10)), (x - 10, 130), (x - 4, 170)], 3, INK + (160,))
    brush(d, pts, 7, INK + (255,), taper=(0.5, 0.5))
    d.line((14, 182, 186, 182), fill=INK + (200,), width=4)
    img.alpha_composite(lay)
    return img


def peak(fam):
    f = FAMILIES[fam]
    img = ground(fam, 0)
    r = rng("peak", fam)
    draw_mountain(img, r, 100, 190, 196, 178, shade(f["hill"], 0.9), dark=True, snow=True)
    return img


def crag(fam):
    """The inside of a mountain mass: broken rock that joins seamlessly with itself."""
    f = FAMILIES[fam]
    base = shade(f["hill"], 0.78)
    img = parchment(W, W, base, "crag", fam, grain=9, mottle=22, cutoff=3).convert("RGBA")
    r = rng("crag", fam)
    lay, d = layer()
    # many small strokes and no large features, so the repeat from cell to cell does not show
    strokes = [(r.uniform(0, W), r.uniform(0, W), r.uniform(8, 22), r.random()) for _ in range(34)]

    def draw(dx, dy):
        for (x, y, L, k) in strokes:
            if k < 0.3:   # a light face beside some strokes
                brush(d, [(x + dx + 4, y + dy), (x + dx + 4 - L * 0.5, y + dy + L)], 4, shade(base, 1.3) + (150,))
            brush(d, [(x + dx, y + dy), (x + dx - L * 0.5, y + dy + L)], 2.5, INK + (120 + int(80 * k),))
    wrapped(draw)
    img.alpha_composite(lay)
    return img


def wall(fam):
    img = ground(fam, 0)
    lay, d = layer()
    stone, dark = (150, 146, 136), (104, 100, 94)
    d.rectangle((0, 52, W, 176), fill=stone + (255,))
    d.rectangle((0, 150, W, 176), fill=dark + (255,))
    for row, y in enumerate(range(62, 150, 22)):
        off = 0 if row % 2 == 0 else 25
        d.line((0, y, W, y), fill=INK_SOFT + (170,), width=2)
        for x in range(-25 + off, W, 50):
            d.line((x, y, x, y + 22), fill=INK_SOFT + (170,), width=2)
    for x in range(0, W, 50):     # battlements along the top
        d.rectangle((x + 6, 26, x + 34, 54), fill=stone + (255,), outline=INK + (255,), width=3)
    d.line((0, 52, W, 52), fill=INK + (255,), width=4)
    d.line((0, 176, W, 176), fill=INK + (255,), width=5)
    d.rectangle((0, 44, W, 52), fill=LACQUER_DARK + (255,))
    img.alpha_composite(lay)
    return img


def palisade(fam):
    img = ground(fam, 2)
    lay, d = layer()
    r = rng("palisade", fam)
    for x in range(8, W, 24):
        top = 40 + r.uniform(-6, 6)
        col = (132 + r.randint(-12, 12), 92, 54)
        d.polygon([(x, 172), (x, top + 12), (x + 10, top), (x + 20, top + 12), (x + 20, 172)],
                  fill=col + (255,), outline=INK + (255,))
    for y in (80, 140):
        d.rectangle((0, y, W, y + 8), fill=(96, 64, 36, 255), outline=INK + (255,))
    img.alpha_composite(lay)
    return img


def tent(fam):
    img = ground(fam, 0)
    lay, d = layer()
    d.polygon([(22, 176), (100, 40), (178, 176)], fill=(238, 230, 208, 255), outline=INK + (255,))
    d.polygon([(100, 40), (178, 176), (120, 176)], fill=(206, 196, 170, 255))
    d.polygon([(84, 176), (100, 112), (116, 176)], fill=INK + (255,))
    d.line((22, 176, 178, 176), fill=INK + (255,), width=4)
    brush(d, [(22, 176), (100, 40), (178, 176)], 6, INK + (255,), smooth=False, taper=(0.6, 0.6))
    d.polygon([(40, 150), (160, 150), (166, 160), (34, 160)], fill=LACQUER + (255,))
    d.line((100, 40, 100, 18), fill=INK + (255,), width=4)
    d.polygon([(100, 18), (128, 26), (100, 34)], fill=GOLD + (255,))
    img.alpha_composite(lay)
    return img


def house(fam):
    img = ground(fam, 1)
    lay, d = layer()
    d.rectangle((40, 100, 160, 176), fill=(222, 210, 182, 255), outline=INK + (255,), width=3)
    for x in (52, 96, 140):
        d.rectangle((x, 104, x + 8, 176), fill=LACQUER + (255,))
    d.rectangle((88, 130, 112, 176), fill=INK_SOFT + (255,))
    # curved roof with up-turned eaves
    roof = [(12, 92), (40, 100), (100, 104), (160, 100), (188, 92), (164, 60), (100, 44), (36, 60)]
    d.polygon(roof, fill=(54, 58, 66, 255))
    for x in range(40, 166, 14):
        d.line((x, 58 + abs(x - 100) * 0.1, x - (x - 100) * 0.15, 100), fill=(90, 96, 106, 255), width=2)
    brush(d, roof + [roof[0]], 4, INK + (255,), smooth=False, taper=(1, 1))
    d.line((60, 46, 140, 46), fill=INK + (255,), width=6)
    img.alpha_composite(lay)
    return img


def flag(fam, side):
    img = ground(fam, 0)
    lay, d = layer()
    col = LACQUER if side == 1 else JADE
    dark = LACQUER_DARK if side == 1 else JADE_DARK
    d.ellipse((40, 156, 160, 190), fill=(150, 120, 84, 255), outline=INK + (255,), width=3)
    d.ellipse((54, 160, 146, 182), fill=(176, 144, 100, 255))
    d.rectangle((92, 20, 100, 176), fill=(88, 60, 36, 255), outline=INK + (255,))
    d.ellipse((88, 12, 104, 28), fill=GOLD + (255,), outline=INK + (255,), width=2)
    banner = [(100, 30), (176, 38), (168, 66), (178, 96), (100, 104)]
    d.polygon(banner, fill=col + (255,))
    d.polygon([(100, 88), (178, 96), (100, 104)], fill=dark + (255,))
    d.line(banner + [banner[0]], fill=GOLD + (255,), width=4)
    d.ellipse((120, 48, 152, 80), fill=GOLD_LIGHT + (255,), outline=GOLD_DARK + (255,), width=3)
    d.ellipse((129, 57, 143, 71), fill=dark + (255,))
    img.alpha_composite(lay)
    return img


# --- water -------------------------------------------------------------------------------------

def water_base(key, shallow=0.0):
    base = mix(WATER, SAND, shallow)
    img = parchment(W, W, base, "water", key, grain=4, mottle=14, cutoff=2.5).convert("RGBA")
    r = rng("ripples", key)
    lay, d = layer()
    ripples = [(r.uniform(0, W), r.uniform(0, W), r.uniform(18, 34)) for _ in range(9)]

    def draw(dx, dy):
        for (x, y, L) in ripples:
            x, y = x + dx, y + dy
            brush(d, [(x - L, y + 3), (x - L / 2, y - 2), (x, y), (x + L / 2, y - 2), (x + L, y + 3)],
                  3.0, (230, 240, 236, 170))
            brush(d, [(x - L * 0.7, y + 8), (x, y + 6), (x + L * 0.7, y + 8)], 2.0, WATER_DEEP + (170,))
    wrapped(draw)
    img.alpha_composite(lay)
    return img


def bank_depth(x):
    # same depth at both corners, so neighbouring bank tiles meet
    return 30 + 7 * math.sin(2 * math.pi * x / W) + 4 * math.sin(6 * math.pi * x / W)


def bank_layer():
    """Sand and shoreline for a bank along the top edge."""
    lay, d = layer()
    top = [(x, bank_depth(x)) for x in range(0, W + 1, 5)]
    d.polygon([(0, 0)] + top + [(W, 0)], fill=SAND + (255,))
    brush(d, top, 5, INK + (235,), smooth=False, taper=(1, 1))
    # a wet line just off the shore
    brush(d, [(x, y + 9) for (x, y) in top], 2, (236, 244, 240, 150), smooth=False, taper=(1, 1))
    return lay


def water(mask_sides, key):
    img = water_base(key)
    for side in mask_sides:
        lay = bank_layer()
        lay = lay.rotate({"n": 0, "w": 90, "s": 180, "e": 270}[side])
        img.alpha_composite(lay)
    return img


def ford():
    img = water_base("ford", shallow=0.42)
    lay, d = layer()
    r = rng("ford")
    for y in (28, 100, 172):     # a line of stepping stones, crossing from top to bottom
        for x in (72, 128):
            x2, y2 = x + r.uniform(-6, 6), y + r.uniform(-5, 5)
            d.ellipse((x2 - 22, y2 - 15, x2 + 22, y2 + 15), fill=(176, 168, 150, 255), outline=INK + (255,), width=3)
            d.ellipse((x2 - 14, y2 - 11, x2 + 6, y2 - 1), fill=(206, 198, 180, 255))
    img.alpha_composite(lay)
    return img


def bridge():
    img = water_base("bridge")
    lay, d = layer()
    # the left half of a two-cell bridge (the right half is this tile turned round); the way runs
    # top to bottom, planks lie across it
    d.rectangle((30, 0, W, W), fill=(48, 40, 32, 90))
    d.rectangle((36, 0, W, W), fill=(150, 108, 66, 255))
    for y in range(0, W, 20):
        d.line((36, y, W, y), fill=(96, 64, 38, 255), width=3)
    d.rectangle((30, 0, 42, W), fill=LACQUER + (255,), outline=INK + (255,))
    for y in (40, 140):
        d.rectangle((26, y, 46, y + 16), fill=GOLD + (255,), outline=INK + (255,))
    img.alpha_composite(lay)
    return img


def start_marker(side):
    img = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    d = ImageDraw.Draw(img)
    col = LACQUER if side == 1 else JADE
    d.ellipse((30, 30, 170, 170), outline=col + (255,), width=10)
    f = __import__("common").font(90)
    d.text((100, 100), str(side), fill=col + (255,), font=f, anchor="mm")
    return img


def build_tile(name):
    if "/" in name:
        fam, kind = name.split("/")
        if kind.startswith("ground"):
            return ground(fam, int(kind[-1]))
        if kind.startswith("grass"):
            return grass(fam, int(kind[-1]))
        if kind.startswith("hill"):
            return hill(fam, int(kind[-1]))
        return {"forest": forest, "rock": rock, "peak": peak, "wall": wall, "palisade": palisade,
                "tent": tent, "house": house, "crag": crag, "flag1": lambda f: flag(f, 1), "flag2": lambda f: flag(f, 2)}[kind](fam)
    masks = {"water": "", "bank_n": "n", "bank_ns": "ns", "bank_ne": "ne", "bank_nes": "nes", "pond": "nesw"}
    if name in masks:
        return water(masks[name], "w")
    if name == "ford":
        return ford()
    if name == "bridge":
        return bridge()
    if name == "start1":
        return start_marker(1)
    if name == "start2":
        return start_marker(2)
    raise KeyError(name)


def main():
    names = tile_names()
    frames = [down(build_tile(n), (T, T)) for n in names]
    write_atlas(frames, T, T, 16, f"{ASSETS}/Images/colored.png", f"{ASSETS}/Images/colored.json",
                names=names, extra={"tileIdBase": 1})
    print(f"tiles: {len(frames)}")


if __name__ == "__main__":
    main()
