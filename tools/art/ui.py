"""The UI skin "Images/UI/...", the application icon "Images/icon" and the skin's slice table.

Frames, buttons, rows and the slider track are nine-slice images: "Images/UI/skin.json" gives
each one's border widths (left, top, right, bottom) in pixels; the middle stretches.  Images that
the code tints (the marker flag, the soldier bar fill) are drawn in white and greys.
"""
import math
import os

from PIL import Image, ImageDraw, ImageFilter

from common import (ASSETS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, INK_SOFT, JADE, LACQUER, LACQUER_DARK, PARCHMENT,
                    PARCHMENT_DARK, brush, down, font, parchment, save_png, shade, write_json)

S = 4
OUT = os.path.join(ASSETS, "Images", "UI")
SLICES = {}


def canvas(w, h):
    im = Image.new("RGBA", (w * S, h * S), (0, 0, 0, 0))
    return im, ImageDraw.Draw(im)


def finish(im, name, w, h, border=None):
    save_png(down(im, (w, h)), os.path.join(OUT, name + ".png"))
    if border is not None:
        SLICES[name] = {"width": w, "height": h, "border": list(border)}


def panel():
    """Dialog frame: parchment inside, lacquer band, gold lines, gold corner blocks."""
    w = h = 192
    im, d = canvas(w, h)
    paper = parchment(w * S, h * S, PARCHMENT, "panel", grain=6, mottle=10, cutoff=2).convert("RGBA")
    m = Image.new("L", (w * S, h * S), 0)
    ImageDraw.Draw(m).rounded_rectangle((0, 0, w * S - 1, h * S - 1), radius=20 * S, fill=255)
    im.paste(paper, (0, 0), m)
    d.rounded_rectangle((0, 0, w * S - 1, h * S - 1), radius=20 * S, outline=LACQUER_DARK + (255,), width=14 * S)
    d.rounded_rectangle((4 * S, 4 * S, w * S - 4 * S, h * S - 4 * S), radius=16 * S, outline=LACQUER + (255,), width=8 * S)
    d.rounded_rectangle((16 * S, 16 * S, w * S - 16 * S, h * S - 16 * S), radius=8 * S, outline=GOLD + (255,), width=3 * S)
    d.rounded_rectangle((22 * S, 22 * S, w * S - 22 * S, h * S - 22 * S), radius=6 * S, outline=GOLD_DARK + (200,), width=1 * S)
    for (cx, cy) in ((16, 16), (w - 16, 16), (16, h - 16), (w - 16, h - 16)):
        cx, cy = cx * S, cy * S
        d.regular_polygon((cx, cy, 11 * S), 4, rotation=45, fill=GOLD + (255,), outline=INK + (255,))
        d.regular_polygon((cx, cy, 5 * S), 4, rotation=45, fill=LACQUER_DARK + (255,))
    finish(im, "panel", w, h, (40, 40, 40, 40))


def title_banner():
    w, h = 360, 84
    im, d = canvas(w, h)
    d.polygon([(0, 10 * S), (30 * S, 0), (w * S - 30 * S, 0), (w * S, 10 * S), (w * S - 18 * S, h * S / 2),
               (w * S, h * S - 10 * S), (w * S - 30 * S, h * S), (30 * S, h * S), (0, h * S - 10 * S), (18 * S, h * S / 2)],
              fill=LACQUER + (255,), outline=GOLD + (255,))
    d.line((36 * S, 10 * S, w * S - 36 * S, 10 * S), fill=GOLD + (255,), width=3 * S)
    d.line((36 * S, h * S - 10 * S, w * S - 36 * S, h * S - 10 * S), fill=GOLD + (255,), width=3 * S)
    finish(im, "title", w, h, (60, 20, 60, 20))


