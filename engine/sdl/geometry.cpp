/*
 * Turns an image command into textured triangles appended to a Mesh. BuildImageMesh picks the
 * shape: one quad, up to nine quads for a sliced frame, or a part of the rectangle for a filled
 * one, where a radial fill becomes a triangle fan. Texture coordinates for fills come from a
 * point's place in the full rectangle, so a partial fill crops the sprite instead of squeezing it.
 * The builders only add to the mesh, so several images can share one until the caller clears it.
 */
#include "engine/sdl/geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

namespace {

constexpr float kPi = 3.14159265358979f;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

// Texture coordinate of a point of the rectangle (the sprite is stretched over it).
MeshVertex At(const Rect& r, const UvRect& uv, Vec2 p) {
    // A rectangle with no width or height would divide by zero here, so that axis takes the first
    // texture edge.
    float tx = r.w != 0 ? (p.x - r.x) / r.w : 0;
    float ty = r.h != 0 ? (p.y - r.y) / r.h : 0;
    return {p, {Lerp(uv.u0, uv.u1, tx), Lerp(uv.v0, uv.v1, ty)}};
}

void SimpleQuad(const Rect& r, const UvRect& uv, Mesh& out) {
    out.Quad({{r.x, r.y}, {uv.u0, uv.v0}}, {{r.x + r.w, r.y}, {uv.u1, uv.v0}},
             {{r.x + r.w, r.y + r.h}, {uv.u1, uv.v1}}, {{r.x, r.y + r.h}, {uv.u0, uv.v1}});
}

void Sliced(const ImageDraw& im, const Rect& r, Vec2 spriteSize, const UvRect& uv, Mesh& out) {
    float l = im.border[0], t = im.border[1], rr = im.border[2], b = im.border[3];
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || (l <= 0 && t <= 0 && rr <= 0 && b <= 0)) {
        SimpleQuad(r, uv, out);
        return;
    }
    // Borders in canvas units; a frame smaller than its borders shrinks them alike.
    float cl = l * im.borderScale, ct = t * im.borderScale, cr = rr * im.borderScale,
          cb = b * im.borderScale;
    // Opposite borders that do not fit are scaled by one factor, so they meet without overlapping.
    // With borders of 60 and 40 in a width of 50, k is 0.5 and they become 30 and 20.
    if (cl + cr > std::abs(r.w) && cl + cr > 0) {
        float k = std::abs(r.w) / (cl + cr);
        cl *= k;
        cr *= k;
    }
    if (ct + cb > std::abs(r.h) && ct + cb > 0) {
        float k = std::abs(r.h) / (ct + cb);
        ct *= k;
        cb *= k;
    }
    float xs[4] = {r.x, r.x + cl, r.x + r.w - cr, r.x + r.w};
    float ys[4] = {r.y, r.y + ct, r.y + r.h - cb, r.y + r.h};
    float du = uv.u1 - uv.u0, dv = uv.v1 - uv.v0;
    // The texture cuts use the unscaled borders against the sprite's own size, whatever happened
    // to the borders on screen. A left border of 20 in a sprite 100 wide cuts at 0.2 of the UV
    // range.
    float us[4] = {uv.u0, uv.u0 + du * l / spriteSize.x, uv.u1 - du * rr / spriteSize.x, uv.u1};
    float vs[4] = {uv.v0, uv.v0 + dv * t / spriteSize.y, uv.v1 - dv * b / spriteSize.y, uv.v1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A border of zero leaves a row or column without area, which is skipped.
            if (xs[i + 1] == xs[i] || ys[j + 1] == ys[j]) continue;
            out.Quad({{xs[i], ys[j]}, {us[i], vs[j]}}, {{xs[i + 1], ys[j]}, {us[i + 1], vs[j]}},
                     {{xs[i + 1], ys[j + 1]}, {us[i + 1], vs[j + 1]}},
                     {{xs[i], ys[j + 1]}, {us[i], vs[j + 1]}});
        }
}

