"""The campaign map picture "Images/campaign_map" (a stylised map of Han China: coast, the Yellow
River and the Yangtze with their main tributaries, lakes, mountain ranges, the Great Wall) and
"Images/campaign_map.markers": the 39 marker positions at the cities' real places and the 39 flag colours.

Projection: longitude and latitude map linearly onto the picture, with the longitude scale
shortened by cos 33 degrees so that the land keeps its shape.
"""
import colorsys
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from common import (ASSETS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, INK_SOFT, LACQUER, LACQUER_DARK, ROOT, brush,
                    down, font, parchment, periodic_noise, rng, write_json)

SIZE = 1440
S = 2
LON0, LON1 = 100.0, 125.5
LAT1 = 44.0
KX = SIZE / (LON1 - LON0)
KY = KX / math.cos(math.radians(33))

COAST = [(125.6, 40.0), (124.2, 39.8), (122.9, 39.4), (122.2, 39.0), (121.2, 38.8), (121.6, 39.4),
         (121.8, 40.0), (122.2, 40.6), (121.0, 40.9), (120.5, 40.5), (119.5, 39.8), (118.5, 39.1),
         (117.7, 38.8), (117.8, 38.2), (118.9, 37.6), (119.5, 37.2), (120.0, 37.5), (120.8, 37.8),
         (122.5, 37.4), (121.5, 36.8), (120.3, 36.0), (119.2, 35.0), (120.2, 34.0), (120.8, 32.7),
         (121.9, 31.7), (121.9, 30.9), (121.0, 30.5), (122.0, 29.9), (121.6, 28.5), (120.7, 27.8),
         (119.7, 26.5), (118.9, 25.2), (117.5, 24.0), (116.0, 22.9), (113.5, 22.2), (111.0, 21.5),
         (110.0, 20.5)]
RIVERS = {
    "Yellow River": ([(100.0, 35.9), (101.5, 35.9), (103.6, 36.1), (104.6, 37.4), (105.8, 37.5), (106.6, 39.0),
                      (107.0, 40.3), (108.5, 40.8), (110.0, 40.6), (111.2, 40.2), (111.4, 39.4), (110.6, 38.5),
                      (110.4, 37.2), (110.5, 35.6), (110.3, 34.6), (111.2, 34.8), (112.5, 34.9), (113.6, 34.95),
                      (114.5, 35.3), (115.3, 36.0), (116.2, 36.7), (117.2, 37.3), (118.3, 37.6), (118.9, 37.6)], 9),
    "Yangtze": ([(100.0, 28.2), (100.8, 27.2), (101.8, 26.4), (102.9, 26.3), (104.0, 27.8), (104.6, 28.8),
                 (105.4, 28.9), (106.6, 29.56), (107.4, 29.8), (108.4, 30.8), (109.5, 31.0), (110.4, 31.0),
                 (111.3, 30.7), (112.2, 30.25), (112.9, 29.7), (113.1, 29.4), (113.9, 30.0), (114.3, 30.55),
                 (115.0, 30.2), (115.9, 29.75), (116.5, 30.0), (117.1, 30.5), (117.8, 31.0), (118.4, 31.5),
                 (118.8, 32.08), (119.4, 32.2), (120.3, 31.95), (121.0, 31.8), (121.9, 31.6)], 10),
    "Han": ([(106.2, 33.0), (107.0, 33.1), (108.5, 32.8), (109.9, 32.8), (111.0, 32.6), (111.6, 32.4),
             (112.1, 32.05), (112.4, 31.4), (112.7, 30.8), (113.6, 30.6), (114.3, 30.57)], 5),
    "Huai": ([(113.2, 32.4), (114.0, 32.4), (115.5, 32.5), (116.5, 32.6), (117.4, 33.0), (118.5, 33.3),
              (119.2, 33.7), (120.2, 34.1)], 5),
    "Wei": ([(104.3, 34.8), (105.7, 34.6), (107.2, 34.4), (108.9, 34.35), (109.9, 34.55), (110.3, 34.6)], 4),
    "Xiang": ([(110.8, 25.3), (111.6, 26.2), (112.6, 27.0), (113.0, 28.2), (112.9, 29.0), (113.0, 29.3)], 4),
    "Fen": ([(112.0, 38.9), (112.5, 37.8), (111.8, 36.6), (111.0, 35.6), (110.5, 35.5)], 3),
    "Gan": ([(115.0, 25.9), (115.2, 27.1), (115.8, 28.2), (116.1, 28.9)], 3),
    "Min": ([(103.6, 31.6), (103.8, 30.8), (104.0, 29.8), (104.6, 28.8)], 3),
    "Liao": ([(123.8, 42.8), (123.0, 42.0), (122.4, 41.0), (122.1, 40.7)], 4),
}
LAKES = [(112.9, 29.15, 0.55, 0.32), (116.3, 29.1, 0.35, 0.5), (120.2, 31.2, 0.35, 0.3), (117.4, 31.5, 0.25, 0.18)]
RANGES = [((112.6, 35.3), (114.4, 39.6), 9), ((105.3, 34.0), (111.4, 33.7), 12), ((107.0, 32.3), (110.5, 31.5), 7),
          ((115.2, 40.7), (119.6, 40.5), 7), ((116.6, 36.3), (117.6, 36.1), 2), ((110.6, 25.3), (115.2, 24.9), 8),
          ((116.6, 26.6), (118.6, 28.6), 5), ((101.0, 28.6), (101.6, 33.6), 8), ((100.4, 38.8), (103.5, 36.9), 6),
          ((110.9, 36.2), (111.6, 38.9), 5), ((114.0, 31.6), (116.4, 31.0), 4), ((109.4, 28.4), (111.0, 29.3), 4),
          ((102.0, 24.5), (104.5, 24.2), 5), ((104.3, 31.8), (106.0, 32.4), 4), ((120.2, 42.2), (124.5, 41.6), 6),
          ((118.5, 29.6), (120.0, 29.2), 3)]
