// The random draws: a seed must give the same campaign with every compiler and standard library, so
// the first draws of a fixed seed are pinned here (worked out by hand from the generator's
// published recurrence, not read back from this code).

#include "framework/random.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

constexpr std::uint64_t kSeed = 20240607;

TEST(Random, FirstDrawsOfAFixedSeedArePinned) {
    struct Case {
        const char* name;
        std::vector<int> bounds;  // the n of each successive Next(n)
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"mixed bounds",
         {6, 100, 1000, 7, 2, 1, 97, 13, 50, 3},
         {4, 23, 633, 4, 0, 0, 62, 5, 8, 2}},
        {"percent rolls", std::vector<int>(12, 100), {0, 23, 33, 7, 82, 61, 15, 84, 8, 47, 4, 94}},
        {"widest bound",
         std::vector<int>(4, 2147483647),
         {1262790476, 1012523720, 224416369, 1014049826}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Rng rng(kSeed);
        std::vector<int> got;
        for (int n : c.bounds) got.push_back(rng.Next(n));
        EXPECT_EQ(got, c.expected);
    }
}

TEST(Random, RangesAndEmptyBounds) {
    Rng rng(kSeed);
    EXPECT_EQ(rng.Next(0), 0);
    EXPECT_EQ(rng.Next(-5), 0);
    EXPECT_EQ(rng.Range(7, 7), 7);
    EXPECT_EQ(rng.Range(9, 3), 9);
    Rng again(kSeed);
    // Range(a, b) is a + Next(b - a) on the same stream.
    EXPECT_EQ(again.Range(10, 16), 10 + 4);
    EXPECT_EQ(again.Range(-50, 50), -50 + 23);
}

TEST(Random, EveryValueOfASmallBoundIsDrawnEvenly) {
    Rng rng(kSeed);
    std::map<int, int> counts;
    constexpr int kDraws = 60000;
    for (int i = 0; i < kDraws; ++i) ++counts[rng.Next(6)];
    ASSERT_EQ(counts.size(), 6u);
    for (const auto& [value, count] : counts) {
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 6);
        EXPECT_NEAR(count, kDraws / 6, 500) << "value " << value;
    }
}

}  // namespace
