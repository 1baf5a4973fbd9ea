"""Shared drawing helpers for the art generators: palette, seeded randomness, parchment, brush ink.

Everything here is deterministic: every random draw comes from a generator seeded by a text key,
so the same key always paints the same picture.
"""
import json
import math
import os
import random
import zlib

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")

# Ink and parchment, lacquer red and gold.
INK = (30, 26, 22)
INK_SOFT = (62, 55, 48)
PARCHMENT = (236, 224, 192)
PARCHMENT_DARK = (214, 196, 152)
LACQUER = (161, 34, 44)        # side 1, also the soldier bar of side 1
LACQUER_DARK = (110, 20, 28)
JADE = (34, 161, 45)           # side 2, the soldier bar of side 2
JADE_DARK = (20, 100, 30)
GOLD = (201, 162, 58)
GOLD_LIGHT = (236, 206, 120)
GOLD_DARK = (140, 105, 30)
WATER = (96, 142, 146)
WATER_DEEP = (62, 104, 116)
SAND = (222, 204, 156)

SIDE_COLOURS = {1: LACQUER, 2: JADE}
SIDE_DARK = {1: LACQUER_DARK, 2: JADE_DARK}

FONT_SERIF = "/usr/share/fonts/opentype/noto/NotoSerifCJK-Bold.ttc"


def rng(*key):
    """A generator seeded by the text of `key`, stable across runs and machines."""
    text = "/".join(str(k) for k in key)
    return random.Random(zlib.crc32(text.encode("utf-8")))


def nprng(*key):
    text = "/".join(str(k) for k in key)
    return np.random.default_rng(zlib.crc32(text.encode("utf-8")))


def font(size):
    try:
        return ImageFont.truetype(FONT_SERIF, size)
    except OSError:
        return ImageFont.load_default()


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(len(a)))


def shade(c, f):
    """Scale a colour towards black (f < 1) or white (f > 1)."""
    if f <= 1:
        return tuple(int(v * f) for v in c[:3])
    return tuple(int(v + (255 - v) * (f - 1)) for v in c[:3])


def periodic_noise(w, h, cutoff, *key):
    """Smooth noise in [-1, 1] that wraps at the edges (filtered in frequency space), so tiles
    painted with it join without seams."""
    g = nprng("noise", w, h, cutoff, *key)
    white = g.standard_normal((h, w))
    fy = np.fft.fftfreq(h)[:, None] * h
    fx = np.fft.fftfreq(w)[None, :] * w
    filt = np.exp(-(fx * fx + fy * fy) / (2.0 * cutoff * cutoff))
    out = np.real(np.fft.ifft2(np.fft.fft2(white) * filt))
    m = np.abs(out).max()
    return out / m if m > 0 else out


def parchment(w, h, base, *key, grain=10.0, mottle=14.0, cutoff=3.0):
    """Parchment-like paper of colour `base`: mottled tone plus fine grain; wraps at the edges."""
    n1 = periodic_noise(w, h, cutoff, "mottle", *key)
    n2 = periodic_noise(w, h, max(w, h) / 6.0, "grain", *key)
    arr = np.zeros((h, w, 3), dtype=np.float64)
    for c in range(3):
        arr[:, :, c] = base[c] + n1 * mottle + n2 * grain
    return Image.fromarray(np.clip(arr, 0, 255).astype(np.uint8), "RGB")


def catmull(points, samples=12):
    """Smooth a polyline through `points` (Catmull-Rom)."""
    if len(points) < 3:
        out = []
        (x0, y0), (x1, y1) = points[0], points[-1]
        for i in range(samples + 1):
            t = i / samples
            out.append((x0 + (x1 - x0) * t, y0 + (y1 - y0) * t))
        return out
    pts = [points[0]] + list(points) + [points[-1]]
    out = []
    for i in range(1, len(pts) - 2):
        p0, p1, p2, p3 = pts[i - 1], pts[i], pts[i + 1], pts[i + 2]
        for s in range(samples):
            t = s / samples
            t2, t3 = t * t, t * t * t
            x = 0.5 * ((2 * p1[0]) + (-p0[0] + p2[0]) * t + (2 * p0[0] - 5 * p1[0] + 4 * p2[0] - p3[0]) * t2
                       + (-p0[0] + 3 * p1[0] - 3 * p2[0] + p3[0]) * t3)
            y = 0.5 * ((2 * p1[1]) + (-p0[1] + p2[1]) * t + (2 * p0[1] - 5 * p1[1] + 4 * p2[1] - p3[1]) * t2
                       + (-p0[1] + 3 * p1[1] - 3 * p2[1] + p3[1]) * t3)
            out.append((x, y))
    out.append(points[-1])
    return out