// Where the ray from the centre at clockwise angle `a` from straight up leaves the rectangle.
Vec2 RayExit(const Rect& r, float a) {
    Vec2 c = r.Center();
    float dx = std::sin(a), dy = -std::cos(a);
    float hw = r.w / 2, hh = r.h / 2;
    // The nearer of the two sides is where the ray leaves. A ray almost parallel to a side gets a
    // huge distance instead of a division by nearly zero. In a 200 by 100 rectangle, an angle of
    // pi/2 gives tx = 100 and exits at the middle of the right edge.
    float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
    float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
    float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

void Radial(const ImageDraw& im, const Rect& r, const UvRect& uv, float amount, Mesh& out) {
    // Origin: 0 top, 1 right, 2 bottom, 3 left; angles run clockwise on screen from straight up.
    float origin = static_cast<float>(((im.fillOrigin % 4) + 4) % 4) * kPi / 2;
    float sweep = amount * 2 * kPi;
    // A counter-clockwise fill starts earlier and ends at the origin, so the fan below can run
    // clockwise in both cases. A quarter fill from the top spans -pi/2 to 0.
    float from = im.fillClockwise ? origin : origin - sweep;
    float to = from + sweep;
    std::vector<float> angles{from};
    Vec2 c = r.Center();
    float corners[4][2] = {
        {r.w / 2, -r.h / 2}, {r.w / 2, r.h / 2}, {-r.w / 2, r.h / 2}, {-r.w / 2, -r.h / 2}};
    std::vector<float> inside;
    for (auto& k : corners) {
        // Corner angles use the same measure as RayExit and are wrapped into the turn that begins
        // at from. Corners inside the sweep become fan points; without them a triangle would cut
        // straight across the corner. A clockwise quarter of a square from the top has angles 0,
        // pi/4 and pi/2, giving two triangles.
        float a = std::atan2(k[0], -k[1]);
        while (a < from) a += 2 * kPi;
        while (a >= from + 2 * kPi) a -= 2 * kPi;
        if (a < to) inside.push_back(a);
    }
    // Wrapping can put the corners out of order, and the fan needs rising angles.
    std::sort(inside.begin(), inside.end());
    angles.insert(angles.end(), inside.begin(), inside.end());
    angles.push_back(to);
    int centre = static_cast<int>(out.vertices.size());
    out.vertices.push_back(At(r, uv, c));
    for (float a : angles) out.vertices.push_back(At(r, uv, RayExit(r, a)));
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        out.indices.push_back(centre);
        out.indices.push_back(centre + 1 + static_cast<int>(i));
        out.indices.push_back(centre + 2 + static_cast<int>(i));
    }
}

void Filled(const ImageDraw& im, const Rect& r, const UvRect& uv, Mesh& out) {
    float amount = std::clamp(im.fillAmount, 0.0f, 1.0f);
    if (amount <= 0) return;
    if (amount >= 1) {
        SimpleQuad(r, uv, out);
        return;
    }
    // Only amounts strictly between 0 and 1 get here. For a horizontal fill of 0.25 from the right
    // in a width of 200, part is 50 wide, starts 150 in, and shows u from 0.75 to 1 of the sprite.
    Rect part = r;
    switch (im.fillMethod) {
        case FillMethod::Horizontal:
            part.w = r.w * amount;
            if (im.fillOrigin == 1) part.x = r.x + r.w - part.w;  // from the right
            break;
        case FillMethod::Vertical:
            part.h = r.h * amount;
            if (im.fillOrigin != 1) part.y = r.y + r.h - part.h;  // from the bottom
            break;
        case FillMethod::Radial360:
            Radial(im, r, uv, amount, out);
            return;
    }
    MeshVertex a = At(r, uv, part.Min()), b = At(r, uv, {part.x + part.w, part.y});
    MeshVertex c = At(r, uv, part.Max()), d = At(r, uv, {part.x, part.y + part.h});
    out.Quad(a, b, c, d);
}

}  // namespace

void Mesh::Quad(MeshVertex a, MeshVertex b, MeshVertex c, MeshVertex d) {
    // Indices count from the vertices already present: with four in the mesh, the new quad uses 4,
    // 5, 6 and 4, 6, 7.
    int base = static_cast<int>(vertices.size());
    vertices.push_back(a);
    vertices.push_back(b);
    vertices.push_back(c);
    vertices.push_back(d);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

Rect FitAspect(const Rect& rect, Vec2 spriteSize) {
    if (spriteSize.x <= 0 || spriteSize.y <= 0 || rect.w == 0 || rect.h == 0) return rect;
    // The tighter axis sets the scale. A 50 by 50 sprite in a 200 by 100 rectangle gets k = 2, so
    // it is 100 by 100 and moved 50 to the right.
    float k = std::min(rect.w / spriteSize.x, rect.h / spriteSize.y);
    float w = spriteSize.x * k, h = spriteSize.y * k;
    return {rect.x + (rect.w - w) / 2, rect.y + (rect.h - h) / 2, w, h};
}

void BuildImageMesh(const ImageDraw& image, const Rect& rect, Vec2 spriteSize, const UvRect& uv,
                    Mesh& out) {
    switch (image.type) {
        case ImageType::Sliced:
            // Without a sprite there are no borders to keep, so the frame falls through to the
            // plain quad. A sliced frame with a sprite ignores preserveAspect.
            if (image.sprite) {
                Sliced(image, rect, spriteSize, uv, out);
                return;
            }
            break;
        case ImageType::Filled:
            Filled(image, image.preserveAspect ? FitAspect(rect, spriteSize) : rect, uv, out);
            return;
        case ImageType::Simple:
            break;
    }
    SimpleQuad(image.preserveAspect ? FitAspect(rect, spriteSize) : rect, uv, out);
}

}  // namespace engine::sdl
