#include "engine/sdl/renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>

#include "engine/core/draw_list_hash.h"
#include "engine/core/log.h"
#include "engine/res/resources.h"
#include "engine/sdl/picture.h"
#include "sdl_test_support.h"
#include "support/test_db.h"

namespace {

using namespace engine::sdl;
using engine::Affine;
using engine::Color;
using engine::DrawCommand;
using engine::DrawList;
using engine::ImageType;
using engine::Rect;
using engine::SpriteInfo;
using sdl_testing::Rgba;

// Also the colour read back where nothing was drawn.
const Rgba kBlack{0, 0, 0, 255};
const Rgba kRed{255, 0, 0, 255};
const Rgba kGreen{0, 255, 0, 255};

class RendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(canvas.Ok());
        std::string error;
        ASSERT_TRUE(text.Init("zh", &error)) << error;
        renderer.SetTarget(canvas.Renderer());
        // A 30 x 30 sprite: green with a red frame 10 pixels wide.
        framed.file = dir.File("framed.png");
        framed.size = {30, 30};
        ASSERT_TRUE(SavePicture(sdl_testing::Framed(30, 30, kGreen, kRed, 10), framed.file));
        white.file = dir.File("white.png");
        white.size = {4, 4};
        // Plain white, so a tinted draw shows exactly the tint.
        ASSERT_TRUE(SavePicture(
            sdl_testing::Framed(4, 4, {255, 255, 255, 255}, {255, 255, 255, 255}, 0), white.file));
        list.canvasSize = {200, 200};
    }

    // A null sprite draws a plain rectangle in the colour. The returned reference points into the
    // command list, so finish changing the command before adding another, which may move it.
    DrawCommand& Image(Rect r, const SpriteInfo* sprite, Color c = Color::White()) {
        DrawCommand& cmd = list.commands.emplace_back();
        cmd.kind = DrawCommand::Image;
        cmd.rect = r;
        cmd.color = c;
        cmd.image.sprite = sprite;
        return cmd;
    }
    // Affects the commands after it until the matching Unclip, so the two have to be paired.
    void Clip(Rect r) {
        DrawCommand& cmd = list.commands.emplace_back();
        cmd.kind = DrawCommand::PushClip;
        cmd.clip = r;
    }
    void Unclip() { list.commands.emplace_back().kind = DrawCommand::PopClip; }

    // With the default 200 x 200 canvas the scale is 1 and there are no bars, so canvas units are
    // output pixels.
    engine::sdl::Picture Draw() {
        renderer.Draw(list, FitCanvas(list.canvasSize, canvas.Width(), canvas.Height()),
                      canvas.Width(), canvas.Height());
        return canvas.Read();
    }

    testing_support::TempDir dir;
    // The order of these members matters: renderer is built from text and images, so both come
    // before it, and the canvas comes before all three so that it is destroyed after them.
    OffscreenCanvas canvas{200, 200};
    TextRenderer text;
    ImageCache images;
    Renderer renderer{text, images};
    SpriteInfo framed, white;
    DrawList list;
};

TEST_F(RendererTest, LetterboxesTheCanvasAndDrawsNothingOnTheBars) {
    list.canvasSize = {100, 200};  // half as wide as the output: bars of 50 pixels
    // Reaches 50 units past both sides of the canvas, enough to cover the bars if the drawing were
    // not cut at the canvas edge.
    Image({-50, 0, 200, 200}, nullptr, {1, 0, 0, 1});
    auto p = Draw();
    EXPECT_EQ(p.At(25, 100), kBlack);
    EXPECT_EQ(p.At(100, 100), kRed);
    EXPECT_EQ(p.At(175, 100), kBlack);
}

TEST_F(RendererTest, ClipsNestAndEnd) {
    Clip({0, 0, 100, 100});
    Clip({50, 50, 100, 100});  // intersected: 50..100
    Image({0, 0, 200, 200}, nullptr, {1, 0, 0, 1});
    Unclip();
    Unclip();
    Image({150, 150, 20, 20}, nullptr, {0, 1, 0, 1});
    // The first point lies in both clips, the second only in the outer one and the third only in
    // the inner one. The green square lies outside both, so it shows that they have ended.
    auto p = Draw();
    EXPECT_EQ(p.At(75, 75), kRed);
    EXPECT_EQ(p.At(25, 25), kBlack);
    EXPECT_EQ(p.At(125, 75), kBlack);
    EXPECT_EQ(p.At(160, 160), kGreen);
}

