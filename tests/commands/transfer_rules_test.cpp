// The rules behind the amount, transport, map and equipment dialogs, over a small store: the
// sliders' bounds, the amounts as the sliders move and as OK stores them, each map purpose's
// refusals and acceptances, the march and transport tasks, and the equipment stock.

#include "commands/rules/transfer_rules.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>

#include "campaign/task_mgr.h"
#include "data/battle_data.h"
#include "db/database.h"
#include "db/table.h"
#include "support/test_db.h"

namespace {

using namespace commands;
using testing_support::MakeCity;
using testing_support::MakeHero;

// Kingdom 1 (the player) holds 1 and 2; kingdom 2 holds 3 and 5; 4 is unowned. City 1's
// neighbours are 2, 3 and 4; 5 borders only 3.
class TransferRulesTest : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so a test starts from a fresh store and may
    // change cities, heroes and tasks without affecting the next one. Within a test the store is
    // shared, which matters for the tests that loop over cases.
    TransferRulesTest() : store(testing_support::MemoryStore()) {
        // The ids follow the order of insertion: the first city is 1 and the last is 5. The
        // neighbour lists and the tests use these numbers, so a city added in the middle would
        // shift them. MakeCity takes the name, the kingdom and the neighbours.
        for (City c :
             {MakeCity("襄平", 1, "2,3,4"), MakeCity("北平", 1, "1"), MakeCity("蓟", 2, "1,5"),
              MakeCity("南皮", 0, "1"), MakeCity("巨鹿", 2, "3")}) {
            c.money = 1000;
            c.food = 2000;
            c.soldiers = 500;
            c.population = 5000;
            c.loyal = 60;
            db::Insert(store->Db(), c);
        }
        // The hero goes in before the king because the king's row points to him through the id he
        // gets on insertion.
        hero = Add(MakeHero("关羽", 1, 1));
        King king;
        king.id = 1;
        king.kingid = hero.id;
        king.country = 1;
        db::Insert(store->Db(), king);
    }

    // Inserting writes the new id into the object, so the filled copy is returned. A caller that
    // kept its own argument would lack the id.
    Hero Add(Hero h) {
        db::Insert(store->Db(), h);
        return h;
    }
    // Reads the row anew on each call, so a test sees what the rules have stored. The result is
    // dereferenced without a check, so the id has to exist.
    City CityOf(int id) { return *store->GetCityDetial(id); }
    Hero HeroOf(int id) { return *store->GetHero(id); }
    // Starts from the stored row and replaces five numbers, so the kingdom and the neighbour list
    // stay as the constructor set them.
    void SetCity(int id, int money, int food, int soldiers, int population, int loyal) {
        City c = CityOf(id);
        c.money = money;
        c.food = food;
        c.soldiers = soldiers;
        c.population = population;
        c.loyal = loyal;
        store->UpdateCity(c);
    }
    // A stored attack between two cities, as the march or a computer kingdom leaves it.
    void StoreAttack(int type, int from, int to) {
        // The task is added directly, without the march rules, so a test can also set up attacks
        // that the map dialog would not offer, such as one by kingdom 2. The sign is taken with
        // the target first. The payload names both cities, which the sign alone does not.
        BattleData b;
        b.attCityId = from;
        b.deffCityId = to;
        b.attHeroId = {hero.id};
        ActionTask t;
        t.type = type;
        t.sign = TaskMgr::AttackSign(CityOf(to), CityOf(from));
        t.data = ToJsonText(b);
        store->AddTask(t);
    }

    std::unique_ptr<DataService> store;
    // The hero as he was inserted. The rules change the stored row and not this copy, so tests use
    // its id and read current values through HeroOf.
    Hero hero;
};

// Gives the text key, or the literal text where no key is set. A result with neither gives an
// empty string, which the case tables use for "no toast".
std::string Key(const CommandResult& r) {
    return r.textKey.empty() ? r.text : r.textKey;
}

