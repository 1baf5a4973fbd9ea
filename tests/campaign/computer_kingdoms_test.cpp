// The computer kingdoms: the monthly course of each city, its diplomacy and armament, and wars.
#include "campaign/task_mgr.h"
#include "campaign_fixture.h"

namespace {

class ComputerTest : public CampaignTest {
  protected:
    // A kingdom's ruler who stands in no city, so he takes no part in any city's course.
    int Ruler(int country, int charcter = 0) {
        // City 0 keeps him out of the list of heroes who act, so he adds no draws to a script.
        return AddHero("Ruler" + std::to_string(country), country, 0, 90, [&](Hero& h) {
            h.leader = 1;
            h.charcter = charcter;
        });
    }
    // The tasks left in the store, such as attacks on the player that wait for a battle.
    std::vector<ActionTask> Tasks() { return store->GetActionTask(); }
};

TEST_F(ComputerTest, TopUpsBeforeTheCourse) {
    struct Case {
        int food, money, safeguard;
        int food2, money2, safeguard2;
    };
    const Case cases[] = {
        {99, 999, 100, 500, 5000, 100}, {100, 1000, 50, 100, 1000, 51}, {0, 0, 0, 500, 5000, 1}};
    for (const auto& c : cases) {
        SetUp();
        Ruler(2);
        int city = AddCity("Theirs", 2, "", [&](City& x) {
            x.food = c.food;
            x.money = c.money;
            x.safeguard = c.safeguard;
            x.status = 3;
        });
        ScriptedRng rng({0});  // interior, but the city has no heroes
        AIManager(*store, rng).ComputerStatic();
        EXPECT_EQ(rng.Left(), 0u);
        City x = CityRow(city);
        EXPECT_EQ(x.food, c.food2);
        EXPECT_EQ(x.money, c.money2);
        EXPECT_EQ(x.safeguard, c.safeguard2);
        EXPECT_EQ(x.status, 0);
    }
}

TEST_F(ComputerTest, ACityWhoseKingdomLostItsRulerIsReleased) {
    int city = AddCity("Orphan", 5);
    int player = AddCity("Mine", kPlayer);
    int empty = AddCity("Nobody", 0);
    int officer = AddHero("Officer", 5, city);
    int abroad = AddHero("Abroad", 5, player);
    int captive = AddHero("Captive ruler", 5, player, 50, [](Hero& h) {
        h.leader = 1;
        h.capture = 1;
    });
    ScriptedRng rng;
    AIManager(*store, rng).ComputerStatic();
    EXPECT_EQ(CityRow(city).country, 0);
    EXPECT_EQ(CityRow(player).country, kPlayer);
    EXPECT_EQ(CityRow(empty).country, 0);
    EXPECT_EQ(rng.Draws(), 0);
    // Its free heroes wander where they stand; the captive ruler stays a prisoner.
    EXPECT_EQ(HeroRow(officer).country, 0);
    EXPECT_EQ(HeroRow(officer).city, city);
    EXPECT_EQ(HeroRow(abroad).country, 0);
    EXPECT_EQ(HeroRow(captive).country, 5);
    EXPECT_EQ(HeroRow(captive).capture, 1);
}

TEST_F(ComputerTest, AKingdomWhoseRulerWasWonOverEndsAtOnce) {
    // The player's scheme wins the ruler of kingdom 5 over: kingdom 5 has nobody left to rule it.
    SetDate(181, 1);
    int mine = AddCity("Mine", kPlayer);
    int theirs = AddCity("Theirs", 5);
    int agent = AddHero("Agent", kPlayer, mine, 90, [](Hero& h) { h.wit = 100; });
    int ruler = AddHero("Ruler5", 5, theirs, 50, [](Hero& h) {
        h.leader = 1;
        h.wit = 1;
        h.loyal = 0;
    });
    int officer = AddHero("Officer5", 5, theirs);
    ActionTask task;
    task.type = TaskType::kSolicit;
    task.data = TaskMgr::ToJsonText(TaskMgr::EnemyData{agent, ruler});
    TaskMgr::AddTask(*store, task);
    ScriptedRng rng({0, 99, 0, 0});
    AIManager(*store, rng).DoActionTask();
    ASSERT_EQ(HeroRow(ruler).country, kPlayer);
    EXPECT_EQ(CityRow(theirs).country, 0);
    EXPECT_EQ(HeroRow(officer).country, 0);
    EXPECT_EQ(HeroRow(officer).leader, 0);
}

// The course shows in the ranges of the draws that follow the choice: interior then harmonising
// (6, 7), diplomacy (8), armament (training 1 and 50, then 10).
enum class Course { Interior, Diplomacy, Armament };

// The whole list has to match, so a draw too many is noticed as well. ADD_FAILURE does not end the
// function, hence the value returned after it.
Course CourseOf(const std::vector<int>& ranges) {
    if (ranges == std::vector<int>{100, 6, 7}) return Course::Interior;
    if (ranges == std::vector<int>{100, 8}) return Course::Diplomacy;
    if (ranges == std::vector<int>{100, 1, 50, 10}) return Course::Armament;
    ADD_FAILURE() << "unexpected draws";
    return Course::Interior;
}

TEST_F(ComputerTest, TheRulersCharacterSetsTheThresholds) {
    struct Case {
        int charcter, c;
        Course course;
    };
    using C = Course;
    // Values lie on both sides of each limit. Below the first the city turns to interior work,
    // below the second to diplomacy, from there on to armament. The pairs are 70 and 80 for
    // character 0, 60 and 70 for 1, 50 and 70 for 2, 30 and 40 for 3, 15 and 20 for 4.
    const Case cases[] = {{0, 69, C::Interior},  {0, 70, C::Diplomacy}, {0, 79, C::Diplomacy},
                          {0, 80, C::Armament},  {1, 59, C::Interior},  {1, 60, C::Diplomacy},
                          {1, 70, C::Armament},  {2, 49, C::Interior},  {2, 50, C::Diplomacy},
                          {2, 69, C::Diplomacy}, {2, 70, C::Armament},  {3, 29, C::Interior},
                          {3, 30, C::Diplomacy}, {3, 40, C::Armament},  {4, 14, C::Interior},
                          {4, 15, C::Diplomacy}, {4, 20, C::Armament}};
    for (const auto& c : cases) {
        SCOPED_TRACE("charcter " + std::to_string(c.charcter) + ", c " + std::to_string(c.c));
        SetUp();
        Ruler(2, c.charcter);
        int city = AddCity("Theirs", 2);
        // One officer is needed: without a hero in the city no further draws would follow to
        // reveal the course.
        AddHero("Officer", 2, city);
        // The script fixes just the choice of course; of the later draws only the ranges are
        // compared.
        RecordingRng rng({c.c});
        AIManager(*store, rng).ComputerStatic();
        EXPECT_EQ(CourseOf(rng.ranges), c.course);
    }
}

TEST_F(ComputerTest, AnUnknownCharacterKeepsThePreviousCitysThresholds) {
    // Kingdom 2 (character 4: 15 and 20) is handled first, then kingdom 3 (character 7).
    Ruler(2, 4);
    Ruler(3, 7);
    // This city has no heroes, so its choice of armament with 99 uses a single draw and the next
    // number goes to the third city.
    AddCity("Second", 2);
    int third = AddCity("Third", 3);
    AddHero("Officer", 3, third);
    RecordingRng rng({99, 16});
    AIManager(*store, rng).ComputerStatic();
    EXPECT_EQ(rng.ranges, (std::vector<int>{100, 100, 8}));  // 16 < 20: diplomacy

    // With no valid character before it, both thresholds are 0: always armament.
    SetUp();
    Ruler(3, 7);
    int only = AddCity("Only", 3);
    AddHero("Officer", 3, only);
    // Even the lowest draw, 0, is not below a limit of 0, so neither interior work nor diplomacy
    // can be chosen.
    RecordingRng first({0});
    AIManager(*store, first).ComputerStatic();
    EXPECT_EQ(CourseOf(first.ranges), Course::Armament);
}

TEST_F(ComputerTest, InteriorWorkByDraw) {
    SetDate(180, 1, 3);  // level 3: development +400, loyalty +16
    Ruler(2);
    int city = AddCity("Theirs", 2, "", [](City& c) {
        c.farming = 800;
        c.business = 100;
        c.loyal = 90;
        c.money = 1000;
    });
    for (int i = 0; i < 4; ++i) AddHero("H" + std::to_string(i), 2, city, 90 - i);
    // The four heroes take 0, 1, 3 and 2, and the last number belongs to the search. Farming would
    // reach 1200 and loyalty 106, so both show their cap, while business goes from 100 to 500.
    ScriptedRng rng({0, 1, 3, 2, 0});  // farming, business, loyalty, search (k 0: nothing found)
    City c = CityRow(city);
    // Called directly, which leaves out the top-ups and the choice of course and keeps the script
    // short.
    AIManager(*store, rng).ComputerTacticInterior(c);
    EXPECT_EQ(rng.Left(), 0u);
    City x = CityRow(city);
    EXPECT_EQ(x.farming, 1000);  // capped
    EXPECT_EQ(x.business, 500);
    EXPECT_EQ(x.loyal, 100);
    EXPECT_TRUE(Pending().empty());
    // The search found nothing, and for a computer hero that is not written to the chronicle.
    EXPECT_TRUE(store->GetMessages().empty());
}

TEST_F(ComputerTest, HarmonisingMovesHeroesOnlyFromACityOfSeven) {
    Ruler(2);
    int city = AddCity("Crowded", 2, "", [](City& c) { c.safeguard = 98; });
    int other = AddCity("Other", 2);
    std::vector<int> heroes;
    for (int i = 0; i < 7; ++i) heroes.push_back(AddHero("H" + std::to_string(i), 2, city, 90 - i));
    // The first goes to the other city; then only six are left, so the second stays; the third
    // keeps order (+4, capped at 100).
    RecordingRng rng({5, 1, 5, 0, 6, 6, 6, 6});
    City c = CityRow(city);
    AIManager(*store, rng).ComputerTacticHarmonize(c);
    // Seven heroes draw once with range 7, and the range of 2 is the one choice of destination.
    EXPECT_EQ(rng.ranges, (std::vector<int>{7, 2, 7, 7, 7, 7, 7, 7}));
    EXPECT_EQ(HeroRow(heroes[0]).city, other);
    EXPECT_EQ(HeroRow(heroes[1]).city, city);
    EXPECT_EQ(CityRow(city).safeguard, 100);

    // A kingdom of one city moves nobody.
    SetUp();
    Ruler(2);
    int lone = AddCity("Lone", 2);
    for (int i = 0; i < 7; ++i) AddHero("H" + std::to_string(i), 2, lone, 90 - i);
    RecordingRng rng2({5});
    City l = CityRow(lone);
    AIManager(*store, rng2).ComputerTacticHarmonize(l);
    // Seven draws of range 7 and none for a destination, although the first hero drew a move.
    EXPECT_EQ(rng2.ranges, (std::vector<int>(7, 7)));
}

class DiplomacyTest : public ComputerTest {
  protected:
    void SetUp() override {
        ComputerTest::SetUp();
        Ruler(2);
        home = AddCity("Home", 2);
        enemyCity = AddCity("Enemy", 3);
        // The ruler of kingdom 3 lives in a city of his own, because an incitement fails where a
        // ruler stands.
        rulerCity = AddCity("Court", 3);
        agent = AddHero("Agent", 2, home, 50, [](Hero& h) { h.wit = 60; });
        enemy = AddHero("Enemy", 3, enemyCity, 40, [](Hero& h) {
            h.loyal = 50;
            h.charcter = 0;
        });
        ruler3 = AddHero("Ruler3", 3, rulerCity, 30, [](Hero& h) { h.leader = 1; });
    }
    // A draw picks the victim by his place in the list of enemy heroes, so the id has to be turned
    // into that place. Call it after the last hero has been added, as a new one may shift the
    // places.
    int Index(int heroId) {
        auto list = store->GetEnemyHero(2);
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].id == heroId) return static_cast<int>(i);
        ADD_FAILURE() << "not an enemy hero";
        return 0;
    }
    void Run(std::vector<int> draws) {
        RecordingRng rng(std::move(draws));
        City c = CityRow(home);
        AIManager(*store, rng).ComputerTacticDiplomatism(c);
        EXPECT_EQ(rng.Left(), 0u);
        ranges = rng.ranges;
    }
    int home = 0, enemyCity = 0, rulerCity = 0, agent = 0, enemy = 0, ruler3 = 0;
    std::vector<int> ranges;
};

