/*
 * Checks the triangles that BuildImageMesh produces for simple, nine-slice and partly filled
 * images. Each test sets up an ImageDraw, builds a mesh for a box, a sprite size in pixels and a
 * texture part, and then measures the result with Area, Bounds and UvAt instead of comparing
 * vertex lists. That leaves the builder free to cut its triangles differently as long as shape and
 * texture agree. Y grows downwards, so a fill from the bottom has the larger y. A mesh used for a
 * second build is cleared first.
 */
#include "engine/sdl/geometry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>

#include "engine/res/resources.h"

namespace {

using namespace engine::sdl;
using engine::FillMethod;
using engine::ImageDraw;
using engine::ImageType;
using engine::Rect;
using engine::SpriteInfo;
using engine::Vec2;

const SpriteInfo kSprite{};  // only its presence matters to the mesh

// Adds up half the absolute cross product of each triangle's sides, so winding does not matter.
// Overlapping triangles count twice, which lets a total equal to the box's area reveal overlaps as
// well as gaps when the bounds are right.
float Area(const Mesh& m) {
    float a = 0;
    for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Vec2 p = m.vertices[static_cast<size_t>(m.indices[i])].pos,
             q = m.vertices[static_cast<size_t>(m.indices[i + 1])].pos,
             r = m.vertices[static_cast<size_t>(m.indices[i + 2])].pos;
        a += std::abs((q.x - p.x) * (r.y - p.y) - (r.x - p.x) * (q.y - p.y)) / 2;
    }
    return a;
}

