"""Battle pieces, effects and weather overlays.

Pieces: for each arm 1..6 and side 1..2 an idle image "Images/Pieces/piece_<arm>_<side>_idle"
(muted: the piece has acted) and four animation frames "piece_<arm>_<side>_<f>" (full colour,
moving: the piece may still act).  Side colours are those of the soldier bars.

Arms as drawn (the arm names of the text resources): 1 infantry (halberd and shield), 2 archers,
3 marines in a boat (the river arm), 4 cavalry, 5 tacticians (robe, cap, feather fan), 6 heavy
cavalry (barded horse, armoured rider, glaive).

Effects: "Images/Effects/attack_<f>" (a brush slash with ink splashes) and "Images/Effects/bomb_<f>"
(a burst of ink smoke and sparks where a piece falls).  Weather: "Images/Weather/rain" and
"Images/Weather/snow", textures that tile in both directions for the scrolling overlays.
"""
import math
import os

from PIL import Image, ImageChops, ImageDraw, ImageEnhance, ImageFilter

from common import (ASSETS, GOLD, GOLD_DARK, GOLD_LIGHT, INK, LACQUER, LACQUER_DARK, JADE, JADE_DARK,
                    brush, down, mix, rng, save_png, shade)

P = 100          # final piece size
S = 4
C = P * S
FRAMES = 4
SKIN = (232, 196, 156)
IRON = (78, 82, 90)
WOOD = (140, 96, 56)
WOOD_DARK = (96, 64, 36)
HORSE = {1: (150, 98, 58), 2: (200, 192, 180)}


def outline(layer, width=7, colour=INK):
    """Put a uniform ink outline around everything drawn on `layer`."""
    a = layer.split()[3]
    grown = a.filter(ImageFilter.MaxFilter(width * 2 + 1 if width * 2 + 1 <= 15 else 15))
    if width * 2 + 1 > 15:
        grown = grown.filter(ImageFilter.MaxFilter(2 * (width - 7) + 1))
    out = Image.new("RGBA", layer.size, colour + (0,))
    out.putalpha(grown)
    out.alpha_composite(layer)
    return out


def new():
    im = Image.new("RGBA", (C, C), (0, 0, 0, 0))
    return im, ImageDraw.Draw(im)


def base_disc(side):
    im, d = new()
    col, dark = (LACQUER, LACQUER_DARK) if side == 1 else (JADE, JADE_DARK)
    d.ellipse((60, 300, 340, 388), fill=(0, 0, 0, 90))
    d.ellipse((70, 292, 330, 372), fill=dark + (255,))
    d.ellipse((78, 288, 322, 362), fill=col + (255,))
    d.ellipse((78, 288, 322, 362), outline=GOLD + (255,), width=6)
    return im


def soldier(d, x, y, side, t, helmet=True, armour=True):
    """A standing soldier whose feet are at (x, y); `t` is the animation phase 0..1."""
    col = LACQUER if side == 1 else JADE
    dark = LACQUER_DARK if side == 1 else JADE_DARK
    bob = -6 * math.sin(t * 2 * math.pi)
    y += bob
    # legs
    step = 10 * math.sin(t * 2 * math.pi)
    d.polygon([(x - 28, y - 90), (x - 4, y - 90), (x - 8 + step, y), (x - 34 + step, y)], fill=dark + (255,))
    d.polygon([(x + 4, y - 90), (x + 28, y - 90), (x + 34 - step, y), (x + 8 - step, y)], fill=dark + (255,))
    d.rectangle((x - 38 + step, y - 10, x - 6 + step, y + 2), fill=INK + (255,))
    d.rectangle((x + 6 - step, y - 10, x + 38 - step, y + 2), fill=INK + (255,))
    # robe and lamellar armour
    d.polygon([(x - 42, y - 190), (x + 42, y - 190), (x + 50, y - 80), (x - 50, y - 80)], fill=col + (255,))
    if armour:
        d.rectangle((x - 38, y - 180, x + 38, y - 120), fill=IRON + (255,))
        for yy in range(int(y - 176), int(y - 122), 12):
            d.line((x - 36, yy, x + 36, yy), fill=(120, 126, 136, 255), width=3)
    else:   # a robe with a crossed collar, long to the feet
        d.polygon([(x - 46, y - 190), (x + 46, y - 190), (x + 58, y - 6), (x - 58, y - 6)], fill=col + (255,))
        d.polygon([(x - 30, y - 190), (x - 14, y - 190), (x + 22, y - 110), (x + 8, y - 104)], fill=(236, 226, 200, 255))
    d.rectangle((x - 44, y - 122, x + 44, y - 110), fill=GOLD + (255,))
    # head and helmet
    d.ellipse((x - 26, y - 248, x + 26, y - 192), fill=SKIN + (255,))
    d.ellipse((x - 14, y - 226, x - 6, y - 218), fill=INK + (255,))
    d.ellipse((x + 6, y - 226, x + 14, y - 218), fill=INK + (255,))
    if helmet:
        d.chord((x - 32, y - 262, x + 32, y - 210), 180, 360, fill=IRON + (255,))
        d.rectangle((x - 34, y - 238, x + 34, y - 230), fill=GOLD_DARK + (255,))
        d.polygon([(x - 4, y - 262), (x + 4, y - 262), (x + 10, y - 292), (x - 10, y - 292)], fill=col + (255,))
    return y