WALL = [(101.0, 38.9), (102.6, 38.2), (104.5, 37.8), (106.5, 38.8), (108.2, 39.9), (110.0, 40.3), (111.5, 40.5),
        (113.5, 40.8), (115.5, 40.7), (117.5, 40.5), (119.5, 40.2), (121.0, 40.9), (122.6, 41.6)]
SEA_LABELS = [("渤海", 120.0, 39.0), ("东海", 123.3, 29.5), ("黄海", 123.0, 35.5)]
RIVER_LABELS = [("河", 108.3, 41.2), ("江", 110.0, 30.6)]


def project(lon, lat, scale=1):
    return ((lon - LON0) * KX * scale, (LAT1 - lat) * KY * scale)


def flag_colours():
    """39 flag colours: 0 (no kingdom) is a pale grey; the others are as far apart as can be in a
    perceptual colour space, none too light for a white flag on parchment."""
    def lab(c):
        def lin(v):
            v /= 255
            return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
        r, g, b = (lin(v) for v in c)
        x = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.9505
        y = 0.2126 * r + 0.7152 * g + 0.0722 * b
        z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.089
        f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
        return (116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z)))
    cands = []
    for h in range(0, 360, 6):
        for s in (0.45, 0.7, 0.95):
            for v in (0.45, 0.65, 0.85):
                r, g, b = colorsys.hsv_to_rgb(h / 360, s, v)
                c = (int(r * 255), int(g * 255), int(b * 255))
                if lab(c)[0] < 82:
                    cands.append(c)
    chosen = [(160, 156, 148), (161, 34, 44), (34, 161, 45), (40, 70, 170), (214, 170, 30)]
    labs = [lab(c) for c in chosen]
    while len(chosen) < 39:
        best, bd = None, -1
        for c in cands:
            lc = lab(c)
            d = min(sum((a - b) ** 2 for a, b in zip(lc, l2)) for l2 in labs)
            if d > bd:
                best, bd = c, d
        chosen.append(best)
        labs.append(lab(best))
    return chosen


