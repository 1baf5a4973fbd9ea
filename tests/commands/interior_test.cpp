// The interior orders on a one-city store with forced draws: what each changes, what it refuses
// and in which order it checks, what the tip says, and the tasks the deferred orders leave.

#include "commands/rules/interior.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "campaign/task_mgr.h"
#include "data/data_service.h"
#include "db/json_form.h"
#include "db/table.h"
#include "framework/localization_manager.h"
#include "support/scripted_rng.h"
#include "support/test_db.h"

namespace {

using commands::CommandResult;

// Most of the work is done by one table of cases. For each case, Make writes a changed hero and
// city to an in-memory store, RunOrder passes the order to its rule function, and the rows are
// read back and compared. A refused order is judged by its text key and by rows that stayed the
// same, a completed one by its tip and the case's own check. Two shorter tests look at the tasks
// that search and plunder store, and at AllHeroesStop, which judges a city without any hero.
constexpr const char* kTexts =
    "str15=钱不够\nstr16=治安满\nstr18=农业满\nstr40=体力不足\nreclaimTip=农业：{0}（+{1}）,经验+{"
    "2}\n"
    "tradeTip=商业：{0}（+{1}）,经验+{2}\npatrolTip=民忠：{0}（+{1}），经验+{2}\n"
    "governTip=治安：{0}（+{1}）经验+{2}\nsearchTip=搜索中，经验+{0}～\nstr52=去掠夺\nstr59="
    "谢主公\n";

enum class Order { Reclaim, Business, Tour, Govern, Search, Plunder, Fete };

// The rule functions differ in their parameters, since plunder and the banquet take no random
// source. This switch gives the table one way to call them all.
CommandResult RunOrder(Order o, DataService& s, Rng& rng, int hero, int city) {
    switch (o) {
        case Order::Reclaim:
            return commands::Reclaim(s, rng, hero, city);
        case Order::Business:
            return commands::CanvassBusiness(s, rng, hero, city);
        case Order::Tour:
            return commands::Tour(s, rng, hero, city);
        case Order::Govern:
            return commands::Govern(s, rng, hero, city);
        case Order::Search:
            return commands::Search(s, rng, hero, city);
        case Order::Plunder:
            return commands::Plunder(s, hero, city);
        case Order::Fete:
            return commands::Fete(s, hero, city);
    }
    // Every enumerator returns above, so this only gives the function a value on the path after
    // the switch.
    return {};
}

// One row of the table. Setup changes the base hero and city before they are stored, and check
// sees the rows as read back after the order.
struct Case {
    const char* what;
    Order order;
    std::function<void(Hero&, City&)> setup;
    // Taken in order: where there are two, the first sets the gain and the second is the
    // experience. Search has only the experience draw, plunder and the banquet have none.
    std::vector<int> draws;
    const char* refusal;  // the key, or "" for done
    // Null leaves the text unchecked.
    const char* tip;      // the tip text when done
    // Null when the tip or the refusal already says enough; it is not called for a refused order.
    std::function<void(const Hero&, const City&)> check;
};

class InteriorTest : public ::testing::Test {
  protected:
    InteriorTest() {
        // Fixed templates let the tips be compared as whole strings. Refusals are compared by key,
        // so a key such as str19 needs no line in them.
        LocalizationManager::UseText(1, kTexts);
        store = testing_support::MemoryStore();
    }
    // The manager is shared by the whole process, so these texts must not stay behind for other
    // tests.
    ~InteriorTest() override { LocalizationManager::Reset(); }

    // A fresh city (farming 400 of 1000, business 300 of 1000, loyalty 60, safeguard 60, money
    // 1000) and a hero of wit 50 with 100 action points, changed by the case.
    void Make(const std::function<void(Hero&, City&)>& setup) {
        // One store serves all cases of a test, so the rows and tasks of the last case have to go
        // first.
        db::DeleteAll<Hero>(store->Db());
        db::DeleteAll<City>(store->Db());
        db::DeleteAll<ActionTask>(store->Db());
        city = testing_support::MakeCity("襄平", 1);
        city.farming = 400;
        city.business = 300;
        // Starts at 2 so that the govern case can see it return to 0.
        city.status = 2;
        hero = testing_support::MakeHero("关羽", 1, 1);
        // Runs before the inserts, so the stored rows already carry the change. An empty function
        // leaves the base values.
        if (setup) setup(hero, city);
        // The city goes in first because the hero needs its id.
        db::Insert(store->Db(), city);
        hero.city = city.id;
        db::Insert(store->Db(), hero);
    }