def back_flag(d, x, y, side, t):
    col = LACQUER if side == 1 else JADE
    wave = 8 * math.sin(t * 2 * math.pi)
    d.line((x, y, x, y - 150), fill=WOOD_DARK + (255,), width=8)
    d.polygon([(x, y - 146), (x + 60, y - 140 + wave), (x + 56, y - 110 + wave * 0.6), (x + 62, y - 82 + wave),
               (x, y - 88)], fill=col + (255,))
    d.line([(x, y - 146), (x + 60, y - 140 + wave), (x + 56, y - 110 + wave * 0.6), (x + 62, y - 82 + wave),
            (x, y - 88)], fill=GOLD + (255,), width=5)


def infantry(side, t):
    im, d = new()
    back_flag(d, 150, 200, side, t)
    y = soldier(d, 200, 330, side, t)
    swing = 10 * math.sin(t * 2 * math.pi)
    # halberd on the right
    d.line((268 + swing * 0.3, 330, 262 - swing * 0.3, 60), fill=WOOD + (255,), width=10)
    d.polygon([(262 - swing * 0.3, 60), (250, 96), (274, 96)], fill=(210, 214, 220, 255))
    d.polygon([(264, 110), (300, 96), (300, 130)], fill=(200, 204, 210, 255))
    d.ellipse((246, y - 170, 282, y - 140), fill=SKIN + (255,))
    # round shield on the left
    d.ellipse((104, y - 190, 190, y - 100), fill=WOOD + (255,))
    d.ellipse((114, y - 180, 180, y - 110), fill=LACQUER_DARK + (255,) if side == 1 else JADE_DARK + (255,))
    d.ellipse((136, y - 158, 158, y - 134), fill=GOLD + (255,))
    return im


def archer(side, t):
    im, d = new()
    d.rectangle((226, 130, 250, 220), fill=WOOD_DARK + (255,))       # quiver
    for k in range(3):
        d.line((232 + k * 7, 130, 228 + k * 9, 100), fill=(236, 230, 214, 255), width=4)
    y = soldier(d, 210, 330, side, t * 0.5)
    pull = 14 + 20 * (0.5 - 0.5 * math.cos(t * 2 * math.pi))       # draws the string and lets go
    bx = 110
    d.arc((bx - 40, y - 260, bx + 60, y - 80), 110, 250, fill=WOOD_DARK + (255,), width=12)
    top, bot = (bx - 16, y - 246), (bx - 16, y - 94)
    hand = (bx + 30 + pull, y - 170)
    d.line([top, hand, bot], fill=(236, 230, 214, 255), width=4)
    d.line((bx - 30, y - 170, hand[0] + 6, y - 170), fill=WOOD + (255,), width=6)
    d.polygon([(bx - 46, y - 170), (bx - 28, y - 180), (bx - 28, y - 160)], fill=(210, 214, 220, 255))
    d.ellipse((bx - 34, y - 184, bx - 6, y - 156), fill=SKIN + (255,))
    d.ellipse((hand[0] - 14, hand[1] - 14, hand[0] + 14, hand[1] + 14), fill=SKIN + (255,))
    return im