def button(name, face, rim, pressed=False):
    w, h = 240, 96
    im, d = canvas(w, h)
    off = 4 * S if pressed else 0
    d.rounded_rectangle((2 * S, 8 * S, w * S - 2 * S, h * S - 2 * S), radius=20 * S, fill=(0, 0, 0, 90))
    d.rounded_rectangle((2 * S, 2 * S + off, w * S - 2 * S, h * S - 8 * S + off), radius=20 * S, fill=shade(face, 0.7) + (255,))
    d.rounded_rectangle((2 * S, 2 * S + off, w * S - 2 * S, h * S - 14 * S + off), radius=20 * S, fill=face + (255,))
    d.rounded_rectangle((2 * S, 2 * S + off, w * S - 2 * S, h * S - 8 * S + off), radius=20 * S, outline=rim + (255,), width=4 * S)
    d.rounded_rectangle((12 * S, 10 * S + off, w * S - 12 * S, 26 * S + off), radius=8 * S, fill=(255, 255, 255, 40))
    finish(im, name, w, h, (32, 28, 32, 32))


def row(name, selected):
    w, h = 200, 120
    im, d = canvas(w, h)
    base = (244, 234, 206) if not selected else (250, 226, 170)
    d.rounded_rectangle((2 * S, 2 * S, w * S - 2 * S, h * S - 2 * S), radius=12 * S, fill=base + (255,),
                        outline=(GOLD if selected else PARCHMENT_DARK) + (255,), width=(5 if selected else 3) * S)
    d.line((20 * S, h * S - 14 * S, w * S - 20 * S, h * S - 14 * S), fill=PARCHMENT_DARK + (255,), width=2 * S)
    if selected:
        d.rectangle((2 * S, 20 * S, 12 * S, h * S - 20 * S), fill=LACQUER + (255,))
    finish(im, name, w, h, (24, 24, 24, 24))


def slider():
    w, h = 200, 32
    im, d = canvas(w, h)
    d.rounded_rectangle((0, 6 * S, w * S - 1, h * S - 6 * S), radius=10 * S, fill=(80, 60, 44, 255), outline=INK + (255,), width=2 * S)
    d.rounded_rectangle((4 * S, 10 * S, w * S - 4 * S, h * S - 10 * S), radius=6 * S, fill=(50, 38, 30, 255))
    finish(im, "slider_track", w, h, (16, 12, 16, 12))
    im, d = canvas(w, h)
    d.rounded_rectangle((0, 6 * S, w * S - 1, h * S - 6 * S), radius=10 * S, fill=GOLD + (255,), outline=GOLD_DARK + (255,), width=2 * S)
    d.rounded_rectangle((6 * S, 9 * S, w * S - 6 * S, 14 * S), radius=3 * S, fill=GOLD_LIGHT + (255,))
    finish(im, "slider_fill", w, h, (16, 12, 16, 12))
    k = 72
    im, d = canvas(k, k)
    d.ellipse((6 * S, 8 * S, (k - 4) * S, (k - 2) * S), fill=(0, 0, 0, 90))
    d.ellipse((4 * S, 4 * S, (k - 6) * S, (k - 6) * S), fill=LACQUER + (255,), outline=GOLD + (255,), width=5 * S)
    d.ellipse((24 * S, 24 * S, (k - 26) * S, (k - 26) * S), fill=GOLD + (255,))
    finish(im, "slider_knob", k, k)
    # the soldier bar of a piece: a dark groove and a white fill the code tints by side
    im, d = canvas(96, 16)
    d.rounded_rectangle((0, 0, 96 * S - 1, 16 * S - 1), radius=6 * S, fill=(30, 26, 22, 220), outline=(236, 224, 192, 255), width=2 * S)
    finish(im, "bar_bg", 96, 16, (8, 6, 8, 6))
    im, d = canvas(96, 16)
    d.rounded_rectangle((2 * S, 2 * S, 94 * S, 14 * S), radius=5 * S, fill=(255, 255, 255, 255))
    d.rounded_rectangle((6 * S, 4 * S, 90 * S, 7 * S), radius=2 * S, fill=(255, 255, 255, 255))
    finish(im, "bar_fill", 96, 16, (8, 6, 8, 6))