TEST_F(DiplomacyTest, CaptivesJoinAreRemovedOrLoseLoyalty) {
    struct Case {
        int k;
        bool exists;
        int capture, country, soldiers, loyal;
    };
    const Case cases[] = {{0, true, 0, 2, 800, 30},
                          {1, false, 0, 0, 0, 0},
                          {2, false, 0, 0, 0, 0},
                          {6, true, 1, 3, 1000, 29}};
    for (const auto& c : cases) {
        SCOPED_TRACE("k " + std::to_string(c.k));
        SetUp();
        int captive = AddHero("Captive", 3, home, 40, [](Hero& h) {
            h.capture = 1;
            h.leader = 1;
            h.action = 0;
            h.loyal = 30;
        });
        Run({c.k, 0});
        ASSERT_EQ(HeroExists(captive), c.exists);
        if (!c.exists) continue;
        Hero h = HeroRow(captive);
        EXPECT_EQ(h.capture, c.capture);
        EXPECT_EQ(h.country, c.country);
        EXPECT_EQ(h.soldiers, c.soldiers);
        EXPECT_EQ(h.loyal, c.loyal);
        if (c.k == 0) {
            EXPECT_EQ(h.leader, 0);
            EXPECT_EQ(h.action, 1);
        }
    }
    // Without captives nothing more is drawn.
    SetUp();
    Run({0});
    EXPECT_EQ(ranges, std::vector<int>{8});
}

