#include "engine/sdl/text_renderer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdl/picture.h"
#include "engine/sdl/renderer.h"

namespace {

using namespace engine::sdl;
using engine::TextDraw;
using engine::Vec2;

TextDraw Label(std::string_view text, float size = 32) {
    TextDraw t;
    t.text = text;
    t.fontSize = size;
    return t;
}

class TextRendererTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A fatal failure here makes gtest skip the test body, so no test runs on a renderer that
        // did not start.
        ASSERT_TRUE(canvas.Ok());
        std::string error;
        ASSERT_TRUE(text.Init("zh", &error)) << error;
        text.SetRenderer(canvas.Renderer());
    }
    // Members are destroyed in reverse order, so the text renderer goes first, while the canvas it
    // draws with still exists. Keep the canvas declared above it.
    OffscreenCanvas canvas{64, 64};
    TextRenderer text;
};

TEST_F(TextRendererTest, RenderingTheSameLabelsAgainCreatesNoTextures) {
    std::vector<std::string> labels;
    for (int i = 0; i < 40; ++i)
        labels.push_back("武将" + std::to_string(i) + "：兵力" + std::to_string(i * 100));
    for (const auto& l : labels) ASSERT_TRUE(text.Render(Label(l), {300, 50}, 0.5f).texture);
    EXPECT_EQ(text.TexturesCreated(), 40u);
    // The second pass repeats text, size, box and density exactly, so all 40 requests must be
    // answered from the cache.
    for (const auto& l : labels) text.Render(Label(l), {300, 50}, 0.5f);
    EXPECT_EQ(text.TexturesCreated(), 40u);
    // Where a label goes is not part of its texture: other boxes and vertical alignment reuse it.
    TextDraw moved = Label(labels[0]);
    moved.vAlign = engine::VAlign::Bottom;
    text.Render(moved, {300, 90}, 0.5f);
    EXPECT_EQ(text.TexturesCreated(), 40u);
    // A changed label, a new size and another pixel density each make one.
    text.Render(Label(labels[0] + "!"), {300, 50}, 0.5f);
    text.Render(Label(labels[1], 40), {300, 50}, 0.5f);
    text.Render(Label(labels[2]), {300, 50}, 1.0f);
    EXPECT_EQ(text.TexturesCreated(), 43u);
    // Cached equals created, so nothing was evicted: the counts above hold only while 43 textures
    // fit the default budget.
    EXPECT_EQ(text.CachedTextures(), 43u);
}

TEST_F(TextRendererTest, TheLeastRecentlyUsedTexturesGoOverBudget) {
    text.Render(Label("甲"), {100, 50}, 1);
    // The budget is taken from a measured texture, not a fixed byte count, so it means about three
    // single-character labels whatever the font's metrics are.
    size_t one = text.CachedBytes();
    text.SetCacheBudget(one * 3);
    text.Render(Label("乙"), {100, 50}, 1);
    text.Render(Label("丙"), {100, 50}, 1);
    text.Render(Label("甲"), {100, 50}, 1);  // used again: now the newest
    text.Render(Label("丁"), {100, 50}, 1);  // "乙" goes
    EXPECT_EQ(text.TexturesCreated(), 4u);
    // From oldest to newest the cache now holds 丙, 甲, 丁. Evicting by age of creation would have
    // dropped 甲 and made a fifth texture here.
    text.Render(Label("甲"), {100, 50}, 1);
    EXPECT_EQ(text.TexturesCreated(), 4u);
    text.Render(Label("乙"), {100, 50}, 1);
    EXPECT_EQ(text.TexturesCreated(), 5u);
    EXPECT_LE(text.CachedBytes(), one * 3);
}

TEST_F(TextRendererTest, TexturesTheLastFrameDidNotUseAreReleased) {
    text.BeginFrame();
    text.Render(Label("地图"), {100, 50}, 1);
    text.Render(Label("对话"), {100, 50}, 1);
    text.BeginFrame();  // the dialog has closed
    text.Render(Label("地图"), {100, 50}, 1);
    EXPECT_EQ(text.ReleaseUnused(), 1u);
    EXPECT_EQ(text.CachedTextures(), 1u);
    text.Render(Label("地图"), {100, 50}, 1);
    EXPECT_EQ(text.TexturesCreated(), 2u) << "what is still shown is kept";
}

