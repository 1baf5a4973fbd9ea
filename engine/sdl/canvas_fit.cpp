/*
 * Pure size arithmetic for the window and the canvas in it, with fixed fallbacks for sizes or
 * densities that are not positive.
 */
#include "engine/sdl/canvas_fit.h"

#include <algorithm>
#include <cmath>

namespace engine::sdl {

Viewport FitCanvas(Vec2 canvasSize, int outW, int outH) {
    Viewport v;
    if (canvasSize.x <= 0 || canvasSize.y <= 0 || outW <= 0 || outH <= 0) return v;
    // The smaller ratio lets both sides fit: a 100 x 200 canvas in 300 x 400 gets min(3, 2) = 2,
    // leaving bars of 50 left and right.
    v.scale = std::min(outW / canvasSize.x, outH / canvasSize.y);
    v.offsetX = (outW - canvasSize.x * v.scale) / 2;
    v.offsetY = (outH - canvasSize.y * v.scale) / 2;
    return v;
}

int DragThresholdPixels(float dpi) {
    if (dpi <= 0) return 1;
    // 96 dpi gives 2.4, so 3 pixels.
    return static_cast<int>(std::ceil(dpi / 40.0f));
}

WindowSize DefaultWindowSize(Vec2 canvasSize, int usableW, int usableH, float share) {
    WindowSize s;
    if (usableW <= 0 || usableH <= 0 || canvasSize.x <= 0 || canvasSize.y <= 0) return {540, 960};
    float h = usableH * share;
    float w = h * canvasSize.x / canvasSize.y;
    if (w > usableW * share) {  // a narrow screen: fit the width instead
        w = usableW * share;
        h = w * canvasSize.y / canvasSize.x;
    }
    s.w = std::max(1, static_cast<int>(std::lround(w)));
    s.h = std::max(1, static_cast<int>(std::lround(h)));
    return s;
}

}  // namespace engine::sdl
