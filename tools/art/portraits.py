"""The 296 hero portraits "Images/heroimgs": one atlas of 128 x 160 busts and its rectangles.

Portrait number n (0-based) is shown for heroes whose imgid is n + 1.  When the scenario's hero
file is present the generator reads it, so that rulers wear crowns, warriors helmets and beards,
strategists scholar's caps, and women their hair up; portraits no hero uses get a mixed cast.
Every portrait is drawn from its own seed and no two share the same set of features.
"""
import json
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from common import (ASSETS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, INK_SOFT, JADE_DARK, LACQUER, LACQUER_DARK,
                    PARCHMENT, brush, down, mix, parchment, rng, shade, write_atlas)

COUNT = 296
PW, PH = 128, 160
S = 2
W, H = PW * S, PH * S

SKINS = [(238, 204, 168), (230, 190, 150), (222, 178, 138), (212, 166, 124), (198, 150, 112), (240, 212, 182),
         (190, 96, 74)]   # the last, a red face, is kept for one hero
HAIR = {"young": [(26, 22, 20), (40, 30, 24), (52, 38, 28)], "middle": [(30, 26, 24), (60, 54, 50)],
        "old": [(150, 146, 140), (200, 198, 194), (228, 226, 222)]}
ROBES = {
    "ruler": [(196, 150, 40), (150, 30, 40), (60, 40, 90), (30, 30, 34)],
    "warrior": [(150, 34, 40), (70, 74, 84), (110, 70, 40), (40, 60, 90), (30, 30, 34)],
    "strategist": [(230, 228, 218), (60, 80, 120), (40, 90, 90), (120, 110, 150), (200, 190, 160)],
    "general": [(120, 40, 40), (60, 90, 70), (90, 90, 100), (130, 100, 50), (40, 50, 80)],
    "woman": [(190, 60, 80), (220, 140, 150), (90, 120, 170), (120, 170, 140), (230, 200, 120)],
    "commoner": [(200, 170, 60), (120, 100, 70), (100, 110, 90)],
}
BACKS = {"ruler": GOLD, "warrior": LACQUER, "strategist": (70, 90, 130), "general": JADE_DARK,
         "woman": (200, 110, 120), "commoner": (150, 130, 90)}

FEMALE_NAMES = {"貂蝉", "孙尚香", "祝融", "黄月英", "大乔", "小乔", "蔡琰", "甄姬", "甄宓", "王异", "鲍三娘",
                "关银屏", "张星彩", "吴国太", "步练师", "卞氏", "糜夫人", "甘夫人", "孙鲁班", "孙鲁育", "马云禄",
                "蔡文姬", "辛宪英", "张春华", "夏侯氏", "王元姬", "杜夫人", "刘氏", "何太后", "唐姬", "伏皇后",
                "曹节", "曹宪", "曹华", "严氏", "樊氏", "邹氏", "吕玲绮", "花鬘", "徐氏", "孙鲁班"}


# Looks that follow the story rather than the numbers.
YELLOW_TURBANS = {"张角", "张宝", "张梁", "波才", "张曼成", "程远志", "邓茂", "管亥", "卞喜", "严政", "刘辟", "龚都",
                  "黄邵", "何仪", "裴元绍"}