// Checks ChangeSetupFor alone, with cities and heroes built in memory. The cases sit where one
// bound takes over from another, and where a zero or negative amount has to give a maximum of 0.
TEST_F(TransferRulesTest, SliderBoundsPerTypeAtTheirEdges) {
    struct Case {
        const char* what;
        int type;
        int money, food, soldiers, population, loyal;
        int heroSoldiers, strength, lv, wit;
        int max;
        // Empty means that the setup names no start value, which is not the same as a start of 0:
        // buying, selling and conscription expect none, while sharing and march food expect a
        // number.
        std::optional<int> start;
    };
    // Food costs 5 money, so 9 money buys 1. Selling counts in money at 2 per food, so 7 food
    // gives 14. Conscription takes the smallest of ten times the money, the population and twenty
    // times the loyalty: 30 money, 500 people and loyalty 20 give 300, 500 and 400, so 300.
    // Sharing is bounded by the hero's soldiers plus the reserve and by his command, which is 1000
    // here: 200 + 5000 is cut to 1000.
    const Case cases[] = {
        {"buy with 9 money", kBuyFood, 9, 0, 0, 0, 0, 0, 50, 1, 50, 1, {}},
        {"buy with 4 money", kBuyFood, 4, 10, 0, 0, 0, 0, 50, 1, 50, 0, {}},
        {"buy with no money", kBuyFood, 0, 10, 0, 0, 0, 0, 50, 1, 50, 0, {}},
        {"buy in debt", kBuyFood, -20, 10, 0, 0, 0, 0, 50, 1, 50, 0, {}},
        {"sell 7 food", kSellFood, 0, 7, 0, 0, 0, 0, 50, 1, 50, 14, {}},
        {"sell with no food", kSellFood, 100, 0, 0, 0, 0, 0, 50, 1, 50, 0, {}},
        {"conscript: money bounds", kConscription, 30, 0, 0, 500, 20, 0, 50, 1, 50, 300, {}},
        {"conscript: population bounds", kConscription, 900, 0, 0, 250, 90, 0, 50, 1, 50, 250, {}},
        {"conscript: loyalty bounds", kConscription, 900, 0, 0, 9000, 7, 0, 50, 1, 50, 140, {}},
        {"conscript with no money", kConscription, 0, 0, 0, 500, 20, 0, 50, 1, 50, 0, {}},
        {"conscript with no people", kConscription, 50, 0, 0, 0, 20, 0, 50, 1, 50, 0, {}},
        {"share: nobody has soldiers", kAllocation, 0, 0, 0, 0, 0, 0, 50, 1, 40, 0, 0},
        {"share: no reserve", kAllocation, 0, 0, 0, 0, 0, 300, 50, 1, 40, 300, 300},
        {"share: the hero's command bounds", kAllocation, 0, 0, 5000, 0, 0, 200, 50, 1, 40, 1000,
         200},
        {"share: a hero at his maximum", kAllocation, 0, 0, 500, 0, 0, 1000, 50, 1, 40, 1000, 1000},
        {"march food", kMarchFood, 0, 800, 0, 0, 0, 0, 50, 1, 50, 800, 800},
        {"march without food", kMarchFood, 500, 0, 0, 0, 0, 0, 50, 1, 50, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        City city;
        city.money = c.money;
        city.food = c.food;
        city.soldiers = c.soldiers;
        city.population = c.population;
        city.loyal = c.loyal;
        Hero h;
        h.soldiers = c.heroSoldiers;
        h.strength = c.strength;
        h.lv = c.lv;
        h.wit = c.wit;
        ChangeSetup s = ChangeSetupFor(c.type, city, h);
        EXPECT_EQ(s.sliderMax, c.max);
        EXPECT_EQ(s.sliderStart, c.start);
    }
}

TEST_F(TransferRulesTest, RowsCaptionsAndStartLabelsPerType) {
    // The five amounts all differ, so a number in a label shows which field it came from.
    City city;
    city.money = 70;
    city.food = 40;
    city.soldiers = 300;
    city.population = 900;
    Hero h;
    h.soldiers = 120;
    struct Case {
        int type;
        bool v2, v3;
        const char* ok;
        std::vector<std::pair<std::string, std::string>> labels;  // label, key + number
    };
    // The label names are fixed places in the dialog and do not tell what they show. Selling puts
    // the food, 40, in MoneyText and the money, 70, in FoodText; sharing puts the hero's 120
    // soldiers and the city's 300 there.
    const Case cases[] = {
        {kBuyFood, true, false, "str110", {{"MoneyText", "str111 70"}, {"FoodText", "str112 40"}}},
        {kSellFood, true, false, "str113", {{"MoneyText", "str112 40"}, {"FoodText", "str111 70"}}},
        {kConscription,
         true,
         true,
         "str114",
         {{"MoneyText", "str111 70"}, {"FoodText", "str27 300"}, {"V3Text", "str115 900"}}},
        {kAllocation,
         true,
         false,
         "str114",
         {{"MoneyText", "str116 120"}, {"FoodText", "str117 300"}}},
        {kMarchFood, false, false, "str114", {{"MoneyText", "str118 40"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        ChangeSetup s = ChangeSetupFor(c.type, city, h);
        EXPECT_EQ(s.showV2, c.v2);
        EXPECT_EQ(s.showV3, c.v3);
        EXPECT_EQ(s.okKey, c.ok);
        // The labels are flattened into one list and compared as a whole, so a missing, extra or
        // reordered label fails as well as a wrong number.
        std::vector<std::pair<std::string, std::string>> got;
        for (const auto& l : s.labels) got.push_back({l.label, l.key + " " + l.number});
        EXPECT_EQ(got, c.labels);
    }
    EXPECT_EQ(ChangeTitleKey(kBuyFood), "mairu");
    EXPECT_EQ(ChangeTitleKey(kMarchFood), "str20");
}

// Follows one slider position through the three steps of the dialog: ChangeValuesAt works out the
// amounts, ChangeLabelsFor turns them into label texts, and ChangeSliderText formats the position
// itself.
TEST_F(TransferRulesTest, ValuesAndLabelsAsTheSliderMoves) {
    struct Case {
        const char* what;
        int type;
        // What these hold depends on the type: money and food for buying and selling; money,
        // soldiers and population for conscription; the hero's soldiers and the reserve for
        // sharing; the food for a march.
        int value1, value2, value3;
        float v;
        float r1, r2, r3;
        std::vector<std::string> labels;  // key + text, in label order
        std::string sliderText;
    };
    // Buying 1 with 9 money and 10 food leaves 9 - 5 = 4 and 10 + 1 = 11. Sharing sets the hero's
    // new total and does not add to it: 200 + 500 soldiers with the slider at 600 leave 700 - 600
    // = 100 in reserve, and the slider text has no plus sign. For a march the first value is the
    // food taken along, 250, and not what stays behind.
    const Case cases[] = {
        {"buy 1 food for 5", kBuyFood, 9, 10, 0, 1, 4, 11, 0, {"str111 4", "str112 11"}, "+1"},
        {"sell all 7 food", kSellFood, 0, 7, 0, 14, 14, 0, 0, {"str112 0", "str111 14"}, "+14"},
        // Half a unit of food left is shown and stored truncated.
        {"sell 1 unit", kSellFood, 10, 7, 0, 1, 11, 6.5f, 0, {"str112 6", "str111 11"}, "+1"},
        {"conscript 300",
         kConscription,
         30,
         100,
         500,
         300,
         0,
         400,
         200,
         {"str111 0", "str27 400", "str119 200"},
         "+300"},
        // Fewer than 10 recruits cost nothing; 15 cost 1.
        {"conscript 9",
         kConscription,
         30,
         0,
         500,
         9,
         30,
         9,
         491,
         {"str111 30", "str27 9", "str119 491"},
         "+9"},
        {"conscript 15",
         kConscription,
         30,
         0,
         500,
         15,
         29,
         15,
         485,
         {"str111 29", "str27 15", "str119 485"},
         "+15"},
        {"share out",
         kAllocation,
         200,
         500,
         0,
         600,
         600,
         100,
         0,
         {"str116 600", "str117 100"},
         "600"},
        {"march food", kMarchFood, 800, 0, 0, 250, 250, 0, 0, {}, "+250"},
        // Large whole amounts in plain digits: a ruler's capital of 100,000 people, 6,000 food.
        {"conscript none from 100000 people",
         kConscription,
         30000,
         0,
         100000,
         0,
         30000,
         0,
         100000,
         {"str111 30000", "str27 0", "str119 100000"},
         "+0"},
        {"buy 6000 food",
         kBuyFood,
         30000,
         0,
         0,
         6000,
         0,
         6000,
         0,
         {"str111 0", "str112 6000"},
         "+6000"},
        {"sell for 1000000",
         kSellFood,
         0,
         500000,
         0,
         1000000,
         1000000,
         0,
         0,
         {"str112 0", "str111 1000000"},
         "+1000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Just the starting values are filled in, so the arithmetic is checked apart from the
        // slider's bounds and labels.
        ChangeSetup s;
        s.value1 = c.value1;
        s.value2 = c.value2;
        s.value3 = c.value3;
        ChangeValues r = ChangeValuesAt(c.type, s, c.v);
        // The amounts stay fractional while the slider moves, as with the 6.5 food left after
        // selling one unit. Truncation belongs to the labels and to storing.
        EXPECT_FLOAT_EQ(r.realValue1, c.r1);
        EXPECT_FLOAT_EQ(r.realValue2, c.r2);
        EXPECT_FLOAT_EQ(r.realValue3, c.r3);
        std::vector<std::string> got;
        for (const auto& l : ChangeLabelsFor(c.type, r)) got.push_back(l.key + " " + l.number);
        EXPECT_EQ(got, c.labels);
        EXPECT_EQ(ChangeSliderText(c.type, c.v), c.sliderText);
    }
    // A fraction is kept, a whole number has no decimal point, and negative zero loses its sign.
    // The last line guards against exponents: the shortest form of std::to_chars would write
    // 100000 as 1e+05.
    EXPECT_EQ(FloatText(2.5f), "2.5");
    EXPECT_EQ(FloatText(-0.5f), "-0.5");
    EXPECT_EQ(FloatText(4.0f), "4");
    EXPECT_EQ(FloatText(-0.0f), "0");
    EXPECT_EQ(FloatText(100000.0f), "100000");
}

// Runs the dialog from opening to OK: the setup from the stored city, the values at the slider's
// position, then ConfirmChange, and reads city and hero back from the store. Buying, selling and
// conscription cost the hero 12 ap and set his action to 0; sharing out costs him neither.
TEST_F(TransferRulesTest, OkStoresTheTruncatedAmountsAndUsesTheHeroUp) {
    struct Case {
        const char* what;
        int type;
        int money, food, soldiers, population, heroSoldiers;
        std::optional<float> v;  // none: the slider never reported
        bool stored;
        const char* key;
        int moneyAfter, foodAfter, soldiersAfter, populationAfter;
        int apAfter, loyalAfter, actionAfter, heroSoldiersAfter;
    };
    // In the first case 9 money and 10 food become 4 and 11, and the hero's ap goes from 100 to
    // 88. Conscripting 300 also lowers the hero's loyalty from 80 to 78. The pair "buying nothing
    // after moving" and "buying with the slider untouched" leaves the same goods, yet the hero
    // pays just in the first.
    const Case cases[] = {
        {"buying with 9 money leaves 4", kBuyFood, 9, 10, 500, 5000, 1000, 1, true, "str120", 4, 11,
         500, 5000, 88, 80, 0, 1000},
        {"selling everything", kSellFood, 0, 7, 500, 5000, 1000, 14, true, "str120", 14, 0, 500,
         5000, 88, 80, 0, 1000},
        {"selling one unit loses the half", kSellFood, 10, 7, 500, 5000, 1000, 1, true, "str120",
         11, 6, 500, 5000, 88, 80, 0, 1000},
        // Moved away and back: the hero still pays and is used up.
        {"buying nothing after moving", kBuyFood, 100, 10, 500, 5000, 1000, 0, true, "str120", 100,
         10, 500, 5000, 88, 80, 0, 1000},
        {"buying with the slider untouched",
         kBuyFood,
         100,
         10,
         500,
         5000,
         1000,
         {},
         false,
         "",
         100,
         10,
         500,
         5000,
         100,
         80,
         1,
         1000},
        {"conscripting 300", kConscription, 30, 0, 100, 500, 1000, 300, true, "str121", 0, 0, 400,
         200, 88, 78, 0, 1000},
        {"conscription untouched",
         kConscription,
         30,
         0,
         100,
         500,
         1000,
         {},
         false,
         "",
         30,
         0,
         100,
         500,
         100,
         80,
         1,
         1000},
        {"sharing out", kAllocation, 0, 0, 500, 5000, 200, 600, true, "str122", 0, 0, 100, 5000,
         100, 80, 1, 600},
        // OK at once: the start value (the hero's soldiers) stores the same numbers.
        {"sharing, OK at once", kAllocation, 0, 0, 500, 5000, 200, 200, true, "str122", 0, 0, 500,
         5000, 100, 80, 1, 200},
        {"sharing by a hero without soldiers, OK at once",
         kAllocation,
         0,
         0,
         0,
         5000,
         0,
         {},
         false,
         "",
         0,
         0,
         0,
         5000,
         100,
         80,
         1,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one store, so both the city and the hero are reset here. Otherwise a
        // case would start from the goods, ap and action that the previous one left.
        SetCity(1, c.money, c.food, c.soldiers, c.population, 60);
        Hero h = HeroOf(hero.id);
        h.ap = 100;
        h.loyal = 80;
        h.action = 1;
        h.soldiers = c.heroSoldiers;
        store->UpdateHero(h);
        ChangeSetup s = ChangeSetupFor(c.type, CityOf(1), h);
        // Left at its defaults when the slider never reported. ConfirmChange is handed nothing
        // else about the slider, so this is how it learns that there is nothing to store.
        ChangeValues values;
        if (c.v) values = ChangeValuesAt(c.type, s, *c.v);
        ChangeOutcome out = ConfirmChange(*store, c.type, hero.id, 1, values);
        EXPECT_EQ(out.stored, c.stored);
        // OK on an untouched slider is not a refusal: the result is still done, with an empty key
        // and no city to refresh.
        EXPECT_TRUE(out.result.done());
        EXPECT_EQ(out.result.textKey, c.key);
        EXPECT_EQ(out.result.refreshCity, c.stored ? 1 : 0);
        City after = CityOf(1);
        EXPECT_EQ(after.money, c.moneyAfter);
        EXPECT_EQ(after.food, c.foodAfter);
        EXPECT_EQ(after.soldiers, c.soldiersAfter);
        EXPECT_EQ(after.population, c.populationAfter);
        Hero ha = HeroOf(hero.id);
        EXPECT_EQ(ha.ap, c.apAfter);
        EXPECT_EQ(ha.loyal, c.loyalAfter);
        EXPECT_EQ(ha.action, c.actionAfter);
        EXPECT_EQ(ha.soldiers, c.heroSoldiersAfter);
    }
}

// March food differs from the other types: OK stores nothing and hands the amount on in marchFood.
// Values left at their defaults are refused with str123.
TEST_F(TransferRulesTest, MarchFoodGoesOnOnlyWithFood) {
    ChangeValues none;
    EXPECT_EQ(Key(ConfirmChange(*store, kMarchFood, hero.id, 1, none).result), "str123");
    ChangeValues some;
    // The fraction shows that the amount is cut and not rounded: 250.7 becomes 250, where rounding
    // would give 251.
    some.realValue1 = 250.7f;
    ChangeOutcome out = ConfirmChange(*store, kMarchFood, hero.id, 1, some);
    EXPECT_TRUE(out.result.done());
    EXPECT_FALSE(out.stored);
    EXPECT_EQ(out.marchFood, 250);
    EXPECT_EQ(CityOf(1).food, 2000) << "the food leaves only with the march";
}

// Takes each purpose through ChooseMapCity and checks the next step, the toast and whether a task
// was added. The tasks stored by earlier cases stay in the store, so a second march from 1 on 3
// further down the table would be refused as already under way.
TEST_F(TransferRulesTest, MapChoicesRefusedAndAcceptedPerPurpose) {
    struct Case {
        const char* what;
        int purpose;
        int from;
        int chosen;
        MapNext next;
        std::string text;  // key or text of the toast
    };
    // Moves and transports need another city of the player's. A march needs a neighbour that is
    // not his, so 5 is refused though it is an enemy city. The two information purposes have no
    // such limit and accept 5 and 4. City 77 does not exist: the map stays open without a toast.
    const Case cases[] = {
        {"move to the same city", kMapMove, 1, 1, MapNext::Stay, "str193"},
        {"move to another own city", kMapMove, 1, 2, MapNext::OpenMoveList, ""},
        {"move to an enemy neighbour", kMapMove, 1, 3, MapNext::Stay, "str154"},
        {"move to an unowned city", kMapMove, 1, 4, MapNext::Stay, "str154"},
        {"march on an own city", kMapMarch, 1, 2, MapNext::Stay, "pickEnemyCity"},
        {"march on a city that is no neighbour", kMapMarch, 1, 5, MapNext::Stay, "str188"},
        {"march on an enemy neighbour", kMapMarch, 1, 3, MapNext::MarchStored, "str187"},
        {"march on an unowned neighbour", kMapMarch, 1, 4, MapNext::MarchStored, "str187"},
        {"enemy heroes of an own city", kMapEnemyHeroes, 1, 2, MapNext::Stay, "str189"},
        {"enemy heroes of an enemy city", kMapEnemyHeroes, 1, 5, MapNext::OpenEnemyHeroes, ""},
        {"information on an own city", kMapEnemyCity, 1, 1, MapNext::Stay, "str189"},
        {"information on an unowned city", kMapEnemyCity, 1, 4, MapNext::OpenEnemyCity, ""},
        {"transport to the same city", kMapTransport, 1, 1, MapNext::Stay, "str190"},
        {"transport to an own city", kMapTransport, 1, 2, MapNext::TransportStored, "str191"},
        {"transport to an enemy city", kMapTransport, 1, 3, MapNext::Stay, "str154"},
        {"a city that does not exist", kMapMove, 1, 77, MapNext::Stay, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The request holds a pointer to this battle, so the battle has to outlive the call.
        // Battle and transport are filled in for all purposes, so cases differ just in purpose and
        // cities.
        BattleData battle;
        battle.attHeroId = {hero.id};
        battle.attFood = 100;
        MapRequest req;
        req.purpose = c.purpose;
        req.cityId = c.from;
        req.heroId = hero.id;
        req.battle = &battle;
        req.transport.startCityId = c.from;
        req.transport.heroId = hero.id;
        req.transport.transportFood = 10;
        // Counted before the choice because earlier cases have left tasks behind; the check below
        // is for one more or none.
        size_t tasks = store->GetActionTask().size();
        MapChoice choice = ChooseMapCity(*store, req, c.chosen);
        EXPECT_EQ(choice.next, c.next);
        EXPECT_EQ(Key(choice.result), c.text);
        bool stores = c.next == MapNext::MarchStored || c.next == MapNext::TransportStored;
        EXPECT_EQ(store->GetActionTask().size(), tasks + (stores ? 1 : 0));
        // Staying on the map counts as a refusal just when there is a toast. The missing city
        // stays without one and so is not refused.
        EXPECT_EQ(choice.result.refused(), c.next == MapNext::Stay && !c.text.empty());
    }
}

// An attack between the two cities blocks the march whichever side started it. An equal sign is
// not enough, since different pairs of cities can share one, so the pair itself has to match.
TEST_F(TransferRulesTest, AMarchTargetUnderAStoredAttackBetweenTheSameTwoCitiesIsRefused) {
    struct Case {
        const char* what;
        int type, from, to;  // the stored attack
        bool blocks;         // a march from 1 on 3
    };
    const Case cases[] = {
        {"our march from 1 on 3", TaskType::kAttack, 1, 3, true},
        {"the enemy's attack from 3 on 1", TaskType::kDefence, 3, 1, true},
        // 2 + 1 + 4 + 0 is the same sum as 3 + 2 + 1 + 1, between two other cities.
        {"a march from 2 on 4, same sign", TaskType::kAttack, 2, 4, false},
        {"an attack from 5 on 3", TaskType::kDefence, 5, 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the attack of the previous case and the march that an accepted case added. Either
        // could block the next march on 3.
        for (const auto& t : store->GetActionTask()) store->DeleteActionTask(t);
        StoreAttack(c.type, c.from, c.to);
        BattleData battle;
        battle.attHeroId = {hero.id};
        battle.attFood = 10;
        MapRequest req;
        req.purpose = kMapMarch;
        req.cityId = 1;
        req.battle = &battle;
        MapChoice choice = ChooseMapCity(*store, req, 3);
        EXPECT_EQ(choice.next, c.blocks ? MapNext::Stay : MapNext::MarchStored);
        EXPECT_EQ(Key(choice.result), c.blocks ? "str192" : "str187");
    }
    // Pins down the clash that the third case rests on: both signs are 7. If the fixture's ids or
    // kingdoms changed so that they differed, that case would still pass but no longer test
    // anything.
    EXPECT_EQ(TaskMgr::AttackSign(CityOf(3), CityOf(1)), TaskMgr::AttackSign(CityOf(4), CityOf(2)));
}

TEST_F(TransferRulesTest, TransportStoresItsPayloadAndTakesTheGoods) {
    // Three zeros are refused, while a single unit of one kind is enough to send.
    EXPECT_EQ(Key(CheckTransportAmounts(0, 0, 0)), "transportEmpty");
    EXPECT_TRUE(CheckTransportAmounts(0, 1, 0).done());
    City c;
    // A city in debt offers 0 money, so the upper limit does not fall below zero.
    c.money = -5;
    c.food = 30;
    c.soldiers = 7;
    TransportLimits max = TransportLimitsOf(c);
    EXPECT_EQ(max.money, 0);
    EXPECT_EQ(max.food, 30);
    EXPECT_EQ(max.soldiers, 7);

    // The end city is left out here because SendTransport takes it as its own argument.
    TaskMgr::Transport t;
    t.startCityId = 1;
    t.transportFood = 300;
    t.transportMoney = 200;
    t.transportSolders = 100;
    t.heroId = hero.id;
    CommandResult r = SendTransport(*store, t, 2);
    EXPECT_EQ(Key(r), "str191");
    auto tasks = store->GetActionTasks(TaskType::kTransport);
    // An assertion that stops the test, since the lines below read the first task and there might
    // be none.
    ASSERT_EQ(tasks.size(), 1u);
    TaskMgr::Transport back = TaskMgr::TransportFromText(tasks[0].data.value_or(""));
    // Set after sending, so that the whole payload can be compared at once, including the end city
    // that SendTransport had to add.
    t.endCityId = 2;
    EXPECT_EQ(back, t);
    EXPECT_EQ(tasks[0].sign, 0);
    // The goods leave at once: 2000 - 300 food, 1000 - 200 money and 500 - 100 soldiers. The hero
    // is used up at the same moment.
    City start = CityOf(1);
    EXPECT_EQ(start.food, 1700);
    EXPECT_EQ(start.money, 800);
    EXPECT_EQ(start.soldiers, 400);
    EXPECT_EQ(CityOf(2).food, 2000) << "the goods arrive at the month's end";
    EXPECT_EQ(HeroOf(hero.id).action, 0);
}

// Follows two pieces between the city's stock and the hero. Type 1 goes into equip1 and adds to
// wit, type 2 goes into equip2 and adds to strength. The steps build on each other, so their order
// matters: each expected stock includes the moves before it.
TEST_F(TransferRulesTest, FittingTakesFromTheStockAndRemovingPutsBack) {
    Equip fan;  // a wit piece
    fan.name = "羽扇";
    fan.type = 1;
    fan.add = 5;
    db::Insert(store->Db(), fan);
    Equip blade;  // a strength piece
    blade.name = "青龙刀";
    blade.type = 2;
    blade.add = 8;
    db::Insert(store->Db(), blade);
    CityEquip one;
    one.city = 1;
    one.equip = fan.id;
    store->AddCityEquip(one);  // count 1
    CityEquip two;
    two.city = 1;
    two.equip = blade.id;
    // Adding the same piece twice raises the count of one row to 2. Two separate rows would show
    // up below as a count of 1.
    store->AddCityEquip(two);
    store->AddCityEquip(two);  // count 2
    // Maps each piece to its count. A row left behind with count 0 would still appear, so
    // comparing whole maps also proves that an emptied row is gone.
    auto stock = [&] {
        std::map<int, int> m;
        for (const CityEquip& ce : store->GetCityEquips(1)) m[ce.equip] = ce.count;
        return m;
    };
    // Fetches the row as it is now, because its count changes with each fitting and removal. A
    // piece that is not in stock gives an empty CityEquip.
    auto row = [&](int equipId) {
        for (const CityEquip& ce : store->GetCityEquips(1))
            if (ce.equip == equipId) return ce;
        return CityEquip{};
    };
    ASSERT_EQ(stock(), (std::map<int, int>{{fan.id, 1}, {blade.id, 2}}));

    Hero h = HeroOf(hero.id);
    // One below the cap, so a gain of more than 1 from the fitting has to be cut at 100.
    h.loyal = 99;
    store->UpdateHero(h);
    EXPECT_EQ(Key(FitEquip(*store, hero.id, row(fan.id))), "str107");
    EXPECT_EQ(stock(), (std::map<int, int>{{blade.id, 2}})) << "the last piece takes its row";
    h = HeroOf(hero.id);
    EXPECT_EQ(h.equip1, fan.id);
    EXPECT_EQ(h.wit, 55);
    EXPECT_EQ(h.loyal, 100) << "at most 100";
    EXPECT_EQ(h.action, 1) << "fitting does not use the hero up";

    // The second slot is independent of the first: the blade goes in while the fan is worn and
    // lifts strength from 50 to 58. Its row stays, since one of two pieces is left.
    EXPECT_EQ(Key(FitEquip(*store, hero.id, row(blade.id))), "str107");
    EXPECT_EQ(stock(), (std::map<int, int>{{blade.id, 1}}));
    h = HeroOf(hero.id);
    EXPECT_EQ(h.equip2, blade.id);
    EXPECT_EQ(h.strength, 58);

    // Both slots taken.
    CityEquip spareFan;
    spareFan.city = 1;
    spareFan.equip = fan.id;
    store->AddCityEquip(spareFan);
    // Each slot has its own refusal, str106 for the first and str109 for the second. Neither takes
    // a piece from the stock, as the next check shows.
    EXPECT_EQ(Key(FitEquip(*store, hero.id, row(fan.id))), "str106");
    EXPECT_EQ(Key(FitEquip(*store, hero.id, row(blade.id))), "str109");
    EXPECT_EQ(stock(), (std::map<int, int>{{fan.id, 1}, {blade.id, 1}}));

    h = HeroOf(hero.id);
    // Low enough that the loss of loyalty on removing would go below zero and has to stop at 0.
    h.loyal = 3;
    store->UpdateHero(h);
    // Removing undoes the fitting: wit goes from 55 back to 50, and the fan joins the one in
    // stock, which makes 2.
    EXPECT_EQ(Key(RemoveEquip(*store, hero.id, 1, fan.id)), "str108");
    EXPECT_EQ(stock(), (std::map<int, int>{{fan.id, 2}, {blade.id, 1}}));
    h = HeroOf(hero.id);
    EXPECT_EQ(h.equip1, 0);
    EXPECT_EQ(h.wit, 50);
    EXPECT_EQ(h.loyal, 0) << "at least 0";
    EXPECT_EQ(Key(RemoveEquip(*store, hero.id, 1, fan.id)), "str54") << "nothing left to remove";

    // Removing into a city without such a row starts one with a single piece.
    EXPECT_EQ(Key(RemoveEquip(*store, hero.id, 2, blade.id)), "str108");
    // The piece goes to the city passed in, here 2, though the hero was created in city 1. The
    // size is asserted first because the next line reads the first row.
    ASSERT_EQ(store->GetCityEquips(2).size(), 1u);
    EXPECT_EQ(store->GetCityEquips(2)[0].count, 1);
    // The strength falls back from 58 to 50, so the bonus goes with the piece.
    EXPECT_EQ(HeroOf(hero.id).strength, 50);
}

}  // namespace

namespace {

// Ties three functions together: MapReachable, which marks cities, CheckMapCity, which judges one,
// and ChooseMapCity, which acts. If one gained a rule that the others lack, the map would mark a
// city that the choice then refuses, or dim one that it takes.
TEST_F(TransferRulesTest, TheMapMarksExactlyTheCitiesItsChoiceWouldTake) {
    // A march from 1 on 3 already waits, so 3 is no longer a march target.
    StoreAttack(TaskType::kAttack, 1, 3);
    struct Case {
        const char* what;
        int purpose;
        // Compared as a list, so the cities have to come in ascending order of id.
        std::vector<int> reachable;  // from city 1
    };
    // For the march 2 is the player's own, 3 is already marched on and 5 is no neighbour, which
    // leaves 4. Under the two enemy purposes 3 stays in, because a waiting march does not matter
    // to them.
    const Case cases[] = {
        {"move: the other own cities", kMapMove, {2}},
        {"march: the enemy and unowned neighbours not already marched on", kMapMarch, {4}},
        {"enemy heroes: every city of another kingdom or none", kMapEnemyHeroes, {3, 4, 5}},
        {"enemy city: the same", kMapEnemyCity, {3, 4, 5}},
        {"transport: the other own cities", kMapTransport, {2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BattleData battle;
        battle.attHeroId = {hero.id};
        battle.attFood = 100;
        MapRequest req;
        req.purpose = c.purpose;
        req.cityId = 1;
        req.heroId = hero.id;
        req.battle = &battle;
        req.transport.startCityId = 1;
        req.transport.heroId = hero.id;
        req.transport.transportFood = 10;
        EXPECT_EQ(MapReachable(*store, req), c.reachable);
        // Each city marked is one the choice takes, each one dimmed it refuses, with the same
        // toast as the check.
        for (int city = 1; city <= 5; ++city) {
            SCOPED_TRACE(city);
            // Asked before the choice, since an accepted march adds a task that would make the
            // same check refuse.
            CommandResult check = CheckMapCity(*store, req, city);
            db::Transaction t(store->Db());  // rolled back: every choice starts from the same store
            MapChoice choice = ChooseMapCity(*store, req, city);
            EXPECT_EQ(check.done(), choice.next != MapNext::Stay);
            if (check.refused()) {
                EXPECT_EQ(Key(check), Key(choice.result));
            }
        }
    }
}

}  // namespace
