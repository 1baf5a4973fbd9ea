// The consistency checks of tavrosk sim --check catch a store planted with each kind of faul
#include "campaign/consistency.h"

#include <functional>

#include "campaign_fixture.h"

namespace {

// Build makes a campaign with no faults and Faults gathers what the checker says into one string;
// the test then changes a row or two and looks for the words that name the change.
class Consistency : public CampaignTest {
  protected:
    // Two sound kingdoms: the player's (1) and kingdom 2, each with its ruler in its city.
    void Build() {
        SetDate(181, 1);
        // The expected messages name cities by number, so the order of these calls matters: Mine
        // is city 1, Theirs 2, Wilds 3.
        mine = AddCity("Mine", kPlayer);
        theirs = AddCity("Theirs", 2);
        wilds = AddCity("Wilds", 0);
        AddHero("King1", kPlayer, mine, 90, [](Hero& h) { h.leader = 1; });
        AddHero("King2", 2, theirs, 90, [](Hero& h) { h.leader = 1; });
        officer = AddHero("Officer2", 2, theirs, 50);
    }
    std::string Faults() {
        std::string all;
        for (const auto& f : CheckConsistency(*store)) all += f + "\n";
        return all;
    }
    int mine = 0, theirs = 0, wilds = 0, officer = 0;
};

TEST_F(Consistency, APlantedFaultIsNamed) {
    struct Case {
        const char* name;
        std::function<void()> plant;
        const char* says;
    };
    // The plants capture this and read the ids when called: while the table is being built, mine,
    // wilds and officer are still 0.
    const Case cases[] = {
        {"a hero in an unowned city",
         [this] { EditHero(officer, [this](Hero& h) { h.city = wilds; }); },
         "kingdom 2 stands in city 3 of kingdom 0"},
        {"a hero in a foreign city",
         [this] { EditHero(officer, [this](Hero& h) { h.city = mine; }); },
         "kingdom 2 stands in city 1 of kingdom 1"},
        {"a kingdom without a ruler", [this] { AddCity("Orphan", 5); },
         "kingdom 5 has 0 free rulers"},
        {"heroes of a kingdom without a ruler", [this] { AddHero("Stray", 6, 0, 10); },
         "kingdom 6 has 0 free rulers"},
        {"two rulers", [this] { EditHero(officer, [](Hero& h) { h.leader = 1; }); },
         "kingdom 2 has 2 free rulers"},
        {"a captive second ruler",
         [this] {
             // King2 remains the one free ruler of kingdom 2, so this case needs the count that
             // includes captives to reach 2.
             AddHero("Captive", 2, mine, 10, [](Hero& h) {
                 h.leader = 1;
                 h.capture = 1;
             });
         },
         "kingdom 2 has 2 rulers"},
        {"a ruler of nothing",
         [this] { AddHero("Pretender", 0, 0, 10, [](Hero& h) { h.leader = 1; }); },
         "rules no kingdom"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from a new campaign, so no earlier fault lingers and the city numbers
        // start at 1 again.
        SetUp();
        Build();
        ASSERT_EQ(Faults(), "") << "the sound store";
        c.plant();
        EXPECT_NE(Faults().find(c.says), std::string::npos) << Faults();
    }

    // The player's kingdom may wait for a successor while its ruler is a prisoner.
    SetUp();
    Build();
    // Kingdom 1 is left with no ruler at all, which is a fault in kingdoms 5 and 6 above.
    for (const auto& h : store->GetCountryHero(kPlayer))
        EditHero(h.id, [](Hero& x) {
            x.leader = 0;
            x.capture = 1;
        });
    EXPECT_EQ(Faults(), "");
}

}  // namespace