ICONIC = {
    "关羽": {"skin": 6, "beard": "long", "hat": "plume", "brows": "slant", "eyes": "narrow", "age": "middle", "hair": 0},
    "张飞": {"beard": "full", "eyes": "round", "brows": "bushy", "hat": "helmet", "age": "middle", "hair": 0},
    "诸葛亮": {"hat": "scarf", "fan": True, "beard": "thin", "age": "young", "robe": 0, "hair": 0},
    "刘备": {"hat": "guan", "beard": "thin", "age": "middle", "hair": 0},
    "曹操": {"hat": "guan", "beard": "goatee", "eyes": "narrow", "age": "middle", "hair": 0},
    "孙坚": {"hat": "helmet", "beard": "moustache", "age": "middle", "hair": 0},
    "吕布": {"hat": "plume", "beard": "none", "eyes": "fierce", "age": "young", "hair": 0},
    "周瑜": {"hat": "gauze", "beard": "none", "age": "young", "hair": 0},
    "司马懿": {"hat": "gauze", "beard": "goatee", "eyes": "narrow", "age": "old", "hair": 0},
    "黄忠": {"hat": "helmet", "beard": "long", "age": "old", "hair": 2},
    "典韦": {"beard": "full", "eyes": "fierce", "brows": "bushy", "hat": "band", "age": "middle", "hair": 0},
    "许褚": {"beard": "stubble", "eyes": "round", "brows": "bushy", "hat": "band", "age": "middle", "hair": 0},
    "赵云": {"hat": "plume", "beard": "none", "age": "young", "hair": 0},
    "马超": {"hat": "plume", "beard": "none", "age": "young", "hair": 0},
    "董卓": {"beard": "full", "hat": "crown", "age": "old", "face": "round", "hair": 0},
    "张角": {"beard": "long", "age": "old", "hair": 1},
}
SOUTHERN_CHIEFS = {"孟获", "孟优", "兀突骨", "木鹿大王", "朵思大王", "沙摩柯", "祝融", "带来洞主"}