def draw_map():
    W = SIZE * S
    sea = parchment(W, W, (196, 206, 196), "sea", grain=5, mottle=10, cutoff=4).convert("RGBA")
    land_paper = parchment(W, W, (234, 220, 182), "land", grain=7, mottle=14, cutoff=5).convert("RGBA")
    mask = Image.new("L", (W, W), 0)
    md = ImageDraw.Draw(mask)
    land = [project(*p, S) for p in COAST]
    poly = [project(LON1 + 1, LAT1 + 1, S)] + land + [project(108.0, 20.0, S), project(LON0 - 1, 20.0, S),
                                                        project(LON0 - 1, LAT1 + 1, S)]
    md.polygon(poly, fill=255)
    mask = mask.filter(ImageFilter.GaussianBlur(1.5))
    img = sea.copy()
    img.paste(land_paper, (0, 0), mask)
    d = ImageDraw.Draw(img)
    # waves on the sea
    r = rng("waves")
    for _ in range(90):
        x, y = r.uniform(0, W), r.uniform(0, W)
        if mask.getpixel((int(min(W - 1, x)), int(min(W - 1, y)))) > 0:
            continue
        L = r.uniform(20, 36)
        brush(d, [(x - L, y), (x - L / 2, y - 8), (x, y), (x + L / 2, y - 8), (x + L, y)], 3, (110, 130, 130, 170))
    # coastline: a heavy ink line with a soft wash offshore
    wash = Image.new("RGBA", (W, W), (0, 0, 0, 0))
    ImageDraw.Draw(wash).line(land, fill=(90, 120, 130, 110), width=40, joint="curve")
    img.alpha_composite(wash.filter(ImageFilter.GaussianBlur(14)))
    d = ImageDraw.Draw(img)
    brush(d, land, 6, INK + (255,), taper=(1, 1))
    # lakes
    for (lon, lat, rx, ry) in LAKES:
        x, y = project(lon, lat, S)
        d.ellipse((x - rx * KX * S, y - ry * KY * S, x + rx * KX * S, y + ry * KY * S), fill=(150, 176, 176, 255),
                  outline=INK_SOFT + (255,), width=4)
    # rivers, wider downstream
    for name, (pts, w) in RIVERS.items():
        pp = [project(*p, S) for p in pts]
        coarse = __import__("common").catmull(pp)
        path = [coarse[0]]
        for (x0, y0), (x1, y1) in zip(coarse, coarse[1:]):   # dense enough that the dabs overlap
            k = max(1, int(math.hypot(x1 - x0, y1 - y0) / 1.5))
            path += [(x0 + (x1 - x0) * j / k, y0 + (y1 - y0) * j / k) for j in range(1, k + 1)]
        n = len(path)
        for i, (x, y) in enumerate(path):
            ww = (w * 0.35 + w * 0.65 * i / n) * S * 0.6
            d.ellipse((x - ww, y - ww, x + ww, y + ww), fill=(70, 110, 124, 255))
        for i, (x, y) in enumerate(path):
            ww = (w * 0.35 + w * 0.65 * i / n) * S * 0.6 - 2.4
            if ww > 1:
                d.ellipse((x - ww, y - ww, x + ww, y + ww), fill=(140, 172, 176, 255))
    # mountain ranges as clusters of ink peaks
    for k, ((lo0, la0), (lo1, la1), count) in enumerate(RANGES):
        rr = rng("range", k)
        for i in range(count * 2):
            t = (i + rr.uniform(0, 1)) / (count * 2)
            lon = lo0 + (lo1 - lo0) * t + rr.uniform(-0.35, 0.35)
            lat = la0 + (la1 - la0) * t + rr.uniform(-0.35, 0.35)
            x, y = project(lon, lat, S)
            h = rr.uniform(26, 44) * S / 2 * 1.4
            wdt = h * rr.uniform(1.0, 1.4)
            peak = [(x - wdt / 2, y + h / 2), (x - wdt * 0.1, y - h / 2), (x + wdt / 2, y + h / 2)]
            d.polygon(peak, fill=(184, 170, 134, 255))
            d.polygon([peak[1], peak[2], (x, y + h / 2)], fill=(150, 136, 104, 255))
            brush(d, peak, 4, INK + (230,), smooth=False, taper=(0.4, 0.4))
    # the Great Wall: a crenellated line
    wall = [project(*p, S) for p in WALL]
    path = __import__("common").catmull(wall)
    d.line(path, fill=(120, 104, 84, 255), width=7, joint="curve")
    for i in range(0, len(path), 5):
        x, y = path[i]
        d.rectangle((x - 4, y - 8, x + 4, y - 2), fill=(120, 104, 84, 255))
    # labels of the seas and rivers
    f = font(34 * S)
    for (text, lon, lat) in SEA_LABELS + RIVER_LABELS:
        x, y = project(lon, lat, S)
        d.text((x, y), text, fill=(60, 80, 90, 200), font=f, anchor="mm")
    # frame: lacquer band with gold lines and corner blocks
    d.rectangle((0, 0, W - 1, W - 1), outline=LACQUER_DARK + (255,), width=34)
    d.rectangle((10, 10, W - 11, W - 11), outline=LACQUER + (255,), width=16)
    d.rectangle((34, 34, W - 35, W - 35), outline=GOLD + (255,), width=5)
    d.rectangle((46, 46, W - 47, W - 47), outline=GOLD_DARK + (255,), width=2)
    for (cx, cy) in ((40, 40), (W - 40, 40), (40, W - 40), (W - 40, W - 40)):
        d.rectangle((cx - 30, cy - 30, cx + 30, cy + 30), fill=GOLD + (255,), outline=INK + (255,), width=3)
        d.rectangle((cx - 14, cy - 14, cx + 14, cy + 14), outline=LACQUER_DARK + (255,), width=5)
    # title seal
    tf = font(40 * S)
    tx, ty = W - 230, W - 380
    d.rectangle((tx - 70, ty - 150, tx + 70, ty + 150), fill=LACQUER + (235,), outline=GOLD + (255,), width=5)
    for i, ch in enumerate("天下州郡"):
        d.text((tx, ty - 105 + i * 70), ch, fill=GOLD_LIGHT + (255,), font=tf, anchor="mm")
    return down(img, (SIZE, SIZE))