TEST_F(RendererTest, RotatesThroughTheTransform) {
    DrawCommand& bar = Image({-50, -5, 100, 10}, nullptr, {1, 0, 0, 1});
    // The bar lies around its own origin, so it turns about its middle and lands there at (100,
    // 100). Turned by 90 degrees it covers x 95 to 105 and y 50 to 150; unturned it would cover
    // (60, 100).
    bar.transform = Affine::Compose({100, 100}, 90, {1, 1});
    auto p = Draw();
    EXPECT_EQ(p.At(100, 60), kRed);
    EXPECT_EQ(p.At(100, 140), kRed);
    EXPECT_EQ(p.At(60, 100), kBlack);
}

TEST_F(RendererTest, NineSliceKeepsTheFrameWidth) {
    DrawCommand& sliced = Image({0, 0, 100, 200}, &framed);
    sliced.image.type = ImageType::Sliced;
    for (float& b : sliced.image.border) b = 10;
    // Stretching 30 pixels to 100 makes the 10 pixel frame about 33 wide, so a point 20 pixels in
    // is still red here but already green in the sliced image.
    Image({100, 0, 100, 200}, &framed);  // the same sprite stretched: its frame grows
    auto p = Draw();
    EXPECT_TRUE(sdl_testing::Near(p.At(4, 4), kRed));
    EXPECT_TRUE(sdl_testing::Near(p.At(50, 5), kRed));
    EXPECT_TRUE(sdl_testing::Near(p.At(20, 100), kGreen));  // 20 pixels in: past the frame
    EXPECT_TRUE(sdl_testing::Near(p.At(120, 100), kRed));   // stretched: still frame
    EXPECT_TRUE(sdl_testing::Near(p.At(150, 100), kGreen));
}

TEST_F(RendererTest, FillTintAndAlpha) {
    DrawCommand& bar = Image({0, 0, 200, 100}, &white, {0, 1, 0, 1});
    bar.image.type = ImageType::Filled;
    bar.image.fillAmount = 0.5f;
    Image({0, 100, 200, 100}, &white, {1, 0, 0, 0.5f});
    auto p = Draw();
    EXPECT_TRUE(sdl_testing::Near(p.At(50, 50), kGreen));
    EXPECT_EQ(p.At(150, 50), kBlack);
    // Half-transparent red over black gives about 255 * 0.5 = 128.
    EXPECT_TRUE(sdl_testing::Near(p.At(100, 150), {128, 0, 0, 255}, 3));
}

TEST_F(RendererTest, BatchesOneTextureAndCullsWhatIsClippedAway) {
    renderer.SetRectCopies(false);  // triangles in batches, as on a GPU
    for (int i = 0; i < 100; ++i) Image({float(i % 10) * 20, float(i / 10) * 20, 18, 18}, &framed);
    Draw();
    EXPECT_EQ(renderer.LastStats().batches, 1u);
    EXPECT_EQ(renderer.LastStats().culled, 0u);
    list.commands.clear();
    Clip({0, 0, 50, 50});
    for (int i = 0; i < 100; ++i) Image({float(i % 10) * 20, float(i / 10) * 20, 18, 18}, &framed);
    Unclip();
    Draw();
    EXPECT_EQ(renderer.LastStats().culled, 91u);  // only the 3 x 3 cells in the corner are drawn
    EXPECT_EQ(images.TexturesCreated(), 1u);
}

