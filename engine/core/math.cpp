/*
 * Colour text conversion and the rectangle and transform operations that need more than a line.
 * The turning direction is shared: Rotate puts a negative sine in b because y grows downwards, and
 * RotationDegrees negates b to get the same angle back, so the two must change together.
 */
#include "engine/core/math.h"

#include <algorithm>
#include <cstdio>
#include <numbers>

namespace engine {

namespace {
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool Color::Parse(std::string_view text, Color& out) {
    if (!text.empty() && text[0] == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return false;
    // Alpha stays 1 for six digits: "#FF8000" gives 1, 128/255, 0 and 1. Until all digits are
    // valid, out is untouched.
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < text.size() / 2; ++i) {
        int hi = HexDigit(text[2 * i]), lo = HexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) return false;
        channels[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {channels[0], channels[1], channels[2], channels[3]};
    return true;
}

std::string Color::ToHex() const {
    auto byte = [](float v) {
        // Clamped to fit two digits, then rounded: 0.5 becomes 127.5, then 128, written 80.
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

Rect Rect::Intersect(const Rect& o) const {
    float x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    float x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    // Rectangles that don't meet give a size of zero on the axis that separates them, not a
    // negative one.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A transform with a zero scale can't be undone; the all-zero result sends every point to the
    // origin.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
}

float Affine::RotationDegrees() const {
    // y grows downwards, so a counter-clockwise turn on screen has a negative y component.
    return static_cast<float>(std::atan2(-b, a) * 180.0 / std::numbers::pi);
}

Vec2 Affine::AxisScale() const {
    return {std::sqrt(a * a + b * b), std::sqrt(c * c + d * d)};
}

Rect Affine::Bounds(const Rect& r) const {
    // All four corners are needed, since a turn can make any of them the outermost: a 10 by 20
    // rectangle at the origin turned by 90 degrees spans x 0 to 20 and y -10 to 0.
    Vec2 p[4] = {Apply({r.x, r.y}), Apply({r.x + r.w, r.y}), Apply({r.x, r.y + r.h}),
                 Apply({r.x + r.w, r.y + r.h})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Affine Affine::Rotate(float degrees) {
    if (degrees == 0) return {};
    double rad = degrees * std::numbers::pi / 180.0;
    float cs = static_cast<float>(std::cos(rad)), sn = static_cast<float>(std::sin(rad));
    // Counter-clockwise on a y-down screen.
    return {cs, -sn, sn, cs, 0, 0};
}

Affine Affine::Compose(Vec2 position, float degrees, Vec2 scale) {
    Affine m = Rotate(degrees) * Scale(scale);
    // Rotation and scale leave the translation at zero, so setting it directly equals multiplying
    // by Translate on the left.
    m.tx = position.x;
    m.ty = position.y;
    return m;
}

}  // namespace engine
