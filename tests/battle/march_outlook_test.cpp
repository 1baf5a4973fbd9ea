// The march's outlook against the battle itself: the days its food feeds are the days the
// battle's own food rule lets it fight, and the days to the defenders are the days the battle's
// own moves need to bring a piece next to them.

#include "battle/march_outlook.h"

#include <gtest/gtest.h>

#include "battle/rule.h"
#include "tests/battle/flow_fixture.h"

using flowtest::Campaign;
using flowtest::OpenField;

namespace {

struct FoodCase {
    const char* name;
    std::vector<int> soldiers;  // one attacker each
    int food;
};

// The first day on which the attacker starves, fought out with the battle's own day and food
// steps; the days before it were fed. 30 when it never starves within the day limit.
int FedDaysInBattle(const FoodCase& c) {
    Campaign camp;
    camp.AddCity(1, 1);
    camp.AddCity(2, 2);
    BattleData d;
    d.attCityId = 1;
    d.deffCityId = 2;
    for (int s : c.soldiers) d.attHeroId.push_back(camp.AddHero(1, 1, s));
    d.deffHeroId = {camp.AddHero(2, 2, 1000)};
    d.attFood = c.food;
    d.deffFood = 100000;
    Rng rng(3);
    BattleFlow flow(*camp.store, rng);
    flow.InitData(d, std::nullopt, OpenField());
    for (int day = 2; day <= BattleFlow::kDayLimit; ++day) {
        flow.NextDay();
        if (flow.RefreshFood().end) return day - 1;
    }
    return BattleFlow::kDayLimit;
}

class FoodDaysTable : public ::testing::TestWithParam<FoodCase> {};

TEST_P(FoodDaysTable, AreTheDaysTheBattleFeeds) {
    const FoodCase& c = GetParam();
    int soldiers = 0;
    for (int s : c.soldiers) soldiers += s;
    EXPECT_EQ(battle::FoodDays(soldiers, c.food), FedDaysInBattle(c));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoodDaysTable,
    ::testing::Values(
        // A newcomer's first army: 228 a day, 1,370 food.
        FoodCase{"newcomer_11400_on_1370", {2000, 2000, 2000, 2000, 1900, 1500}, 1370},
        FoodCase{"exactly_five_days_worth", {2500}, 250},  // 50 a day: day 6 finds 50, not < 50
        FoodCase{"one_more_than_five", {2500}, 251},
        FoodCase{"ten_thousand_on_150", {5000, 5000}, 150},
        FoodCase{"under_fifty_soldiers_eat_nothing", {49}, 1},
        FoodCase{"no_food_fights_day_one", {1000}, 0},
        FoodCase{"plenty_caps_at_the_day_limit", {1200, 1200}, 100000}),
    [](const auto& info) { return std::string(info.param.name); });

// A board with one column of open cells, everything else blocked: a piece walks down it.
std::unique_ptr<BattleMap> Corridor(int fromRow, int toRow) {
    auto map = std::make_unique<BattleMap>();
    for (int y = 0; y < kBoardH; ++y)
        for (int x = 0; x < kBoardW; ++x) map->board.SetType(x, y, x == 5 ? 0 : terrain::Block);
    map->army1.push_back(&map->board.At(5, fromRow));
    map->army2.push_back(&map->board.At(5, toRow));
    return map;
}

TEST(MarchReach, DaysAreWholeMovesOfTheRulesRange) {
    Hero h;
    h.id = 1;
    h.arm = 1;
    h.wit = 60;
    h.lv = 3;
    h.soldiers = 1000;
    int range = Rule::MoveRange(h.arm, terrain::Open, h.wit, h.lv);
    ASSERT_GT(range, 0);
    // The defender stands `gap` rows below; the attacker must stand next to him.
    for (int gap : {1, 2, range, range + 1, 3 * range, 3 * range + 2, 40}) {
        auto map = Corridor(2, 2 + gap);
        int need = gap - 1;  // cells to walk
        int expected = (need + range - 1) / range;
        std::optional<int> got = battle::MarchReachDays(*map, {h}, 1, 2, 1);
        ASSERT_TRUE(got) << "gap " << gap;
        EXPECT_EQ(*got, expected) << "gap " << gap << ", range " << range;
    }
}

TEST(MarchReach, SidesFollowTheCityOrderAndWallsStopTheWay) {
    Hero h;
    h.id = 1;
    h.arm = 1;
    h.wit = 60;
    h.lv = 3;
    int range = Rule::MoveRange(h.arm, terrain::Open, h.wit, h.lv);
    auto map = Corridor(2, 2 + 2 * range + 1);
    // From the higher city the attacker starts on side 2: the same way, the other direction.
    EXPECT_EQ(battle::MarchReachDays(*map, {h}, 7, 3, 1),
              battle::MarchReachDays(*map, {h}, 3, 7, 1));
    // A wall across the corridor: no way within the day limit.
    map->board.SetType(5, 10, terrain::Block);
    EXPECT_FALSE(battle::MarchReachDays(*map, {h}, 3, 7, 1));
    // The fastest of several attackers counts.
    auto open = OpenField(20);
    Hero slow = h, fast = h;
    slow.wit = 0;
    slow.lv = 1;
    fast.wit = 100;
    fast.lv = 20;
    auto both = battle::MarchReachDays(*open, {slow, fast}, 1, 2, 0);
    auto alone = battle::MarchReachDays(*open, {fast}, 1, 2, 0);
    ASSERT_TRUE(both && alone);
    EXPECT_EQ(*both, *alone);
    EXPECT_LT(*both, *battle::MarchReachDays(*open, {slow}, 1, 2, 0));
}

}  // namespace