// A board's worth of two pictures that alternate in the list (a piece, then its bar): with the
// pictures in one atlas page and nothing overlapping, the whole goes out in one call; each
// picture in a texture of its own takes one call per texture, not one per drawing.
TEST_F(RendererTest, AlternatingPicturesBatchAcrossTheSwitches) {
    renderer.SetRectCopies(false);
    auto board = [&] {
        list.commands.clear();
        for (int i = 0; i < 20; ++i) {
            float x = float(i % 5) * 40, y = float(i / 5) * 40;
            Image({x, y, 30, 30}, &framed);
            Image({x, y + 32, 30, 6}, &white, {0, 0, 1, 1});
        }
    };
    images.SetAtlas(false);
    board();
    auto own = Draw();
    EXPECT_EQ(renderer.LastStats().batches, 2u);
    images.SetAtlas(true);
    board();
    auto atlas = Draw();
    EXPECT_EQ(renderer.LastStats().batches, 1u);
    EXPECT_EQ(images.AtlasPages(), 1u);
    EXPECT_EQ(own.rgba, atlas.rgba);  // the same picture, pixel for pixel
}

// Where drawings overlap, the later one stays on top whatever joins which call.
TEST_F(RendererTest, OverlappingDrawingsKeepTheirOrderInBatches) {
    renderer.SetRectCopies(false);
    auto scene = [&] {
        list.commands.clear();
        Image({0, 0, 100, 100}, &white, {1, 0, 0, 1});   // red
        Image({50, 0, 30, 30}, &framed);                 // over the red
        Image({75, 0, 100, 100}, &white, {0, 0, 1, 1});  // blue, over the framed one's right
        Image({0, 120, 30, 30}, &framed);                // apart from everything
    };
    images.SetAtlas(false);
    scene();
    auto p = Draw();
    // White, framed (the last one joins it), white again: the blue lies over the framed one.
    EXPECT_EQ(renderer.LastStats().batches, 3u);
    EXPECT_TRUE(sdl_testing::Near(p.At(25, 50), kRed));
    EXPECT_TRUE(sdl_testing::Near(p.At(65, 15), kGreen));  // the framed picture's inside
    EXPECT_TRUE(sdl_testing::Near(p.At(77, 15), Rgba{0, 0, 255, 255}));
    EXPECT_TRUE(sdl_testing::Near(p.At(15, 135), kGreen));
    images.SetAtlas(true);  // one page: one call, in the list's order
    scene();
    auto atlas = Draw();
    EXPECT_EQ(renderer.LastStats().batches, 1u);
    EXPECT_EQ(p.rgba, atlas.rgba);
}

// Scaled up and down, tinted, turned and partly filled, a picture in an atlas page looks as it
// does in a texture of its own: its repeated edge stands for the clamped edge of its own texture.
// (Not a nine-slice here: its inner edges put pixel centres exactly on texel edges, where the
// software sampler's nearest texel may be either neighbour; a GPU's filtering blends the two.)
TEST_F(RendererTest, AnAtlasPictureLooksAsItsOwnTexture) {
    renderer.SetRectCopies(false);
    auto scene = [&] {
        list.commands.clear();
        Image({3.5f, 2.25f, 77, 51}, &framed);
        Image({90, 5, 13, 17}, &framed, {1, 1, 1, 0.5f});
        DrawCommand& filled = Image({130, 100, 60, 60}, &framed);
        filled.image.type = ImageType::Filled;
        filled.image.fillMethod = engine::FillMethod::Radial360;
        filled.image.fillAmount = 0.6f;
        DrawCommand& turned = Image({-25, -25, 50, 50}, &framed);
        turned.transform = Affine::Compose({155, 45}, 30, {1, 1});
    };
    images.SetAtlas(false);
    scene();
    auto own = Draw();
    images.SetAtlas(true);
    scene();
    auto atlas = Draw();
    ASSERT_EQ(own.rgba.size(), atlas.rgba.size());
    int worst = 0;
    for (std::size_t i = 0; i < own.rgba.size(); ++i)
        worst = std::max(worst, std::abs(int(own.rgba[i]) - int(atlas.rgba[i])));
    EXPECT_LE(worst, 1);
}

TEST_F(RendererTest, SoftwareCopiesTileTheBoardWithoutSeams) {
    // Cells at a scale that puts their edges between pixels: each neighbour must start on the
    // pixel the last one ended on, with nothing of the black beneath showing.
    list.canvasSize = {217, 217};
    for (int i = 0; i < 49; ++i)
        Image({float(i % 7) * 31, float(i / 7) * 31, 31, 31}, &white, {0, 1, 0, 1});
    auto p = Draw();
    EXPECT_EQ(renderer.LastStats().copies, 49u);
    EXPECT_EQ(renderer.LastStats().batches, 0u);
    EXPECT_EQ(sdl_testing::CountNear(p, 0, 0, 200, 200, kBlack, 10), 0);
    EXPECT_TRUE(sdl_testing::Near(p.At(100, 100), kGreen));
}