def marine(side, t):
    im, d = new()
    col = LACQUER if side == 1 else JADE
    tilt = 5 * math.sin(t * 2 * math.pi)
    fig, fd = new()
    back_flag(fd, 130, 230, side, t)
    soldier(fd, 200, 280, side, 0)
    fd.line((270, 300, 300, 120), fill=WOOD + (255,), width=10)             # oar / pole
    fd.polygon([(288, 120), (312, 120), (304, 70), (296, 70)], fill=WOOD + (255,))
    fd.ellipse((256, 150, 286, 180), fill=SKIN + (255,))
    # the boat
    fd.polygon([(40, 262), (360, 262), (320, 330), (80, 330)], fill=WOOD + (255,))
    fd.polygon([(40, 262), (360, 262), (352, 276), (48, 276)], fill=col + (255,))
    for x in range(100, 320, 44):
        fd.line((x, 286, x - 6, 326), fill=WOOD_DARK + (255,), width=4)
    fd.polygon([(40, 262), (16, 236), (60, 262)], fill=WOOD + (255,))
    fd.polygon([(360, 262), (388, 232), (340, 262)], fill=WOOD + (255,))
    fig = fig.rotate(tilt, center=(200, 300), resample=Image.BICUBIC)
    im.alpha_composite(fig)
    # water under the boat
    for k, yy in enumerate((334, 350)):
        off = 20 * math.sin(t * 2 * math.pi + k)
        d.arc((60 + off, yy - 10, 180 + off, yy + 10), 200, 340, fill=(230, 240, 236, 255), width=5)
        d.arc((220 - off, yy - 10, 340 - off, yy + 10), 200, 340, fill=(230, 240, 236, 255), width=5)
    return im


def horse(d, x, y, side, t, colour):
    """A horse in profile facing left, hooves at y; legs move with phase t."""
    body = (x - 110, y - 170, x + 90, y - 90)
    d.ellipse(body, fill=colour + (255,))
    d.polygon([(x - 90, y - 150), (x - 130, y - 230), (x - 100, y - 246), (x - 66, y - 160)], fill=colour + (255,))
    d.polygon([(x - 130, y - 230), (x - 176, y - 200), (x - 168, y - 186), (x - 118, y - 204)], fill=colour + (255,))
    d.polygon([(x - 112, y - 244), (x - 86, y - 220), (x - 70, y - 160), (x - 84, y - 164), (x - 100, y - 214)],
              fill=INK + (255,))
    d.ellipse((x - 150, y - 222, x - 140, y - 212), fill=INK + (255,))
    ph = t * 2 * math.pi
    for k, (hx, off) in enumerate(((x - 80, 0), (x - 56, math.pi), (x + 50, math.pi), (x + 74, 0))):
        a = 0.35 * math.sin(ph + off)
        kx, ky = hx + 40 * math.sin(a), y - 60
        fx, fy = kx + 40 * math.sin(a * 1.4 - 0.2), y - 4
        d.line((hx, y - 110, kx, ky), fill=shade(colour, 0.85) + (255,), width=18)
        d.line((kx, ky, fx, fy), fill=shade(colour, 0.85) + (255,), width=14)
        d.rectangle((fx - 9, fy - 4, fx + 9, fy + 6), fill=INK + (255,))
    d.line([(x + 88, y - 150), (x + 118, y - 120 + 8 * math.sin(ph)), (x + 112, y - 70)], fill=INK + (255,), width=14)
    col = LACQUER if side == 1 else JADE
    d.polygon([(x - 60, y - 176), (x + 40, y - 176), (x + 30, y - 110), (x - 50, y - 110)], fill=col + (255,))
    d.line((x - 60, y - 116, x + 34, y - 116), fill=GOLD + (255,), width=6)


def cavalry(side, t):
    im, d = new()
    bob = 8 * abs(math.sin(t * 2 * math.pi))
    horse(d, 210, 346 - bob * 0.3, side, t, HORSE[side])
    col = LACQUER if side == 1 else JADE
    dark = LACQUER_DARK if side == 1 else JADE_DARK
    y = 346 - 170 - bob
    # rider
    d.polygon([(190, y - 100), (250, y - 100), (256, y), (184, y)], fill=col + (255,))
    d.rectangle((194, y - 94, 246, y - 50), fill=IRON + (255,))
    d.polygon([(206, y), (232, y), (238, y + 60), (212, y + 60)], fill=dark + (255,))
    d.ellipse((196, y - 150, 244, y - 100), fill=SKIN + (255,))
    d.chord((190, y - 164, 250, y - 116), 180, 360, fill=IRON + (255,))
    d.polygon([(216, y - 164), (224, y - 164), (230, y - 194), (210, y - 194)], fill=col + (255,))
    # lance pointing forward
    d.line((300, y - 30, 60, y - 110 - 6 * math.sin(t * 2 * math.pi)), fill=WOOD + (255,), width=10)
    d.polygon([(60, y - 110 - 6 * math.sin(t * 2 * math.pi)), (90, y - 112), (84, y - 94)], fill=(214, 218, 224, 255))
    d.ellipse((176, y - 70, 204, y - 42), fill=SKIN + (255,))
    return im