def markers():
    with open(os.path.join(ROOT, "assets-src", "city_positions.json"), encoding="utf-8") as fh:
        cities = json.load(fh)
    out = []
    for c in sorted(cities, key=lambda c: c["id"]):
        x, y = project(c["lon"], c["lat"])
        out.append({"id": c["id"], "name": c["name"], "x": round(x), "y": round(y)})
    return out


def main():
    img = draw_map()
    img.convert("RGB").save(os.path.join(ASSETS, "Images", "campaign_map.png"), optimize=True)
    cols = flag_colours()
    ms = markers()
    # closest pair of markers, to see that none overlap
    near = min(math.hypot(a["x"] - b["x"], a["y"] - b["y"]) for i, a in enumerate(ms) for b in ms[i + 1:])
    write_json(os.path.join(ASSETS, "Images", "campaign_map.markers.json"), {
        "image": "Images/campaign_map", "width": SIZE, "height": SIZE,
        "projection": {"lon0": LON0, "lat1": LAT1, "pxPerLon": round(KX, 4), "pxPerLat": round(KY, 4)},
        "markers": ms,
        "flagColours": [list(c) for c in cols]})
    print(f"campaign map: {SIZE}x{SIZE}, {len(ms)} markers (closest two {near:.0f} px apart), {len(cols)} colours")


if __name__ == "__main__":
    main()