TEST_F(RendererTest, SoftwareKeepsRepeatedPicturesReadyAndTheyLookTheSame) {
    // Scaled, tinted, half transparent and mirrored: the second frame on draws from copies kept
    // at the drawn size, tint and side, which must show what the first frame showed.
    list.canvasSize = {217, 217};
    Image({0, 0, 100, 100}, &framed, {1, 0.5f, 1, 1});
    Image({210, 100, -100, 100}, &framed, {1, 1, 1, 0.5f});
    Image({20, 120, 70, 70}, &framed, {0.2f, 1, 1, 1});
    auto first = Draw();
    Draw();
    auto kept = Draw();
    ASSERT_EQ(first.rgba.size(), kept.rgba.size());
    int differ = 0;
    for (std::size_t i = 0; i < first.rgba.size(); ++i)
        if (std::abs(int(first.rgba[i]) - int(kept.rgba[i])) > 8) ++differ;
    EXPECT_EQ(differ, 0);
    EXPECT_TRUE(sdl_testing::Near(kept.At(45, 45), {0, 128, 0, 255}, 4));    // green, tinted
    EXPECT_TRUE(sdl_testing::Near(kept.At(150, 140), {0, 128, 0, 255}, 4));  // half over black
}

TEST_F(RendererTest, ALayerIsDrawnOnceThenCopiedAndDrawnAgainWhenItChanges) {
    // A board of four tiles kept as one picture, a piece above it; the picture must look as the
    // tiles drawn directly do, and be made again after a change, a scroll or lost targets.
    list.canvasSize = {200, 200};
    for (int i = 0; i < 4; ++i) Image({float(i % 2) * 100, float(i / 2) * 100, 100, 100}, &framed);
    auto direct = Draw();
    std::vector<DrawCommand> tiles = list.commands;
    list.commands.clear();
    DrawCommand& show = list.commands.emplace_back();
    show.kind = DrawCommand::Layer;
    show.rect = {0, 0, 200, 200};
    show.layer = 0;
    list.layers.push_back({tiles, engine::HashCommands(tiles), true});
    Image({50, 50, 20, 20}, nullptr, {0, 0, 1, 1});
    struct Step {
        const char* what;
        std::function<void()> make;
        std::size_t drawn;  // layers drawn into their pictures that frame
    };
    const Step steps[] = {
        {"the first frame", [] {}, 1},
        {"an unchanged frame", [] {}, 0},
        {"the piece moves", [&] { list.commands[1].rect.x = 120; }, 0},
        {"a tile is tinted",
         [&] {
             list.layers[0].commands[3].color = {1, 1, 1, 0.5f};
             list.layers[0].fingerprint = engine::HashCommands(list.layers[0].commands);
         },
         1},
        {"the board scrolls",
         [&] {
             for (auto& c : list.layers[0].commands) c.transform = Affine::Translate({-10, 0});
             list.layers[0].fingerprint = engine::HashCommands(list.layers[0].commands);
         },
         1},
        {"the targets are lost", [&] { renderer.TargetsLost(); }, 1},
        {"and then kept", [] {}, 0},
    };
    engine::sdl::Picture p;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.make();
        p = Draw();
        EXPECT_EQ(renderer.LastStats().layersDrawn, step.drawn);
        if (step.drawn == 0 && std::string(step.what) == "an unchanged frame") {
            // The kept picture shows the tiles as drawn directly, the piece above them.
            int differ = 0;
            for (int y = 0; y < 200; ++y)
                for (int x = 0; x < 200; ++x)
                    if ((x < 50 || x >= 70 || y < 50 || y >= 70) &&
                        !sdl_testing::Near(p.At(x, y), direct.At(x, y), 8))
                        ++differ;
            EXPECT_EQ(differ, 0);
            EXPECT_TRUE(sdl_testing::Near(p.At(60, 60), {0, 0, 255, 255}));
        }
    }
    // Scrolled 10 to the left: what was at x = 105 (a tile's red frame) is now at 95.
    EXPECT_TRUE(sdl_testing::Near(p.At(95, 30), direct.At(105, 30), 8));
    EXPECT_TRUE(sdl_testing::Near(p.At(125, 55), {0, 0, 255, 255})) << "the piece where it moved";
}

