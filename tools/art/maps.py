"""Battle maps "Map/<low>-<high>" for every pair of neighbouring cities.

Each map is the nine layers of a 30 x 50 board (index y * 30 + x) holding tile ids of the tile
set (tile number + 1, 0 for nothing, flag bits to turn a tile).  The terrain follows the two
cities' region: a great river between cities on its two banks, mountain passes in the west,
plains in the north, lakes and reeds in the river lands.  Side 1 (the lower city id) camps at
the top when its city lies north of the other, else at the bottom.

Every map is checked before it is written: each side has at least 10 start cells on open land,
and every start cell reaches every start cell of the other side over land (ground, grass and
hills, the only terrain every arm can walk), in columns 0 to 28.
"""
import json
import math
import os
import sys
from collections import deque

import numpy as np

from common import ASSETS, ROOT, periodic_noise, rng

WIDTH, HEIGHT = 30, 50
LAYERS = ["bg", "river", "grass", "moun", "block", "flag1", "flag2", "army1", "army2"]
# Turns through the tile id flag bits: degrees counter-clockwise -> flags.
TURN_FLAGS = {0: 0, 90: 0x60000000, 180: 0xC0000000, 270: 0xA0000000}
MIN_START = 10

# cell kinds of the generator's plan
G, R, S, M, B, F = "ground", "river", "grass", "hill", "block", "crossing"

REGION_FAMILY = {
    "liaodong": "frost", "youzhou": "frost", "liangzhou": "highland",
    "jizhou": "loess", "qingzhou": "loess", "yanzhou": "loess", "sili": "loess", "bingzhou": "loess",
    "yuzhou": "loess", "hanzhong": "highland", "yizhou": "highland", "nanzhong": "highland",
    "xuzhou": "verdant", "huainan": "verdant", "nanyang": "verdant", "jingzhou": "verdant",
    "jingnan": "verdant", "yangzhou": "verdant",
}

# Pairs whose road crosses a great river, and which river.
CROSSINGS = {
    (6, 10): "Yellow River", (8, 10): "Yellow River", (8, 9): "Yellow River", (7, 12): "Yellow River",
    (6, 12): "Yellow River", (7, 13): "Yellow River",
    (30, 32): "Yangtze", (31, 33): "Yangtze", (21, 36): "Yangtze", (20, 37): "Yangtze", (19, 37): "Yangtze",
    (22, 23): "Han", (17, 20): "Huai",
}
# Pairs whose road follows a great river on one bank.
ALONG = {(30, 31): "Yangtze", (21, 37): "Yangtze", (31, 36): "Yangtze", (23, 31): "Han", (23, 24): "Han",
         (19, 20): "Huai", (37, 38): "Yangtze"}
# Narrow valleys with the river beside the road.
GORGES = {(27, 28), (28, 30)}
PASSES = {(5, 7), (6, 7), (12, 13), (13, 22), (13, 24), (14, 24), (24, 25), (25, 26), (13, 14), (14, 15),
          (26, 29)}
STREAMS = {(1, 2), (4, 5), (3, 5), (5, 8), (10, 11), (10, 18), (11, 18), (18, 19), (17, 18), (16, 17),
           (9, 19), (25, 27), (32, 33), (33, 34), (36, 37), (38, 39), (20, 21), (17, 31)}


def load_cities():
    with open(os.path.join(ASSETS, "CityBAK.json"), encoding="utf-8") as fh:
        cities = {c["id"]: c for c in json.load(fh)["RECORDS"]}
    with open(os.path.join(ROOT, "assets-src", "city_positions.json"), encoding="utf-8") as fh:
        for p in json.load(fh):
            cities[p["id"]].update(lon=p["lon"], lat=p["lat"], region=p["region"])
    return cities


def neighbour_pairs(cities):
    pairs = set()
    for c in cities.values():
        for n in (int(v) for v in (c.get("round") or "").split(",") if v.strip().isdigit()):
            if n in cities and n != c["id"]:
                pairs.add((min(c["id"], n), max(c["id"], n)))
    return sorted(pairs)


