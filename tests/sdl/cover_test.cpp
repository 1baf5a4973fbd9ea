#include "engine/sdl/cover.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::sdl::PixelBox;
using engine::sdl::Uncovered;

struct Case {
    std::string name;
    PixelBox fill;
    std::vector<PixelBox> covers;
    float area;  // of what is left
    int parts;
};

class UncoveredCases : public ::testing::TestWithParam<Case> {};

float Area(const PixelBox& b) {
    return (b.x1 - b.x0) * (b.y1 - b.y0);
}

// Whatever is left lies inside the fill and outside every cover, the parts do not overlap, and
// together with the covered part they make up the whole fill.
TEST_P(UncoveredCases, LeavesWhatNoCoverHides) {
    const Case& c = GetParam();
    std::vector<PixelBox> parts = Uncovered(c.fill, c.covers);
    EXPECT_EQ(static_cast<int>(parts.size()), c.parts);
    float area = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PixelBox& p = parts[i];
        area += Area(p);
        EXPECT_TRUE(p.x0 >= c.fill.x0 && p.y0 >= c.fill.y0 && p.x1 <= c.fill.x1 &&
                    p.y1 <= c.fill.y1);
        for (const PixelBox& cover : c.covers) {
            if (Area(cover) > 0) {
                EXPECT_FALSE(p.Overlaps(cover));
            }
        }
        for (std::size_t j = i + 1; j < parts.size(); ++j) EXPECT_FALSE(p.Overlaps(parts[j]));
    }
    EXPECT_FLOAT_EQ(area, c.area);
}

INSTANTIATE_TEST_SUITE_P(
    Fills, UncoveredCases,
    ::testing::Values(
        Case{"NoCover", {0, 0, 100, 100}, {}, 10000, 1},
        Case{"CoverApart", {0, 0, 100, 100}, {{200, 0, 300, 100}}, 10000, 1},
        Case{"CoveredWhole", {0, 0, 100, 100}, {{-5, -5, 105, 105}}, 0, 0},
        // A screen's background under a board below its top bar: only the bar's strip is left.
        Case{"BoardBelowABar", {0, 0, 1080, 1920}, {{0, 176, 1080, 1920}}, 1080 * 176, 1},
        Case{"HoleInTheMiddle", {0, 0, 100, 100}, {{40, 40, 60, 60}}, 10000 - 400, 4},
        Case{"TwoCovers", {0, 0, 100, 100}, {{0, 0, 50, 100}, {50, 50, 100, 100}}, 2500, 1},
        Case{"EmptyCoverIgnored", {0, 0, 100, 100}, {{50, 50, 50, 80}}, 10000, 1}),
    [](const ::testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