// A background fill under an opaque still layer (a screen's colour under the battle's terrain)
// is filled only where the layer leaves it showing; the picture is the one the whole fill gives.
TEST_F(RendererTest, ABackgroundUnderAnOpaqueLayerIsFilledOnlyAroundIt) {
    for (bool copies : {true, false}) {
        SCOPED_TRACE(copies ? "rectangle copies" : "triangles");
        renderer.SetRectCopies(copies);
        auto scene = [&](bool opaque) {
            list.commands.clear();
            list.layers.clear();
            Image({0, 0, 200, 200}, nullptr, {0.5f, 0.25f, 0.1f, 1});  // the background
            Clip({0, 40, 200, 160});
            std::vector<DrawCommand> board;
            board.swap(list.commands);
            Image({0, 40, 200, 160}, &white, {0, 1, 0, 1});
            Image({20, 60, 30, 30}, &framed);
            std::vector<DrawCommand> tiles(list.commands.begin(), list.commands.end());
            list.commands.swap(board);
            DrawCommand& show = list.commands.emplace_back();
            show.kind = DrawCommand::Layer;
            show.rect = {0, 0, 200, 240};  // larger than the clip: the clip bounds its copy
            show.layer = 0;
            list.layers.push_back({tiles, engine::HashCommands(tiles), opaque});
            Unclip();
            Image({150, 10, 40, 100}, nullptr, {0, 0, 1, 1});  // over the bar and the board
        };
        scene(false);
        auto whole = Draw();
        EXPECT_EQ(renderer.LastStats().fillsCut, 0u);
        scene(true);
        auto cut = Draw();
        EXPECT_EQ(renderer.LastStats().fillsCut, 1u);
        EXPECT_EQ(whole.rgba, cut.rgba);
        EXPECT_TRUE(sdl_testing::Near(cut.At(100, 20), {128, 64, 26, 255}));  // the bar's strip
        EXPECT_TRUE(sdl_testing::Near(cut.At(100, 100), kGreen));
        EXPECT_TRUE(sdl_testing::Near(cut.At(170, 60), {0, 0, 255, 255}));
    }
}

TEST_F(RendererTest, TextIsDrawnInItsColourInsideItsBox) {
    DrawCommand& t = list.commands.emplace_back();
    t.kind = DrawCommand::Text;
    t.rect = {20, 50, 160, 100};
    t.color = {1, 0, 0, 1};
    t.text.text = "三国";
    t.text.fontSize = 70;
    t.text.hAlign = engine::HAlign::Center;
    t.text.vAlign = engine::VAlign::Middle;
    auto p = Draw();
    // The wide tolerance also accepts the softened edges of the glyphs. The two checks after it
    // look at strips above and below the box and expect no red there.
    int inside = sdl_testing::CountNear(p, 20, 50, 180, 150, kRed, 60);
    EXPECT_GT(inside, 400);
    EXPECT_EQ(sdl_testing::CountNear(p, 0, 0, 200, 40, kRed, 60), 0);
    EXPECT_EQ(sdl_testing::CountNear(p, 0, 160, 200, 200, kRed, 60), 0);
}

