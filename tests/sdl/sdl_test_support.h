#pragma once
// Helpers for the SDL backend tests: pictures, pixel checks, small image files.

#include <array>
#include <cstdint>
#include <string>

#include "engine/core/draw.h"
#include "engine/sdl/picture.h"

namespace sdl_testing {

using Rgba = std::array<std::uint8_t, 4>;

// True when the two colours differ by at most `tolerance` in each of r, g, b.
bool Near(const Rgba& a, const Rgba& b, int tolerance = 8);
Rgba ToRgba(const engine::Color& c);

// A plain picture of one colour, with an optional frame of `border` pixels in another.
engine::sdl::Picture Framed(int w, int h, Rgba inside, Rgba frame, int border);

// Pixels of `p` inside `box` whose colour is near `c`.
int CountNear(const engine::sdl::Picture& p, int x0, int y0, int x1, int y1, const Rgba& c,
              int tolerance = 40);
// Different colours inside the box.
int DistinctColours(const engine::sdl::Picture& p, int x0, int y0, int x1, int y1);

}  // namespace sdl_testing