def tactician(side, t):
    """Arm 5: a tactician in a robe and scholar's cap, waving a feather fan."""
    im, d = new()
    back_flag(d, 140, 210, side, t)
    y = soldier(d, 200, 330, side, t * 0.5, helmet=False, armour=False)
    # black gauze cap with its two wings
    d.rounded_rectangle((174, y - 270, 226, y - 236), radius=8, fill=(26, 26, 30, 255))
    d.line((150, y - 244, 250, y - 244), fill=(26, 26, 30, 255), width=8)
    # the fan sweeps to and fro
    a = -0.5 + 0.45 * math.sin(t * 2 * math.pi)
    hx, hy = 262, y - 150
    for k in range(7):
        ang = a - 1.2 + k * 0.22
        d.line((hx, hy, hx + 70 * math.sin(ang), hy - 70 * math.cos(ang)), fill=(244, 242, 236, 255), width=16)
    d.line((hx, hy, hx, hy + 30), fill=WOOD + (255,), width=8)
    d.ellipse((hx - 14, hy - 8, hx + 14, hy + 20), fill=SKIN + (255,))
    # a scroll in the other hand
    d.rounded_rectangle((112, y - 160, 150, y - 110), radius=8, fill=(236, 226, 200, 255))
    d.rectangle((108, y - 166, 154, y - 158), fill=GOLD + (255,))
    d.rectangle((108, y - 112, 154, y - 104), fill=GOLD + (255,))
    # ink sparks of a stratagem rising
    for k in range(3):
        ph = (t + k / 3) % 1.0
        sx, sy = 300 - 20 * k, y - 200 - 90 * ph
        r = 10 * (1 - ph) + 3
        d.ellipse((sx - r, sy - r, sx + r, sy + r), fill=GOLD_LIGHT + (int(255 * (1 - ph)),))
    return im


def heavy_cavalry(side, t):
    """Arm 6: an armoured rider on a barded horse with a heavy glaive."""
    im, d = new()
    bob = 5 * abs(math.sin(t * 2 * math.pi))
    x0, y0 = 210, 346 - bob * 0.3
    horse(d, x0, y0, side, t, (134, 116, 98))
    col = LACQUER if side == 1 else JADE
    dark = LACQUER_DARK if side == 1 else JADE_DARK
    # barding: lamellar over the body and a plate on the head
    d.chord((x0 - 114, y0 - 176, x0 + 94, y0 - 60), 180, 360, fill=IRON + (255,))
    for yy in range(int(y0 - 166), int(y0 - 118), 12):
        d.line((x0 - 104, yy, x0 + 84, yy), fill=(120, 126, 136, 255), width=3)
    d.rectangle((x0 - 112, y0 - 122, x0 + 92, y0 - 108), fill=col + (255,))
    d.line((x0 - 112, y0 - 108, x0 + 92, y0 - 108), fill=GOLD + (255,), width=5)
    d.polygon([(x0 - 128, y0 - 232), (x0 - 172, y0 - 202), (x0 - 164, y0 - 190), (x0 - 116, y0 - 208)], fill=(150, 154, 164, 255))
    y = y0 - 170 - bob
    d.polygon([(188, y - 104), (252, y - 104), (258, y), (182, y)], fill=IRON + (255,))
    d.rectangle((186, y - 60, 254, y - 46), fill=col + (255,))
    d.polygon([(204, y), (234, y), (240, y + 60), (210, y + 60)], fill=dark + (255,))
    d.ellipse((196, y - 150, 244, y - 100), fill=SKIN + (255,))
    d.chord((188, y - 168, 252, y - 106), 180, 360, fill=IRON + (255,))
    d.polygon([(188, y - 136), (252, y - 136), (246, y - 118), (194, y - 118)], fill=IRON + (255,))
    d.polygon([(216, y - 168), (224, y - 168), (232, y - 204), (208, y - 204)], fill=col + (255,))
    # glaive held high, its crescent blade forward
    sw = 6 * math.sin(t * 2 * math.pi)
    d.line((270, y + 20, 150, y - 150 - sw), fill=WOOD + (255,), width=12)
    d.chord((104, y - 196 - sw, 176, y - 120 - sw), 100, 260, fill=(214, 218, 224, 255))
    d.ellipse((252, y - 40, 282, y - 10), fill=SKIN + (255,))
    return im


