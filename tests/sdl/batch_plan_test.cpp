#include "engine/sdl/batch_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::sdl::BatchPlan;
using engine::sdl::PixelBox;

struct Drawing {
    int texture;  // 0: plain colour
    PixelBox box;
};

struct Case {
    std::string name;
    std::vector<Drawing> drawings;
    std::vector<std::size_t> calls;  // the call each drawing goes into
};

// Textures by number (the plan compares addresses only).
const void* Tex(int n) {
    static const char textures[64] = {};
    return n == 0 ? nullptr : &textures[n];
}

class BatchPlanCases : public ::testing::TestWithParam<Case> {};

TEST_P(BatchPlanCases, PlacesEachDrawing) {
    BatchPlan plan;
    std::vector<std::size_t> got;
    for (const Drawing& d : GetParam().drawings) got.push_back(plan.Place(Tex(d.texture), d.box));
    EXPECT_EQ(got, GetParam().calls);
    std::size_t last = 0;
    for (std::size_t c : got) last = std::max(last, c);
    EXPECT_EQ(plan.Calls(), got.empty() ? 0 : last + 1);
}

// A board's pieces: sprite (1), bar (2), flag (0, plain colour), 100 pixels apart.
std::vector<Drawing> Pieces(int n, float step) {
    std::vector<Drawing> out;
    for (int i = 0; i < n; ++i) {
        float x = static_cast<float>(i) * step;
        out.push_back({1, {x, 0, x + 90, 90}});
        out.push_back({2, {x, 80, x + 90, 95}});
        out.push_back({0, {x, 0, x + 20, 20}});
    }
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Drawings, BatchPlanCases,
    ::testing::Values(
        Case{"OneTextureOneCall", {{1, {0, 0, 10, 10}}, {1, {5, 5, 15, 15}}}, {0, 0}},
        // Apart from each other: the third joins the first across the second.
        Case{
            "AlternatingApartJoin",
            {{1, {0, 0, 10, 10}}, {2, {20, 0, 30, 10}}, {1, {40, 0, 50, 10}}, {2, {60, 0, 70, 10}}},
            {0, 1, 0, 1}},
        // The third lies over the second: it must be drawn after it, in a call of its own.
        Case{"OverlapKeepsTheOrder",
             {{1, {0, 0, 10, 10}}, {2, {20, 0, 30, 10}}, {1, {25, 5, 35, 15}}},
             {0, 1, 2}},
        // Over the first only: passing under the second is allowed, the first is its own call.
        Case{"OverlapWithItsOwnCallIsFine",
             {{1, {0, 0, 10, 10}}, {2, {20, 0, 30, 10}}, {1, {5, 5, 15, 15}}},
             {0, 1, 0}},
        // Edges that touch share no pixel.
        Case{"TouchingIsNotOverlapping",
             {{1, {0, 0, 10, 10}}, {2, {10, 0, 20, 10}}, {1, {20, 0, 30, 10}}},
             {0, 1, 0}},
        // Plain colour (no texture) batches like any texture.
        Case{"PlainColourToo",
             {{0, {0, 0, 10, 10}}, {1, {20, 0, 30, 10}}, {0, {40, 0, 50, 10}}},
             {0, 1, 0}},
        // Twenty pieces: three calls, whatever their number.
        Case{"PiecesApart", Pieces(20, 100),
             [] {
                 std::vector<std::size_t> v;
                 for (int i = 0; i < 20; ++i) v.insert(v.end(), {0, 1, 2});
                 return v;
             }()},
        // Pieces that overlap their neighbours (50 pixels apart): each sprite covers the last
        // piece's bar and flag, so nothing joins across.
        Case{"PiecesOverlapping", Pieces(3, 50), {0, 1, 2, 3, 4, 5, 6, 7, 8}}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

TEST(BatchPlan, LooksBackOnlySoFar) {
    // Texture 1, then calls of other textures, all apart, then texture 1 again: it joins the
    // first call while that lies within the look-back, and opens a new one beyond it.
    for (std::size_t others : {BatchPlan::kLookBack - 1, BatchPlan::kLookBack}) {
        BatchPlan plan;
        EXPECT_EQ(plan.Place(Tex(1), {0, 0, 1, 1}), 0u);
        for (std::size_t i = 0; i < others; ++i) {
            float x = 10 + static_cast<float>(i) * 10;
            EXPECT_EQ(plan.Place(Tex(static_cast<int>(2 + i)), {x, 0, x + 1, 1}), i + 1);
        }
        std::size_t expected = others < BatchPlan::kLookBack ? 0 : others + 1;
        EXPECT_EQ(plan.Place(Tex(1), {0, 20, 1, 21}), expected) << others << " calls between";
        plan.Clear();
        EXPECT_EQ(plan.Calls(), 0u);
    }
}

}  // namespace
