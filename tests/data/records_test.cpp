/*
 * Checks the neighbour test on comma-separated city lists and the ordering of heroes by soldiers,
 * without a database.
 */
#include "data/records.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

TEST(Round, WholeEntriesOnly) {
    struct Case {
        const char* round;
        int city;
        bool expected;
    };
    // Cities 1 and 2 are digits of the entry 12 and must not match. Spaces and empty entries are
    // tolerated, and an empty list does not contain city 0.
    for (Case c : {Case{"3,7,12", 12, true}, Case{"3,7,12", 1, false}, Case{"3,7,12", 2, false},
                   Case{"3,7,12", 3, true}, Case{"12", 12, true}, Case{"", 0, false},
                   Case{"3, 7", 7, true}, Case{"3,,7", 7, true}}) {
        City city;
        city.round = c.round;
        EXPECT_EQ(city.IsNeighbour(c.city), c.expected) << c.round << " / " << c.city;
    }
    EXPECT_FALSE(RoundContains(std::nullopt, 1));
}

TEST(HeroOrder, CompareToIsThreeWayAndSortPutsMostSoldiersFirst) {
    Hero a, b, c;
    a.soldiers = 100;
    b.soldiers = 300;
    c.soldiers = 100;
    EXPECT_EQ(b.CompareTo(a), 1);
    EXPECT_EQ(a.CompareTo(b), -1);
    EXPECT_EQ(a.CompareTo(c), 0);
    std::vector<Hero> v{a, b, c};
    std::sort(v.begin(), v.end(), Hero::MoreSoldiersFirst);
    EXPECT_EQ(v.front().soldiers, 300);
}

}  // namespace