TEST_F(DiplomacyTest, DiscordSolicitAndIncite) {
    // Discord: 0 <= 60, 50 >= loyal 50, 50 <= 50 (free target): loyalty -4, no message.
    Run({3, Index(enemy), 0, 50, 50});
    EXPECT_EQ(HeroRow(enemy).loyal, 46);
    EXPECT_TRUE(Pending().empty());

    // Failing the second test ends the scheme.
    SetUp();
    Run({3, Index(enemy), 0, 49});
    EXPECT_EQ(HeroRow(enemy).loyal, 50);

    // Soliciting one of the player's heroes tells the player.
    SetUp();
    int playerCity = AddCity("Mine", kPlayer);
    int mine = AddHero("Mine", kPlayer, playerCity, 20, [](Hero& h) {
        // With loyalty 0 the draw of 0 already passes the second test. Character 1 lets a draw of
        // 40 through in the third.
        h.loyal = 0;
        h.charcter = 1;
    });
    Run({4, Index(mine), 0, 0, 40, 20});
    Hero m = HeroRow(mine);
    EXPECT_EQ(m.country, 2);
    EXPECT_EQ(m.city, home);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Mine<73>"});

    // Incitement founds a kingdom numbered above every one in use.
    SetUp();
    // The enemy's kingdom 3 exists here besides 1 and 2, so the next free number is 4, not 3.
    int k = 4;  // kingdoms 1 (the campaign row), 2 and 3
    Run({5, Index(enemy), 0, 50, 30, 80});
    Hero e = HeroRow(enemy);
    EXPECT_EQ(e.country, k);
    EXPECT_EQ(e.leader, 1);
    EXPECT_EQ(e.loyal, 100);
    EXPECT_EQ(CityRow(enemyCity).country, k);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Enemy<74>"});

    // A ruler is never the target: nothing more is drawn.
    SetUp();
    Run({3, Index(ruler3)});
    // The choice among two enemy heroes is made, then the scheme stops before its first test.
    EXPECT_EQ(ranges, (std::vector<int>{8, 2}));
}

