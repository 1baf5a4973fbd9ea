// Troops, equipment, moves, marches, defence and relief, as rules over a fixture store.
#include "commands/rules/military.h"

#include <functional>

#include "command_fixture.h"
#include "db/table.h"

using namespace commands;

namespace {

// One check run on a city and a hero that tweak has edited first. The refusal is the text as Said
// gives it: <40> is what the key str40 reads in this fixture.
struct CheckCase {
    const char* name;
    std::function<CommandResult(const City&, const Hero&)> check;
    std::function<void(City&, Hero&)> tweak;
    std::string refusal;  // "" = allowed
};

TEST_F(CommandTest, ChecksBeforeTheAmountDialogs) {
    // Cases come in pairs around a limit, such as 12 action points allowed and 11 refused. The
    // generic lambdas adapt checks that take just the hero to the common two-argument form.
    const std::vector<CheckCase> cases = {
        {"trade with 12 ap", [](auto&, auto& h) { return CheckChange(h); },
         [](City&, Hero& h) { h.ap = 12; }, ""},
        {"trade with 11 ap", [](auto&, auto& h) { return CheckChange(h); },
         [](City&, Hero& h) { h.ap = 11; }, "<40>"},
        {"conscription, city loyalty 0", CheckConscription, [](City& c, Hero&) { c.loyal = 0; },
         "<47>"},
        {"conscription, city loyalty checked before ap", CheckConscription,
         [](City& c, Hero& h) {
             // Both conditions fail here, so the answer <47> proves that city loyalty is tested
             // before action points. It also shows that a negative loyalty is refused like 0.
             c.loyal = -1;
             h.ap = 0;
         },
         "<47>"},
        {"conscription, 11 ap", CheckConscription, [](City&, Hero& h) { h.ap = 11; }, "<40>"},
        {"conscription, loyalty 1 with full ap", CheckConscription,
         [](City&, Hero& h) {
             h.loyal = 1;
             // Full action points leave the hero's loyalty of 1 as the reason for the refusal; at
             // 2 the next case passes.
             h.ap = 100;
         },
         "<48>"},
        {"conscription, loyalty 2", CheckConscription, [](City&, Hero& h) { h.loyal = 2; }, ""},
        {"allocation, nobody has soldiers", CheckAllocation,
         [](City& c, Hero& h) {
             c.soldiers = 0;
             h.soldiers = 0;
         },
         "<50>"},
        {"allocation, only the city", CheckAllocation,
         [](City& c, Hero& h) {
             // One soldier on either side is enough: this case has him in the city, the next with
             // the hero.
             c.soldiers = 1;
             h.soldiers = 0;
         },
         ""},
        {"allocation, only the hero", CheckAllocation,
         [](City& c, Hero& h) {
             c.soldiers = 0;
             h.soldiers = 1;
         },
         ""},
        {"unload, nothing worn", [](auto&, auto& h) { return CheckUnload(h); },
         [](City&, Hero& h) { h.equip1 = h.equip2 = 0; }, "<54>"},
        {"unload, second slot", [](auto&, auto& h) { return CheckUnload(h); },
         [](City&, Hero& h) {
             // Slot value 0 means nothing worn. A filled second slot has to count even when the
             // first is empty.
             h.equip1 = 0;
             h.equip2 = 4;
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // City and hero are built anew for each case and edited as local values, so no tweak
        // reaches the store or the next case.
        City city = CityRow(xiangping);
        Hero hero = testing_support::MakeHero("甲", kPlayer, xiangping);
        c.tweak(city, hero);
        CommandResult r = c.check(city, hero);
        EXPECT_EQ(r.refused(), !c.refusal.empty());
        EXPECT_EQ(r.refused() ? Said(r) : "", c.refusal);
    }
}

TEST_F(CommandTest, EquipmentRows) {
    // Has to run before the loop below adds stock, because it needs a city that owns no equipment.
    EXPECT_EQ(Said(CheckEquip(*store, xiangping)), "<53>");
    for (int equip : {3, 5, 3}) {
        CityEquip e;
        e.city = xiangping;
        e.equip = equip;
        store->AddCityEquip(e);
    }
    EXPECT_TRUE(CheckEquip(*store, xiangping).done());
    // Three stored pieces 3, 5, 3 fold into two rows. The vectors run in parallel: index 0 is
    // equipment 3 with count 2, index 1 is equipment 5 with count 1.
    EquipRows stock = StockRows(store->GetCityEquips(xiangping));
    EXPECT_EQ(stock.equipIds, (std::vector<int>{3, 5}));
    EXPECT_EQ(stock.equipCount, (std::vector<int>{2, 1}));

    Hero h;
    // The first slot is still empty, so it must give no row at all, not a row with id 0.
    h.equip2 = 7;
    EXPECT_EQ(WornRows(h).equipIds, std::vector<int>{7});
    h.equip1 = 2;
    EXPECT_EQ(WornRows(h).equipIds, (std::vector<int>{2, 7}));
    EXPECT_EQ(WornRows(h).equipCount, (std::vector<int>{1, 1}));
}

TEST_F(CommandTest, AMoveArrivesAtOnceAndCostsNothingElse) {
    int id = AddHero("赵云", kPlayer, xiangping, 80, [](Hero& h) { h.ap = 30; });
    int money = CityRow(xiangping).money;
    CommandResult r = Move(*store, id, beiping);
    Hero h = HeroRow(id);
    EXPECT_EQ(h.city, beiping);
    EXPECT_EQ(h.action, 0);
    // The move uses up the hero's turn, as action 0 shows, but takes none of the 30 action points.
    EXPECT_EQ(h.ap, 30);
    EXPECT_EQ(CityRow(xiangping).money, money);
    EXPECT_TRUE(r.tip);
    EXPECT_EQ(r.heroId, id);
    EXPECT_EQ(Said(r), "<58>");
}

TEST_F(CommandTest, AttackersAreCollectedUpToTen) {
    BattleData battle;
    for (int i = 0; i < 10; ++i) {
        Hero h = HeroRow(AddHero("将" + std::to_string(i), kPlayer, beiping));
        EXPECT_TRUE(AddAttacker(battle, h).done()) << i;
    }
    Hero eleventh = HeroRow(AddHero("十一", kPlayer, beiping));
    // The refused hero must not be added either, hence the size check that follows.
    EXPECT_EQ(Said(AddAttacker(battle, eleventh)), "<61>");
    EXPECT_EQ(battle.attHeroId.size(), 10u);

    BattleData fresh;
    // Edited as a copy and never stored, so AddAttacker has to judge the hero it is handed. The
    // refusal leaves the list empty, which is why CheckAttackers then answers <212>.
    Hero noSoldiers = eleventh;
    noSoldiers.soldiers = 0;
    EXPECT_EQ(Said(AddAttacker(fresh, noSoldiers)), "<60>");
    EXPECT_EQ(Said(CheckAttackers(fresh)), "<212>");
    EXPECT_TRUE(AddAttacker(fresh, eleventh).done());
    // Adding the same hero again reports success but leaves a single entry, so a repeated tap
    // cannot use up two of the ten places.
    EXPECT_TRUE(AddAttacker(fresh, eleventh).done());
    EXPECT_EQ(fresh.attHeroId, std::vector<int>{eleventh.id});
    EXPECT_TRUE(CheckAttackers(fresh).done());
}

// A stored attack between two cities, with the sign the campaign gives it.
void StoreAttack(DataService& store, int type, int from, int to, int sign = 0) {
    City a = *store.GetCityDetial(from), d = *store.GetCityDetial(to);
    BattleData b;
    b.attCityId = from;
    b.deffCityId = to;
    ActionTask t;
    t.type = type;
    // A sign of 0 asks for the real one, with the defender passed first. The real sign is a sum of
    // both city ids and both kingdoms, so an attack in the opposite direction gets the same value.
    t.sign = sign != 0 ? sign : TaskMgr::AttackSign(d, a);
    t.data = ToJsonText(b);
    store.AddTask(t);
}

// The step in before runs on the fresh store, ahead of the march, to plant a pending attack; an
// empty refusal means the march leaves.
struct MarchCase {
    const char* name;
    int from, to;
    std::function<void(CommandTest&)> before;
    std::string refusal;
};

TEST_F(CommandTest, MarchTargets) {
    auto none = [](CommandTest&) {};
    const std::vector<MarchCase> cases = {
        {"own city", beiping, xiangping, none, "请选择敌方城池～"},
        {"enemy neighbour", beiping, ji, none, ""},
        {"unowned neighbour", beiping, nanpi, none, ""},
        {"not a neighbour", beiping, julu, none, "<188>"},
        {"same march pending", beiping, ji,
         [](CommandTest& t) { StoreAttack(*t.store, TaskType::kAttack, t.beiping, t.ji); },
         "<192>"},
        {"their attack the other way pending", beiping, ji,
         [](CommandTest& t) { StoreAttack(*t.store, TaskType::kDefence, t.ji, t.beiping); },
         "<192>"},
        {"another pair with the same sign does not block", beiping, ji,
         [](CommandTest& t) {
             // An attack between two other cities whose ids and kingdoms add up the same.
             int sign = TaskMgr::AttackSign(t.CityRow(t.ji), t.CityRow(t.beiping));
             // Forces the sign of the beiping and ji pair onto an attack from julu to nanpi.
             // LeaveMarch must therefore compare the cities in the task's data, because equal sums
             // do not mean equal pairs.
             StoreAttack(*t.store, TaskType::kAttack, t.julu, t.nanpi, sign);
         },
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already called SetUp once. Calling it again gives each case a clean
        // start; a beiping to ji march left by an earlier case would refuse later ones with <192>.
        SetUp();
        c.before(*this);
        // Counted after the planted attack, so the difference below is the march's own task.
        size_t tasksBefore = Tasks().size();
        BattleData battle;
        battle.attHeroId = {AddHero("甲", kPlayer, c.from)};
        battle.attFood = 100;
        int food = CityRow(c.from).food;
        CommandResult r = LeaveMarch(*store, battle, c.from, c.to);
        EXPECT_EQ(r.refused() ? Said(r) : "", c.refusal);
        // A refusal has to leave no trace: no new task, no food taken, the hero still free to act.
        // A march that leaves adds one task, takes its 100 food and sets action to 0.
        EXPECT_EQ(Tasks().size(), tasksBefore + (c.refusal.empty() ? 1 : 0));
        EXPECT_EQ(CityRow(c.from).food, food - (c.refusal.empty() ? 100 : 0));
        EXPECT_EQ(HeroRow(battle.attHeroId[0]).action, c.refusal.empty() ? 0 : 1);
    }
}

TEST_F(CommandTest, TheMarchTaskCarriesItsRecordUnderTheExactKeys) {
    std::vector<int> ids = {AddHero("甲", kPlayer, beiping, 50, [](Hero& h) { h.loyal = 2; }),
                            AddHero("乙", kPlayer, beiping, 60, [](Hero& h) { h.loyal = 3; }),
                            AddHero("丙", kPlayer, beiping, 70, [](Hero& h) { h.loyal = 80; })};
    // The shared record still holds what the last battle left in it.
    BattleData shared;
    shared.DayNum = 7;
    shared.deffBattle = true;
    shared.deffHeroId = {99};
    shared.deffFood = 42;
    shared.myPieces = std::vector<Piece>{Piece{}};
    // Chosen in another order than they were created, so the stored list shows that the player's
    // order is kept and not sorted by id.
    for (int id : {ids[2], ids[0], ids[1]}) shared.attHeroId.push_back(id);
    shared.attFood = 1234;

    CommandResult r = LeaveMarch(*store, shared, beiping, ji);
    ASSERT_TRUE(r.done());
    EXPECT_EQ(Said(r), "<187>");
    EXPECT_EQ(r.refreshCity, beiping);

    ASSERT_EQ(Tasks().size(), 1u);
    ActionTask task = Tasks()[0];
    EXPECT_EQ(task.type, 3);
    // The sum spelled out: the target city and its kingdom 2, then the home city and the player's
    // kingdom.
    EXPECT_EQ(task.sign, ji + 2 + beiping + kPlayer);
    db::Json j = db::Json::parse(*task.data);
    std::set<std::string> keys;
    for (auto it = j.begin(); it != j.end(); ++it) keys.insert(it.key());
    // Compares the whole set, so a renamed key fails and so does an extra one. The pieces left in
    // the shared record must not appear as keys.
    EXPECT_EQ(keys, (std::set<std::string>{"DayNum", "deffBattle", "attHeroId", "deffHeroId",
                                           "attFood", "attCityId", "deffFood", "deffCityId"}));
    EXPECT_EQ(j["DayNum"], 1);
    EXPECT_EQ(j["deffBattle"], false);
    EXPECT_EQ(j["attHeroId"], (db::Json{ids[2], ids[0], ids[1]}));
    EXPECT_EQ(j["deffHeroId"], db::Json::array());
    EXPECT_EQ(j["attFood"], 1234);
    EXPECT_EQ(j["attCityId"], beiping);
    EXPECT_EQ(j["deffCityId"], ji);
    EXPECT_EQ(j["deffFood"], 0);
    BattleData back = BattleDataFromText(*task.data);
    EXPECT_FALSE(back.myPieces || back.oppPieces || back.diePieces);

    // Marching takes 2 loyalty from a hero who has more than 2: 2 stays 2, 3 becomes 1, 80 becomes
    // 78.
    EXPECT_EQ(HeroRow(ids[0]).loyal, 2);
    EXPECT_EQ(HeroRow(ids[1]).loyal, 1);
    EXPECT_EQ(HeroRow(ids[2]).loyal, 78);
    for (int id : ids) EXPECT_EQ(HeroRow(id).action, 0);
    EXPECT_EQ(CityRow(beiping).food, 5000 - 1234);
}

TEST_F(CommandTest, AMarchNeverTakesMoreFoodThanTheCityHas) {
    EditCity(beiping, [](City& c) { c.food = 300; });
    BattleData battle;
    battle.attHeroId = {AddHero("甲", kPlayer, beiping)};
    battle.attFood = 900;
    ASSERT_TRUE(LeaveMarch(*store, battle, beiping, ji).done());
    EXPECT_EQ(CityRow(beiping).food, 0);
    // The record holds the 300 really taken, not the 900 asked for, so the army never carries food
    // that no city gave.
    EXPECT_EQ(BattleDataFromText(*Tasks()[0].data).attFood, 300);
    battle.attFood = 0;
    // Aimed at nanpi because the march to ji is now pending and would be refused with <192> before
    // the missing food could be seen.
    EXPECT_EQ(Said(LeaveMarch(*store, battle, beiping, nanpi)), "<123>");
}

TEST_F(CommandTest, DefendersAreChosenUpToTenAndTheRecordIsWrittenBack) {
    std::vector<int> chosen;
    // A hero without soldiers may defend, though AddAttacker refuses one. He fills the first of
    // the ten places, so the loop below adds nine.
    Hero unarmed = HeroRow(AddHero("无兵", kPlayer, beiping, 50, [](Hero& h) { h.soldiers = 0; }));
    EXPECT_TRUE(AddDefender(chosen, unarmed).done());
    for (int i = 1; i < 10; ++i)
        EXPECT_TRUE(
            AddDefender(chosen, HeroRow(AddHero("守" + std::to_string(i), kPlayer, beiping)))
                .done());
    EXPECT_EQ(Said(AddDefender(chosen, HeroRow(AddHero("多", kPlayer, beiping)))), "<65>");
    ASSERT_EQ(chosen.size(), 10u);

    BattleData attack;
    attack.deffBattle = true;
    attack.attCityId = ji;
    attack.deffCityId = beiping;
    attack.attFood = 800;
    attack.attHeroId = {AddHero("张辽", 2, ji)};
    ActionTask task;
    task.type = TaskType::kDefence;
    task.sign = TaskMgr::AttackSign(CityRow(beiping), CityRow(ji));
    task.data = ToJsonText(attack);
    store->AddTask(task);

    // Refused without defenders, and the city's food stays untouched, so the same task can be
    // started properly afterwards.
    EXPECT_EQ(Said(StartDefence(*store, task, attack, {})), "<21>");
    EXPECT_EQ(CityRow(beiping).food, 5000);

    ASSERT_TRUE(StartDefence(*store, task, attack, chosen).done());
    EXPECT_EQ(CityRow(beiping).food, 0);
    // Read back from the store, so the defenders and the food must have been written into the
    // task. All 5000 food moves from the city to the defence, and the attackers stay as they were.
    BattleData stored = BattleDataFromText(*store->GetActionTask(TaskType::kDefence)->data);
    EXPECT_EQ(stored.deffHeroId, chosen);
    EXPECT_EQ(stored.deffFood, 5000);
    EXPECT_EQ(stored.attHeroId, attack.attHeroId);
    EXPECT_TRUE(stored.deffBattle);
    EXPECT_FALSE(stored.myPieces);
}

TEST_F(CommandTest, ReliefGrantedOrRefused) {
    // Relief hands out equipment 1, which has to exist in the catalogue before any can be added to
    // the city's stock.
    Equip sword;
    sword.id = 1;
    sword.name = "青釭剑";
    sword.type = 2;
    db::Insert(store->Db(), sword);
    int caller = AddHero("简雍", kPlayer, xiangping);
    City before = CityRow(xiangping);

    CommandResult refused = ReliefRefused();
    EXPECT_EQ(Said(refused), "<63>");
    EXPECT_EQ(HeroRow(caller).action, 1);

    // Both cases run on the same store and add up: the stock count goes from 1 to 2, and the
    // totals at the end are twice one grant.
    struct Case {
        const char* name;
        std::optional<int> hero;
        int stockAfter;
    };
    for (const Case& c : {Case{"with the calling hero", caller, 1},
                          Case{"after the list changed: no hero", std::nullopt, 2}}) {
        SCOPED_TRACE(c.name);
        CommandResult r = GrantRelief(*store, xiangping, c.hero);
        EXPECT_EQ(Said(r), "<62>");
        EXPECT_EQ(r.refreshCity, xiangping);
        auto stock = store->GetCityEquips(xiangping);
        // A second piece raises the count of the existing row instead of adding a row.
        ASSERT_EQ(stock.size(), 1u);
        EXPECT_EQ(stock[0].equip, 1);
        EXPECT_EQ(stock[0].count, c.stockAfter);
    }
    City after = CityRow(xiangping);
    EXPECT_EQ(after.money, before.money + 2 * 1200);
    EXPECT_EQ(after.food, before.food + 2 * 900);
    EXPECT_EQ(after.soldiers, before.soldiers + 2 * 1500);
    // Set by the first grant, which named the caller; the grant without a hero still delivers the
    // goods.
    EXPECT_EQ(HeroRow(caller).action, 0);
}

TEST_F(CommandTest, ReliefWithoutEquipmentOneInTheCatalogueAddsNoStrayStock) {
    // No equipment was inserted here, so the stock must stay empty while the 1200 money still
    // arrives on top of the starting 1000.
    GrantRelief(*store, beiping, std::nullopt);
    EXPECT_TRUE(store->GetCityEquips(beiping).empty());
    EXPECT_EQ(CityRow(beiping).money, 1000 + 1200);
}

}  // namespace
