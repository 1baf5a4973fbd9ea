/*
 * Makes test pictures and measures rendered ones by colour. Pixels lie row after row, four bytes
 * each in r, g, b, a order, and comparisons leave alpha out. Boxes are half-open: x1 and y1 lie
 * just outside, so an empty box gives 0. Callers keep boxes within the picture, since no bounds
 * are checked here.
 */
#include "sdl_test_support.h"

#include <cmath>
#include <cstdlib>
#include <set>

namespace sdl_testing {

bool Near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

Rgba ToRgba(const engine::Color& c) {
    // Rounds to the nearest byte, so 0.5 becomes 128. Channels must lie in 0..1: 1.2 gives 306,
    // which wraps to 50.
    auto u = [](float v) { return static_cast<std::uint8_t>(std::lround(v * 255)); };
    return {u(c.r), u(c.g), u(c.b), u(c.a)};
}

engine::sdl::Picture Framed(int w, int h, Rgba inside, Rgba frame, int border) {
    engine::sdl::Picture p;
    p.width = w;
    p.height = h;
    p.rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool edge = x < border || y < border || x >= w - border || y >= h - border;
            const Rgba& c = edge ? frame : inside;
            for (int k = 0; k < 4; ++k)
                p.rgba[static_cast<size_t>((y * w + x) * 4 + k)] = c[static_cast<size_t>(k)];
        }
    return p;
}

int CountNear(const engine::sdl::Picture& p, int x0, int y0, int x1, int y1, const Rgba& c,
              int tolerance) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (Near(p.At(x, y), c, tolerance)) ++n;
    return n;
}

int DistinctColours(const engine::sdl::Picture& p, int x0, int y0, int x1, int y1) {
    std::set<std::uint32_t> seen;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            auto c = p.At(x, y);
            // Packs r, g, b into one integer, so equal colours collapse into one set entry.
            seen.insert((std::uint32_t(c[0]) << 16) | (std::uint32_t(c[1]) << 8) | c[2]);
        }
    return static_cast<int>(seen.size());
}

}  // namespace sdl_testing