ARMS = {1: infantry, 2: archer, 3: marine, 4: cavalry, 5: tactician, 6: heavy_cavalry}


def piece_frame(arm, side, t):
    fig = outline(ARMS[arm](side, t), 7)
    im = base_disc(side) if arm != 3 else Image.new("RGBA", (C, C), (0, 0, 0, 0))
    if arm == 3:
        d = ImageDraw.Draw(im)
        col = LACQUER if side == 1 else JADE
        d.ellipse((40, 300, 360, 384), fill=(96, 142, 146, 220))
        d.ellipse((40, 300, 360, 384), outline=col + (255,), width=10)
        d.ellipse((40, 300, 360, 384), outline=GOLD + (255,), width=4)
    im.alpha_composite(fig)
    return down(im, (P, P))


def muted(img):
    """The idle look: colours drained and darkened, so a piece that has acted reads as resting."""
    rgb = img.convert("RGB")
    grey = ImageEnhance.Color(rgb).enhance(0.35)
    grey = ImageEnhance.Brightness(grey).enhance(0.78)
    out = grey.convert("RGBA")
    out.putalpha(img.split()[3])
    return out


# --- effects -----------------------------------------------------------------------------------

E = 200          # effect frame size
ES = 2


def starburst(d, c, r_in, r_out, points, colour, rot=0.0):
    pts = []
    for i in range(points * 2):
        a = rot + i * math.pi / points
        rr = r_out if i % 2 == 0 else r_in
        pts.append((c + math.cos(a) * rr, c + math.sin(a) * rr))
    d.polygon(pts, fill=colour)