TEST_F(TextRendererTest, GlyphsAreRenderedAtTheOutputPixelSize) {
    TextImage lo = text.Render(Label("三国志", 40), {400, 100}, 1);
    TextImage hi = text.Render(Label("三国志", 40), {400, 100}, 2);
    ASSERT_TRUE(lo.texture && hi.texture);
    // Texture sizes are whole pixels, so doubling the density gives a ratio close to 2, not
    // exactly 2.
    EXPECT_NEAR(static_cast<double>(hi.width) / lo.width, 2.0, 0.1);
    EXPECT_NEAR(static_cast<double>(hi.height) / lo.height, 2.0, 0.1);
    // Either way the block takes the same room in canvas units.
    EXPECT_NEAR(hi.width / hi.pixelScale, lo.width / lo.pixelScale, 2);
}

TEST_F(TextRendererTest, MeasuresInCanvasUnitsAndWraps) {
    Vec2 one = text.Measure("三国", 100, 0, 1);
    EXPECT_NEAR(one.x, 200, 4);  // CJK characters are one em wide
    EXPECT_GT(one.y, 100);
    // Two characters take 200 of the 250 units and a third would need 300, so the four wrap into
    // two lines of two.
    Vec2 wrapped = text.Measure("三国三国", 100, 250, 1);
    EXPECT_NEAR(wrapped.x, 200, 4);
    EXPECT_NEAR(wrapped.y, 2 * one.y, 1);
    Vec2 spaced = text.Measure("三国", 100, 0, 1.5f);
    // Line spacing scales even a single line's height, not just the gaps between lines.
    EXPECT_NEAR(spaced.y, 1.5f * one.y, 1);
    EXPECT_EQ(text.Measure("", 100, 0, 1), (Vec2{0, 0}));
}

// More sizes than stay open: a size is then made by resizing the least recently used one, and
// it must measure exactly as a size opened on its own.
TEST_F(TextRendererTest, SizesBeyondTheOpenOnesMeasureAsIfOpenedFresh) {
    const std::string s = "三国 Tavrosk 敌军行动，第一天";
    std::vector<Vec2> cycled;
    for (int round = 0; round < 2; ++round)
        for (int size = 10; size < 30; size += 2) cycled.push_back(text.Measure(s, size, 0, 1));
    for (int i = 0; i < 10; ++i) {
        TextRenderer fresh;
        std::string error;
        ASSERT_TRUE(fresh.Init("zh", &error)) << error;
        Vec2 expected = fresh.Measure(s, static_cast<float>(10 + 2 * i), 0, 1);
        EXPECT_EQ(cycled[static_cast<std::size_t>(i)], expected) << "size " << 10 + 2 * i;
        EXPECT_EQ(cycled[static_cast<std::size_t>(i + 10)], expected) << "size " << 10 + 2 * i;
    }
}

TEST_F(TextRendererTest, AlignmentPlacesTheBlockInTheBox) {
    TextDraw t = Label("国", 50);
    t.hAlign = engine::HAlign::Right;
    t.vAlign = engine::VAlign::Middle;
    TextImage img = text.Render(t, {500, 200}, 1);
    ASSERT_TRUE(img.texture);
    // At density 1 a texture pixel is one canvas unit, so offset and width can be added directly.
    EXPECT_NEAR(img.offset.x + img.width, 500, 1);
    // A centred block has offset (200 - height) / 2, so twice the offset plus the height gives
    // back 200.
    EXPECT_NEAR(img.offset.y * 2 + img.height, 200, 1);
}