// A board of pieces with a label each (a name under a picture): with labels and pictures in
// atlas pages, the list goes out as one call for the pictures and one for the labels, and looks
// as it does with a texture for each.
TEST_F(RendererTest, LabelsInAtlasPagesBatchAndLookTheSame) {
    renderer.SetRectCopies(false);
    const char* names[] = {"曹操", "刘备", "孙权", "关羽", "张飞", "赵云"};
    auto board = [&] {
        list.commands.clear();
        for (int i = 0; i < 6; ++i) {
            float x = float(i % 3) * 66, y = float(i / 3) * 100;
            Image({x, y, 40, 40}, &framed);
            DrawCommand& t = list.commands.emplace_back();
            t.kind = DrawCommand::Text;
            t.rect = {x, y + 45, 64, 30};
            t.color = {1, 1, 0, 1};
            t.text.text = names[i];
            t.text.fontSize = 20;
            t.text.wrap = false;
        }
    };
    images.SetAtlas(false);
    text.SetAtlas(false);
    board();
    auto own = Draw();
    EXPECT_EQ(renderer.LastStats().batches, 7u);  // the pictures, then each label on its own
    images.SetAtlas(true);
    text.SetAtlas(true);
    board();
    auto atlas = Draw();
    EXPECT_EQ(renderer.LastStats().batches, 2u);
    EXPECT_EQ(own.rgba, atlas.rgba);
}

TEST_F(RendererTest, AScalingLabelMakesAFewTexturesNotOnePerFrame) {
    DrawCommand& t = list.commands.emplace_back();
    t.kind = DrawCommand::Text;
    t.rect = {-80, -20, 160, 40};
    t.text.text = "确定";
    t.text.fontSize = 30;
    // The transform is the only thing that changes, so any extra texture comes from the scale.
    // There are 31 frames but few textures, because scales are rounded to steps.
    for (int frame = 0; frame <= 30; ++frame) {  // a dialog opening from 0.7 to 1
        float s = 0.7f + 0.01f * static_cast<float>(frame);
        list.commands[0].transform = Affine::Compose({100, 100}, 0, {s, s});
        Draw();
    }
    EXPECT_LE(text.TexturesCreated(), 6u);
    EXPECT_FLOAT_EQ(TextScaleStep(1.005f), 1);
    EXPECT_FLOAT_EQ(TextScaleStep(2), 2);
    // 0.7711 is 2 to the power -3/8, a step of an eighth of a doubling. From 0.7 to 1 is a little
    // over four such steps, which fits the limit of 6 textures.
    EXPECT_NEAR(TextScaleStep(0.75f), 0.7711f, 1e-3);
}

TEST_F(RendererTest, SvgIsRasterisedAtTheSizeDrawn) {
    SpriteInfo svg;
    svg.file = dir.File("dot.svg");
    svg.size = {10, 10};
    // Single quotes: the size comes from the rasteriser rather than the quick header read.
    std::ofstream(svg.file) << "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                               "<rect x='0' y='0' width='10' height='10' fill='#00ff00'/></svg>";
    // The stream above was a temporary, so the file is complete and closed before this first read.
    auto small = images.Get(svg, {40, 40});
    ASSERT_TRUE(small.texture);
    images.Get(svg, {40, 40});
    // The sprite is 10 units wide, so this asks for a scale of 3.8, which goes to the same step as
    // 4.
    images.Get(svg, {38, 38});  // within the same step
    EXPECT_EQ(images.TexturesCreated(), 1u);
    auto big = images.Get(svg, {160, 160});
    EXPECT_NE(big.texture, small.texture);
    EXPECT_EQ(images.TexturesCreated(), 2u);
    Image({0, 0, 200, 200}, &svg);
    auto p = Draw();
    EXPECT_TRUE(sdl_testing::Near(p.At(100, 100), kGreen));
    EXPECT_FLOAT_EQ(ImageCache::SvgRasterScale(1), 1);
    EXPECT_FLOAT_EQ(ImageCache::SvgRasterScale(4), 4);
    // 1.18921 is 2 to the power 1/4, the step above 1.
    EXPECT_NEAR(ImageCache::SvgRasterScale(1.1f), 1.18921f, 1e-4);
}

TEST_F(RendererTest, AMissingImageIsReportedOnceAndSkipped) {
    SpriteInfo missing;
    missing.file = dir.File("nothing.png");
    Image({0, 0, 200, 200}, &missing);
    engine::SetWarningsQuiet(true);
    // Empties the list of earlier warnings. Two draws then leave one warning, so the failed load
    // is remembered between frames.
    engine::TakeWarnings();
    auto p = Draw();
    Draw();
    engine::SetWarningsQuiet(false);
    EXPECT_EQ(engine::TakeWarnings().size(), 1u);
    EXPECT_EQ(p.At(100, 100), kBlack);
}

}  // namespace