def load_heroes():
    path = os.path.join(ASSETS, "HeroBAK2.json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as fh:
        records = json.load(fh).get("RECORDS", [])
    by_img = {}
    for h in records:
        n = int(h.get("imgid") or 0) - 1
        if 0 <= n < COUNT and n not in by_img:
            by_img[n] = h
    return by_img


def role_of(hero, r):
    if hero is None:
        return r.choices(["warrior", "strategist", "general", "woman", "commoner", "ruler"],
                         [30, 22, 30, 10, 6, 2])[0]
    name = hero.get("name") or ""
    st, wi = int(hero.get("strength") or 0), int(hero.get("wit") or 0)
    if name in FEMALE_NAMES or name.endswith("夫人") or name.endswith("氏"):
        return "woman"
    if int(hero.get("leader") or 0) == 1:
        return "ruler"
    if st >= 75 and st - wi >= 10:
        return "warrior"
    if wi >= 75 and wi - st >= 10:
        return "strategist"
    if st < 55 and wi < 55:
        return "commoner"
    return "general"


def features(n, hero, salt=0):
    r = rng("portrait", n, salt)
    role = role_of(hero, r)
    age = r.choices(["young", "middle", "old"], [35, 45, 20])[0]
    f = {
        "role": role, "age": age,
        "skin": r.randrange(len(SKINS) - 1),
        "face": r.choice(["oval", "round", "square", "long"]),
        "eyes": r.choice(["almond", "narrow", "fierce", "round"]),
        "brows": r.choice(["straight", "slant", "arch", "bushy"]),
        "mouth": r.choice(["line", "smile", "frown", "open"]),
        "nose": r.choice(["small", "long", "broad"]),
        "robe": r.randrange(len(ROBES[role])),
        "hair": r.randrange(len(HAIR[age])),
        "tilt": r.uniform(-3, 3),
        "scar": r.random() < 0.08 and role in ("warrior", "general"),
    }
    if role == "woman":
        f["beard"] = "none"
        f["hat"] = r.choice(["buns", "high", "pins"])
        f["brows"] = "arch"
        f["age"] = "young" if age == "old" else age
        f["hair"] = r.randrange(len(HAIR[f["age"]]))
    else:
        beards = {"warrior": ["full", "long", "moustache", "goatee", "stubble", "none"],
                  "strategist": ["goatee", "long", "none", "moustache", "thin"],
                  "ruler": ["goatee", "long", "moustache", "thin", "none"],
                  "general": ["moustache", "goatee", "full", "none", "stubble", "thin"],
                  "commoner": ["stubble", "none", "moustache"]}[role]
        f["beard"] = r.choice(beards)
        if age == "young" and f["beard"] in ("long", "full") and r.random() < 0.6:
            f["beard"] = "none"
        hats = {"warrior": ["helmet", "plume", "band", "helmet"], "strategist": ["scarf", "gauze", "bun"],
                "ruler": ["crown", "guan"], "general": ["helmet", "cap", "gauze", "band"],
                "commoner": ["turban", "band", "bun"]}[role]
        f["hat"] = r.choice(hats)
    f["fan"] = role == "strategist" and r.random() < 0.35
    name = (hero or {}).get("name") or ""
    if name in YELLOW_TURBANS:
        f["hat"] = "turban"
    f.update(ICONIC.get(name, {}))
    if name in SOUTHERN_CHIEFS:
        f["hat"] = "feathers"
        f["skin"] = 4
    return f


def face_box(f):
    cx, cy = W / 2, 150
    w, h = {"oval": (54, 70), "round": (60, 64), "square": (60, 68), "long": (50, 76)}[f["face"]]
    return cx, cy, w, h


def draw_body(d, f, r):
    role = f["role"]
    robe = ROBES[role][f["robe"]]
    cx = W / 2
    top = 228
    if role in ("warrior", "general") and f["hat"] in ("helmet", "plume") or role == "warrior":
        # armour: shoulder plates and lamellar rows
        d.polygon([(20, H), (34, top + 20), (cx - 40, top - 6), (cx + 40, top - 6), (W - 34, top + 20), (W - 20, H)],
                  fill=shade(robe, 0.8) + (255,))
        for row in range(6):
            y = top + 16 + row * 14
            for x in range(24, W - 20, 16):
                d.arc((x, y - 8, x + 16, y + 8), 0, 180, fill=(40, 40, 44, 200), width=2)
        for sx in (1, -1):
            px = cx + sx * 86
            d.chord((px - 44, top - 4, px + 44, top + 64), 180, 360, fill=(92, 96, 106, 255), outline=INK + (255,), width=3)
            d.line((px - 40, top + 30, px + 40, top + 30), fill=GOLD + (255,), width=4)
        d.polygon([(cx - 34, top - 6), (cx + 34, top - 6), (cx, top + 40)], fill=robe + (255,))
    else:
        d.polygon([(14, H), (30, top + 26), (cx - 44, top - 4), (cx + 44, top - 4), (W - 30, top + 26), (W - 14, H)],
                  fill=robe + (255,))
        # crossed collar
        edge = shade(robe, 0.6) if robe[0] + robe[1] + robe[2] > 400 else mix(robe, GOLD, 0.6)
        d.polygon([(cx - 40, top - 4), (cx - 24, top - 4), (cx + 30, H), (cx + 6, H)], fill=edge + (255,))
        d.polygon([(cx + 40, top - 4), (cx + 24, top - 4), (cx - 4, top + 60), (cx + 8, top + 70)], fill=edge + (255,))
        if role == "ruler":
            for k in range(3):
                y = top + 40 + k * 22
                d.arc((cx - 90, y, cx - 50, y + 24), 0, 300, fill=GOLD_LIGHT + (255,), width=3)
                d.arc((cx + 50, y, cx + 90, y + 24), 240, 180, fill=GOLD_LIGHT + (255,), width=3)
    # neck
    skin = SKINS[f["skin"]]
    d.rectangle((cx - 18, top - 40, cx + 18, top + 2), fill=shade(skin, 0.9) + (255,))


def draw_head(d, f, r):
    cx, cy, w, h = face_box(f)
    skin = SKINS[f["skin"]]
    hair = HAIR[f["age"]][f["hair"]]
    # hair mass behind the head
    if f["role"] == "woman":
        d.ellipse((cx - w - 12, cy - h - 10, cx + w + 12, cy + h * 0.6), fill=hair + (255,))
    else:
        d.ellipse((cx - w - 4, cy - h - 6, cx + w + 4, cy + h * 0.2), fill=hair + (255,))
    # ears
    for sx in (-1, 1):
        d.ellipse((cx + sx * w - 10, cy - 10, cx + sx * w + 10, cy + 22), fill=shade(skin, 0.93) + (255,))
    # face
    if f["face"] == "square":
        d.rounded_rectangle((cx - w, cy - h, cx + w, cy + h), radius=34, fill=skin + (255,))
    else:
        d.ellipse((cx - w, cy - h, cx + w, cy + h), fill=skin + (255,))
        if f["face"] == "round":
            d.ellipse((cx - w, cy - h * 0.6, cx + w, cy + h), fill=skin + (255,))
    # cheek blush and shadow
    blush = mix(skin, (226, 120, 110), 0.22) + (255,)
    d.ellipse((cx - w * 0.8, cy + 14, cx - w * 0.4, cy + 30), fill=blush)
    d.ellipse((cx + w * 0.4, cy + 14, cx + w * 0.8, cy + 30), fill=blush)
    # hair line / fringe
    if f["hat"] not in ("helmet", "plume", "crown"):
        d.chord((cx - w - 2, cy - h - 4, cx + w + 2, cy - h * 0.1), 180, 360, fill=hair + (255,))
    ey = cy - 6
    # eyebrows
    bw = {"straight": 4, "slant": 5, "arch": 3, "bushy": 8}[f["brows"]]
    bcol = hair if f["age"] != "old" else shade(hair, 0.8)
    for sx in (-1, 1):
        x0, x1 = cx + sx * 10, cx + sx * 40
        if f["brows"] == "slant":
            pts = [(x0, ey - 22), (x1, ey - 30)]
            if f["role"] == "warrior":
                pts = [(x0, ey - 16), (x1, ey - 32)]
        elif f["brows"] == "arch":
            pts = [(x0, ey - 20), ((x0 + x1) / 2, ey - 28), (x1, ey - 22)]
        else:
            pts = [(x0, ey - 22), (x1, ey - 24)]
        brush(d, pts, bw * 1.6, bcol + (255,), taper=(0.9, 0.4))
    # eyes
    for sx in (-1, 1):
        ex = cx + sx * 24
        if f["eyes"] == "round":
            d.ellipse((ex - 10, ey - 8, ex + 10, ey + 8), fill=(250, 246, 236, 255), outline=INK + (255,), width=2)
            d.ellipse((ex - 5, ey - 5, ex + 5, ey + 5), fill=INK + (255,))
        elif f["eyes"] == "narrow":
            d.line((ex - 12, ey, ex + 12, ey - 1), fill=INK + (255,), width=4)
            d.ellipse((ex - 3, ey - 3, ex + 3, ey + 2), fill=INK + (255,))
        elif f["eyes"] == "fierce":
            d.polygon([(ex - sx * 13, ey + 4), (ex + sx * 13, ey - 8), (ex + sx * 10, ey + 6)], fill=(250, 246, 236, 255))
            d.line((ex - sx * 14, ey + 2, ex + sx * 14, ey - 9), fill=INK + (255,), width=4)
            d.ellipse((ex - 4, ey - 4, ex + 4, ey + 4), fill=INK + (255,))
        else:
            d.chord((ex - 13, ey - 8, ex + 13, ey + 8), 180, 360, fill=(250, 246, 236, 255))
            d.arc((ex - 13, ey - 8, ex + 13, ey + 8), 180, 360, fill=INK + (255,), width=3)
            d.ellipse((ex - 5, ey - 7, ex + 5, ey + 2), fill=INK + (255,))
        if f["role"] == "woman":
            d.line((ex + sx * 8, ey - 6, ex + sx * 15, ey - 10), fill=INK + (255,), width=2)
    # nose
    ny = cy + 18
    if f["nose"] == "long":
        brush(d, [(cx + 2, ey + 2), (cx + 4, ny), (cx - 4, ny + 4)], 3, shade(skin, 0.6) + (255,))
    elif f["nose"] == "broad":
        d.arc((cx - 12, ny - 8, cx + 12, ny + 8), 20, 160, fill=shade(skin, 0.55) + (255,), width=3)
    else:
        d.arc((cx - 7, ny - 4, cx + 7, ny + 6), 30, 150, fill=shade(skin, 0.6) + (255,), width=3)
    # wrinkles for the old
    if f["age"] == "old":
        for sx in (-1, 1):
            d.arc((cx + sx * 30 - 12, ey + 6, cx + sx * 30 + 12, ey + 18), 20, 160, fill=shade(skin, 0.7) + (255,), width=2)
        d.line((cx - 18, cy - h * 0.55, cx + 18, cy - h * 0.55), fill=shade(skin, 0.75) + (255,), width=2)
    # mouth
    my = cy + 40
    lip = (178, 70, 70) if f["role"] == "woman" else shade(skin, 0.5)
    if f["mouth"] == "smile":
        d.arc((cx - 16, my - 10, cx + 16, my + 6), 20, 160, fill=lip + (255,), width=4)
    elif f["mouth"] == "frown":
        d.arc((cx - 14, my, cx + 14, my + 14), 200, 340, fill=lip + (255,), width=4)
    elif f["mouth"] == "open":
        d.ellipse((cx - 10, my - 5, cx + 10, my + 8), fill=(110, 40, 40, 255), outline=lip + (255,), width=2)
    else:
        d.line((cx - 13, my, cx + 13, my), fill=lip + (255,), width=4)
    if f["role"] == "woman":
        d.ellipse((cx - 8, my - 3, cx + 8, my + 5), fill=(190, 60, 70, 255))
    if f["scar"]:
        d.line((cx + 14, ey - 18, cx + 34, ey + 22), fill=(160, 80, 70, 255), width=3)
    draw_beard(d, f, cx, cy, w, h, my)


def draw_beard(d, f, cx, cy, w, h, my):
    b = f["beard"]
    col = HAIR[f["age"]][f["hair"]]
    if b == "none":
        return
    if b in ("moustache", "goatee", "long", "full", "thin"):
        for sx in (-1, 1):
            brush(d, [(cx + sx * 2, my - 10), (cx + sx * 16, my - 8), (cx + sx * 28, my + 4)], 7 if b != "thin" else 4,
                  col + (255,), taper=(0.9, 0.2))
    if b == "goatee":
        brush(d, [(cx, my + 12), (cx + 2, my + 34), (cx - 2, my + 50)], 12, col + (255,), taper=(0.9, 0.2))
    if b == "thin":
        brush(d, [(cx, my + 12), (cx, my + 44)], 5, col + (255,), taper=(0.9, 0.2))
    if b == "long":
        pts = [(cx - w * 0.7, cy + 12), (cx - w * 0.5, my + 20), (cx - 16, my + 80), (cx, my + 110),
               (cx + 16, my + 80), (cx + w * 0.5, my + 20), (cx + w * 0.7, cy + 12), (cx, my + 14)]
        d.polygon(pts, fill=col + (255,))
        for k in range(-2, 3):
            d.line((cx + k * 8, my + 20, cx + k * 5, my + 96), fill=shade(col, 1.3) + (255,), width=2)
        d.ellipse((cx - 14, my - 4, cx + 14, my + 8), fill=shade(col, 0.7) + (255,))
    if b == "full":
        pts = [(cx - w - 2, cy - 4), (cx - w, my + 10), (cx - w * 0.6, my + 48), (cx, my + 62),
               (cx + w * 0.6, my + 48), (cx + w, my + 10), (cx + w + 2, cy - 4), (cx + w * 0.6, my - 6),
               (cx, my + 12), (cx - w * 0.6, my - 6)]
        d.polygon(pts, fill=col + (255,))
        for k in range(9):   # bristles
            a = math.pi * (0.1 + 0.8 * k / 8)
            x0, y0 = cx + math.cos(a) * w * 0.8, my + 10 + math.sin(a) * 36
            d.line((x0, y0, x0 + math.cos(a) * 12, y0 + math.sin(a) * 14), fill=col + (255,), width=4)
        d.line((cx - 12, my + 2, cx + 12, my + 2), fill=(110, 40, 40, 255), width=4)
    if b == "stubble":
        r = rng("stubble", cx, cy, w)
        for _ in range(70):
            a = r.uniform(0.1, math.pi - 0.1)
            rr = r.uniform(0.55, 0.95)
            x, y = cx + math.cos(a) * w * rr, cy + 20 + math.sin(a) * (h - 20) * rr
            d.ellipse((x - 1, y - 1, x + 1, y + 1), fill=mix(SKINS[f["skin"]], col, 0.55) + (255,))


def draw_hat(d, f, r):
    cx, cy, w, h = face_box(f)
    top = cy - h
    hat = f["hat"]
    hair = HAIR[f["age"]][f["hair"]]
    robe = ROBES[f["role"]][f["robe"]]
    if hat in ("helmet", "plume"):
        brim = cy - 40     # above the brows
        d.chord((cx - w - 10, top - 26, cx + w + 10, 2 * brim - top + 26), 180, 360, fill=(84, 88, 98, 255))
        d.rectangle((cx - w - 10, brim - 12, cx + w + 10, brim + 2), fill=GOLD_DARK + (255,))
        d.polygon([(cx - w - 10, brim), (cx - w - 16, cy + 40), (cx - w + 4, cy + 30), (cx - w + 2, brim)],
                  fill=(84, 88, 98, 255))
        d.polygon([(cx + w + 10, brim), (cx + w + 16, cy + 40), (cx + w - 4, cy + 30), (cx + w - 2, brim)],
                  fill=(84, 88, 98, 255))
        d.ellipse((cx - 10, top - 36, cx + 10, top - 16), fill=GOLD + (255,))
        if hat == "plume":
            for k in range(5):
                a = -math.pi / 2 + (k - 2) * 0.22
                brush(d, [(cx, top - 30), (cx + math.cos(a) * 40, top - 30 + math.sin(a) * 60)], 10,
                      LACQUER + (255,), taper=(0.8, 0.2))
        else:
            d.polygon([(cx - 6, top - 34), (cx + 6, top - 34), (cx + 16, top - 70), (cx - 16, top - 70)], fill=LACQUER + (255,))
        d.arc((cx - w - 10, top - 26, cx + w + 10, 2 * brim - top + 26), 180, 360, fill=INK + (255,), width=4)
    elif hat == "crown":
        # the flat board crown with strings of beads in front
        d.rectangle((cx - w * 0.7, top - 30, cx + w * 0.7, top + 12), fill=(30, 28, 30, 255))
        d.polygon([(cx - w - 24, top - 42), (cx + w + 24, top - 52), (cx + w + 24, top - 40), (cx - w - 24, top - 30)],
                  fill=(24, 22, 26, 255), outline=GOLD + (255,))
        for k in range(9):
            x = cx - w - 16 + k * (2 * w + 32) / 8
            y0 = top - 36 - (k * 10 / 8)
            for j in range(4):
                d.ellipse((x - 4, y0 + 8 + j * 12, x + 4, y0 + 16 + j * 12), fill=(GOLD_LIGHT if j % 2 else LACQUER) + (255,))
        d.line((cx - w * 0.7, top + 4, cx + w * 0.7, top + 4), fill=GOLD + (255,), width=4)
    elif hat == "guan":
        d.polygon([(cx - 26, top + 6), (cx - 20, top - 40), (cx + 24, top - 46), (cx + 28, top + 6)], fill=GOLD + (255,),
                  outline=GOLD_DARK + (255,))
        d.line((cx - 60, top - 8, cx + 60, top - 14), fill=GOLD_DARK + (255,), width=6)
        d.ellipse((cx - 8, top - 30, cx + 8, top - 14), fill=LACQUER + (255,))
    elif hat == "scarf":
        d.chord((cx - w - 6, top - 30, cx + w + 6, cy), 180, 360, fill=(60, 70, 100, 255))
        d.polygon([(cx - w * 0.6, top - 10), (cx - 10, top - 46), (cx + 10, top - 46), (cx + w * 0.6, top - 10)],
                  fill=(60, 70, 100, 255))
        for k in range(4):
            d.line((cx - 30 + k * 20, top - 20, cx - 24 + k * 16, top + 10), fill=(90, 104, 140, 255), width=3)
        brush(d, [(cx + w, top + 10), (cx + w + 26, top + 60), (cx + w + 20, top + 110)], 12, (60, 70, 100, 255))
    elif hat == "gauze":
        d.rounded_rectangle((cx - w * 0.8, top - 40, cx + w * 0.8, top + 10), radius=16, fill=(26, 26, 30, 255))
        d.line((cx - w - 30, top - 4, cx + w + 30, top - 4), fill=(26, 26, 30, 255), width=8)
        d.ellipse((cx - w - 38, top - 12, cx - w - 22, top + 4), fill=(26, 26, 30, 255))
        d.ellipse((cx + w + 22, top - 12, cx + w + 38, top + 4), fill=(26, 26, 30, 255))
    elif hat == "cap":
        d.chord((cx - w - 4, top - 24, cx + w + 4, cy - 10), 180, 360, fill=(34, 34, 38, 255))
        d.polygon([(cx - 20, top - 18), (cx - 10, top - 44), (cx + 10, top - 44), (cx + 20, top - 18)], fill=(34, 34, 38, 255))
    elif hat == "feathers":
        # a headdress of tall feathers over a beaded band
        for k in range(5):
            a = -math.pi / 2 + (k - 2) * 0.3
            col = (LACQUER, GOLD, (40, 110, 90), GOLD, LACQUER)[k]
            brush(d, [(cx + (k - 2) * 14, top + 10), (cx + math.cos(a) * 70 + (k - 2) * 10, top + 10 + math.sin(a) * 80)],
                  16, col + (255,), taper=(0.5, 0.3))
        d.rectangle((cx - w - 2, top + 4, cx + w + 2, top + 24), fill=(120, 70, 40, 255))
        for k in range(7):
            x = cx - w + 6 + k * (2 * w - 12) / 6
            d.ellipse((x - 5, top + 9, x + 5, top + 19), fill=(GOLD_LIGHT if k % 2 else (230, 230, 220)) + (255,))
    elif hat in ("band", "turban"):
        col = (214, 176, 40) if hat == "turban" else LACQUER
        d.ellipse((cx - 22, top - 34, cx + 22, top + 4), fill=hair + (255,))
        d.rectangle((cx - w - 2, top + 14, cx + w + 2, top + 30), fill=col + (255,))
        brush(d, [(cx + w, top + 22), (cx + w + 30, top + 40), (cx + w + 40, top + 70)], 9, col + (255,))
    elif hat == "bun":
        d.ellipse((cx - 22, top - 38, cx + 22, top + 2), fill=hair + (255,))
        d.line((cx - 34, top - 18, cx + 34, top - 22), fill=GOLD + (255,), width=5)
    elif hat in ("buns", "high", "pins"):
        if hat == "buns":
            for sx in (-1, 1):
                d.ellipse((cx + sx * 44 - 26, top - 30, cx + sx * 44 + 26, top + 20), fill=hair + (255,))
                d.ellipse((cx + sx * 44 - 8, top - 12, cx + sx * 44 + 8, top + 4), fill=LACQUER + (255,))
        elif hat == "high":
            d.ellipse((cx - 30, top - 70, cx + 30, top + 10), fill=hair + (255,))
            d.line((cx - 44, top - 36, cx + 44, top - 44), fill=GOLD + (255,), width=5)
            for k in range(3):
                d.ellipse((cx + 40 - 4, top - 44 + k * 12, cx + 40 + 4, top - 36 + k * 12), fill=GOLD_LIGHT + (255,))
        else:
            d.ellipse((cx - 40, top - 44, cx + 40, top + 12), fill=hair + (255,))
            for k in range(3):
                x = cx - 24 + k * 24
                d.ellipse((x - 9, top - 40, x + 9, top - 22), fill=(k % 2 and GOLD or (220, 110, 130)) + (255,))
        for sx in (-1, 1):    # earrings
            d.ellipse((cx + sx * w - 5, cy + 24, cx + sx * w + 5, cy + 34), fill=GOLD_LIGHT + (255,))


def draw_fan(d):
    # the feather fan held up before the chest
    cx, cy = W - 70, H - 70
    for k in range(9):
        a = math.pi * (1.1 + 0.8 * k / 8)
        brush(d, [(cx, cy + 30), (cx + math.cos(a) * 64, cy + 30 + math.sin(a) * 70)], 18,
              (244, 242, 236, 255), taper=(0.3, 0.9))
    d.line((cx, cy + 30, cx, H), fill=WOODC + (255,), width=8)


WOODC = (120, 80, 44)


def portrait(n, hero, f):
    r = rng("portrait-draw", n)
    back = BACKS[f["role"]]
    img = parchment(W, H, PARCHMENT, "portrait", n, grain=6, mottle=12).convert("RGBA")
    # a wash behind the head in the role's colour
    wash = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    wd = ImageDraw.Draw(wash)
    wd.ellipse((W / 2 - 110, 30, W / 2 + 110, 250), fill=back + (90,))
    wash = wash.filter(ImageFilter.GaussianBlur(18))
    img.alpha_composite(wash)
    fig = Image.new("RGBA", (W, H), (0, 0, 0, 0))
    d = ImageDraw.Draw(fig)
    draw_body(d, f, r)
    draw_head(d, f, r)
    draw_hat(d, f, r)
    if f["fan"]:
        draw_fan(d)
    # ink outline around the whole figure
    a = fig.split()[3].filter(ImageFilter.MaxFilter(5))
    line = Image.new("RGBA", (W, H), INK + (0,))
    line.putalpha(a)
    line.alpha_composite(fig)
    line = line.rotate(f["tilt"], center=(W / 2, H), resample=Image.BICUBIC)
    img.alpha_composite(line)
    # frame: dark line and a gold inner line
    fd = ImageDraw.Draw(img)
    fd.rectangle((0, 0, W - 1, H - 1), outline=LACQUER_DARK + (255,), width=8)
    fd.rectangle((8, 8, W - 9, H - 9), outline=GOLD + (255,), width=3)
    return down(img, (PW, PH)), f


def main():
    heroes = load_heroes()
    frames, seen = [], set()
    roles = {}
    for n in range(COUNT):
        salt = 0
        while True:   # draw again until the set of features is new
            f = features(n, heroes.get(n), salt)
            sig = tuple(sorted((k, v) for k, v in f.items() if k != "tilt"))
            if sig not in seen:
                break
            salt += 1
        seen.add(sig)
        im, f = portrait(n, heroes.get(n), f)
        roles[f["role"]] = roles.get(f["role"], 0) + 1
        frames.append(im)
    write_atlas(frames, PW, PH, 16, f"{ASSETS}/Images/heroimgs.png", f"{ASSETS}/Images/heroimgs.json", pad=1)
    print(f"portraits: {COUNT} ({', '.join(f'{k} {v}' for k, v in sorted(roles.items()))}),"
          f" {len(heroes)} matched to heroes")


if __name__ == "__main__":
    main()