    std::unique_ptr<DataService> store;
    // Hero and city keep the state from before the order; the orders change only the store's rows.
    Hero hero;
    City city;
};

// For cases that run on the base values.
auto None = [](Hero&, City&) {};

TEST_F(InteriorTest, EachOrderChangesRefusesAndReportsAsItShould) {
    const Case cases[] = {
        {"reclaim: (50/10)*(1+2)+50/2 = 40",
         Order::Reclaim,
         None,
         {1, 7},
         "",
         "农业：440（+40）,经验+7",
         [](const Hero& h, const City& c) {
             // Both divisions are whole-number ones, so at wit 9 the part multiplied by the draw
             // is 0 and only 9/2 = 4 remains.
             EXPECT_EQ(c.farming, 440);
             // An order of this kind costs 50 money and 8 action points, and sets action to 0.
             EXPECT_EQ(c.money, 950);
             EXPECT_EQ(h.ap, 92);
             EXPECT_EQ(h.action, 0);
             EXPECT_EQ(h.exp, 7);
         }},
        {"reclaim one below the cap adds 1",
         Order::Reclaim,
         [](Hero&, City& c) { c.farming = 999; },
         {3, 0},
         "",
         "农业：1000（+1）,经验+0",
         [](const Hero&, const City& c) { EXPECT_EQ(c.farming, 1000); }},
        {"wit 9 reclaims 4 whatever the draw",
         Order::Reclaim,
         [](Hero& h, City&) { h.wit = 9; },
         {3, 2},
         "",
         "农业：404（+4）,经验+2",
         nullptr},
        {"reclaim with exactly 8 action points",
         Order::Reclaim,
         [](Hero& h, City&) { h.ap = 8; },
         {0, 1},
         "",
         nullptr,
         [](const Hero& h, const City&) { EXPECT_EQ(h.ap, 0); }},
        {"reclaim with 7 action points",
         Order::Reclaim,
         [](Hero& h, City&) { h.ap = 7; },
         {},
         "str40",
         nullptr,
         nullptr},
        {"reclaim a full city (checked before money)",
         Order::Reclaim,
         [](Hero&, City& c) {
             // Two reasons to refuse hold at once, so the key returned shows which check comes
             // first.
             c.farming = 1000;
             c.money = 0;
         },
         {},
         "str18",
         nullptr,
         nullptr},
        {"reclaim with 49 money (checked before action points)",
         Order::Reclaim,
         [](Hero& h, City& c) {
             // Again two reasons at once: str15 rather than str40 shows that money is looked at
             // before action points. With the case above, the order is limit, money, action
             // points.
             c.money = 49;
             h.ap = 0;
         },
         {},
         "str15",
         nullptr,
         nullptr},
        {"reclaim with exactly 50 money",
         Order::Reclaim,
         [](Hero&, City& c) { c.money = 50; },
         {0, 0},
         "",
         nullptr,
         [](const Hero&, const City& c) { EXPECT_EQ(c.money, 0); }},
        {"experience 95 + 9 rises a level",
         Order::Reclaim,
         [](Hero& h, City&) { h.exp = 95; },
         {0, 9},
         "",
         nullptr,
         [](const Hero& h, const City&) {
             // 95 + 9 = 104 is over 100, so the level goes from 1 to 2. Experience starts again at
             // 0, and the 4 left over are dropped.
             EXPECT_EQ(h.exp, 0);
             EXPECT_EQ(h.lv, 2);
         }},
        {"experience reaching exactly 100 stays",
         Order::Reclaim,
         [](Hero& h, City&) { h.exp = 91; },
         {0, 9},
         "",
         nullptr,
         [](const Hero& h, const City&) {
             // 91 + 9 = 100 is not over 100, so neither the level nor the experience is reset.
             EXPECT_EQ(h.exp, 100);
             EXPECT_EQ(h.lv, 1);
         }},
        {"level 20 only starts its experience again",
         Order::Business,
         [](Hero& h, City&) {
             // 99 + 5 = 104 would raise a lower level, but 20 is the top: the experience falls to
             // 0 and the level stays. The gain in commerce follows the reclaim formula,
             // (50/10)*(0+2)+50/2 = 35, so 300 becomes 335.
             h.exp = 99;
             h.lv = 20;
         },
         {0, 5},
         "",
         "商业：335（+35）,经验+5",
         [](const Hero& h, const City& c) {
             EXPECT_EQ(h.exp, 0);
             EXPECT_EQ(h.lv, 20);
             EXPECT_EQ(c.money, 950);
         }},
        {"commerce full says it is at its limit, not that money is short",
         Order::Business,
         [](Hero&, City& c) { c.business = 1000; },
         {},
         "str19",
         nullptr,
         nullptr},
        {"commerce full in an empty purse: the limit is checked first",
         Order::Business,
         [](Hero&, City& c) {
             // Commerce keeps the same order of checks as reclaiming.
             c.business = 1000;
             c.money = 0;
         },
         {},
         "str19",
         nullptr,
         nullptr},
        {"commerce with too little money",
         Order::Business,
         [](Hero&, City& c) { c.money = 49; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"commerce one below the cap adds 1",
         Order::Business,
         [](Hero&, City& c) { c.business = 999; },
         {3, 0},
         "",
         "商业：1000（+1）,经验+0",
         nullptr},
        {"commerce with 49 money",
         Order::Business,
         [](Hero&, City& c) { c.money = 49; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"commerce with exactly 50 money",
         Order::Business,
         [](Hero&, City& c) { c.money = 50; },
         {0, 0},
         "",
         nullptr,
         [](const Hero&, const City& c) { EXPECT_EQ(c.money, 0); }},
        {"tour from loyalty 98 with 4 drawn",
         Order::Tour,
         [](Hero&, City& c) {
             // Both figures start close enough to their caps to run into them. The draw of 3 is
             // worth 4 loyalty, but only 2 fit below 100, and the tip reports those 2.
             c.loyal = 98;
             c.population = 99950;
         },
         {3, 4},
         "",
         "民忠：100（+2），经验+4",
         [](const Hero& h, const City& c) {
             EXPECT_EQ(c.loyal, 100);
             // 99950 + 100 would be 100050, so the population is held at 100000.
             EXPECT_EQ(c.population, 100000);
             EXPECT_EQ(c.money, 950);
             EXPECT_EQ(h.action, 0);
         }},
        {"tour adds 100 people",
         Order::Tour,
         None,
         {0, 0},
         "",
         "民忠：61（+1），经验+0",
         [](const Hero&, const City& c) { EXPECT_EQ(c.population, 50100); }},
        {"tour with 49 money",
         Order::Tour,
         [](Hero&, City& c) { c.money = 49; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"tour with exactly 50 money",
         Order::Tour,
         [](Hero&, City& c) { c.money = 50; },
         {0, 0},
         "",
         nullptr,
         [](const Hero&, const City& c) { EXPECT_EQ(c.money, 0); }},
        {"govern from 98",
         Order::Govern,
         [](Hero&, City& c) { c.safeguard = 98; },
         {2, 3},
         "",
         "治安：100（+2）经验+3",
         [](const Hero& h, const City& c) {
             // The tip names the gain that was really made, 100 - 98 = 2.
             EXPECT_EQ(c.safeguard, 100);
             // Make stored the city with status 2, so the order itself has cleared it.
             EXPECT_EQ(c.status, 0);
             EXPECT_EQ(h.ap, 92);
         }},
        {"govern a safe city",
         Order::Govern,
         [](Hero&, City& c) { c.safeguard = 100; },
         {},
         "str16",
         nullptr,
         nullptr},
        {"govern one below safe",
         Order::Govern,
         [](Hero&, City& c) { c.safeguard = 99; },
         {0, 0},
         "",
         "治安：100（+1）经验+0",
         nullptr},
        {"govern with 49 money",
         Order::Govern,
         [](Hero&, City& c) { c.money = 49; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"govern with exactly 50 money",
         Order::Govern,
         [](Hero&, City& c) { c.money = 50; },
         {0, 0},
         "",
         nullptr,
         [](const Hero&, const City& c) { EXPECT_EQ(c.money, 0); }},
        {"search costs nothing, even with no money",
         Order::Search,
         [](Hero&, City& c) { c.money = 0; },
         {6},
         "",
         "搜索中，经验+6～",
         [](const Hero& h, const City& c) {
             // Zero money is enough because nothing is paid. Only a negative sum is refused, as
             // the next case shows with -1.
             EXPECT_EQ(c.money, 0);
             EXPECT_EQ(h.exp, 6);
             EXPECT_EQ(h.action, 0);
         }},
        {"search from a city in debt",
         Order::Search,
         [](Hero&, City& c) { c.money = -1; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"plunder gives no experience",
         Order::Plunder,
         None,
         {},
         "",
         "去掠夺",
         [](const Hero& h, const City&) {
             // No draw is scripted either, as plunder gets no random source. It still costs the 8
             // action points and uses up the hero's turn.
             EXPECT_EQ(h.exp, 0);
             EXPECT_EQ(h.ap, 92);
             EXPECT_EQ(h.action, 0);
         }},
        {"plunder when tired",
         Order::Plunder,
         [](Hero& h, City&) { h.ap = 5; },
         {},
         "str40",
         nullptr,
         nullptr},
        {"plunder with exactly 8 action points",
         Order::Plunder,
         [](Hero& h, City&) { h.ap = 8; },
         {},
         "",
         nullptr,
         [](const Hero& h, const City&) { EXPECT_EQ(h.ap, 0); }},
        {"search with 7 action points",
         Order::Search,
         [](Hero& h, City&) { h.ap = 7; },
         {},
         "str40",
         nullptr,
         nullptr},
        {"banquet from 70 action points",
         Order::Fete,
         [](Hero& h, City&) {
             // Action points climb to the cap of 100, and a loyalty already at 100 must not go
             // past it.
             h.ap = 70;
             h.loyal = 100;
         },
         {},
         "",
         "谢主公",
         [](const Hero& h, const City& c) {
             EXPECT_EQ(h.ap, 100);
             EXPECT_EQ(h.loyal, 100);
             EXPECT_EQ(h.action, 1) << "a banquet does not use the hero up";
             // A banquet costs 100, twice the price of the other paid orders, which is why its
             // limit cases use 99 and 100.
             EXPECT_EQ(c.money, 900);
         }},
        {"banquet with 99 money",
         Order::Fete,
         [](Hero&, City& c) { c.money = 99; },
         {},
         "str15",
         nullptr,
         nullptr},
        {"banquet with exactly 100 money",
         Order::Fete,
         [](Hero&, City& c) { c.money = 100; },
         {},
         "",
         "谢主公",
         [](const Hero&, const City& c) { EXPECT_EQ(c.money, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Make(c.setup);
        ScriptedRng rng(c.draws);
        // Whole rows are compared as text, so a refused order that touched any stored field is
        // noticed, not just money or action points.
        const std::string before = db::ToJson(hero).dump() + db::ToJson(city).dump();
        CommandResult r = RunOrder(c.order, *store, rng, hero.id, city.id);
        // Fetched from the store, since the members still hold the values from before the order.
        Hero h = *store->GetHero(hero.id);
        City ci = *store->GetCityDetial(city.id);
        EXPECT_EQ(rng.Left(), 0u) << "every scripted draw is used";
        // An empty key starts with the terminating zero, which means the order should succeed.
        if (*c.refusal) {
            EXPECT_TRUE(r.refused());
            EXPECT_EQ(r.textKey, c.refusal);
            EXPECT_EQ(db::ToJson(h).dump() + db::ToJson(ci).dump(), before) << "nothing changed";
            EXPECT_TRUE(store->GetActionTask().empty());
            // What follows holds only for completed orders.
            continue;
        }
        // A failure here leaves the whole test, so the cases after it are not run.
        ASSERT_TRUE(r.done());
        EXPECT_TRUE(r.tip);
        EXPECT_EQ(r.heroId, hero.id);
        EXPECT_EQ(r.refreshCity, city.id);
        if (c.tip) {
            EXPECT_EQ(r.text, c.tip);
        }
        if (c.check) c.check(h, ci);
    }
}

TEST_F(InteriorTest, SearchAndPlunderLeaveOneTaskEachWithTheHeroAndTheCity) {
    for (auto [order, type] : {std::pair{Order::Search, TaskType::kSearch},
                               std::pair{Order::Plunder, TaskType::kPlunder}}) {
        SCOPED_TRACE(type);
        db::DeleteAll<ActionTask>(store->Db());
        Make(nullptr);
        // Search takes the 3 as its experience, while plunder draws nothing. For that reason
        // leftover draws are not checked here.
        ScriptedRng rng({3});
        rng.SetFallback(0);
        ASSERT_TRUE(RunOrder(order, *store, rng, hero.id, city.id).done());
        std::vector<ActionTask> tasks = store->GetActionTask();
        ASSERT_EQ(tasks.size(), 1u);
        EXPECT_EQ(tasks[0].type, type);
        EXPECT_EQ(tasks[0].sign, 0);
        TaskMgr::Data payload = TaskMgr::DataFromText(tasks[0].data.value_or(""));
        // The hero comes first and the city second in the stored payload.
        EXPECT_EQ(payload, (TaskMgr::Data{hero.id, city.id}));
    }
}

// Pairs values on either side of each limit. Codes 0 to 3 need 50 money and code 16 needs 100,
// while code 4 goes on at 0 and stops at -1. The limits of codes 0, 1 and 3 are the same as for
// single orders: 1 below full goes on, full stops.
TEST_F(InteriorTest, AllHeroesStopsWhenTheCityCannotPayOrIsFull) {
    City c = testing_support::MakeCity("襄平", 1);
    // An empty key means the orders may go on.
    struct Row {
        int code;
        std::function<void(City&)> change;
        std::string key;
    } rows[] = {
        {0, [](City& x) { x.farming = x.maxFarming; }, "str18"},
        {0, [](City& x) { x.farming = x.maxFarming - 1; }, ""},
        {0, [](City& x) { x.money = 49; }, "str17"},
        {0, [](City& x) { x.money = 50; }, ""},
        {0, nullptr, ""},
        {1, [](City& x) { x.business = x.maxBusiness; }, "str19"},
        {1, [](City& x) { x.business = x.maxBusiness - 1; }, ""},
        {1, [](City& x) { x.money = 49; }, "str17"},
        {1, [](City& x) { x.money = 50; }, ""},
        {2, [](City& x) { x.money = 49; }, "str17"},
        {2, [](City& x) { x.money = 50; }, ""},
        {3, [](City& x) { x.safeguard = 100; }, "str16"},
        {3, [](City& x) { x.safeguard = 99; }, ""},
        {3, [](City& x) { x.money = 10; }, "str17"},
        {3, [](City& x) { x.money = 50; }, ""},
        {4, [](City& x) { x.money = 0; }, ""},
        {4, [](City& x) { x.money = -1; }, "str17"},
        {8, [](City& x) { x.money = -1; }, "str15"},
        {16, [](City& x) { x.money = 99; }, "str17"},
        {16, [](City& x) { x.money = 100; }, ""},
    };
    for (const Row& r : rows) {
        // A copy for each row, so that one row's change does not reach the next.
        City x = c;
        if (r.change) r.change(x);
        // Lack of money gives str17 here, not the str15 of a single order, except for code 8.
        EXPECT_EQ(commands::AllHeroesStop(r.code, x), r.key) << "code " << r.code;
    }
}

}  // namespace
