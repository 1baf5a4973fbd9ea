// The canvas a screen's shape gets, and the engine following the screen when it changes.
#include "engine/core/canvas_shape.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/engine.h"
#include "engine/headless/headless_backend.h"

namespace {

struct ShapeCase {
    const char* name;
    int w, h;
    engine::Vec2 canvas;
};

class CanvasShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(CanvasShape, TakesTheScreensShapeWithinTheBounds) {
    const ShapeCase& c = GetParam();
    // Compared with exact equality below, so the canvas sides have to come out as whole numbers:
    // 1080 * 844 / 390 is 2337.2 and gives 2337.
    engine::Vec2 got = engine::CanvasForShape(c.w, c.h);
    EXPECT_EQ(got.x, c.canvas.x) << c.w << " x " << c.h;
    EXPECT_EQ(got.y, c.canvas.y) << c.w << " x " << c.h;
}

// A screen taller than 9:16 keeps the width of 1080 and grows in height, up to 2640, which is
// 22:9. A wider one keeps the height of 1920 and grows in width, up to 1440, which is 3:4: 1000 x
// 1600 gives 1920 * 1000 / 1600 = 1200. Beyond either bound the canvas stops growing. A size of
// zero gives the layout's own canvas.
INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasShape,
    testing::Values(ShapeCase{"layout", 1080, 1920, {1080, 1920}},
                    ShapeCase{"nearly_layout", 1079, 1920, {1080, 1920}},  // exactly the layout
                    ShapeCase{"phone_390x844", 390, 844, {1080, 2337}},    // 19.5:9, points
                    ShapeCase{"phone_1170x2532", 1170, 2532, {1080, 2337}},
                    ShapeCase{"tall_20_9", 1080, 2400, {1080, 2400}},
                    ShapeCase{"tall_22_9", 900, 2200, {1080, 2640}},
                    ShapeCase{"taller_than_22_9", 1080, 4000, {1080, 2640}},  // letterboxed
                    ShapeCase{"wider_5_8", 1000, 1600, {1200, 1920}},
                    ShapeCase{"tablet_3_4", 1536, 2048, {1440, 1920}},
                    ShapeCase{"landscape", 1920, 1080, {1440, 1920}},  // letterboxed
                    ShapeCase{"square", 1000, 1000, {1440, 1920}},
                    ShapeCase{"no_size", 0, 0, {1080, 1920}}),
    [](const testing::TestParamInfo<ShapeCase>& i) { return std::string(i.param.name); });

TEST(CanvasShapeFollowing, TheCanvasFollowsTheScreenWhenItsSizeChanges) {
    auto backend = std::make_unique<engine::HeadlessBackend>();
    // The engine takes ownership of the backend below; this plain pointer is kept to change the
    // screen later and is good only until the engine is reset.
    engine::HeadlessBackend* screen = backend.get();
    engine::Engine::Reset(std::move(backend));
    engine::Engine& e = engine::Engine::Get();
    engine::ScreenInfo phone;
    phone.width = 1170;
    phone.height = 2532;
    screen->SetScreen(phone);
    e.FollowScreenShape(true);
    EXPECT_EQ(e.CanvasSize().y, 2337) << "shaped at once";
    // Following reacts to a change of screen size, not to each frame, so a canvas set by hand is
    // not overwritten by the next frame.
    e.SetCanvasSize({1080, 1920});
    e.RunFrames(1);
    EXPECT_EQ(e.CanvasSize().y, 1920) << "a set canvas stays while the screen does";
    engine::ScreenInfo tablet;
    tablet.width = 1536;
    tablet.height = 2048;
    screen->SetScreen(tablet);
    e.RunFrames(1);
    EXPECT_EQ(e.CanvasSize().x, 1440);
    EXPECT_EQ(e.CanvasSize().y, 1920);
    e.FollowScreenShape(false);
    // The phone would bring the width back to 1080, so a width that is still 1440 shows the change
    // was ignored.
    screen->SetScreen(phone);
    e.RunFrames(1);
    EXPECT_EQ(e.CanvasSize().x, 1440) << "not followed once switched off";
    // The layout canvas is put back and the engine replaced, so that later tests in this process
    // do not start with this screen.
    e.SetCanvasSize(engine::kLayoutCanvas);
    engine::Engine::Reset();
}

}  // namespace