def style_of(pair, regions):
    if pair in CROSSINGS:
        return "crossing"
    if pair in GORGES:
        return "gorge"
    if pair in PASSES:
        return "pass"
    if pair in ALONG:
        return "along"
    west = {"bingzhou", "liangzhou", "hanzhong", "yizhou", "nanzhong"}
    wet = {"jingzhou", "yangzhou", "xuzhou", "huainan"}
    if regions & west:
        return "hills"
    if regions & {"jingnan", "liaodong"}:
        return "hills"
    if regions <= wet or (regions & wet and regions & {"nanyang", "yuzhou"} and pair not in STREAMS):
        return "wetland"
    return "plain"


def family_of(style, river, regions, first_region):
    if "liaodong" in regions or "youzhou" in regions:
        return "frost"
    if style in ("pass", "gorge"):
        return "highland"
    if river in ("Yangtze", "Han") or style == "wetland":
        return "verdant"
    return REGION_FAMILY[first_region]


class Plan:
    """The generator's working grid: a cell kind and a tile name per cell."""

    def __init__(self, key):
        self.kind = [[G] * WIDTH for _ in range(HEIGHT)]
        self.block = [[None] * WIDTH for _ in range(HEIGHT)]   # which block tile
        self.cross = {}                                        # (x, y) -> ("bridge"|"ford", turn)
        self.keep = [[False] * WIDTH for _ in range(HEIGHT)]   # road and camps: never blocked
        self.camp = set()                                      # camp cells: bare ground
        self.r = rng("map", key)
        self.key = key

    def inside(self, x, y):
        return 0 <= x < WIDTH and 0 <= y < HEIGHT

    def set(self, x, y, kind, block=None):
        if self.inside(x, y):
            self.kind[y][x] = kind
            self.block[y][x] = block


def field(key, cutoff):
    """Smooth noise on the board, scaled to [0, 1]."""
    n = periodic_noise(64, 64, cutoff, "field", key)[:HEIGHT, :WIDTH]
    n = (n - n.min()) / max(1e-9, n.max() - n.min())
    return n


def quantile_mask(n, frac, allowed):
    vals = sorted(n[y][x] for y in range(HEIGHT) for x in range(WIDTH) if allowed(x, y))
    if not vals or frac <= 0:
        return lambda x, y: False
    cut = vals[max(0, int(len(vals) * (1 - frac)) - 1)]
    return lambda x, y: allowed(x, y) and n[y][x] >= cut


