/*
 * Turns a screen's pixel size into the canvas size in layout units by comparing height over width
 * and growing a single side.
 */
#include "engine/core/canvas_shape.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec2 CanvasForShape(int screenW, int screenH) {
    if (screenW <= 0 || screenH <= 0) return kLayoutCanvas;
    float tall = static_cast<float>(screenH) / static_cast<float>(screenW);
    float layoutTall = kLayoutCanvas.y / kLayoutCanvas.x;
    if (std::abs(tall - layoutTall) <= layoutTall * 0.01f) return kLayoutCanvas;
    if (tall > layoutTall)  // taller: the width stays
        return {kLayoutCanvas.x, std::round(kLayoutCanvas.x * std::min(tall, kTallestShape))};
    // A 1200 x 1600 screen gives 0.75, so the canvas is 1440 x 1920.
    float wide = std::min(1.0f / tall, kWidestShape);  // wider: the height stays
    return {std::round(kLayoutCanvas.y * wide), kLayoutCanvas.y};
}

}  // namespace engine
