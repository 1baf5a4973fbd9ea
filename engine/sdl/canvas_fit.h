#pragma once
// How the canvas sits in the window: scaled to fit, centred, with bars on the two sides that do
// not match (letterbox: only beyond the shapes the canvas takes, engine/core/canvas_shape.h);
// the drag threshold and the first window's size.

#include "engine/core/math.h"

namespace engine::sdl {

// The canvas drawn into an output of `outW` x `outH` pixels.
struct Viewport {
    float scale = 1;                 // pixels per canvas unit
    float offsetX = 0, offsetY = 0;  // pixels of the bar on the left and on top
    Vec2 ToPixels(Vec2 canvas) const {
        return {offsetX + canvas.x * scale, offsetY + canvas.y * scale};
    }
    Vec2 ToCanvas(Vec2 pixels) const {
        return {(pixels.x - offsetX) / scale, (pixels.y - offsetY) / scale};
    }
};

Viewport FitCanvas(Vec2 canvasSize, int outW, int outH);

// The drag threshold in pixels for a screen density: dots per inch over 40, rounded up.
int DragThresholdPixels(float dpi);

// Window size for a canvas: about 90 % of the usable screen height, the canvas's shape.
struct WindowSize {
    int w = 0, h = 0;
};
WindowSize DefaultWindowSize(Vec2 canvasSize, int usableW, int usableH, float share = 0.9f);

}  // namespace engine::sdl
