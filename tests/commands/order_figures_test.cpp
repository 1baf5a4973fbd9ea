// The figures the order dialogs show before an order and after an all-heroes order, against the
// rules themselves: an order's cost is what its rule takes and the least it needs, the summary's
// totals are the city's own change and every hero's share.

#include "commands/rules/order_figures.h"

#include <gtest/gtest.h>

#include <functional>

#include "commands/rules/interior.h"
#include "commands/rules/military.h"
#include "commands/rules/order_texts.h"
#include "data/data_service.h"
#include "db/database.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "framework/random.h"
#include "support/test_db.h"

namespace {

using commands::CommandResult;
using commands::OrderCost;

using RuleFn = std::function<CommandResult(DataService&, Rng&, int hero, int city)>;

struct CostCase {
    const char* name;
    int code;
    RuleFn rule;
    bool paysAtOnce = true;  // false: a check before the dialog where the order is paid
};

class OrderCostTable : public ::testing::TestWithParam<CostCase> {
  protected:
    OrderCostTable() : store(testing_support::MemoryStore()) {}
    // One hero in one city with a lot of room to develop, and the given purse and strength.
    std::pair<int, int> Make(int money, int ap) {
        City c = testing_support::MakeCity("城", 1, "");
        c.money = money;
        c.farming = c.business = 10;
        c.maxFarming = c.maxBusiness = 10000;
        c.loyal = c.safeguard = 10;
        db::Insert(store->Db(), c);
        Hero h = testing_support::MakeHero("将", 1, c.id, 50);
        h.ap = ap;
        h.wit = 80;
        db::Insert(store->Db(), h);
        return {h.id, c.id};
    }
    std::unique_ptr<DataService> store;
};

TEST_P(OrderCostTable, IsWhatTheRuleTakesAndTheLeastItNeeds) {
    const CostCase& c = GetParam();
    std::optional<OrderCost> cost = commands::OrderCostOfCode(c.code);
    ASSERT_TRUE(cost);
    Rng rng(7);
    // Exactly enough: done, and exactly the cost is taken.
    auto [hero, city] = Make(cost->money + 500, std::max(cost->minAp, 1));
    City before = *store->GetCityDetial(city);
    Hero heroBefore = *store->GetHero(hero);
    EXPECT_TRUE(commands::CityAffords(*cost, before));
    EXPECT_TRUE(commands::HeroAffords(*cost, heroBefore));
    CommandResult r = c.rule(*store, rng, hero, city);
    ASSERT_TRUE(r.done()) << r.textKey;
    EXPECT_EQ(store->GetCityDetial(city)->money, before.money - cost->money);
    int apAfter = store->GetHero(hero)->ap;
    if (cost->ap > 0 && c.paysAtOnce) {
        EXPECT_EQ(apAfter, heroBefore.ap - cost->ap);
    }
    // One money short: marked and refused.
    if (cost->money > 0) {
        auto [h2, c2] = Make(cost->money - 1, 100);
        EXPECT_FALSE(commands::CityAffords(*cost, *store->GetCityDetial(c2)));
        EXPECT_EQ(c.rule(*store, rng, h2, c2).textKey, "str15");
    }
    // One action point short: marked and refused.
    if (cost->minAp > 0) {
        auto [h3, c3] = Make(cost->money + 500, cost->minAp - 1);
        EXPECT_FALSE(commands::HeroAffords(*cost, *store->GetHero(h3)));
        EXPECT_EQ(c.rule(*store, rng, h3, c3).textKey, "str40");
    }
}

CommandResult Trade(DataService& s, Rng&, int hero, int) {
    return commands::CheckChange(*s.GetHero(hero));
}
CommandResult Conscript(DataService& s, Rng&, int hero, int city) {
    return commands::CheckConscription(*s.GetCityDetial(city), *s.GetHero(hero));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrderCostTable,
    ::testing::Values(
        CostCase{"reclaim", 0, &commands::Reclaim},
        CostCase{"commerce", 1, &commands::CanvassBusiness}, CostCase{"tour", 2, &commands::Tour},
        CostCase{"govern", 3, &commands::Govern}, CostCase{"search", 4, &commands::Search},
        CostCase{"plunder", 8,
                 [](DataService& s, Rng&, int h, int c) { return commands::Plunder(s, h, c); }},
        CostCase{"banquet", 16,
                 [](DataService& s, Rng&, int h, int c) { return commands::Fete(s, h, c); }},
        // Trade and conscription are checked before their amount dialogs; the amount is paid
        // there.
        CostCase{"trade", 5, &Trade, false}, CostCase{"conscription", 6, &Conscript, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OrderCostByMenuItem, NamesTheSameCostsAsTheCodes) {
    const std::pair<const char*, int> items[] = {{"kaiken", 0}, {"zhaoshang", 1}, {"chuxun", 2},
                                                 {"zhuli", 3},  {"sousuo", 4},    {"lduo", 8},
                                                 {"jiaoyi", 5}, {"zhengbing", 6}, {"yanqing", 16}};
    for (auto [name, code] : items) {
        auto byName = commands::OrderCostOf(name);
        auto byCode = commands::OrderCostOfCode(code);
        ASSERT_TRUE(byName && byCode) << name;
        EXPECT_EQ(byName->money, byCode->money) << name;
        EXPECT_EQ(byName->ap, byCode->ap) << name;
    }
    EXPECT_FALSE(commands::OrderCostOf("yidong")) << "moving costs nothing";
}

struct ShortageCase {
    const char* name;
    const char* item;
    int money;
    std::vector<std::pair<int, int>> able;  // action points and soldiers of each hero who can act
    commands::OrderShortage expected;
};

class MenuOrderShortageTable : public ::testing::TestWithParam<ShortageCase> {};

// What the menu marks on an item is what the order's own checks would refuse: nobody left to act
// refuses every item, then the money and the action points of its cost, then a march with nobody
// to lead soldiers.
TEST_P(MenuOrderShortageTable, MarksWhatTheOrderWouldRefuse) {
    const ShortageCase& c = GetParam();
    City city = testing_support::MakeCity("城", 1, "");
    city.money = c.money;
    std::vector<Hero> able;
    for (auto [ap, soldiers] : c.able) {
        Hero h = testing_support::MakeHero("将", 1, city.id, 50);
        h.ap = ap;
        h.soldiers = soldiers;
        able.push_back(h);
    }
    EXPECT_EQ(commands::MenuOrderShortage(c.item, city, able), c.expected);
}

using S = commands::OrderShortage;
INSTANTIATE_TEST_SUITE_P(
    Cases, MenuOrderShortageTable,
    ::testing::Values(
        ShortageCase{"NobodyLeftMarksTheMarch", "chuzheng", 1000, {}, S::NoHero},
        ShortageCase{"NobodyLeftMarksAnOrderWithACost", "kaiken", 1000, {}, S::NoHero},
        ShortageCase{"NobodyLeftMarksAnOrderWithoutACost", "fenpei", 1000, {}, S::NoHero},
        ShortageCase{"NoSoldiersToMarch", "chuzheng", 1000, {{100, 0}, {100, 0}}, S::Soldiers},
        ShortageCase{"OneHeroWithOneSoldierCanMarch", "chuzheng", 0, {{5, 0}, {5, 1}}, S::None},
        ShortageCase{"NoSoldiersStillAllocates", "fenpei", 1000, {{100, 0}}, S::None},
        ShortageCase{"OneMoneyShort", "kaiken", commands::kOrderCost - 1, {{100, 0}}, S::Money},
        ShortageCase{"ExactlyTheMoney", "kaiken", commands::kOrderCost, {{100, 0}}, S::None},
        ShortageCase{"EveryHeroTooTired", "kaiken", 1000, {{7, 0}, {3, 0}}, S::ActionPoints},
        ShortageCase{"OneHeroRestedEnough", "kaiken", 1000, {{7, 0}, {8, 0}}, S::None},
        ShortageCase{"ConscriptionNeedsTwelve", "zhengbing", 1000, {{11, 500}}, S::ActionPoints},
        ShortageCase{"BanquetNeedsNoActionPoints", "yanqing", 1000, {{0, 0}}, S::None}),
    [](const auto& info) { return std::string(info.param.name); });

struct SummaryCase {
    const char* name;
    int code;
    RuleFn rule;
};

class AllHeroesSummaryTable : public ::testing::TestWithParam<SummaryCase> {};

TEST_P(AllHeroesSummaryTable, TotalsAreTheCityChangeAndEveryHerosShare) {
    const SummaryCase& c = GetParam();
    auto store = testing_support::MemoryStore();
    City city = testing_support::MakeCity("城", 1, "");
    city.money = 175;  // enough for three orders of 50, not four
    city.farming = city.business = 10;
    city.maxFarming = city.maxBusiness = 10000;
    city.loyal = city.safeguard = 10;
    db::Insert(store->Db(), city);
    std::vector<int> heroes;
    for (int i = 0; i < 4; ++i) {
        Hero h = testing_support::MakeHero("将" + std::to_string(i), 1, city.id, 50);
        h.wit = 40 + 15 * i;
        db::Insert(store->Db(), h);
        heroes.push_back(h.id);
    }
    City before = *store->GetCityDetial(city.id);
    Rng rng(5);
    commands::AllHeroesSummary summary;
    int shares = 0;
    for (int id : heroes) {
        CommandResult r = c.rule(*store, rng, id, city.id);
        commands::AddToSummary(summary, r);
        shares += r.gain;
    }
    City after = *store->GetCityDetial(city.id);
    summary.city = commands::CityDeltas(c.code, before, after);
    EXPECT_EQ(summary.heroes.size(), 3u);
    EXPECT_EQ(summary.refused, 1) << "the fourth finds the purse empty";
    ASSERT_GE(summary.city.size(), 2u);
    const commands::CityDelta& figure = summary.city.front();
    EXPECT_EQ(figure.after - figure.before, shares) << "the total is the sum of the shares";
    int listed = 0;
    for (const commands::HeroLine& h : summary.heroes) listed += std::stoi(h.text);
    EXPECT_EQ(listed, shares);
    const commands::CityDelta& money = summary.city.back();
    EXPECT_EQ(money.key, "sumMoney");
    EXPECT_EQ(money.before - money.after, 3 * commands::kOrderCost);
}

INSTANTIATE_TEST_SUITE_P(Cases, AllHeroesSummaryTable,
                         ::testing::Values(SummaryCase{"reclaim", 0, &commands::Reclaim},
                                           SummaryCase{"commerce", 1, &commands::CanvassBusiness},
                                           SummaryCase{"tour", 2, &commands::Tour},
                                           SummaryCase{"govern", 3, &commands::Govern}),
                         [](const auto& info) { return std::string(info.param.name); });

// The march food warning: the food must last the march and three days of fighting, never more
// than the battle's day limit, and the warning names the days it asks for, so "7 days fed, the
// enemy 7 days away, too little" reads as the rule it is.
struct FoodWarningCase {
    const char* name;
    int soldiers;
    int food;
    int reachDays;
    bool shortOfFood;
    const char* text;
};

class FoodWarningTable : public ::testing::TestWithParam<FoodWarningCase> {
  protected:
    FoodWarningTable() {
        LocalizationManager::UseText(1,
                                     "marchFoodShort=short {0} need {1}\nmarchReachOne=reach {0}\n"
                                     "marchReachRange=reach {0}-{1}\n");
    }
    ~FoodWarningTable() override { LocalizationManager::Reset(); }
};

TEST_P(FoodWarningTable, AsksForTheMarchAndThreeDaysOfFighting) {
    const FoodWarningCase& c = GetParam();
    commands::MarchOutlook target;
    target.reachDays = c.reachDays;
    commands::FoodPlan plan = commands::MarchFoodPlan(c.soldiers, c.food, {target});
    EXPECT_EQ(plan.shortOfFood, c.shortOfFood) << plan.days << " days fed";
    EXPECT_EQ(commands::ReachText(plan), c.text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FoodWarningTable,
    ::testing::Values(
        // 4100 soldiers eat 82 a day; 497 food feeds 7 days, the march alone takes 7.
        FoodWarningCase{"fedOnlyForTheMarch", 4100, 497, 7, true, "short 7 need 10"},
        FoodWarningCase{"twoDaysShort", 4100, 82 * 8, 7, true, "short 7 need 10"},
        FoodWarningCase{"justEnough", 4100, 82 * 9 + 1, 7, false, "reach 7"},
        // A far target asks for the whole battle and no more.
        FoodWarningCase{"farTargetAsksTheDayLimit", 1000, 20 * 28, 28, true, "short 28 need 30"},
        FoodWarningCase{"farTargetFedToTheLimit", 1000, 20 * 29 + 1, 28, false, "reach 28"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
