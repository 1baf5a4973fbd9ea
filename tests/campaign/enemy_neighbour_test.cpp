// The neighbour a computer city attacks: the first unowned one; else the enemy one whose heroes
// lead the fewest soldiers, the earlier in the city's list on a tie; the garrison is not counted.
#include "campaign_fixture.h"

namespace {

class EnemyNeighbourTest : public CampaignTest {
  protected:
    // A city of `country` whose heroes lead `led` soldiers between them, with `garrison` more
    // soldiers of its own.
    int Neighbour(const std::string& name, int country, int led, int garrison = 0) {
        int id = AddCity(name, country, "", [&](City& c) { c.soldiers = garrison; });
        AddHero(name + "A", country, id, 50, [&](Hero& h) { h.soldiers = led / 2; });
        AddHero(name + "B", country, id, 50, [&](Hero& h) { h.soldiers = led - led / 2; });
        return id;
    }
    std::optional<City> Choice(const std::vector<int>& round) {
        std::string list;
        for (int id : round) list += (list.empty() ? "" : ",") + std::to_string(id);
        int home = AddCity("Home" + std::to_string(++homes_), 2, list);
        ScriptedRng rng;
        return AIManager(*store, rng).GetEnemyCity(CityRow(home));
    }

  private:
    int homes_ = 0;
};

TEST_F(EnemyNeighbourTest, FewestLedSoldiersEarlierOnATieGarrisonNotCounted) {
    int strong = Neighbour("Strong", 3, 1000);
    int walled = Neighbour("Walled", 4, 500, 90000);  // a big garrison, few led soldiers
    int weak = Neighbour("Weak", 3, 500);
    int own = Neighbour("Own", 2, 10);
    int empty = AddCity("Empty", 0);
    struct Case {
        const char* name;
        std::vector<int> round;
        std::optional<int> chosen;
    };
    const Case cases[] = {
        {"fewest soldiers, garrison not counted", {strong, walled}, walled},
        {"the earlier of two equal", {strong, walled, weak}, walled},
        {"the earlier of two equal, the other way", {weak, strong, walled}, weak},
        {"the city's own kingdom is passed over", {own, strong}, strong},
        {"an unowned city first, wherever it stands", {weak, own, empty}, empty},
        {"nothing when every neighbour is its own", {own}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<City> got = Choice(c.round);
        ASSERT_EQ(got.has_value(), c.chosen.has_value());
        if (got) {
            EXPECT_EQ(got->id, *c.chosen) << got->name.value_or("");
        }
    }
}

}  // namespace
