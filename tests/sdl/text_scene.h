#pragma once
// A test scene of Chinese (simplified and traditional) and Japanese text: paragraphs that wrap,
// the same code points drawn by each language's face, the serif face, and a narrow box where
// closing punctuation has to stay off the start of a line.

#include <array>

#include "engine/core/math.h"

namespace sdl_testing {

struct TextSceneLayout {
    // Canvas rectangles of the three rows that draw the same code points: SC, TC, JP.
    std::array<engine::Rect, 3> glyphRows;
};

// Builds the scene on a 1080 x 1920 canvas.
TextSceneLayout BuildTextScene();

}  // namespace sdl_testing
