// The monthly turn's own steps: calendar, harvest and taxes, population, upkeep and calamities,
// the heroes' refresh and experience.
#include "campaign_fixture.h"

namespace {

// Plays single steps of the monthly turn, or the whole turn through DoRun, on a few hand-made
// cities and heroes, then reads the rows back from the store and compares them. Chance is
// scripted: a test hands AIManager a generator with chosen draws, so the order in which a step
// asks for its draws is part of what is checked. Cities of country 0 stand for unowned land that
// the steps leave alone, and country 2 for a computer kingdom, which gets no messages. Expected
// values are worked out by hand from the starting values each test or the fixture sets.
class MonthTest : public CampaignTest {};

// month is the month before the turn, newYear and newMonth the date after it. The gains come on
// top of the 1000 food and 1000 money the city starts with.
struct CalendarCase {
    int month;
    int newYear, newMonth;
    int foodGain, moneyGain;
};

// One quiet city of the player (farming 400, business 400, no troops, safe): the draws that
// remain cannot start a calamity.
TEST_F(MonthTest, CalendarHarvestAndTaxMonths) {
    // Harvest and taxes go by the new month: 5 becomes 6 and brings both, 100 food from farming
    // 400 and 200 money from business 400. 9 becomes 10 and brings food only, 2 becomes 3 and
    // brings money only, and 12 wraps to month 1 of the next year.
    const CalendarCase cases[] = {
        {12, 181, 1, 0, 0},  {5, 180, 6, 100, 200}, {9, 180, 10, 100, 0}, {2, 180, 3, 0, 200},
        {8, 180, 9, 0, 200}, {11, 180, 12, 0, 200}, {3, 180, 4, 0, 0},    {1, 180, 2, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from month " + std::to_string(c.month));
        // The framework runs SetUp once per test, not once per row, so the loop calls it again to
        // keep one row's date and city out of the next.
        SetUp();
        SetDate(180, c.month);
        int city = AddCity("Home", kPlayer, "", [](City& x) {
            x.farming = 400;
            x.business = 400;
            x.safeguard = 100;
            x.food = 1000;
            x.population = 99990;
        });
        ScriptedRng rng;
        rng.SetFallback(1000);  // every draw at the top of its range
        AIManager(*store, rng).DoRun();
        King king = *store->GetKing();
        EXPECT_EQ(king.year, c.newYear);
        EXPECT_EQ(king.month, c.newMonth);
        City after = CityRow(city);
        EXPECT_EQ(after.food, 1000 + c.foodGain);
        EXPECT_EQ(after.money, 1000 + c.moneyGain);
        EXPECT_EQ(after.population, 100000);  // +80 at level 2, capped
        // The monthly drop is 1 plus a draw from a range of 4, so the top draw of 3 costs 4. The
        // order draw that follows stays below 60 at level 2 and cannot exceed 96, which keeps the
        // city quiet.
        EXPECT_EQ(after.safeguard, 96);
        EXPECT_EQ(after.status, 0);
    }
}

// The steps of the month in their order; harvest (months 6 and 10) and taxes (months divisible
// by 3) come after the calendar moved on, so a month ending in June brings both.
TEST_F(MonthTest, StepsRunInTheirOrder) {
    // UpdateDate closes the fixed opening part, so the steps that depend on the month, inserted
    // right after it, already see the new date.
    const std::vector<std::string> always = {"CaptureAction", "Chief", "DoActionTask",
                                             "ComputerStatic", "UpdateDate"};
    // Population grows before UpdateCity charges famine and calamities, so those losses are taken
    // from the grown number.
    const std::vector<std::string> end = {"AddPopulation", "UpdateCity", "UpdateHeroAction",
                                          "after-commit"};
    struct Case {
        int fromMonth;
        std::vector<std::string> middle;
    };
    for (const Case& c : {Case{5, {"AddFood", "AddMoney"}}, Case{9, {"AddFood"}},
                          Case{2, {"AddMoney"}}, Case{1, {}}}) {
        SCOPED_TRACE("from month " + std::to_string(c.fromMonth));
        SetUp();
        SetDate(180, c.fromMonth);
        AddCity("Home", kPlayer);
        std::vector<std::string> expected = {"before-transaction"};
        expected.insert(expected.end(), always.begin(), always.end());
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), end.begin(), end.end());
        ScriptedRng rng;
        AIManager ai(*store, rng);
        std::vector<std::string> seen;
        // The probe stores each name as a string of its own in seen, and must be set before DoRun
        // or the first points would be missed.
        ai.SetProbe([&](const char* point) { seen.emplace_back(point); });
        ai.DoRun();
        // Comparing the whole list catches a missing, repeated or swapped step, not just a wrong
        // one.
        EXPECT_EQ(seen, expected);
    }
}