def toggles():
    w, h = 120, 64
    for on in (False, True):
        im, d = canvas(w, h)
        track = LACQUER if on else (120, 110, 98)
        d.rounded_rectangle((2 * S, 8 * S, (w - 2) * S, (h - 8) * S), radius=24 * S, fill=track + (255,), outline=GOLD_DARK + (255,), width=3 * S)
        cx = (w - 32) if on else 32
        d.ellipse(((cx - 26) * S, 6 * S, (cx + 26) * S, (h - 6) * S), fill=GOLD_LIGHT + (255,) if on else (236, 228, 210, 255),
                  outline=INK + (255,), width=3 * S)
        finish(im, "toggle_on" if on else "toggle_off", w, h)
    k = 64
    for on in (False, True):
        im, d = canvas(k, k)
        d.rounded_rectangle((4 * S, 4 * S, (k - 4) * S, (k - 4) * S), radius=10 * S, fill=(246, 238, 216, 255), outline=LACQUER_DARK + (255,), width=5 * S)
        if on:
            brush(d, [(16 * S, 32 * S), (28 * S, 46 * S), (50 * S, 16 * S)], 9 * S, LACQUER + (255,), smooth=False, taper=(0.8, 0.4))
        finish(im, "check_on" if on else "check_off", k, k)


def icon_base():
    k = 112
    im, d = canvas(k, k)
    d.ellipse((4 * S, 8 * S, (k - 2) * S, (k - 0) * S), fill=(0, 0, 0, 80))
    d.ellipse((2 * S, 2 * S, (k - 6) * S, (k - 6) * S), fill=LACQUER + (255,), outline=GOLD + (255,), width=5 * S)
    d.ellipse((12 * S, 12 * S, (k - 16) * S, (k - 16) * S), outline=GOLD_DARK + (255,), width=2 * S)
    return im, d, k