// Takes in every vertex, even one that no triangle uses. An empty mesh keeps the starting values
// and yields a negative width and height, so ask only when something is drawn.
Rect Bounds(const Mesh& m) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (const auto& v : m.vertices) {
        x0 = std::min(x0, v.pos.x);
        y0 = std::min(y0, v.pos.y);
        x1 = std::max(x1, v.pos.x);
        y1 = std::max(y1, v.pos.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

// The texture coordinate at a mesh position (the first vertex there).
Vec2 UvAt(const Mesh& m, Vec2 p) {
    for (const auto& v : m.vertices)
        if (std::abs(v.pos.x - p.x) < 1e-3f && std::abs(v.pos.y - p.y) < 1e-3f) return v.uv;
    // ADD_FAILURE does not end the test, so a value is still needed; -1 lies outside the texture
    // range and matches no expectation.
    ADD_FAILURE() << "no vertex at " << p.x << "," << p.y;
    return {-1, -1};
}

TEST(Geometry, SimpleAndAspectPreserving) {
    ImageDraw im;
    im.sprite = &kSprite;
    Mesh m;
    // The last two numbers of the texture part are its end, not its size: the far corner is
    // expected at u = 0.5, where a width of 0.5 would give 0.25 + 0.5 = 0.75.
    BuildImageMesh(im, {0, 0, 200, 100}, {50, 50}, {0.25f, 0, 0.5f, 1}, m);
    EXPECT_EQ(m.indices.size(), 6u);
    EXPECT_EQ(Bounds(m), (Rect{0, 0, 200, 100}));
    EXPECT_EQ(UvAt(m, {200, 100}), (Vec2{0.5f, 1}));
    m.Clear();
    im.preserveAspect = true;  // a square sprite in a 200 x 100 box: 100 x 100 in the middle
    BuildImageMesh(im, {0, 0, 200, 100}, {50, 50}, {}, m);
    EXPECT_EQ(Bounds(m), (Rect{50, 0, 100, 100}));
}

TEST(Geometry, NineSliceKeepsCornersAndStretchesTheMiddle) {
    ImageDraw im;
    im.sprite = &kSprite;
    im.type = ImageType::Sliced;
    im.border[0] = im.border[1] = im.border[2] = im.border[3] = 10;
    im.borderScale = 2;  // borders 20 units on screen
    Mesh m;
    BuildImageMesh(im, {0, 0, 300, 100}, {40, 40}, {}, m);
    // Nine cells of two triangles, three indices each.
    EXPECT_EQ(m.indices.size(), 9u * 6);
    EXPECT_FLOAT_EQ(Area(m), 300 * 100);
    // The inner corners sit 20 units in and take the texture 10 pixels (a quarter) in.
    EXPECT_EQ(UvAt(m, {20, 20}), (Vec2{0.25f, 0.25f}));
    // The far inner corner is 20 units in from the right and bottom: 300 - 20 = 280 and 100 - 20 =
    // 80. In the texture it is (40 - 10) / 40 = 0.75.
    EXPECT_EQ(UvAt(m, {280, 80}), (Vec2{0.75f, 0.75f}));
    // A frame narrower than its borders shrinks them alike.
    m.Clear();
    // The side borders want 20 + 20 = 40 units but only 30 are there, so each is scaled by 30 / 40
    // to 15. The height still has room, so the top border stays at 20. Left and right borders now
    // meet at x = 15, where u may be 0.25 or 0.75; UvAt returns the first vertex, so the check
    // relies on the left one coming first.
    BuildImageMesh(im, {0, 0, 30, 100}, {40, 40}, {}, m);
    EXPECT_EQ(UvAt(m, {15, 20}), (Vec2{0.25f, 0.25f}));
    EXPECT_FLOAT_EQ(Area(m), 30 * 100);
}

struct FillCase {
    const char* name;
    FillMethod method;
    // The meaning depends on the method: 0 is left for Horizontal, bottom for Vertical and top for
    // Radial360, while 1 is right, top and right.
    int origin;
    bool clockwise;
    float amount;
    Rect bounds;  // of what is drawn, in a 0,0,100,100 box
    float area;
};

// A failing row is named in the output.
void PrintTo(const FillCase& c, std::ostream* os) {
    *os << c.name;
}

class FillTable : public ::testing::TestWithParam<FillCase> {};

TEST_P(FillTable, DrawsTheFilledPart) {
    const FillCase& c = GetParam();
    ImageDraw im;
    im.sprite = &kSprite;
    im.type = ImageType::Filled;
    im.fillMethod = c.method;
    im.fillOrigin = c.origin;
    im.fillClockwise = c.clockwise;
    im.fillAmount = c.amount;
    Mesh m;
    BuildImageMesh(im, {0, 0, 100, 100}, {10, 10}, {}, m);
    // The tolerance is tight enough to tell a true sector from a proportional one: at 0.999 the
    // area is 9992.146, not 9990.
    EXPECT_NEAR(Area(m), c.area, 0.05f);
    if (c.area > 0) {
        Rect b = Bounds(m);
        EXPECT_NEAR(b.x, c.bounds.x, 1e-3);
        EXPECT_NEAR(b.y, c.bounds.y, 1e-3);
        EXPECT_NEAR(b.w, c.bounds.w, 1e-3);
        EXPECT_NEAR(b.h, c.bounds.h, 1e-3);
    } else {
        // An empty fill must give no triangles at all, not merely flat ones with zero area. Its
        // bounds are not compared, so that row leaves them blank.
        EXPECT_TRUE(m.indices.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FillTable,
    ::testing::Values(
        FillCase{
            "HorizontalFromLeft", FillMethod::Horizontal, 0, true, 0.25f, {0, 0, 25, 100}, 2500},
        FillCase{
            "HorizontalFromRight", FillMethod::Horizontal, 1, true, 0.25f, {75, 0, 25, 100}, 2500},
        FillCase{"VerticalFromBottom", FillMethod::Vertical, 0, true, 0.3f, {0, 70, 100, 30}, 3000},
        FillCase{"VerticalFromTop", FillMethod::Vertical, 1, true, 0.3f, {0, 0, 100, 30}, 3000},
        FillCase{"RadialQuarterFromTopClockwise",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.25f,
                 {50, 0, 50, 50},
                 2500},
        FillCase{"RadialHalfFromTopCounterClockwise",
                 FillMethod::Radial360,
                 0,
                 false,
                 0.5f,
                 {0, 0, 50, 100},
                 5000},
        FillCase{"RadialHalfFromRightClockwise",
                 FillMethod::Radial360,
                 1,
                 true,
                 0.5f,
                 {0, 50, 100, 50},
                 5000},
        // A sector of a square is not proportional to its angle: the missing sliver is
        // 50 * 50 * tan(0.36 degrees) / 2.
        FillCase{"RadialAlmostFull",
                 FillMethod::Radial360,
                 0,
                 true,
                 0.999f,
                 {0, 0, 100, 100},
                 9992.146f},
        FillCase{"Empty", FillMethod::Horizontal, 0, true, 0, {}, 0},
        FillCase{"Full", FillMethod::Radial360, 2, true, 1, {0, 0, 100, 100}, 10000}),
    [](const ::testing::TestParamInfo<FillCase>& i) { return std::string(i.param.name); });

// Only the amount is set, so the method and origin come from ImageDraw's defaults. The cut falls
// at 100 * 0.5 = 50, and v still reaches 1 at the bottom because the height is not cut.
TEST(Geometry, FilledTextureFollowsThePart) {
    ImageDraw im;
    im.sprite = &kSprite;
    im.type = ImageType::Filled;
    im.fillAmount = 0.5f;
    Mesh m;
    BuildImageMesh(im, {0, 0, 100, 20}, {10, 10}, {0, 0, 0.5f, 1}, m);
    // Half the bar shows the left half of the sprite's part: u from 0 to 0.25.
    EXPECT_EQ(UvAt(m, {50, 20}), (Vec2{0.25f, 1}));
}

}  // namespace