// With status 3 the city yields half: 50 food instead of 100 and 100 money instead of 200. The
// unowned city has the same farming and business but gets nothing.
TEST_F(MonthTest, HarvestAndTaxesAreSmallerInTroubledCities) {
    int calm = AddCity("Calm", 2, "", [](City& x) { x.farming = x.business = 400; });
    int hit = AddCity("Hit", 2, "", [](City& x) {
        x.farming = x.business = 400;
        x.status = 3;
    });
    int unowned = AddCity("Nobody", 0, "", [](City& x) { x.farming = x.business = 400; });
    ScriptedRng rng;
    AIManager ai(*store, rng);
    ai.AddFood();
    ai.AddMoney();
    EXPECT_EQ(CityRow(calm).food, 5000 + 100);
    EXPECT_EQ(CityRow(calm).money, 1000 + 200);
    EXPECT_EQ(CityRow(hit).food, 5000 + 50);
    EXPECT_EQ(CityRow(hit).money, 1000 + 100);
    EXPECT_EQ(CityRow(unowned).food, 5000);
    EXPECT_EQ(CityRow(unowned).money, 1000);
    // Neither step may draw: an extra draw here would shift every later draw of the month.
    EXPECT_EQ(rng.Draws(), 0);
}

TEST_F(MonthTest, PopulationGrowsByLevelInCalmOwnedCities) {
    // Indexed by level; slot 0 is only filler because the levels run from 1 to 3.
    const int gains[] = {0, 50, 80, 120};
    for (int level = 1; level <= 3; ++level) {
        SetUp();
        SetDate(180, 1, level);
        int calm = AddCity("Calm", 2, "", [](City& x) { x.population = 1000; });
        int troubled = AddCity("Troubled", 2, "", [](City& x) {
            x.population = 1000;
            x.status = 2;
        });
        int unowned = AddCity("Nobody", 0, "", [](City& x) { x.population = 1000; });
        // One below the maximum, so even the smallest gain of 50 would overshoot and has to be cut
        // to the cap.
        int full = AddCity("Full", 2, "", [](City& x) { x.population = x.maxPopulation - 1; });
        ScriptedRng rng;
        AIManager(*store, rng).AddPopulation();
        EXPECT_EQ(CityRow(calm).population, 1000 + gains[level]) << "level " << level;
        EXPECT_EQ(CityRow(troubled).population, 1000);
        EXPECT_EQ(CityRow(unowned).population, 1000);
        EXPECT_EQ(CityRow(full).population, CityRow(full).maxPopulation);
    }
}