class ArmamentTest : public ComputerTest {
  protected:
    // Camp (city 1, kingdom 2) faces the player's Border (city 2).
    void Build(const std::vector<int>& soldiers, bool borderDefended = true, int food = 10000) {
        Ruler(2);
        camp = AddCity("Camp", 2, "2", [&](City& c) { c.food = food; });
        border = AddCity("Border", kPlayer, "1", [](City& c) { c.soldiers = 5000; });
        if (borderDefended) AddHero("Defender", kPlayer, border);
        officers.clear();
        for (size_t i = 0; i < soldiers.size(); ++i)
            officers.push_back(AddHero("Officer" + std::to_string(i), 2, camp,
                                       90 - static_cast<int>(i),
                                       [&](Hero& h) { h.soldiers = soldiers[i]; }));
    }
    void Run(std::vector<int> draws) {
        RecordingRng rng(std::move(draws));
        rng.SetFallback(0);
        City c = CityRow(camp);
        AIManager(*store, rng).ComputerTacticArmament(c);
        ranges = rng.ranges;
    }
    int camp = 0, border = 0;
    std::vector<int> officers;
    std::vector<int> ranges;
};

TEST_F(ArmamentTest, AttackOnThePlayerIsStoredWithFourHeroesOfMoreThan199) {
    // The first month in which the computer marches; the same city does nothing in month 6.
    SetDate(180, 7);
    Build({200, 300, 400, 500});
    Run({0, 0, 7, 0, 0, 0});  // training, then the first officer marches; the others recruit
    auto tasks = Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    EXPECT_EQ(tasks[0].type, TaskType::kDefence);
    // The sign is the sum of both city ids and both kingdoms, here 2 + 1 + 1 + 2 = 6.
    EXPECT_EQ(tasks[0].sign, border + kPlayer + camp + 2);
    std::string text = tasks[0].data.value_or("");
    EXPECT_EQ(text.find("Pieces"), std::string::npos);  // no piece lists before the battle
    BattleData b = BattleDataFromText(text);
    EXPECT_TRUE(b.deffBattle);
    EXPECT_EQ(b.attCityId, camp);
    EXPECT_EQ(b.deffCityId, border);
    EXPECT_EQ(b.attFood, 10000);
    EXPECT_EQ(b.DayNum, 1);
    EXPECT_TRUE(b.deffHeroId.empty());
    // Ordered by soldiers, most first, which reverses the order in which the officers were added.
    // 200 soldiers are enough to be taken along.
    EXPECT_EQ(b.attHeroId, (std::vector<int>{officers[3], officers[2], officers[1], officers[0]}));
    // The army carries off the whole store of food, the same 10000 that the battle data holds.
    EXPECT_EQ(CityRow(camp).food, 0);
    // An attack on a defended city of the player is just stored; nothing changes hands before the
    // battle.
    EXPECT_EQ(CityRow(border).country, kPlayer);
}