def attack_frame(f, n):
    im = Image.new("RGBA", (E * ES, E * ES), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    t = (f + 1) / n
    r = rng("attack")
    c = E * ES / 2
    fade = 1.0 if t < 0.67 else max(0.0, 1 - (t - 0.67) / 0.33)
    # the impact star behind the cuts
    if t >= 0.34:
        s = min(1.0, (t - 0.2) / 0.5)
        starburst(d, c, 40 + 40 * s, 110 + 70 * s, 9, GOLD_LIGHT + (int(230 * fade),), rot=0.2)
        starburst(d, c, 24 + 30 * s, 70 + 50 * s, 9, (255, 250, 236, int(240 * fade)), rot=0.55)
    # two crossing brush cuts, drawn stroke by stroke: ink edge, lacquer body, white core
    for k, (a0, a1) in enumerate((((50, 70), (350, 330)), ((350, 70), (50, 330)))):
        p = min(1.0, max(0.0, t * 2.2 - k * 0.55))
        if p <= 0:
            continue
        x = a0[0] + (a1[0] - a0[0]) * p
        y = a0[1] + (a1[1] - a0[1]) * p
        path = [a0, ((a0[0] + x) / 2 + 14, (a0[1] + y) / 2 - 14), (x, y)]
        a = int(255 * fade)
        brush(d, path, 46, INK + (a,), taper=(0.15, 0.5))
        brush(d, path, 34, LACQUER + (a,), taper=(0.15, 0.5))
        brush(d, path, 12, (255, 244, 226, a), taper=(0.1, 0.4))
    # sparks flying outwards
    if t > 0.3:
        s = (t - 0.3) / 0.7
        for i in range(18):
            ang = r.uniform(0, 2 * math.pi)
            dist = 50 + s * r.uniform(70, 170)
            rad = max(1.5, r.uniform(7, 15) * (1 - s * 0.8))
            x, y = c + math.cos(ang) * dist, c + math.sin(ang) * dist
            col = GOLD_LIGHT if i % 3 else LACQUER
            d.ellipse((x - rad, y - rad, x + rad, y + rad), fill=col + (int(255 * (1 - s * 0.6)),))
    return down(im, (E, E))


def bomb_frame(f, n):
    im = Image.new("RGBA", (E * ES, E * ES), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    t = (f + 0.5) / n
    r = rng("bomb")
    c = E * ES / 2
    # smoke: dark ink puffs that rise, grow and thin out
    puffs = [(r.uniform(0, 2 * math.pi), r.uniform(30, 110), r.uniform(34, 60)) for _ in range(14)]
    for (a, dist, size) in puffs:
        grow = 0.3 + t * 1.1
        x, y = c + math.cos(a) * dist * grow, c + math.sin(a) * dist * grow * 0.8 - t * 70
        rad = size * (0.45 + t * 0.9)
        alpha = int(250 * min(1.0, t * 4) * (1 - t) ** 0.6)
        d.ellipse((x - rad, y - rad, x + rad, y + rad), fill=mix((40, 34, 30), (110, 100, 92), t) + (alpha,))
    # the fire ball: white core, gold, lacquer red, fading as the smoke takes over; drawn on its own
    # layer so that it lies over the smoke instead of punching through it
    fire = Image.new("RGBA", im.size, (0, 0, 0, 0))
    fd = ImageDraw.Draw(fire)
    if t < 0.7:
        k = (1 - t / 0.7) ** 0.5
        for rad, col in ((150 * (0.5 + t), (196, 60, 30)), (110 * (0.5 + t), (236, 140, 40)),
                         (70 * (0.5 + t), GOLD_LIGHT), (36 * (0.5 + t), (255, 250, 236))):
            fd.ellipse((c - rad, c - rad, c + rad, c + rad), fill=col + (int(255 * k),))
    im.alpha_composite(fire)
    d = ImageDraw.Draw(im)
    # embers thrown out
    for i in range(18):
        a = r.uniform(0, 2 * math.pi)
        dist = 30 + t * r.uniform(100, 190)
        x, y = c + math.cos(a) * dist, c + math.sin(a) * dist + t * t * 60
        rad = 8 * (1 - t) + 1.5
        d.ellipse((x - rad, y - rad, x + rad, y + rad), fill=((236, 140, 40) if i % 2 else GOLD_LIGHT) + (int(255 * (1 - t * 0.8)),))
    im = im.filter(ImageFilter.GaussianBlur(1.0))
    return down(im, (E, E))


# --- weather -----------------------------------------------------------------------------------

def rain_texture(size=512):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    r = rng("rain")
    for _ in range(160):
        x, y = r.uniform(0, size), r.uniform(0, size)
        L = r.uniform(24, 48)
        a = r.randint(70, 150)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                d.line((x + dx, y + dy, x + dx - L * 0.25, y + dy + L), fill=(210, 222, 230, a), width=2)
    return im


def snow_texture(size=512):
    im = Image.new("RGBA", (size, size), (0, 0, 0, 0))
    d = ImageDraw.Draw(im)
    r = rng("snow")
    for _ in range(120):
        x, y = r.uniform(0, size), r.uniform(0, size)
        rad = r.uniform(2, 6)
        a = r.randint(150, 240)
        for dx in (-size, 0, size):
            for dy in (-size, 0, size):
                d.ellipse((x + dx - rad, y + dy - rad, x + dx + rad, y + dy + rad), fill=(252, 252, 255, a))
    return im.filter(ImageFilter.GaussianBlur(0.8))


def main():
    out = os.path.join(ASSETS, "Images")
    for arm in ARMS:
        for side in (1, 2):
            frames = [piece_frame(arm, side, f / FRAMES) for f in range(FRAMES)]
            for f, im in enumerate(frames):
                save_png(im, f"{out}/Pieces/piece_{arm}_{side}_{f}.png")
            save_png(muted(frames[0]), f"{out}/Pieces/piece_{arm}_{side}_idle.png")
    for f in range(6):
        save_png(attack_frame(f, 6), f"{out}/Effects/attack_{f}.png")
    for f in range(8):
        save_png(bomb_frame(f, 8), f"{out}/Effects/bomb_{f}.png")
    save_png(rain_texture(), f"{out}/Weather/rain.png")
    save_png(snow_texture(), f"{out}/Weather/snow.png")
    print("pieces: 12 x (idle + 4 frames), effects: 6 + 8 frames, weather: 2")


if __name__ == "__main__":
    main()