// Troops eat a 50th of their number; famine halves the garrison at once and again in pass 2.
TEST_F(MonthTest, FamineBeginsAndIsChargedTwiceInItsFirstMonth) {
    int city = AddCity("Hungry", kPlayer, "", [](City& x) {
        x.soldiers = 1000;
        x.food = 36;  // need = (1000 + 800) / 50 = 36: not more than the need
        x.population = 40000;
        x.business = 1000;
        x.farming = 1000;
        x.loyal = 60;
    });
    int hero = AddHero("Officer", kPlayer, city, 50, [](Hero& h) { h.soldiers = 800; });
    ScriptedRng rng({0, 0});  // safeguard -1; no calamity draw matters with status 1
    AIManager(*store, rng).UpdateCity();
    City c = CityRow(city);
    EXPECT_EQ(c.food, 0);
    EXPECT_EQ(c.status, 1);
    EXPECT_EQ(c.soldiers, 250);      // halved twice
    EXPECT_EQ(c.population, 22500);  // loses a quarter twice
    // The twentieth that is lost is cut to a whole number before it is subtracted: 950 / 20 gives
    // 47 and leaves 903, and for loyalty 57 / 20 gives 2 and leaves 55.
    EXPECT_EQ(c.business, 903);      // 1000 -> 950 -> 903
    EXPECT_EQ(c.loyal, 55);          // 60 -> 57 -> 55
    EXPECT_EQ(c.farming, 950);       // only pass 2
    // Officers' troops are halved once, 800 to 400, while the garrison goes from 1000 to 500 to
    // 250.
    EXPECT_EQ(HeroRow(hero).soldiers, 400);
    // One message only, although the famine is charged in both passes.
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Hungry<80>"});
}

TEST_F(MonthTest, UpkeepAndFamineEdges) {
    // Food above the need is eaten; 0 food is famine even without troops; computer cities get
    // no message; unowned cities are never touched.
    int fed = AddCity("Fed", kPlayer, "", [](City& x) {
        // 1049 / 50 is cut to 20. Food of 21 is just above that need, so 1 is left and no famine
        // begins.
        x.soldiers = 1049;  // eats 20
        x.food = 21;
        x.safeguard = 100;
    });
    int bare = AddCity("Bare", kPlayer, "", [](City& x) {
        x.food = 0;
        x.safeguard = 100;
    });
    int theirs = AddCity("Theirs", 2, "", [](City& x) {
        x.food = 0;
        x.safeguard = 100;
    });
    int nobody = AddCity("Nobody", 0, "", [](City& x) { x.food = 0; });
    City nobodyBefore = CityRow(nobody);
    ScriptedRng rng;
    // With each draw at 0, safeguard falls from 100 to 99 and the order draw cannot exceed it, so
    // food alone decides the status here.
    rng.SetFallback(0);
    AIManager(*store, rng).UpdateCity();
    EXPECT_EQ(CityRow(fed).food, 1);
    EXPECT_EQ(CityRow(fed).status, 0);
    EXPECT_EQ(CityRow(bare).status, 1);
    EXPECT_EQ(CityRow(theirs).status, 1);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Bare<80>"});
    City nobodyAfter = CityRow(nobody);
    // Comparing the JSON of the whole row covers each field it writes, so a change to safeguard
    // would show up as well as one to status.
    EXPECT_EQ(db::ToJson(nobodyAfter), db::ToJson(nobodyBefore));
}

// A town as the month finds it and as it leaves it. Every town has a garrison of 40 (too few to
// eat anything), population 40000, food, farming, business and money 1000; a row names only what
// differs from that.
struct CalamityCase {
    const char* name = "";
    struct Before {
        int country = CampaignTest::kPlayer;
        int status = 0;
        int safeguard = 30;
        int loyal = 60;
        int food = 1000;
    } before{};
    std::vector<int> draws{};  // safeguard drop, the order draw, then k when a calamity may begin
    // The defaults describe a quiet month: safeguard 29 is 30 less the 1 that a draw of 0 costs.
    // They do not follow Before, so a row that changes loyal there must repeat it here.
    struct After {
        int status = 0;
        int safeguard = 29;
        int soldiers = 40;
        int population = 40000;
        int food = 1000;
        int farming = 1000;
        int money = 1000;
        int business = 1000;
        int loyal = 60;
    } after{};
    const char* message = "";  // the pending message, "" for none
};