TEST_F(ArmamentTest, RefusedAttacksEndTheCitysArmament) {
    struct Case {
        const char* name;
        int year, month;
        std::vector<int> soldiers;
        int food;
        bool blockingMarch;
        size_t tasks;
        std::vector<int> ranges;
    };
    const Case cases[] = {
        {"three of more than 199", 180, 7, {200, 300, 400, 199}, 10000, false, 0, {4, 50, 10}},
        {"food short of (soldiers x 8) / 50",
         181,
         1,
         {200, 200, 200, 200},
         127,
         false,
         0,
         {4, 50, 10}},
        {"food just enough", 181, 1, {200, 200, 200, 200}, 128, false, 1, {4, 50, 10, 10}},
        {"the player's march the other way",
         181,
         1,
         {500, 500, 500, 500},
         10000,
         true,
         1,
         {4, 50, 10}},
        {"before month 7 of 180 nobody marches",
         180,
         6,
         {500, 500, 500, 500},
         10000,
         false,
         0,
         {4, 50, 10, 10, 10, 10}},
        {"fewer than four heroes never march",
         181,
         1,
         {500, 500, 500},
         10000,
         false,
         0,
         {3, 50, 10, 10, 10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetDate(c.year, c.month);
        Build(c.soldiers, true, c.food);
        if (c.blockingMarch) {
            BattleData march;
            march.attCityId = border;
            march.deffCityId = camp;
            ActionTask t;
            t.type = TaskType::kAttack;
            t.sign = camp + 2 + border + kPlayer;
            t.data = ToJsonText(march);
            store->AddTask(t);
        }
        Run({0, 0, 7, 7, 7, 7});
        EXPECT_EQ(Tasks().size(), c.tasks);
        EXPECT_EQ(ranges, c.ranges);
        if (c.tasks == 0 || c.blockingMarch) {
            EXPECT_EQ(CityRow(camp).food, c.food);
        }
    }
}

TEST_F(ArmamentTest, TheSameSignBetweenOtherCitiesDoesNotBlock) {
    SetDate(181, 1);
    Build({500, 500, 500, 500});
    BattleData other;  // two cities whose sum happens to be the same
    // The sign below equals that of the wanted attack, but the data names cities 7 and 8. The
    // attack must still be stored, so the sign alone does not settle whether a march is in the
    // way.
    other.attCityId = 7;
    other.deffCityId = 8;
    ActionTask t;
    t.type = TaskType::kAttack;
    t.sign = camp + 2 + border + kPlayer;
    t.data = ToJsonText(other);
    store->AddTask(t);
    Run({0, 0, 7, 0, 0, 0});
    EXPECT_EQ(store->GetActionTasks(TaskType::kDefence).size(), 1u);
}

TEST_F(ArmamentTest, TheTenBestManned) {
    SetDate(181, 1);
    std::vector<int> soldiers;
    for (int i = 0; i < 12; ++i) soldiers.push_back(300 + 100 * ((i * 7) % 12));
    Build(soldiers);
    Run({0, 0, 7});
    auto tasks = Tasks();
    ASSERT_EQ(tasks.size(), 1u);
    BattleData b = BattleDataFromText(tasks[0].data.value_or(""));
    ASSERT_EQ(b.attHeroId.size(), 10u);
    // The two left out are the two with the fewest soldiers at the time, 300 and 400 (the first
    // of them is the officer who drew the war).
    for (size_t i = 0; i < officers.size(); ++i) {
        bool sent =
            std::find(b.attHeroId.begin(), b.attHeroId.end(), officers[i]) != b.attHeroId.end();
        EXPECT_EQ(sent, soldiers[i] > 400) << "officer " << i;
    }
}

// No hero stands in Border, so it falls at once without a stored battle, although the city itself
// has 5000 soldiers. These stay with the city.
TEST_F(ArmamentTest, AnUndefendedPlayersCityFallsAndEndsTheArmament) {
    SetDate(181, 1);
    Build({500, 500, 500, 500}, false);
    Run({0, 0, 7, 0, 0, 0});
    EXPECT_EQ(CityRow(border).country, 2);
    EXPECT_EQ(CityRow(border).soldiers, 5000);
    EXPECT_EQ(HeroRow(officers[0]).city, border);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Officer0<76>Border"});
    // Compare the empty neighbour below: after taking a city of the player the other officers get
    // no draw.
    EXPECT_EQ(ranges, (std::vector<int>{4, 50, 10}));
    EXPECT_TRUE(Tasks().empty());
}

TEST_F(ArmamentTest, OnlyThePlayersOwnHeroesDefendThePlayersCity) {
    // A hero of another kingdom standing in the player's city is no defence of it.
    struct Case {
        const char* name;
        int standing;  // kingdom of the one hero in Border
        bool falls;
    };
    for (const Case& c : {Case{"a stranger", 7, true}, Case{"the player's", kPlayer, false}}) {
        SCOPED_TRACE(c.name);
        SetUp();
        SetDate(181, 1);
        Build({500, 500, 500, 500}, false);
        AddHero("Standing", c.standing, border);
        Run({0, 0, 7, 0, 0, 0});
        EXPECT_EQ(CityRow(border).country, c.falls ? 2 : kPlayer);
        EXPECT_EQ(Tasks().empty(), c.falls);
    }
}

TEST_F(ArmamentTest, AnEmptyNeighbourIsTakenAndTheNextHeroGoesOn) {
    SetDate(181, 1);
    Build({500, 500, 500, 500});
    int empty = AddCity("Wilds", 0, "1");
    EditCity(camp,
             [&](City& c) { c.round = std::to_string(border) + "," + std::to_string(empty); });
    Run({0, 0, 7, 7, 6, 0});
    // Officer0 takes the empty city (listed after the player's but unowned cities win); then
    // only three officers are left, so Officer1's war draw does nothing; Officer2 plunders.
    EXPECT_EQ(CityRow(empty).country, 2);
    EXPECT_EQ(HeroRow(officers[0]).city, empty);
    EXPECT_EQ(PendingTexts(), std::vector<std::string>{"Officer0<75>Wilds"});
    EXPECT_TRUE(Tasks().empty());
    City c = CityRow(camp);
    EXPECT_EQ(c.food, 10000 + (50 + 88) / 2);
    EXPECT_EQ(ranges.size(), 6u);
}

TEST_F(ArmamentTest, TrainingRecruitingAndPlunder) {
    SetDate(181, 3, 3);  // level 3: draws of 16, training bonus 80
    Build({500, 500});
    EditCity(camp, [](City& c) {
        c.business = 101;
        c.loyal = 61;
        c.farming = 201;
        // Starting from nothing, money and food afterwards are exactly what the plunder brought.
        c.money = 0;
        c.food = 0;
    });
    // 30 + 40 from the draw + 80 bonus passes 100. The level rises by one and the rest is not
    // carried over: experience is 0 afterwards.
    EditHero(officers[1], [](Hero& h) { h.exp = 30; });
    Run({1, 40, 11, 6});  // Officer1 trains past 100; Officer0 recruits (11), Officer1 plunders
    Hero trained = HeroRow(officers[1]);
    EXPECT_EQ(trained.exp, 0);
    EXPECT_EQ(trained.lv, 2);
    // Recruiting brings him from 500 to 1500 soldiers.
    EXPECT_EQ(HeroRow(officers[0]).soldiers, (90 + 10 + 50) * 10);
    City c = CityRow(camp);
    EXPECT_EQ(c.business, 50);
    EXPECT_EQ(c.loyal, 30);
    EXPECT_EQ(c.farming, 100);
    EXPECT_EQ(c.money, (89 + 50) / 3);
    EXPECT_EQ(c.food, (89 + 50) / 2);
    // The first range is the number of officers. At level 3 the deed is drawn from 16 instead of
    // 10, and 11 is still recruiting.
    EXPECT_EQ(ranges, (std::vector<int>{2, 50, 16, 16}));

    // In months divisible by 4 nobody trains.
    SetUp();
    SetDate(181, 4);
    Build({500});
    Run({0});
    // A single draw for the deed, with range 10 because the level is back at 2.
    EXPECT_EQ(ranges, std::vector<int>{10});
}

class WarTest : public ComputerTest {
  protected:
    // Kingdom 2's Fort attacks kingdom 3's Gate; kingdom 3 also holds Keep (no heroes) and Hall.
    void Build(bool withRefuge) {
        SetDate(181, 1);
        Ruler(2);
        // Fort and Gate must get the ids 1 and 2, which their lists of neighbours name.
        fort = AddCity("Fort", 2, "2", [](City& c) { c.food = 10000; });
        gate = AddCity("Gate", 3, "1", [](City& c) { c.food = 100; });
        // Both cities are added, since a refuge and a seat for the successor are two different
        // things: Keep has no hero and Hall has the heir.
        if (withRefuge) {
            keep = AddCity("Keep", 3);
            hall = AddCity("Hall", 3);
            heir = AddHero("Heir", 3, hall, 10);
        }
        attacker = AddHero("Attacker", 2, fort, 100, [](Hero& h) { h.soldiers = 5000; });
        // With the attacker they make the four heroes a march needs.
        for (int i = 0; i < 3; ++i) AddHero("Follower" + std::to_string(i), 2, fort, 50 - i);
        guard = AddHero("Guard", 3, gate, 95);
        king3 = AddHero("King3", 3, gate, 90, [](Hero& h) { h.leader = 1; });
    }
    void Run(std::vector<int> draws) {
        RecordingRng rng(std::move(draws));
        rng.SetFallback(0);
        City c = CityRow(fort);
        AIManager(*store, rng).ComputerTacticArmament(c);
    }
    int fort = 0, gate = 0, keep = 0, hall = 0, heir = 0, attacker = 0, guard = 0, king3 = 0;
};

TEST_F(WarTest, TheFallenCitysDefendersFleeToARefugeOrAreTakenAndASuccessorRises) {
    Build(true);
    // Training, the attacker's war draw, the guard's flight (101 > strength 100), the king's
    // capture (100), the successor's choice; the followers then recruit.
    Run({0, 0, 7, 101, 100, 0});
    EXPECT_EQ(CityRow(gate).country, 2);
    EXPECT_EQ(HeroRow(attacker).city, gate);
    Hero g = HeroRow(guard);
    EXPECT_EQ(g.city, keep);
    EXPECT_EQ(g.country, 3);
    Hero k = HeroRow(king3);
    EXPECT_EQ(k.country, 2);
    EXPECT_EQ(k.leader, 0);
    EXPECT_EQ(k.city, gate);
    // The guard fled to Keep before the succession was sought, so Keep is the kingdom's first
    // city with an available hero: he succeeds there and Keep is not released under him.
    EXPECT_EQ(CityRow(keep).country, 3);
    EXPECT_EQ(g.leader, 1);
    EXPECT_EQ(CityRow(hall).country, 3);
    EXPECT_EQ(HeroRow(heir).leader, 0);
    EXPECT_EQ(PendingTexts(),
              (std::vector<std::string>{"Attacker<77>Gate", "King3<78>", "Guard<79>"}));
}

TEST_F(WarTest, NobodyFleesIntoARefugeTheSuccessionReleased) {
    Build(true);
    // The king (now the strongest) is taken first; Keep has no available hero and is released,
    // Hall's heir succeeds; the guard then flees to Hall, the first city still held.
    EditHero(king3, [](Hero& h) { h.strength = 99; });
    EditHero(guard, [](Hero& h) { h.strength = 80; });
    Run({0, 0, 7, 100, 0, 101});
    EXPECT_EQ(CityRow(keep).country, 0);
    EXPECT_EQ(HeroRow(heir).leader, 1);
    Hero g = HeroRow(guard);
    EXPECT_EQ(g.country, 3);
    EXPECT_EQ(g.city, hall);
}

// A kingdom without a free ruler keeps no heroes: each route by which it loses its ruler ends it,
// and its free heroes become wanderers where they stand.
TEST_F(WarTest, AKingdomWithoutASuccessorEndsAndItsHeroesWander) {
    Build(true);
    EditHero(heir, [](Hero& h) { h.action = 0; });  // nobody available to succeed
    int abroad = AddHero("Envoy", 3, fort, 10);     // a hero of kingdom 3 in a foreign city
    int prisoner = AddHero("Prisoner", 3, fort, 10, [](Hero& h) { h.capture = 1; });
    Run({0, 0, 7, 0, 0});  // the guard and the king are taken
    EXPECT_EQ(CityRow(keep).country, 0);
    EXPECT_EQ(CityRow(hall).country, 0);
    for (int id : {heir, abroad}) {
        Hero h = HeroRow(id);
        EXPECT_EQ(h.country, 0) << h.name.value_or("");
        EXPECT_EQ(h.leader, 0);
    }
    EXPECT_EQ(HeroRow(heir).city, hall);  // where he stands
    EXPECT_EQ(HeroRow(abroad).city, fort);
    EXPECT_EQ(HeroRow(prisoner).country, 3) << "prisoners stay prisoners";
    EXPECT_TRUE(store->GetCountryHero(3).empty());
}

TEST_F(WarTest, WithoutARefugeEveryDefenderIsTaken) {
    Build(false);
    // 199 is above the attacker's strength of 100 and would mean flight if there were a city to
    // flee to.
    Run({0, 0, 7, 199, 199});
    EXPECT_EQ(HeroRow(guard).country, 2);
    EXPECT_EQ(HeroRow(guard).city, gate);
    EXPECT_EQ(HeroRow(king3).country, 2);
    EXPECT_TRUE(store->GetCity(3).empty());
    // Without a city no successor is chosen, so the kingdom has neither land nor ruler.
    EXPECT_FALSE(store->GetCountryKing(3));
}

TEST_F(WarTest, NoVictoryWithoutMoreFoodAndMoreSoldiers) {
    for (int variant = 0; variant < 2; ++variant) {
        SetUp();
        Build(false);
        // Equal to the 100 food of Gate, and equal is not more.
        if (variant == 0) EditCity(fort, [](City& c) { c.food = 100; });
        if (variant == 1) EditHero(attacker, [](Hero& h) { h.soldiers = 0; });
        // The followers' 3000 soldiers against the defenders' 3000: not more.
        if (variant == 1) EditHero(guard, [](Hero& h) { h.soldiers = 2000; });
        Run({0, 0, 7});
        EXPECT_EQ(CityRow(gate).country, 3) << "variant " << variant;
        // The attacker stays at home too; a lost war moves nobody into the enemy's city.
        EXPECT_EQ(HeroRow(attacker).city, fort);
    }
}

}  // namespace