def road(plan, width):
    """A winding road from the top camp to the bottom camp, kept free of blocks and water."""
    r = plan.r
    a1, a2 = r.uniform(3, 6), r.uniform(1, 3)
    p1, p2 = r.uniform(0, 6.28), r.uniform(0, 6.28)
    xs = []
    for y in range(HEIGHT):
        t = y / (HEIGHT - 1)
        x = 14.5 + a1 * math.sin(t * math.pi * 1.6 + p1) * math.sin(t * math.pi) + a2 * math.sin(t * 9 + p2)
        xs.append(x)
    for y, x in enumerate(xs):
        for dx in range(-(width // 2), width - width // 2):
            xx = int(round(x)) + dx
            if 0 <= xx <= 28:
                plan.keep[y][xx] = True
    # keep a step between rows connected
    for y in range(1, HEIGHT):
        a, b = int(round(xs[y - 1])), int(round(xs[y]))
        for xx in range(min(a, b), max(a, b) + 1):
            plan.keep[y][min(28, max(0, xx))] = True
    return xs


def camps(plan, fam, top_side):
    """Both camps: cleared ground, start cells, a flag, tents and a palisade behind."""
    starts = {1: [], 2: []}
    flags = {}
    for side, rows, back, flag_row in ((top_side, (2, 3, 4), 0, 1), (3 - top_side, (45, 46, 47), 49, 48)):
        for y in range(min(rows) - 1, max(rows) + 2):
            for x in range(7, 23):
                plan.set(x, y, G)
                plan.keep[y][x] = True
                plan.camp.add((x, y))
        for i, y in enumerate(rows):
            for x in range(10 + (i % 2), 20 + (i % 2), 2) if i != 2 else range(10, 20, 2):
                starts[side].append((x, y))
        flags[side] = (15, flag_row)
        for x in (8, 21):
            plan.set(x, flag_row, B, "tent")
        for x in range(6, 24):
            if x not in range(13, 18):
                plan.set(x, back, B, "palisade")
    return starts, flags


def great_river(plan, horizontal_at, width_range, crossings, along_x=None):
    r = plan.r
    if along_x is None:
        centre = horizontal_at
        w0 = r.uniform(*width_range)
        for x in range(WIDTH):
            c = centre + 1.6 * math.sin(x / 5.0 + r.uniform(0, 0.2))
            w = w0 + 0.8 * math.sin(x / 3.3)
            for y in range(int(round(c - w / 2)), int(round(c + w / 2))):
                if not (0 <= y < HEIGHT):
                    continue
                if x in crossings:
                    plan.set(x, y, F)
                    plan.cross[(x, y)] = crossings[x]
                    for yy in (y - 1, y, y + 1):
                        if 0 <= yy < HEIGHT:
                            plan.keep[yy][x] = True
                else:
                    plan.set(x, y, R)
    else:
        w0 = r.uniform(*width_range)
        for y in range(HEIGHT):
            c = along_x + 1.5 * math.sin(y / 6.0)
            w = w0 + 0.8 * math.sin(y / 4.1)
            for x in range(int(round(c - w / 2)), int(round(c + w / 2))):
                if not (0 <= x < WIDTH):
                    continue
                if plan.keep[y][x]:
                    plan.set(x, y, F)
                    plan.cross[(x, y)] = ("ford", 0)
                else:
                    plan.set(x, y, R)


def stream(plan, key):
    """A small river across the board with several fords."""
    r = plan.r
    centre = r.uniform(17, 33)
    ph = r.uniform(0, 6.28)
    fords = set()
    x = r.randint(1, 5)
    while x < WIDTH:
        fords.add(x)
        fords.add(x + 1)
        x += r.randint(6, 10)
    for x in range(WIDTH):
        c = centre + 3 * math.sin(x / 4.5 + ph)
        w = 2 if x % 7 else 1
        for y in range(int(round(c)), int(round(c)) + w):
            if plan.keep[y][x] or x in fords:
                plan.set(x, y, F)
                plan.cross[(x, y)] = ("ford", 0)
            else:
                plan.set(x, y, R)


def lakes(plan, count):
    r = plan.r
    for _ in range(count):
        for _ in range(20):
            cx, cy = r.uniform(2, 27), r.uniform(9, 40)
            rx, ry = r.uniform(2, 4.5), r.uniform(2, 4)
            cells = [(x, y) for y in range(int(cy - ry), int(cy + ry) + 1) for x in range(int(cx - rx), int(cx + rx) + 1)
                     if plan.inside(x, y) and ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1]
            if cells and not any(plan.keep[y][x] for (x, y) in cells):
                for (x, y) in cells:
                    plan.set(x, y, R)
                break


def scatter(plan, key, style):
    params = {
        "plain":    dict(grass=0.16, hill=0.06, forest=0.04, rock=0.0, village=3),
        "hills":    dict(grass=0.16, hill=0.22, forest=0.12, rock=0.03, village=1),
        "wetland":  dict(grass=0.24, hill=0.05, forest=0.04, rock=0.0, village=2),
        "crossing": dict(grass=0.16, hill=0.06, forest=0.04, rock=0.0, village=2),
        "along":    dict(grass=0.2, hill=0.08, forest=0.05, rock=0.0, village=2),
        "pass":     dict(grass=0.08, hill=0.2, forest=0.05, rock=0.0, village=0),
        "gorge":    dict(grass=0.08, hill=0.2, forest=0.05, rock=0.0, village=0),
    }[style]
    free = lambda x, y: plan.kind[y][x] == G and (x, y) not in plan.camp
    free_off_road = lambda x, y: plan.kind[y][x] == G and not plan.keep[y][x]
    g = quantile_mask(field((key, "grass"), 3.5), params["grass"], free)
    h = quantile_mask(field((key, "hill"), 3.0), params["hill"], free_off_road)
    fo = quantile_mask(field((key, "forest"), 4.0), params["forest"], free_off_road)
    ro = quantile_mask(field((key, "rock"), 5.0), params["rock"], free_off_road)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if fo(x, y):
                plan.set(x, y, B, "forest")
            elif ro(x, y):
                plan.set(x, y, B, "rock")
            elif h(x, y):
                plan.set(x, y, M)
            elif g(x, y):
                plan.set(x, y, S)
    # reeds along river banks
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if plan.kind[y][x] == G and style in ("crossing", "wetland", "along"):
                near = any(plan.inside(x + dx, y + dy) and plan.kind[y + dy][x + dx] == R
                           for dx in (-1, 0, 1) for dy in (-1, 0, 1))
                if near and plan.r.random() < 0.45:
                    plan.set(x, y, S)
    for _ in range(params["village"]):
        for _ in range(30):
            x, y = plan.r.randint(1, 27), plan.r.randint(10, 39)
            cells = [(x, y), (x + 1, y), (x, y + 1)]
            if all(plan.inside(a, b) and plan.kind[b][a] in (G, S) and not plan.keep[b][a] for a, b in cells):
                for (a, b) in cells:
                    plan.set(a, b, B, "house")
                break


def mountains_around_road(plan, key, xs, valley):
    """Pass maps: high ground on both sides of a valley around the road, peaks further out; the
    valley narrows and widens, and the ranges fade out unevenly towards the camps."""
    n = field((key, "ridge"), 5.0)
    r = plan.r
    ph = r.uniform(0, 6.28)
    for y in range(5, 45):
        for x in range(WIDTH):
            top = 7 + 4 * n[(x * 7) % HEIGHT][x]
            bottom = 42 - 4 * n[(x * 11 + 5) % HEIGHT][(x + 13) % WIDTH]
            if y < top or y > bottom:
                continue
            if plan.keep[y][x] or plan.kind[y][x] in (R, F):
                continue
            v = valley + 1.6 * math.sin(y / 6.5 + ph)
            d = abs(x - xs[y])
            wobble = 2.0 * n[y][x]
            if d > v + 3 + wobble:
                plan.set(x, y, B, "peak" if n[y][x] > 0.45 else "rock")
            elif d > v + wobble:
                plan.set(x, y, M)
    # a fort wall across the pass with a gate on the road
    y = plan.r.randint(20, 28)
    for x in range(WIDTH):
        if abs(x - xs[y]) <= valley + 3 and not plan.keep[y][x] and plan.kind[y][x] != R:
            plan.set(x, y, B, "wall")


def fill_masses(plan):
    """Rock and peak cells inside a mountain mass (blocks on all four sides) become crag, so big
    masses read as one range instead of rows of single peaks."""
    inner = []
    for y in range(HEIGHT):
        for x in range(WIDTH):
            if plan.kind[y][x] == B and plan.block[y][x] in ("peak", "rock"):
                around = [(x, y - 1), (x, y + 1), (x - 1, y), (x + 1, y)]
                if all(not plan.inside(a, b) or (plan.kind[b][a] == B and plan.block[b][a] in ("peak", "rock", "crag"))
                       for a, b in around):
                    inner.append((x, y))
    for (x, y) in inner:
        plan.block[y][x] = "crag"


def build_plan(pair, cities):
    lo, hi = pair
    a, b = cities[lo], cities[hi]
    regions = {a["region"], b["region"]}
    style = style_of(pair, regions)
    river = CROSSINGS.get(pair) or ALONG.get(pair) or ("Yangtze" if pair in GORGES else None)
    fam = family_of(style, river, regions, a["region"])
    key = f"{lo}-{hi}"
    plan = Plan(key)
    top_side = 1 if a["lat"] >= b["lat"] else 2
    xs = road(plan, 3 if style not in ("pass", "gorge") else 4)
    starts, flags = camps(plan, fam, top_side)
    if style == "crossing":
        # bridges on a great river, fords on the smaller ones, at the road and one or two more
        kind = "bridge" if river in ("Yangtze", "Yellow River") else "ford"
        centre = plan.r.randint(22, 27)
        cols = {}
        road_x = int(round(xs[centre]))
        # a bridge is two cells wide: the right half is the left half turned round
        cols[road_x] = (kind, 0)
        cols[road_x + 1] = (kind, 180 if kind == "bridge" else 0)
        extra = [plan.r.randint(2, 7), plan.r.randint(22, 27)]
        for x in extra:
            if abs(x - road_x) > 3:
                cols[x] = ("ford", 0)
        great_river(plan, centre, (5, 7) if river in ("Yangtze", "Yellow River") else (3, 5), cols)
    elif style == "along":
        side_x = plan.r.choice([3, 25])
        great_river(plan, None, (4, 6), {}, along_x=side_x)
    elif style == "gorge":
        side_x = plan.r.choice([3, 25])
        great_river(plan, None, (3, 5), {}, along_x=side_x)
    if pair in STREAMS and style in ("plain", "hills", "wetland"):
        stream(plan, key)
    if style == "wetland":
        lakes(plan, 3)
    if style in ("pass", "gorge"):
        mountains_around_road(plan, key, xs, 4 if style == "pass" else 5)
    scatter(plan, key, style)
    fill_masses(plan)
    return plan, starts, flags, fam, style, river, top_side


def tile_table():
    with open(os.path.join(ASSETS, "Images", "colored.json"), encoding="utf-8") as fh:
        atlas = json.load(fh)
    return {f["name"]: i + 1 for i, f in enumerate(atlas["frames"])}, len(atlas["frames"])


def water_faces():
    """Land-side mask (N=1, E=2, S=4, W=8) -> (base water tile, turn in degrees ccw)."""
    base = {"water": 0, "bank_n": 1, "bank_ns": 5, "bank_ne": 3, "bank_nes": 7, "pond": 15}

    def turn(mask, deg):
        # turning the picture ccw by 90 moves north to west, east to north, ...
        for _ in range(deg // 90):
            n, e, s, w = mask & 1, (mask >> 1) & 1, (mask >> 2) & 1, (mask >> 3) & 1
            mask = (e << 0) | (s << 1) | (w << 2) | (n << 3)
        return mask
    faces = {}
    for name, m in base.items():
        for deg in (0, 90, 180, 270):
            faces.setdefault(turn(m, deg), (name, deg))
    assert len(faces) == 16
    return faces


def encode(tiles, name, turn=0):
    return tiles[name] | TURN_FLAGS[turn]


def layers_from_plan(plan, starts, flags, fam, tiles):
    L = {n: [0] * (WIDTH * HEIGHT) for n in LAYERS}
    faces = water_faces()
    r = rng("tiles", plan.key)
    wet = lambda x, y: not plan.inside(x, y) or plan.kind[y][x] in (R, F)
    for y in range(HEIGHT):
        for x in range(WIDTH):
            i = y * WIDTH + x
            k = plan.kind[y][x]
            v = r.random()
            gname = "ground0" if v < 0.55 else "ground1" if v < 0.7 else "ground2" if v < 0.88 else "ground3"
            L["bg"][i] = encode(tiles, f"{fam}/{gname}")
            if k == F:
                what, turn = plan.cross[(x, y)]
                L["bg"][i] = encode(tiles, what, turn)
            elif k == R:
                mask = sum(bit for bit, (dx, dy) in ((1, (0, -1)), (2, (1, 0)), (4, (0, 1)), (8, (-1, 0)))
                           if not wet(x + dx, y + dy))
                name, turn = faces[mask]
                L["river"][i] = encode(tiles, name, turn)
            elif k == S:
                L["grass"][i] = encode(tiles, f"{fam}/grass{0 if r.random() < 0.7 else 1}")
            elif k == M:
                L["moun"][i] = encode(tiles, f"{fam}/hill{r.choice([0, 0, 1, 2])}")
            elif k == B:
                L["block"][i] = encode(tiles, f"{fam}/{plan.block[y][x]}")
    for side in (1, 2):
        fx, fy = flags[side]
        L[f"flag{side}"][fy * WIDTH + fx] = encode(tiles, f"{fam}/flag{side}")
        for (x, y) in starts[side]:
            L[f"army{side}"][y * WIDTH + x] = encode(tiles, f"start{side}")
    return L


def terrain_grid(L):
    """Terrain codes as the battle set-up derives them: later layers win."""
    codes = {"river": 2, "grass": 3, "moun": 4, "block": 1, "flag1": 0, "flag2": 0}
    t = [0] * (WIDTH * HEIGHT)
    for name in ("bg", "river", "grass", "moun", "block", "flag1", "flag2"):
        for i, v in enumerate(L[name]):
            if v and name in codes:
                t[i] = codes[name]
    return t


def check_map(L, tile_count):
    """Problems of a map as texts; empty when the map is sound."""
    problems = []
    for name in LAYERS:
        if len(L.get(name, [])) < WIDTH * HEIGHT:
            problems.append(f"layer {name} is missing or short")
    if problems:
        return problems
    for name in LAYERS:
        for v in L[name]:
            if v and not (0 <= (v & 0x1FFFFFFF) - 1 < tile_count and (v >> 29) in (0, 3, 5, 6)):
                problems.append(f"layer {name}: unknown tile id {v}")
                break
    t = terrain_grid(L)
    land = lambda x, y: 0 <= x <= 28 and 0 <= y < HEIGHT and t[y * WIDTH + x] in (0, 3, 4)
    starts = {}
    for side in (1, 2):
        cells = [(i % WIDTH, i // WIDTH) for i, v in enumerate(L[f"army{side}"]) if v]
        starts[side] = cells
        if len(cells) < MIN_START:
            problems.append(f"side {side} has {len(cells)} start cells")
        for (x, y) in cells:
            if not land(x, y):
                problems.append(f"start cell {x},{y} of side {side} is not open land")
    if problems:
        return problems
    # one search from the first start cell of side 1 must reach every start cell of both sides
    seen = {starts[1][0]}
    q = deque([starts[1][0]])
    while q:
        x, y = q.popleft()
        for dx, dy in ((0, -1), (0, 1), (-1, 0), (1, 0)):
            n = (x + dx, y + dy)
            if n not in seen and land(*n):
                seen.add(n)
                q.append(n)
    for side in (1, 2):
        for c in starts[side]:
            if c not in seen:
                problems.append(f"start cell {c} of side {side} is cut off by land")
    return problems


def write_map(path, L):
    # one board row per line keeps the files readable and their diffs small
    out = ['{"layers":[']
    for n, name in enumerate(LAYERS):
        rows = [",".join(str(v) for v in L[name][y * WIDTH:(y + 1) * WIDTH]) for y in range(HEIGHT)]
        out.append('{"name":"%s","data":[\n%s\n]}%s' % (name, ",\n".join(rows), "," if n < len(LAYERS) - 1 else ""))
    out.append("]}")
    with open(path, "w", encoding="utf-8") as fh:
        fh.write("\n".join(out) + "\n")


def main():
    cities = load_cities()
    tiles, count = tile_table()
    pairs = neighbour_pairs(cities)
    os.makedirs(os.path.join(ASSETS, "Map"), exist_ok=True)
    index = []
    bad = 0
    for pair in pairs:
        plan, starts, flags, fam, style, river, top = build_plan(pair, cities)
        L = layers_from_plan(plan, starts, flags, fam, tiles)
        problems = check_map(L, count)
        if problems:
            bad += 1
            print(f"Map/{pair[0]}-{pair[1]}: " + "; ".join(problems[:5]), file=sys.stderr)
        write_map(os.path.join(ASSETS, "Map", f"{pair[0]}-{pair[1]}.json"), L)
        index.append({"map": f"Map/{pair[0]}-{pair[1]}", "cities": list(pair), "style": style,
                      "river": river, "family": fam, "side1": "top" if top == 1 else "bottom"})
    with open(os.path.join(ROOT, "tools", "art", "maps_index.json"), "w", encoding="utf-8") as fh:
        json.dump(index, fh, ensure_ascii=False, indent=1)
        fh.write("\n")
    print(f"maps: {len(pairs)} written, {bad} failing the check")
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