def icons():
    gold = GOLD_LIGHT + (255,)
    c = 53 * S

    def save(im, name, k):
        finish(im, "icon_" + name, k, k)

    # zoom in and zoom out: a magnifying glass
    for name, plus in (("zoom_in", True), ("zoom_out", False)):
        im, d, k = icon_base()
        d.ellipse((c - 26 * S, c - 30 * S, c + 14 * S, c + 10 * S), outline=gold, width=7 * S)
        d.line((c + 8 * S, c + 4 * S, c + 28 * S, c + 24 * S), fill=gold, width=10 * S)
        d.line((c - 22 * S, c - 10 * S, c + 10 * S, c - 10 * S), fill=gold, width=5 * S)
        if plus:
            d.line((c - 6 * S, c - 26 * S, c - 6 * S, c + 6 * S), fill=gold, width=5 * S)
        save(im, name, k)
    # chronicle: an unrolled scroll with lines of text
    im, d, k = icon_base()
    d.rectangle((c - 22 * S, c - 26 * S, c + 22 * S, c + 26 * S), fill=(246, 236, 210, 255))
    for y in (-26, 26):
        d.rounded_rectangle((c - 30 * S, c + (y - 5) * S, c + 30 * S, c + (y + 5) * S), radius=4 * S, fill=GOLD + (255,), outline=INK + (255,), width=S)
    for x in (-12, 0, 12):
        d.line((c + x * S, c - 16 * S, c + x * S, c + 16 * S), fill=INK + (255,), width=3 * S)
    save(im, "chronicle", k)
    # strategy: bamboo slips bound together
    im, d, k = icon_base()
    for i in range(5):
        x = c + (i - 2) * 11 * S
        d.rectangle((x - 5 * S, c - 28 * S, x + 5 * S, c + 28 * S), fill=(214, 190, 120, 255), outline=INK + (255,), width=S)
        d.line((x, c - 20 * S, x, c + 20 * S), fill=INK_SOFT + (255,), width=2 * S)
    for y in (-16, 16):
        d.line((c - 30 * S, c + y * S, c + 30 * S, c + y * S), fill=LACQUER_DARK + (255,), width=3 * S)
    save(im, "strategy", k)
    # settings: a bronze gear
    im, d, k = icon_base()
    for i in range(8):
        a = i * math.pi / 4
        d.line((c, c, c + 30 * S * math.cos(a), c + 30 * S * math.sin(a)), fill=gold, width=12 * S)
    d.ellipse((c - 22 * S, c - 22 * S, c + 22 * S, c + 22 * S), fill=gold)
    d.ellipse((c - 9 * S, c - 9 * S, c + 9 * S, c + 9 * S), fill=LACQUER + (255,))
    save(im, "settings", k)
    # end of month: the moon over a seal mark
    im, d, k = icon_base()
    d.ellipse((c - 26 * S, c - 26 * S, c + 26 * S, c + 26 * S), fill=gold)
    d.ellipse((c - 12 * S, c - 34 * S, c + 36 * S, c + 14 * S), fill=LACQUER + (255,))
    d.text((c + 10 * S, c + 14 * S), "月", fill=gold, font=font(34 * S), anchor="mm")
    save(im, "end_month", k)
    # hero register: three officers, the one in front in a helmet
    im, d, k = icon_base()
    for dx, dy, r, fill in ((-20, -4, 11, GOLD_DARK + (255,)), (20, -4, 11, GOLD_DARK + (255,)), (0, 2, 14, gold)):
        x, y = c + dx * S, c + dy * S
        d.pieslice((x - (r + 9) * S, y + (r - 2) * S, x + (r + 9) * S, y + (3 * r + 16) * S), 180, 360, fill=fill, outline=LACQUER_DARK + (255,), width=2 * S)
        d.ellipse((x - r * S, y - r * S, x + r * S, y + r * S), fill=fill, outline=LACQUER_DARK + (255,), width=2 * S)
    d.chord((c - 16 * S, c - 17 * S, c + 16 * S, c + 9 * S), 180, 360, fill=LACQUER_DARK + (255,))
    d.line((c, c - 24 * S, c, c - 15 * S), fill=gold, width=3 * S)
    save(im, "register", k)
    # back: a brush arrow
    im, d, k = icon_base()
    brush(d, [(c + 26 * S, c), (c - 20 * S, c)], 10 * S, gold, smooth=False, taper=(0.6, 1))
    d.polygon([(c - 30 * S, c), (c - 8 * S, c - 20 * S), (c - 8 * S, c + 20 * S)], fill=gold)
    save(im, "back", k)