def brush(draw, points, width, colour, taper=(0.25, 0.35), smooth=True):
    """An ink brush stroke: round dabs along a smoothed path, swelling in the middle and thinning
    at both ends (`taper` gives the start and end widths as fractions of `width`)."""
    path = catmull(points) if smooth else points
    # resample evenly so the dabs overlap
    dense = [path[0]]
    for (x0, y0), (x1, y1) in zip(path, path[1:]):
        d = math.hypot(x1 - x0, y1 - y0)
        n = max(1, int(d / max(0.6, width * 0.25)))
        for i in range(1, n + 1):
            dense.append((x0 + (x1 - x0) * i / n, y0 + (y1 - y0) * i / n))
    n = len(dense)
    for i, (x, y) in enumerate(dense):
        t = i / max(1, n - 1)
        if t < 0.3:
            f = taper[0] + (1 - taper[0]) * math.sin(t / 0.3 * math.pi / 2)
        elif t > 0.7:
            f = taper[1] + (1 - taper[1]) * math.sin((1 - t) / 0.3 * math.pi / 2)
        else:
            f = 1.0
        r = max(0.5, width * f / 2)
        draw.ellipse((x - r, y - r, x + r, y + r), fill=colour)


def soft_shadow(img, radius, offset, alpha=110):
    """A blurred dark copy of `img`'s alpha, offset, to sit beneath it."""
    a = img.split()[3]
    sh = Image.new("RGBA", img.size, (0, 0, 0, 0))
    sh.putalpha(a.point(lambda v: v * alpha // 255))
    sh = sh.filter(ImageFilter.GaussianBlur(radius))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    out.alpha_composite(sh, (offset[0], offset[1]))
    out.alpha_composite(img)
    return out


def down(img, size):
    """Downsample a supersampled drawing to its final size."""
    return img.resize(size, Image.LANCZOS)


def write_atlas(frames, cell_w, cell_h, columns, png_path, json_path, names=None, pad=2, extra=None):
    """Pack equal-sized frames into one sheet and describe the rectangles as JSON.

    Each frame is extruded by `pad` pixels (edge pixels repeated) so that filtering never pulls
    colour from a neighbour."""
    rows = (len(frames) + columns - 1) // columns
    sw, sh = cell_w + 2 * pad, cell_h + 2 * pad
    mode = "RGBA" if any(f.mode == "RGBA" for f in frames) else "RGB"
    sheet = Image.new(mode, (columns * sw, rows * sh), (0, 0, 0, 0) if mode == "RGBA" else (0, 0, 0))
    rects = []
    for i, f in enumerate(frames):
        f = f.convert(mode)
        cx, cy = (i % columns) * sw, (i // columns) * sh
        if pad:
            ext = f.resize((cell_w + 2 * pad, cell_h + 2 * pad), Image.NEAREST)
            # the resize smears the frame; overwrite the centre with the exact frame
            ext = Image.new(mode, (sw, sh))
            ext.paste(f.crop((0, 0, cell_w, 1)).resize((cell_w, pad)), (pad, 0))
            ext.paste(f.crop((0, cell_h - 1, cell_w, cell_h)).resize((cell_w, pad)), (pad, pad + cell_h))
            ext.paste(f.crop((0, 0, 1, cell_h)).resize((pad, cell_h)), (0, pad))
            ext.paste(f.crop((cell_w - 1, 0, cell_w, cell_h)).resize((pad, cell_h)), (pad + cell_w, pad))
            for (sx, sy, dx, dy) in ((0, 0, 0, 0), (cell_w - 1, 0, pad + cell_w, 0),
                                     (0, cell_h - 1, 0, pad + cell_h), (cell_w - 1, cell_h - 1, pad + cell_w, pad + cell_h)):
                ext.paste(f.crop((sx, sy, sx + 1, sy + 1)).resize((pad, pad)), (dx, dy))
            ext.paste(f, (pad, pad))
            sheet.paste(ext, (cx, cy))
        else:
            sheet.paste(f, (cx, cy))
        r = {"rect": [cx + pad, cy + pad, cell_w, cell_h]}
        if names:
            r = {"name": names[i], **r}
        rects.append(r)
    sheet.save(png_path, optimize=True)
    # the engine's sprite sheet form: "sheet" names the picture, frames are [x, y, w, h] in order
    doc = {"sheet": os.path.basename(png_path), "width": sheet.width, "height": sheet.height,
           "frameWidth": cell_w, "frameHeight": cell_h, "count": len(frames), "frames": rects}
    if extra:
        doc.update(extra)
    with open(json_path, "w", encoding="utf-8") as fh:
        json.dump(doc, fh, ensure_ascii=False, separators=(",", ":"))
        fh.write("\n")
    return sheet


def save_png(img, path):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    img.save(path, optimize=True)


def write_json(path, doc, indent=1):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as fh:
        json.dump(doc, fh, ensure_ascii=False, indent=indent)
        fh.write("\n")
