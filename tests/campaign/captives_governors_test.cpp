// Captives freed, escaping or removed; the player's governors at work.
#include "campaign_fixture.h"

namespace {

// A captive keeps his own kingdom in country while his city is the one that holds him. Whether
// these two agree decides if he is simply freed or has to wait for a draw.
class CaptivesTest : public CampaignTest {
  protected:
    // City 1 is the player's prison, city 2 kingdom 2's; kingdom 2's ruler stands in city 2.
    void Build(bool kingdomTwoHasRuler) {
        mine = AddCity("Mine", kPlayer);
        theirs = AddCity("Theirs", 2);
        if (kingdomTwoHasRuler)
            ruler = AddHero("Ruler2", 2, theirs, 90, [](Hero& h) { h.leader = 1; });
    }
    int Captive(int country, int prison, int strength, int wit, int loyal, int leader = 0) {
        return AddHero("Captive", country, prison, strength, [&](Hero& h) {
            h.capture = 1;
            h.wit = wit;
            h.loyal = loyal;
            h.leader = leader;
            // Soldiers tell the two ways out apart: a captive freed by his own kingdom's city ends
            // with 0, one who escapes keeps his 500.
            h.soldiers = 500;
        });
    }
    int mine = 0, theirs = 0, ruler = 0;
};

// The fields ending in 2 are the values expected afterwards, apart from ruler2, which asks for a
// ruler of kingdom 2. They are not looked at when the captive is removed.
struct CaptiveCase {
    const char* name;
    bool ruler2;
    int country;
    bool inPlayersPrison;
    int strength, wit, loyal, leader;
    std::vector<int> draws;
    bool removed;
    int country2, capture2, loyal2, soldiers2;
    int cityIs;  // 0: stays in prison, 1: the ruler's city, 2: no city
    std::vector<std::pair<int, std::string>> messages;  // (type, text); hero id implied
};

TEST_F(CaptivesTest, FreedEscapingOrRemoved) {
    // The values lie on the limits. A draw of 3 still acts and 4 does not. Strength or wit of 71
    // is enough to escape, whereas with 70 in both he stays, or is removed if his loyalty is above
    // 70. Freeing by the own kingdom takes no draw and keeps loyalty; an escape sets it to 80.
    const CaptiveCase cases[] = {
        {"own kingdom's city frees, player's captive told",
         false,
         kPlayer,
         true,
         80,
         80,
         50,
         1,
         {},
         false,
         kPlayer,
         0,
         50,
         0,
         0,
         {{182, "<68>"}}},
        {"own kingdom's city frees, no message for others",
         true,
         2,
         false,
         80,
         80,
         50,
         0,
         {},
         false,
         2,
         0,
         50,
         0,
         0,
         {}},
        {"weak and loyal captive is removed",
         true,
         2,
         true,
         70,
         70,
         71,
         0,
         {3},
         true,
         0,
         0,
         0,
         0,
         0,
         {{0, "<71>Captive<72>"}}},
        {"weak captive of lower loyalty stays",
         true,
         2,
         true,
         70,
         70,
         70,
         0,
         {3},
         false,
         2,
         1,
         70,
         500,
         0,
         {}},
        {"draw above 3: nothing", true, 2, true, 90, 90, 50, 0, {4}, false, 2, 1, 50, 500, 0, {}},
        {"strong captive escapes to his ruler",
         true,
         2,
         true,
         71,
         10,
         50,
         0,
         {0},
         false,
         2,
         0,
         80,
         500,
         1,
         {{182, "趁看守不备逃出牢狱，投奔旧主Ruler2～"}}},
        {"clever captive escapes, no ruler: free",
         false,
         2,
         true,
         10,
         71,
         50,
         0,
         {2},
         false,
         0,
         0,
         80,
         500,
         2,
         {{183, "<70>"}}},
        {"captured ruler escapes as a plain hero",
         false,
         2,
         true,
         90,
         90,
         50,
         1,
         {0},
         false,
         0,
         0,
         80,
         500,
         2,
         {{183, "<70>"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Build(c.ruler2);
        int prison = c.inPlayersPrison ? mine : theirs;
        int id = Captive(c.country, prison, c.strength, c.wit, c.loyal, c.leader);
        ScriptedRng rng(c.draws);
        AIManager(*store, rng).CaptureAction();
        EXPECT_EQ(rng.Left(), 0u);
        // Asserted rather than expected, because HeroRow below would dereference an empty result
        // if the hero were gone unexpectedly.
        ASSERT_EQ(!HeroExists(id), c.removed);
        if (!c.removed) {
            Hero h = HeroRow(id);
            EXPECT_EQ(h.country, c.country2);
            EXPECT_EQ(h.capture, c.capture2);
            EXPECT_EQ(h.loyal, c.loyal2);
            EXPECT_EQ(h.soldiers, c.soldiers2);
            // An escaped hero goes to the city where his ruler stands. With no ruler he ends in
            // city 0 and, as country2 shows, in kingdom 0.
            EXPECT_EQ(h.city, c.cityIs == 0 ? prison : c.cityIs == 1 ? theirs : 0);
            // Rank does not survive captivity: two of the cases start with leader 1 and must end
            // with 0.
            if (c.capture2 == 0) {
                EXPECT_EQ(h.leader, 0);
            }
        }
        auto pending = Pending();
        // The loop indexes the expected list by position, so the sizes have to agree first.
        ASSERT_EQ(pending.size(), c.messages.size());
        for (size_t i = 0; i < pending.size(); ++i) {
            EXPECT_EQ(pending[i].type, c.messages[i].first);
            EXPECT_EQ(pending[i].data, c.messages[i].second);
            // The removal notice has type 0 and names no hero, since his row no longer exists.
            EXPECT_EQ(pending[i].heroid, c.messages[i].first == 0 ? 0 : id);
        }
    }
}

TEST_F(CaptivesTest, EscapeFromAComputerPrisonIsNotReported) {
    AddCity("Mine", kPlayer);
    // The prison belongs to kingdom 3, neither the player's nor the captive's own. Kingdom 2 has
    // no ruler here, so the escape leaves him without a kingdom.
    int third = AddCity("Third", 3);
    int captive = AddHero("Captive", 2, third, 90, [](Hero& h) { h.capture = 1; });
    ScriptedRng rng({0});
    AIManager(*store, rng).CaptureAction();
    EXPECT_EQ(HeroRow(captive).capture, 0);
    EXPECT_EQ(HeroRow(captive).country, 0);
    EXPECT_TRUE(Pending().empty());
}

class GovernorTest : public CampaignTest {
  protected:
    // The governor: strength 50 + wit 50 + loyal 100 gives targets of half the caps, loyalty 50
    // and safeguard min(lv + 50, 90).
    void Build(const std::function<void(City&)>& city,
               const std::function<void(Hero&)>& hero = {}) {
        // Farming and business start at their caps and loyalty and safeguard at 100, so there is
        // nothing to improve. A test lowers just the values it is about; its changes run last and
        // win.
        town = AddCity("Town", kPlayer, "", [&](City& c) {
            c.maxFarming = c.maxBusiness = 1000;
            c.farming = c.business = 1000;
            c.loyal = 100;
            c.safeguard = 100;
            c.money = 1000;
            city(c);
        });
        governor = AddHero("Governor", kPlayer, town, 50, [&](Hero& h) {
            h.loyal = 100;
            if (hero) hero(h);
        });
        // Town and governor need each other's id, so the town is stored first and learns its chief
        // afterwards.
        EditCity(town, [&](City& c) { c.chief = governor; });
    }
    int town = 0, governor = 0;
};

// Work takes 8 ap, as 100 becoming 92 shows in the tests below, so with 7 he rests instead. The
// step also brings his loyalty from 99 to 100 and leaves the town 100 poorer.
TEST_F(GovernorTest, RestingAtSevenEndsAtFortyNine) {
    Build([](City&) {},
          [](Hero& h) {
              h.ap = 7;
              h.loyal = 99;
          });
    ScriptedRng rng({0});  // AddExp
    AIManager(*store, rng).Chief();
    EXPECT_EQ(rng.Left(), 0u);
    Hero g = HeroRow(governor);
    EXPECT_EQ(g.ap, 49);
    EXPECT_EQ(g.loyal, 100);
    EXPECT_EQ(CityRow(town).money, 900);
}

TEST_F(GovernorTest, SafeguardWorkAndItsBounds) {
    struct Case {
        int status, safeguard, money;
        int draw;
        int safeguard2, money2;
    };
    // The gain is the draw plus 1: 10 with draw 3 becomes 14, and 99 would become 103 but stops at
    // 100. In the second row safeguard is far above its target, so only the status makes him work.
    // The price is 50, taken only if the town has more than 500.
    const Case cases[] = {
        {0, 10, 1000, 3, 14, 950},   // below the target (51)
        {2, 99, 1000, 3, 100, 950},  // a calamity is ended; never above 100
        {1, 40, 500, 0, 41, 500},    // 500 is not more than 500: nothing paid
    };
    for (const auto& c : cases) {
        SetUp();
        Build([&](City& x) {
            x.status = c.status;
            x.safeguard = c.safeguard;
            x.money = c.money;
        });
        ScriptedRng rng({c.draw});
        AIManager(*store, rng).Chief();
        EXPECT_EQ(rng.Left(), 0u);
        City x = CityRow(town);
        EXPECT_EQ(x.status, 0);
        EXPECT_EQ(x.safeguard, c.safeguard2);
        EXPECT_EQ(x.money, c.money2);
        EXPECT_EQ(HeroRow(governor).ap, 92);
    }
}

TEST_F(GovernorTest, DevelopsLoyaltyFarmingAndBusinessTowardsTheTargets) {
    // wit 55: gain = ((draw + 2) * 5 + 27) / 3.
    Build(
        [](City& c) {
            c.loyal = 40;
            c.farming = 100;
            c.business = 499;
            c.population = c.maxPopulation - 10;
        },
        [](Hero& h) { h.wit = 55; });
    // The draws follow the order of the work. Farming with draw 0 gains (2 * 5 + 27) / 3 = 12,
    // business with draw 3 gains (5 * 5 + 27) / 3 = 17, both rounded down. Business at 499 still
    // counts as below half its cap of 1000.
    ScriptedRng rng({1, 0, 3, 4});  // loyalty +2, farming +12, business +17, AddExp +4
    AIManager(*store, rng).Chief();
    EXPECT_EQ(rng.Left(), 0u);
    City c = CityRow(town);
    EXPECT_EQ(c.loyal, 42);
    EXPECT_EQ(c.farming, 112);
    EXPECT_EQ(c.business, 516);
    EXPECT_EQ(c.money, 940);
    // Ten below the maximum, the population grows up to it and no further.
    EXPECT_EQ(c.population, c.maxPopulation);
    Hero g = HeroRow(governor);
    EXPECT_EQ(g.exp, 4);
    // Three kinds of work in one step cost him 8 ap in all, not 8 each.
    EXPECT_EQ(g.ap, 92);
}

TEST_F(GovernorTest, EveryAvailableHeroWorksAndTheTiredOnesAreSkipped) {
    Build([](City& c) { c.safeguard = 0; });
    int helper = AddHero("Helper", kPlayer, town, 40);
    int acted = AddHero("Acted", kPlayer, town, 30, [](Hero& h) { h.action = 0; });
    // One draw each for the governor and the helper. Both add 1, so safeguard goes from 0 to 2.
    // The third hero has action 0 and must neither draw nor lose ap.
    ScriptedRng rng({0, 0});
    AIManager(*store, rng).Chief();
    EXPECT_EQ(rng.Left(), 0u);
    EXPECT_EQ(CityRow(town).safeguard, 2);
    EXPECT_EQ(HeroRow(helper).ap, 92);
    EXPECT_EQ(HeroRow(acted).ap, 100);
}

// A chief counts only while he exists, stands in the town and serves its kingdom. Otherwise the
// post is set to 0 and no work is done in that step.
TEST_F(GovernorTest, AGovernorWhoLeftIsDismissed) {
    for (const char* change : {"moved away", "changed sides", "gone"}) {
        SCOPED_TRACE(change);
        SetUp();
        Build([](City& x) { x.safeguard = 0; });
        // This city is the player's as well, so the move alone, not a change of kingdom, costs him
        // the post.
        int other = AddCity("Other", kPlayer);
        std::string what = change;
        if (what == "moved away") EditHero(governor, [&](Hero& h) { h.city = other; });
        if (what == "changed sides") EditHero(governor, [](Hero& h) { h.country = 2; });
        if (what == "gone") store->DeleteHero(HeroRow(governor));
        ScriptedRng rng;
        AIManager(*store, rng).Chief();
        EXPECT_EQ(CityRow(town).chief, 0);
        EXPECT_EQ(CityRow(town).safeguard, 0);
        // With safeguard at 0 there was work to do, so the lack of draws shows that nobody did it.
        EXPECT_EQ(rng.Draws(), 0);
    }
}

TEST_F(GovernorTest, ComputerCitiesHaveNoGovernorStep) {
    int town2 = AddCity("Theirs", 2, "", [](City& c) { c.safeguard = 0; });
    int g = AddHero("G", 2, town2);
    EditCity(town2, [&](City& c) { c.chief = g; });
    // An empty script: low safeguard would make a player's governor draw, but here nothing is
    // drawn and the chief stays in office.
    ScriptedRng rng;
    AIManager(*store, rng).Chief();
    EXPECT_EQ(CityRow(town2).safeguard, 0);
    EXPECT_EQ(CityRow(town2).chief, g);
}

}  // namespace