// A calamity may begin only when the order draw is above the lowered safeguard: 40 beats 29, but
// 29 does not. One of status 2 or 3 ends only when the draw is below it: 28 ends it, 29 lets it go
// on. Status 4 is measured against loyalty instead, so a draw of 30 goes on at loyal 30 and ends
// at 31.
TEST_F(MonthTest, CalamitiesBeginContinueAndEnd) {
    // The month in which a calamity begins costs nothing yet; losses come when it goes on. Status
    // 2 takes a quarter of soldiers and population and a twentieth of food and farming, status 3
    // also a tenth of money and business. Status 4 takes half the soldiers, a twentieth of money
    // and business, and a tenth of loyalty.
    const CalamityCase cases[] = {
        {.name = "k0 begins status 2",
         .draws = {0, 40, 0},
         .after = {.status = 2},
         .message = "Town<81>"},
        {.name = "k1 begins status 3",
         .draws = {0, 40, 1},
         .after = {.status = 3},
         .message = "Town<82>"},
        {.name = "k2 beats loyalty",
         .before = {.loyal = 39},
         .draws = {0, 40, 2},
         .after = {.status = 4, .loyal = 39},
         .message = "Town<83>"},
        {.name = "k2 held by loyalty",
         .before = {.loyal = 40},
         .draws = {0, 40, 2},
         .after = {.status = 0, .loyal = 40}},
        {.name = "draw within order", .draws = {0, 29}, .after = {.status = 0}},
        {.name = "computer city",
         .before = {.country = 2},
         .draws = {0, 40, 0},
         .after = {.status = 2}},
        {.name = "order floor at 0",
         .before = {.safeguard = 2},
         .draws = {3, 0},
         .after = {.status = 0, .safeguard = 0}},
        {.name = "status 1 ends with food",
         .before = {.status = 1},
         .draws = {0, 59},
         .after = {.status = 0}},
        {.name = "status 2 goes on",
         .before = {.status = 2},
         .draws = {0, 29},
         .after = {.status = 2, .soldiers = 30, .population = 30000, .food = 950, .farming = 950}},
        {.name = "status 2 ends",
         .before = {.status = 2},
         .draws = {0, 28},
         .after = {.status = 0}},
        {.name = "status 3 goes on",
         .before = {.status = 3},
         .draws = {0, 29},
         .after = {.status = 3,
                   .soldiers = 30,
                   .population = 30000,
                   .food = 950,
                   .farming = 950,
                   .money = 900,
                   .business = 900}},
        {.name = "status 3 ends",
         .before = {.status = 3},
         .draws = {0, 28},
         .after = {.status = 0}},
        {.name = "status 4 goes on",
         .before = {.status = 4, .loyal = 30},
         .draws = {0, 30},
         .after = {.status = 4,
                   .soldiers = 20,
                   .population = 30000,
                   .food = 950,
                   .farming = 950,
                   .money = 950,
                   .business = 950,
                   .loyal = 27}},
        {.name = "status 4 ends",
         .before = {.status = 4, .loyal = 31},
         .draws = {0, 30},
         .after = {.status = 0, .loyal = 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        int id = AddCity("Town", c.before.country, "", [&](City& x) {
            x.status = c.before.status;
            x.safeguard = c.before.safeguard;
            x.loyal = c.before.loyal;
            x.food = c.before.food;
            x.soldiers = 40;
            x.population = 40000;
            x.farming = x.business = x.money = 1000;
            x.maxFarming = x.maxBusiness = 2000;
        });
        ScriptedRng rng(c.draws);
        AIManager(*store, rng).UpdateCity();
        // No scripted draw may be left over, so a row with three draws also proves that k was
        // asked for.
        EXPECT_EQ(rng.Left(), 0u);
        City x = CityRow(id);
        EXPECT_EQ(x.status, c.after.status);
        EXPECT_EQ(x.safeguard, c.after.safeguard);
        EXPECT_EQ(x.soldiers, c.after.soldiers);
        EXPECT_EQ(x.population, c.after.population);
        EXPECT_EQ(x.food, c.after.food);
        EXPECT_EQ(x.farming, c.after.farming);
        EXPECT_EQ(x.money, c.after.money);
        EXPECT_EQ(x.business, c.after.business);
        EXPECT_EQ(x.loyal, c.after.loyal);
        std::vector<std::string> expected;
        // A row without a message leaves the list empty, so an unexpected message fails the
        // comparison below.
        if (*c.message) expected.push_back(c.message);
        EXPECT_EQ(PendingTexts(), expected);
    }
}

// A wider range makes trouble likelier: a safeguard of 55 can never be exceeded at level 1, where
// draws end at 49, but can be at levels 2 and 3.
TEST_F(MonthTest, CalamityDrawRangeFollowsTheLevel) {
    const int ranges[] = {0, 50, 60, 70};
    for (int level = 1; level <= 3; ++level) {
        SetUp();
        SetDate(180, 1, level);
        AddCity("Town", 2);
        RecordingRng rng;
        AIManager(*store, rng).UpdateCity();
        // Stops the test here when there are too few draws, since the next lines index the vector
        // unchecked.
        ASSERT_GE(rng.ranges.size(), 2u);
        EXPECT_EQ(rng.ranges[0], 4);
        EXPECT_EQ(rng.ranges[1], ranges[level]) << "level " << level;
    }
}

// Each month adds 4 ap up to a cap of 100, so 98 becomes 100 and not 102, and a used action is set
// back to 1.
TEST_F(MonthTest, HeroesAreRefreshed) {
    int city = AddCity("Town", 2);
    int tired = AddHero("Tired", 2, city, 50, [](Hero& h) {
        h.ap = 10;
        h.action = 0;
    });
    int rested = AddHero("Rested", 2, city, 50, [](Hero& h) { h.ap = 98; });
    ScriptedRng rng;
    AIManager(*store, rng).UpdateHeroAction();
    EXPECT_EQ(HeroRow(tired).ap, 14);
    EXPECT_EQ(HeroRow(tired).action, 1);
    EXPECT_EQ(HeroRow(rested).ap, 100);
}

// The draw is added to exp, and a level is gained only above 100: 95 + 5 stays at 100, while 95 +
// 6 gives level 2 with exp 0, the excess being dropped. At level 20 the exp still returns to 0 but
// the level stays.
TEST_F(MonthTest, ExperienceAndLevels) {
    struct Case {
        int lv, exp, draw, lv2, exp2;
    };
    const Case cases[] = {
        {1, 95, 5, 1, 100}, {1, 95, 6, 2, 0}, {20, 99, 9, 20, 0}, {5, 0, 0, 5, 0}};
    int city = AddCity("Town", 2);
    for (const auto& c : cases) {
        int id = AddHero("H", 2, city, 50, [&](Hero& h) {
            h.lv = c.lv;
            h.exp = c.exp;
        });
        ScriptedRng rng({c.draw});
        // AddExp both returns the changed hero and stores it, so the copy and the row are checked
        // separately.
        Hero back = AIManager(*store, rng).AddExp(HeroRow(id));
        EXPECT_EQ(back.lv, c.lv2);
        EXPECT_EQ(back.exp, c.exp2);
        EXPECT_EQ(HeroRow(id).lv, c.lv2);
        EXPECT_EQ(HeroRow(id).exp, c.exp2);
    }
}

// The refusal must come before the first draw. The city is there because a turn that went on would
// draw for it in UpdateCity.
TEST_F(MonthTest, NoCampaignRowRefusesTheMonth) {
    store->DeleteKing(*store->GetKing());
    AddCity("Town", 2);
    ScriptedRng rng;
    EXPECT_THROW(AIManager(*store, rng).DoRun(), std::runtime_error);
    EXPECT_EQ(rng.Draws(), 0);
}

}  // namespace
