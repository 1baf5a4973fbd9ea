#include "engine/sdl/canvas_fit.h"

#include <gtest/gtest.h>

namespace {

using namespace engine::sdl;
using engine::Vec2;

TEST(CanvasFit, LetterboxesEitherWayAndMapsBack) {
    // A landscape window: bars left and right.
    Viewport wide = FitCanvas({1080, 1920}, 1920, 1080);
    EXPECT_FLOAT_EQ(wide.scale, 1080.0f / 1920.0f);
    EXPECT_FLOAT_EQ(wide.offsetY, 0);
    EXPECT_FLOAT_EQ(wide.offsetX, (1920 - 1080 * wide.scale) / 2);
    // A very tall window: bars above and below.
    Viewport tall = FitCanvas({1080, 1920}, 540, 1200);
    EXPECT_FLOAT_EQ(tall.scale, 0.5f);
    EXPECT_FLOAT_EQ(tall.offsetX, 0);
    EXPECT_FLOAT_EQ(tall.offsetY, 120);
    Vec2 p = tall.ToCanvas(tall.ToPixels({100, 200}));
    EXPECT_NEAR(p.x, 100, 1e-3);
    EXPECT_NEAR(p.y, 200, 1e-3);
    EXPECT_NEAR(tall.ToCanvas({270, 120}).y, 0, 1e-3);  // the top of the canvas, below the bar
}

TEST(CanvasFit, DragThresholdIsDpiOverFortyRoundedUp) {
    EXPECT_EQ(DragThresholdPixels(400), 10);
    EXPECT_EQ(DragThresholdPixels(401), 11);
    EXPECT_EQ(DragThresholdPixels(96), 3);
    EXPECT_EQ(DragThresholdPixels(0), 1);
}

TEST(CanvasFit, DefaultWindowIsNinetyPercentOfTheScreenHeightInPortrait) {
    WindowSize s = DefaultWindowSize({1080, 1920}, 1920, 1050);
    EXPECT_EQ(s.h, 945);
    EXPECT_EQ(s.w, 532);
    // A screen too narrow for that: the width decides.
    WindowSize narrow = DefaultWindowSize({1080, 1920}, 400, 1000);
    EXPECT_EQ(narrow.w, 360);
    EXPECT_EQ(narrow.h, 640);
}

}  // namespace
