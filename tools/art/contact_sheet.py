"""The contact sheet docs/screenshots/art-contact-sheet.png: portraits, tiles, pieces, effects, the
UI skin, two battle maps drawn from their layers, and the campaign map with its markers."""
import json
import os

from PIL import Image, ImageDraw, ImageOps

from common import ASSETS, GOLD, INK, LACQUER, LACQUER_DARK, PARCHMENT, ROOT, font, parchment
from render import load_atlas, render_map

WIDTH = 2240
PAD = 24


def heading(d, y, text):
    d.rectangle((PAD, y, WIDTH - PAD, y + 52), fill=LACQUER_DARK + (255,))
    d.text((PAD + 20, y + 26), text, fill=GOLD + (255,), font=font(30), anchor="lm")
    return y + 70


def flow(sheet, images, y, gap=8, x0=PAD):
    x, rowh = x0, 0
    for im in images:
        if x + im.width > WIDTH - PAD:
            x, y = x0, y + rowh + gap
            rowh = 0
        sheet.alpha_composite(im, (x, y))
        x += im.width + gap
        rowh = max(rowh, im.height)
    return y + rowh + 20


def tinted(img, colour):
    """Multiply a white-and-grey image by a colour, keeping its alpha."""
    rgb = ImageOps.colorize(img.convert("L"), (0, 0, 0), colour).convert("RGBA")
    rgb.putalpha(img.split()[3])
    return rgb


def campaign_with_markers(size):
    with open(os.path.join(ASSETS, "Images", "campaign_map.markers.json"), encoding="utf-8") as fh:
        doc = json.load(fh)
    with open(os.path.join(ASSETS, "CityBAK.json"), encoding="utf-8") as fh:
        cities = {c["id"]: c for c in json.load(fh)["RECORDS"]}
    big = Image.open(os.path.join(ASSETS, doc["image"] + ".png")).convert("RGBA")
    city = Image.open(os.path.join(ASSETS, "Images", "UI", "city.png")).convert("RGBA").resize((44, 44), Image.LANCZOS)
    flag = Image.open(os.path.join(ASSETS, "Images", "UI", "flag.png")).convert("RGBA").resize((26, 32), Image.LANCZOS)
    ring = Image.open(os.path.join(ASSETS, "Images", "UI", "select_ring.png")).convert("RGBA").resize((64, 64), Image.LANCZOS)
    d = ImageDraw.Draw(big)
    f = font(20)
    cols = doc["flagColours"]
    for m in doc["markers"]:
        x, y = m["x"], m["y"]
        country = cities[m["id"]]["country"]
        if m["id"] == 12:
            big.alpha_composite(ring, (x - 32, y - 30))
        big.alpha_composite(city, (x - 22, y - 22))
        big.alpha_composite(tinted(flag, tuple(cols[country % 39])), (x + 6, y - 40))
        d.text((x, y + 30), m["name"], fill=INK + (255,), font=f, anchor="mm", stroke_width=3,
               stroke_fill=PARCHMENT + (255,))
    return big.resize((size, size), Image.LANCZOS)


def main():
    sheet = parchment(WIDTH, 4200, PARCHMENT, "sheet", grain=5, mottle=8).convert("RGBA")
    d = ImageDraw.Draw(sheet)
    d.text((WIDTH // 2, 46), "Tavrosk — art contact sheet", fill=LACQUER + (255,), font=font(44), anchor="mm")
    y = 90
    y = heading(d, y, "Hero portraits (the first 48 of 296, atlas Images/heroimgs)")
    y = flow(sheet, load_atlas("heroimgs")[:48], y, gap=6)
    y = heading(d, y, "Battle tile set (Images/colored): four land families, water with banks, ford, bridge")
    tiles = load_atlas("colored")
    y = flow(sheet, [t.resize((92, 92), Image.LANCZOS) for t in tiles], y, gap=4)
    y = heading(d, y, "Pieces: six arms x two sides; idle (acted) image, then the four animation frames")
    pieces = []
    for side in (1, 2):
        for arm in range(1, 7):
            for n in ["idle", "0", "1", "2", "3"]:
                pieces.append(Image.open(os.path.join(ASSETS, "Images", "Pieces", f"piece_{arm}_{side}_{n}.png")).convert("RGBA"))
            pieces.append(Image.new("RGBA", (24, 100), (0, 0, 0, 0)))
    y = flow(sheet, pieces, y, gap=2)
    y = heading(d, y, "Effects (attack, destruction), weather overlays, UI skin and the app icon")
    fx = [Image.open(os.path.join(ASSETS, "Images", "Effects", f"attack_{i}.png")).convert("RGBA").resize((120, 120)) for i in range(6)]
    fx += [Image.open(os.path.join(ASSETS, "Images", "Effects", f"bomb_{i}.png")).convert("RGBA").resize((120, 120)) for i in range(8)]
    for w in ("rain", "snow"):
        tex = Image.open(os.path.join(ASSETS, "Images", "Weather", w + ".png")).convert("RGBA").resize((160, 160))
        back = Image.new("RGBA", (160, 160), (70, 90, 100, 255))
        back.alpha_composite(tex)
        fx.append(back)
    y = flow(sheet, fx, y, gap=6)
    ui_dir = os.path.join(ASSETS, "Images", "UI")
    ui = [Image.open(os.path.join(ui_dir, f)).convert("RGBA") for f in sorted(os.listdir(ui_dir)) if f.endswith(".png")]
    ui.append(Image.open(os.path.join(ASSETS, "Images", "icon_192.png")).convert("RGBA"))
    y = flow(sheet, ui, y, gap=10)
    y = heading(d, y, "Battle maps drawn from their layers (Map/6-10 over the Yellow River, Map/24-25 a western pass)"
                      " and the campaign map with its markers")
    m1 = render_map(os.path.join(ASSETS, "Map", "6-10.json"), 20, tiles)
    m2 = render_map(os.path.join(ASSETS, "Map", "24-25.json"), 20, tiles)
    sheet.alpha_composite(m1, (PAD, y))
    sheet.alpha_composite(m2, (PAD + 620, y))
    cm = campaign_with_markers(WIDTH - PAD * 2 - 1240)
    sheet.alpha_composite(cm, (PAD + 1240, y))
    y += max(m1.height, cm.height) + PAD
    out = sheet.crop((0, 0, WIDTH, y)).convert("RGB")
    path = os.path.join(ROOT, "docs", "screenshots", "art-contact-sheet.png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    out.save(path, optimize=True)
    print(f"contact sheet: {out.width}x{out.height}")


if __name__ == "__main__":
    main()