def markers():
    """Campaign map markers: a walled city, a white flag that the screen tints with the kingdom's
    colour, and a gold ring for the selected city."""
    k = 96
    im, d = canvas(k, k)
    d.ellipse((10 * S, 62 * S, 86 * S, 90 * S), fill=(0, 0, 0, 90))
    d.rectangle((18 * S, 44 * S, 78 * S, 78 * S), fill=(170, 160, 140, 255), outline=INK + (255,), width=3 * S)
    for x in range(18, 78, 12):
        d.rectangle((x * S, 36 * S, (x + 7) * S, 46 * S), fill=(170, 160, 140, 255), outline=INK + (255,), width=2 * S)
    d.chord((38 * S, 56 * S, 58 * S, 92 * S), 180, 360, fill=INK + (255,))
    d.polygon([(30 * S, 30 * S), (48 * S, 16 * S), (66 * S, 30 * S)], fill=(60, 60, 70, 255), outline=INK + (255,))
    d.rectangle((36 * S, 30 * S, 60 * S, 44 * S), fill=LACQUER + (255,), outline=INK + (255,), width=2 * S)
    finish(im, "city", k, k)
    w, h = 64, 80
    im, d = canvas(w, h)
    d.rectangle((6 * S, 4 * S, 11 * S, 78 * S), fill=(90, 62, 36, 255))
    d.polygon([(11 * S, 6 * S), (60 * S, 10 * S), (52 * S, 26 * S), (60 * S, 42 * S), (11 * S, 44 * S)], fill=(255, 255, 255, 255))
    d.polygon([(11 * S, 36 * S), (60 * S, 42 * S), (11 * S, 44 * S)], fill=(200, 200, 200, 255))
    d.line([(11 * S, 6 * S), (60 * S, 10 * S), (52 * S, 26 * S), (60 * S, 42 * S), (11 * S, 44 * S)], fill=INK + (255,), width=3 * S)
    finish(im, "flag", w, h)
    im, d = canvas(k, k)
    d.ellipse((4 * S, 4 * S, (k - 4) * S, (k - 4) * S), outline=GOLD_LIGHT + (255,), width=6 * S)
    d.ellipse((12 * S, 12 * S, (k - 12) * S, (k - 12) * S), outline=GOLD + (200,), width=3 * S)
    finish(im, "select_ring", k, k)
    # board cell overlays: move target and attack target
    im, d = canvas(100, 100)
    d.rectangle((4 * S, 4 * S, 96 * S, 96 * S), fill=(250, 246, 230, 90), outline=(250, 246, 230, 230), width=4 * S)
    finish(im, "cell_move", 100, 100)
    im, d = canvas(100, 100)
    d.rectangle((4 * S, 4 * S, 96 * S, 96 * S), fill=LACQUER + (100,), outline=LACQUER + (240,), width=5 * S)
    for (x0, y0, x1, y1) in ((20, 20, 80, 80), (80, 20, 20, 80)):
        d.line((x0 * S, y0 * S, x1 * S, y1 * S), fill=(255, 236, 200, 180), width=4 * S)
    finish(im, "cell_attack", 100, 100)


def app_icon():
    k = 512
    im = Image.new("RGBA", (k * 2, k * 2), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    d.rounded_rectangle((0, 0, k * 2 - 1, k * 2 - 1), radius=200, fill=LACQUER + (255,))
    d.rounded_rectangle((40, 40, k * 2 - 41, k * 2 - 41), radius=170, outline=GOLD + (255,), width=18)
    d.rounded_rectangle((70, 70, k * 2 - 71, k * 2 - 71), radius=150, outline=GOLD_DARK + (255,), width=6)
    # the tripod: three kingdoms standing like the three legs of a cauldron
    glyph = Image.new("RGBA", im.size, (0, 0, 0, 0))
    ImageDraw.Draw(glyph).text((k, k + 20), "鼎", fill=GOLD_LIGHT + (255,), font=font(660), anchor="mm")
    shadow = Image.new("RGBA", im.size, (0, 0, 0, 0))
    shadow.putalpha(glyph.split()[3].point(lambda v: v * 120 // 255))
    shadow = shadow.filter(ImageFilter.GaussianBlur(10))
    im.alpha_composite(shadow, (10, 16))
    im.alpha_composite(glyph)
    for size in (512, 192, 64):
        save_png(im.resize((size, size), Image.LANCZOS), os.path.join(ASSETS, "Images", "icon.png" if size == 512 else f"icon_{size}.png"))


def main():
    panel()
    title_banner()
    button("button", LACQUER, GOLD)
    button("button_pressed", shade(LACQUER, 0.85), GOLD, pressed=True)
    button("button_disabled", (150, 140, 128), (190, 180, 160))
    button("button_gold", GOLD, GOLD_DARK)
    row("row", False)
    row("row_selected", True)
    slider()
    toggles()
    icons()
    markers()
    app_icon()
    write_json(os.path.join(OUT, "skin.json"), {"nineSlice": SLICES})
    print(f"ui: {len(os.listdir(OUT)) - 1} images, {len(SLICES)} nine-slice")


if __name__ == "__main__":
    main()