// The glyphs' own rectangle, as Render places the text: as wide as the advances, as high as the
// glyphs reach, inside the line's height; wrapped lines stack; the alignment moves it.
TEST_F(TextRendererTest, InkRectIsWhereTheGlyphsLand) {
    TextDraw t = Label("三国", 100);
    t.hAlign = engine::HAlign::Right;
    t.vAlign = engine::VAlign::Bottom;
    Vec2 box{500, 400};
    engine::Rect ink = text.InkRect(t, box);
    Vec2 block = text.Measure(t.text, 100, box.x, 1);
    EXPECT_NEAR(ink.w, block.x, 0.5f);
    EXPECT_NEAR(ink.x + ink.w, box.x, 0.5f);
    EXPECT_GT(ink.h, 80);  // an ideograph fills most of its em
    EXPECT_LT(ink.h, block.y);
    EXPECT_GT(ink.y, box.y - block.y);
    EXPECT_LT(ink.y + ink.h, box.y);
    TextImage img = text.Render(t, box, 1);
    ASSERT_TRUE(img.texture);
    EXPECT_NEAR(ink.x, img.offset.x, 1);
    EXPECT_GE(ink.y, img.offset.y);

    t.hAlign = engine::HAlign::Left;
    t.vAlign = engine::VAlign::Top;
    engine::Rect wrapped = text.InkRect(Label("三国三国三国", 100), {250, 400});
    EXPECT_NEAR(wrapped.w, ink.w, 0.5f);
    EXPECT_GT(wrapped.h, ink.h + 2 * block.y - 1) << "three lines";
    EXPECT_LT(wrapped.h, 3 * block.y);
    // Lower-case letters reach less high than capitals; nothing to draw has no ink.
    EXPECT_LT(text.InkRect(Label("ace", 100), box).h, text.InkRect(Label("ACE", 100), box).h);
    EXPECT_EQ(text.InkRect(Label("   ", 100), box).w, 0);
    EXPECT_EQ(text.InkRect(Label("", 100), box).w, 0);
}

TEST_F(TextRendererTest, BestFitShrinksUntilTheTextFits) {
    TextDraw t = Label("天下大势，分久必合，合久必分。", 60);
    t.bestFit = true;
    t.minSize = 12;
    Vec2 box{300, 100};
    float size = text.FitSize(t, box);
    EXPECT_LT(size, 60);
    EXPECT_GE(size, 12);
    // The chosen size fits the box height and one unit more does not, so the result is the largest
    // fitting size to within one unit.
    EXPECT_LE(text.Measure(t.text, size, box.x, 1).y, box.y);
    EXPECT_GT(text.Measure(t.text, size + 1, box.x, 1).y, box.y);
    t.text = "短";
    // Best fit only shrinks: a text that already fits keeps its full 60.
    EXPECT_EQ(text.FitSize(t, box), 60);
}

// Chinese and Japanese share these code points but draw them differently: the three languages
// must end up with three different pictures.
TEST(TextFaces, EachLanguageDrawsItsOwnForms) {
    std::vector<Picture> pictures;
    for (const char* lang : {"zh", "hk", "jp"}) {
        OffscreenCanvas canvas(240, 120);
        ASSERT_TRUE(canvas.Ok());
        TextRenderer text;
        std::string error;
        ASSERT_TRUE(text.Init(lang, &error)) << error;
        EXPECT_EQ(text.FaceFor("", false).family, CjkFamily(lang, FaceStyle::Sans));
        ImageCache images;
        Renderer renderer(text, images);
        renderer.SetTarget(canvas.Renderer());
        engine::DrawList list;
        list.canvasSize = {240, 120};
        auto& c = list.commands.emplace_back();
        c.kind = engine::DrawCommand::Text;
        c.rect = {0, 0, 240, 120};
        c.text.text = "骨直";
        c.text.fontSize = 100;
        renderer.Draw(list, Viewport{}, 240, 120);
        pictures.push_back(canvas.Read());
    }
    // All three pairs are compared, since two languages sharing a face would still differ from the
    // third.
    EXPECT_NE(pictures[0].rgba, pictures[1].rgba);
    EXPECT_NE(pictures[0].rgba, pictures[2].rgba);
    EXPECT_NE(pictures[1].rgba, pictures[2].rgba);
}

TEST(TextFaces, HintsPickTheSerifFaceAndBold) {
    TextRenderer text;
    std::string error;
    ASSERT_TRUE(text.Init("jp", &error)) << error;
    EXPECT_EQ(text.FaceFor("serif", true).family, "Noto Serif CJK JP");
    EXPECT_TRUE(text.FaceFor("serif", true).bold);
    EXPECT_EQ(text.FaceFor("brush", false).family, "Noto Serif CJK JP");
    // The unknown family is expected to warn, so warnings are quiet for that one lookup and then
    // switched back on for later tests.
    engine::SetWarningsQuiet(true);
    EXPECT_EQ(text.FaceFor("No Such Family", false).family, "Noto Sans CJK JP");  // falls back
    engine::SetWarningsQuiet(false);
    engine::TakeWarnings();
}

}  // namespace
