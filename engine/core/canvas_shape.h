#pragma once
// The canvas for a screen's shape. Layouts are made for 1080 x 1920 units (9:16, portrait). A
// taller screen, up to 9:22, keeps the width and gets the height of its shape; a wider one, up
// to 3:4, keeps the height and gets the width of its shape. Beyond those bounds the canvas stops
// growing and the backend letterboxes it. So the canvas is never smaller than the layouts' own,
// and the layouts' anchors decide where the extra room goes.

#include "engine/core/math.h"

namespace engine {

inline constexpr Vec2 kLayoutCanvas{1080, 1920};
inline constexpr float kTallestShape = 22.0f / 9.0f;  // height over width, portrait phones
inline constexpr float kWidestShape = 3.0f / 4.0f;    // width over height, tablets

// The canvas for a screen of `screenW` x `screenH` pixels; the layouts' own size for a screen
// without a size or within 1 % of that shape.
Vec2 CanvasForShape(int screenW, int screenH);

}  // namespace engine
