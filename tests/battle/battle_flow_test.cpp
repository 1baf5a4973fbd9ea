/*
 * Tests BattleFlow against a campaign store: placing armies, resuming a saved battle, attacks,
 * food, the ways a battle can end, the daily save and whole automatic battles. A test fills a
 * Campaign with cities and heroes, describes the battle in a BattleData and hands it to InitData
 * before using the flow. A day is driven in the order Turn, computer phase, AfterComputerPhase,
 * NextDay, RefreshFood; tests that don't need the first two leave them out. The end of a battle is
 * handed out once, by whichever call finds it. Soldiers are checked in the store as well as in the
 * flow's piece lists, since both must agree.
 */
#include "battle/battle_flow.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "tests/battle/flow_fixture.h"

namespace {

using flowtest::Campaign;
using flowtest::OpenField;

// --- set-up ---------------------------------------------------------------------------------

struct SetupCase {
    const char* name;
    int myCity, oppCity;
    bool deffBattle;
    int expectMyType;
};

// A failing row is named in the output.
void PrintTo(const SetupCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowSetup : public ::testing::TestWithParam<SetupCase> {};

// City ids alone pick the side: the lower id is side 1, whoever attacks. deffBattle picks which
// food and hero list are the player's. A defender at city 12 against 5 is therefore side 2 with
// 500 food, and the computer is side 3 - 2 = 1 with 300.
TEST_P(FlowSetup, SidesByCityIdOrderAndStartCells) {
    const SetupCase& c = GetParam();
    Campaign camp;
    int lo = std::min(c.myCity, c.oppCity), hi = std::max(c.myCity, c.oppCity);
    camp.AddCity(lo, lo == c.myCity ? 1 : 2);
    camp.AddCity(hi, hi == c.myCity ? 1 : 2);
    std::vector<int> mine = camp.Army(1, c.myCity, 4);
    std::vector<int> theirs = camp.Army(2, c.oppCity, 3);
    BattleData d;
    d.deffBattle = c.deffBattle;
    // BattleData speaks of attacker and defender, not of mine and theirs, so cities and heroes
    // trade places when the player defends.
    d.attCityId = c.deffBattle ? c.oppCity : c.myCity;
    d.deffCityId = c.deffBattle ? c.myCity : c.oppCity;
    d.attHeroId = c.deffBattle ? theirs : mine;
    d.deffHeroId = c.deffBattle ? mine : theirs;
    d.attFood = 300;
    d.deffFood = 500;
    Rng rng(1);
    BattleFlow flow(*camp.store, rng);
    auto map = OpenField();
    // Without saved piece lists InitData places hero i on start cell i of its side, using the
    // board passed in here.
    flow.InitData(d, std::nullopt, map);
    EXPECT_EQ(flow.myType, c.expectMyType);
    EXPECT_EQ(flow.oppType, 3 - c.expectMyType);
    EXPECT_EQ(flow.myCity.id, c.myCity);
    EXPECT_EQ(flow.oppCity.id, c.oppCity);
    EXPECT_EQ(flow.myFood, c.deffBattle ? 500 : 300);
    EXPECT_EQ(flow.oppFood, c.deffBattle ? 300 : 500);
    ASSERT_EQ(flow.myPieceList.size(), 4u);
    ASSERT_EQ(flow.oppPieceList.size(), 3u);
    for (std::size_t i = 0; i < 4; ++i) {
        const Piece& p = flow.myPieceList[i];
        EXPECT_EQ(p.heroId, mine[i]);
        EXPECT_EQ(p.x, map->StartCells(flow.myType)[i]->x);
        EXPECT_EQ(p.y, map->StartCells(flow.myType)[i]->y);
        EXPECT_EQ(p.type, flow.myType);
        EXPECT_TRUE(p.moveAble);  // the player's pieces may act at once
        EXPECT_EQ(p.maxSoldiers, 1200);
    }
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(flow.oppPieceList[i].y, map->StartCells(flow.oppType)[i]->y);
        EXPECT_FALSE(flow.oppPieceList[i].moveAble);
    }
    EXPECT_FALSE(flow.TakeEnd());
}

// The rows cross attack and defence with the player holding the lower and the higher city. Each
// name becomes part of the test's name, so it must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Cases, FlowSetup,
                         ::testing::Values(SetupCase{"attack_from_lower", 5, 12, false, 1},
                                           SetupCase{"attack_from_higher", 12, 5, false, 2},
                                           SetupCase{"defend_lower", 5, 12, true, 1},
                                           SetupCase{"defend_higher", 12, 5, true, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// The higher city attacks here, yet the map is still looked up as 1-2, and the attacker takes the
// start cells of side 2.
TEST(FlowSetupMap, LoadsTheMapOfTheTwoCitiesInAscendingOrder) {
    Campaign camp;
    camp.AddCity(1, 1);
    camp.AddCity(2, 2);
    BattleData d;
    d.attCityId = 2;
    d.deffCityId = 1;
    d.attHeroId = camp.Army(1, 2, 2);
    d.deffHeroId = camp.Army(2, 1, 2);
    Rng rng(1);
    BattleFlow flow(*camp.store, rng);
    flow.InitData(d);  // Map/1-2 from the shipped maps
    BattleMap shipped = LoadBattleMap(TAVROSK_TEST_ASSETS, 1, 2);
    EXPECT_EQ(flow.myPieceList[0].x, shipped.army2[0]->x);  // city 2 is side 2
    EXPECT_EQ(flow.myPieceList[0].y, shipped.army2[0]->y);
    d.attCityId = 98;
    d.deffCityId = 99;  // no map for this pair
    EXPECT_THROW(flow.InitData(d), BattleMapError);
}

// A resumed battle draws on two places: cell, side and maxSoldiers come from the saved pieces, the
// current soldiers from the hero rows in the store. A saved living piece whose row now has 0
// soldiers joins the dead.
TEST(FlowSetupResume, SavedPiecesWithStoreSoldiersHiddenDeadAndFood) {
    Campaign camp;
    camp.AddCity(1, 1, 0);
    camp.AddCity(2, 2);
    std::vector<int> mine = camp.Army(1, 1, 3);
    std::vector<int> theirs = camp.Army(2, 2, 3);
    // The store holds the soldiers as the battle left them.
    Hero h = camp.HeroRow(mine[1]);
    h.soldiers = 640;
    camp.store->UpdateHero(h);
    Hero emptied = camp.HeroRow(theirs[2]);
    emptied.soldiers = 0;
    camp.store->UpdateHero(emptied);

    BattleData d;
    d.deffBattle = true;
    d.attCityId = 2;
    d.deffCityId = 1;
    d.attHeroId = theirs;
    d.deffHeroId = mine;
    d.attFood = 90;
    d.deffFood = 0;
    d.DayNum = 7;
    // No soldiers are set here, so a count seen after InitData can only come from the store.
    auto piece = [](int hero, int x, int y, int type, int maxS) {
        Piece p;
        p.heroId = hero;
        p.x = x;
        p.y = y;
        p.type = type;
        p.maxSoldiers = maxS;
        return p;
    };
    d.myPieces =
        std::vector<Piece>{piece(mine[0], 10, 20, 1, 1200), piece(mine[1], 11, 20, 1, 999)};
    d.oppPieces = std::vector<Piece>{piece(theirs[0], 10, 25, 2, 1200),
                                     piece(theirs[2], 12, 25, 2, 1200)};  // 0 soldiers now
    // The test never empties the store rows of these two heroes. Being in the saved dead list is
    // enough to keep them dead.
    d.diePieces =
        std::vector<Piece>{piece(mine[2], 3, 4, 1, 1200), piece(theirs[1], 5, 6, 2, 1200)};
    ActionTask task = camp.StoreTask(d, 114);
    Rng rng(2);
    BattleFlow flow(*camp.store, rng);
    flow.InitData(d, task, OpenField());
    EXPECT_EQ(flow.DayNum, 7);
    EXPECT_TRUE(flow.MyFoodUnlimited());  // a defender with no food
    ASSERT_EQ(flow.myPieceList.size(), 2u);
    EXPECT_EQ(flow.myPieceList[1].x, 11);
    EXPECT_EQ(flow.myPieceList[1].y, 20);
    EXPECT_EQ(flow.myPieceList[1].soldiers, 640);     // from the store
    EXPECT_EQ(flow.myPieceList[1].maxSoldiers, 999);  // as saved
    ASSERT_EQ(flow.oppPieceList.size(), 1u);
    // A piece whose hero has no soldiers now is hidden among the dead, in placing order: the
    // computer's saved pieces are placed before the saved dead.
    ASSERT_EQ(flow.diePieceList.size(), 3u);
    EXPECT_EQ(flow.diePieceList[0].heroId, theirs[2]);
    EXPECT_EQ(flow.diePieceList[1].heroId, mine[2]);
    EXPECT_EQ(flow.diePieceList[2].heroId, theirs[1]);
    EXPECT_EQ(flow.diePieceList[2].type, 2);  // a saved dead piece keeps its side
    EXPECT_FALSE(flow.TakeEnd());

    // Empty saved lists: a saved battle without pieces ends at once.
    d.myPieces = std::vector<Piece>{};
    // An empty list that is set differs from an unset one: unset lists mean a fresh battle with
    // heroes placed on start cells, empty ones a saved battle in which nobody is left.
    d.oppPieces = std::vector<Piece>{};
    d.diePieces = std::vector<Piece>{};
    flow.InitData(d, task, OpenField());
    auto end = flow.TakeEnd();
    ASSERT_TRUE(end);
    // Both sides are empty here, and the player's loss is the one reported.
    EXPECT_EQ(end->reason, BattleEndReason::PlayerDestroyed);
    EXPECT_FALSE(flow.TakeEnd());
}

// A fresh battle sends heroes with 0 soldiers straight to the dead, which can decide it before a
// first move. The player's 800, 0 and 500 give two living pieces, and one dead piece from each
// side makes two.
TEST(FlowSetupFresh, HeroWithoutSoldiersStartsDestroyed) {
    Campaign camp;
    camp.AddCity(1, 1);
    camp.AddCity(2, 2);
    BattleData d;
    d.attCityId = 1;
    d.deffCityId = 2;
    d.attHeroId = {camp.AddHero(1, 1, 800), camp.AddHero(1, 1, 0), camp.AddHero(1, 1, 500)};
    d.deffHeroId = {camp.AddHero(2, 2, 0)};
    Rng rng(3);
    BattleFlow flow(*camp.store, rng);
    auto map = OpenField();
    flow.InitData(d, std::nullopt, map);
    ASSERT_EQ(flow.myPieceList.size(), 2u);
    EXPECT_EQ(flow.myPieceList[1].x, map->army1[2]->x);  // keeps the third start cell
    ASSERT_EQ(flow.diePieceList.size(), 2u);
    auto end = flow.TakeEnd();  // the defender has no living piece
    ASSERT_TRUE(end);
    EXPECT_TRUE(end->playerWon);
    EXPECT_EQ(end->reason, BattleEndReason::ComputerDestroyed);
}

// --- attacks, food, the end -------------------------------------------------------------------

struct Duel {
    // Two player heroes against one of the computer's. The flow is built from camp's store and
    // from rng, and members are constructed in declaration order, so camp and rng have to stay
    // above it.
    Campaign camp;
    Rng rng{11};
    BattleFlow flow{*camp.store, rng};
    std::vector<int> mine, theirs;
    // Food is given per player, not per role: with deff set, myFood goes in as the defender's food
    // and oppFood as the attacker's.
    explicit Duel(bool deff = false, int myFood = 1000, int oppFood = 1000, int soldiers = 1200) {
        camp.AddCity(1, 1);
        camp.AddCity(2, 2);
        mine = {camp.AddHero(1, 1, soldiers), camp.AddHero(1, 1, soldiers)};
        theirs = {camp.AddHero(2, 2, soldiers)};
        BattleData d;
        d.deffBattle = deff;
        d.attCityId = deff ? 2 : 1;
        d.deffCityId = deff ? 1 : 2;
        d.attHeroId = deff ? theirs : mine;
        d.deffHeroId = deff ? mine : theirs;
        d.attFood = deff ? oppFood : myFood;
        d.deffFood = deff ? myFood : oppFood;
        ActionTask task = camp.StoreTask(d, deff ? 114 : 3);
        flow.InitData(d, task, OpenField(1));  // the sides face each other, one row apart
    }
};

// For a move by the player Attack rolls the damage itself and writes the target's soldiers and the
// attacker's experience to the store before it returns. Result 2 is a hit the target survives, 1 a
// hit that destroys it, and 0 means there was no target.
TEST(FlowAttack, PlayerRollsDamageExperienceAndStoreAtOnce) {
    Duel duel;
    BattleFlow& f = duel.flow;
    // A copy, because Attack changes the piece in the list while its old values are still needed.
    const Piece target = f.oppPieceList[0];
    int expBefore = duel.camp.HeroRow(duel.mine[0]).exp;
    AttackOutcome a = f.Attack(duel.mine[0], target.x, target.y, 99999, std::nullopt, false);
    EXPECT_EQ(a.result, 2);
    EXPECT_EQ(a.defHeroId, target.heroId);
    EXPECT_LT(a.shownHurt, 1200);  // rolled here, the passed damage ignored
    EXPECT_EQ(f.oppPieceList[0].soldiers, 1200 - a.shownHurt);
    EXPECT_EQ(duel.camp.HeroRow(target.heroId).soldiers, 1200 - a.shownHurt);
    int gained = duel.camp.HeroRow(duel.mine[0]).exp - expBefore;
    EXPECT_GE(gained, 0);
    EXPECT_LT(gained, 10);
    // No target: nothing changes.
    AttackOutcome none = f.Attack(duel.mine[0], 0, 0, 5, std::nullopt, false);
    EXPECT_EQ(none.result, 0);
    // A decided move (the automatic phase) uses the AI's damage.
    AttackOutcome decided = f.Attack(duel.mine[1], target.x, target.y, 30, std::nullopt, true);
    EXPECT_EQ(decided.shownHurt, 30);
}

struct EndCase {
    const char* name;
    bool deffBattle;
    int myFood, oppFood;
    int soldiers;
    enum { KillAll, LoseAll, Starve, Day30, Retreat } how;
    BattleEndReason reason;
    bool playerWon;
};

// A failing row is named in the output.
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class FlowEnd : public ::testing::TestWithParam<EndCase> {};

// Each row drives one battle to its end and collects what every end-reporting call returns. Three
// more checks follow, and the list must still hold a single result, so an end reported twice, or
// by two different calls, fails the row.
TEST_P(FlowEnd, ReachesTheEndExactlyOnce) {
    const EndCase& c = GetParam();
    Duel duel(c.deffBattle, c.myFood, c.oppFood, c.soldiers);
    BattleFlow& f = duel.flow;
    std::vector<BattleEndResult> ends;
    auto take = [&](std::optional<BattleEndResult> e) {
        if (e) ends.push_back(*e);
    };
    switch (c.how) {
        case EndCase::KillAll: {
            // Copied because 5000 damage against 1200 soldiers takes the piece out of the living
            // list.
            const Piece t = f.oppPieceList[0];
            AttackOutcome a = f.Attack(duel.mine[0], t.x, t.y, 5000, std::nullopt, true);
            EXPECT_EQ(a.result, 1);
            // This only asks whether the battle is over; the end itself is still handed out by the
            // next call.
            EXPECT_TRUE(f.CheckWarComplete());
            take(f.AfterComputerPhase());
            break;
        }
        case EndCase::LoseAll:
            for (int hero : duel.mine) {
                // Looked up afresh for each hero, since losing the first piece changes the list.
                Piece* p = f.FindPiece(hero);
                ASSERT_NE(p, nullptr);
                f.Attack(duel.theirs[0], p->x, p->y, 5000, std::nullopt, true);
            }
            take(f.AfterComputerPhase());
            break;
        case EndCase::Starve:
            // Nothing is eaten on day 1. RefreshFood charges the first ration on day 2, and having
            // exactly none left already counts as starving: 48 - 48 = 0 for the player's two
            // heroes, 24 - 24 = 0 for the computer's one.
            take(f.AfterComputerPhase());
            f.NextDay();
            take(f.RefreshFood().end);
            break;
        case EndCase::Day30:
            // 29 passes take the flow from day 1 to day 30. The limit falls after the computer's
            // phase of day 30, not on reaching that day, so no end has been collected when the
            // loop finishes.
            for (int day = 1; day < 30; ++day) {
                take(f.AfterComputerPhase());
                f.NextDay();
                take(f.RefreshFood().end);
            }
            EXPECT_EQ(f.DayNum, 30);
            EXPECT_TRUE(ends.empty());
            take(f.AfterComputerPhase());
            break;
        case EndCase::Retreat:
            take(f.Retreat());
            break;
    }
    // Every later end check finds the battle decided.
    take(f.CheckGameOver());
    take(f.AfterComputerPhase());
    take(f.Retreat());
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].reason, c.reason);
    EXPECT_EQ(ends[0].playerWon, c.playerWon);
    EXPECT_EQ(ends[0].battleData.deffBattle, c.deffBattle);
    EXPECT_TRUE(ends[0].actionTask.has_value());
}

// 2 × 1200 soldiers eat 48 a day; 1200 eat 24.
INSTANTIATE_TEST_SUITE_P(
    Cases, FlowEnd,
    ::testing::Values(EndCase{"all_enemies_destroyed", false, 1000, 1000, 1200, EndCase::KillAll,
                              BattleEndReason::ComputerDestroyed, true},
                      EndCase{"all_mine_destroyed", true, 1000, 1000, 1200, EndCase::LoseAll,
                              BattleEndReason::PlayerDestroyed, false},
                      EndCase{"player_attacker_starves", false, 48, 1000, 1200, EndCase::Starve,
                              BattleEndReason::PlayerStarved, false},
                      EndCase{"computer_attacker_starves", true, 1000, 24, 1200, EndCase::Starve,
                              BattleEndReason::ComputerStarved, true},
                      EndCase{"day30_defence_holds", true, 0, 100000, 1200, EndCase::Day30,
                              BattleEndReason::DayLimit, true},
                      EndCase{"day30_attack_fails", false, 100000, 0, 1200, EndCase::Day30,
                              BattleEndReason::DayLimit, false},
                      EndCase{"retreat", true, 1000, 1000, 1200, EndCase::Retreat,
                              BattleEndReason::Retreat, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A defender's food running out is reported but doesn't end the battle. The player's 10 cannot
// cover 48, so it becomes 0 and counts as unlimited, while the attacking computer pays its 24.
TEST(FlowFood, DefenderNeverStarvesAndTheDayIsSaved) {
    Duel duel(true, 10, 100000);
    BattleFlow& f = duel.flow;
    f.Turn();
    EXPECT_FALSE(f.AfterComputerPhase());
    f.NextDay();
    FoodOutcome food = f.RefreshFood();
    EXPECT_TRUE(food.myFoodOut);
    EXPECT_FALSE(food.end);
    EXPECT_TRUE(f.MyFoodUnlimited());
    EXPECT_EQ(f.oppFood, 100000 - 24);
    // The record in the store is the day's save.
    auto task = duel.camp.store->GetActionTask(114);
    ASSERT_TRUE(task);
    BattleData saved = BattleDataFromText(task->data.value_or(""));
    EXPECT_EQ(saved.DayNum, 2);
    EXPECT_EQ(saved.deffFood, 0);
    EXPECT_EQ(saved.attFood, 100000 - 24);
    ASSERT_TRUE(saved.myPieces && saved.oppPieces && saved.diePieces);
    EXPECT_EQ(saved.myPieces->size(), 2u);
    EXPECT_EQ(saved.oppPieces->size(), 1u);
    EXPECT_TRUE(f.myPieceList[0].moveAble);  // the new day's phase
}

// A new day that cannot be stored (a full disk) goes on: the player's pieces may act, the store
// keeps the last day saved, and once there is room the next day's save writes everything.
TEST(FlowFood, ADayThatCannotBeSavedGoesOnAndTheNextDaySaves) {
    Duel duel(true, 10, 100000);
    BattleFlow& f = duel.flow;
    db::Database& db = duel.camp.store->Db();
    // The text saved at set-up, kept to compare with after the failed save. Duel stores the task
    // under 114 when the player defends.
    const std::string stored = duel.camp.store->GetActionTask(114)->data.value_or("");
    // The trigger makes SQLite reject each update of the task table with the message a full disk
    // would give, while reads still work.
    db.Execute(
        "CREATE TRIGGER full BEFORE UPDATE ON \"ActionTask\" "
        "BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END");
    f.Turn();
    EXPECT_FALSE(f.AfterComputerPhase());
    f.NextDay();
    FoodOutcome food;
    // The failure has to come back as saveFailed and not as an exception, with the day counted and
    // the pieces freed as usual.
    EXPECT_NO_THROW(food = f.RefreshFood());
    EXPECT_TRUE(food.saveFailed);
    EXPECT_FALSE(food.end);
    EXPECT_EQ(f.DayNum, 2);
    EXPECT_TRUE(f.myPieceList[0].moveAble) << "the battle is stuck";
    EXPECT_EQ(duel.camp.store->GetActionTask(114)->data.value_or(""), stored);

    db.Execute("DROP TRIGGER full");
    f.Turn();
    EXPECT_FALSE(f.AfterComputerPhase());
    f.NextDay();
    food = f.RefreshFood();
    EXPECT_FALSE(food.saveFailed);
    BattleData saved = BattleDataFromText(duel.camp.store->GetActionTask(114)->data.value_or(""));
    EXPECT_EQ(saved.DayNum, 3);
    // Compared with the flow's own figure, so food eaten on the unsaved day must be reflected in
    // this save too.
    EXPECT_EQ(saved.attFood, f.oppFood);
}

// --- a computer phase and whole battles ------------------------------------------------------

TEST(FlowPhase, PlayedMovesCarryTheDamageTheAIDecided) {
    Campaign camp;
    camp.AddCity(1, 1);
    camp.AddCity(2, 2);
    BattleData d;
    d.attCityId = 1;
    d.deffCityId = 2;
    d.attHeroId = camp.Army(1, 1, 10, 900);
    d.deffHeroId = camp.Army(2, 2, 10, 900);
    d.attFood = d.deffFood = 100000;
    Rng rng(5);
    BattleFlow f(*camp.store, rng);
    f.InitData(d, std::nullopt, OpenField(4));
    f.Turn();
    PhaseOrder order = f.BeginPhase(false);
    std::vector<Move> posted;
    std::vector<Move> moves = order.Decide([&](const Move& m) { posted.push_back(m); });
    // The callback gets each move as it is decided, and together they must equal the returned
    // list, order included.
    ASSERT_EQ(posted, moves);
    int hits = 0;
    for (const Move& m : moves) {
        // Read before the move is played, because playing it lowers the count. It stays 0 for a
        // move without a target cell.
        int before = 0;
        if (m.attackCell)
            if (const Piece* t = f.GetPieceByXY(m.attackCell->x, m.attackCell->y))
                before = t->soldiers;
        auto played = f.PlayMove(m);
        ASSERT_NE(played.heroId, 0);
        const Piece* moved = f.FindPiece(played.heroId);
        ASSERT_NE(moved, nullptr);
        EXPECT_EQ(moved->x, m.endCell->x);
        EXPECT_EQ(moved->y, m.endCell->y);
        EXPECT_FALSE(moved->moveAble);
        if (played.attack.result != 0) {
            ++hits;
            EXPECT_EQ(played.attack.shownHurt, std::min(m.attackHurt, before));
        }
    }
    EXPECT_GT(hits, 0);
    // The board is what the AI's model expected: every piece on its own cell.
    std::set<std::pair<int, int>> cells;
    for (const auto* list : {&f.myPieceList, &f.oppPieceList})
        for (const Piece& p : *list) EXPECT_TRUE(cells.insert({p.x, p.y}).second);
}

// Ten heroes a side for whole battles. At 1 food per 50 soldiers the attackers' 15000 eat 300 a
// day, so 2000 food covers six new days at full strength, and starvation can end the battle well
// before day 30.
struct Armies {
    Campaign camp;
    BattleData data;
    ActionTask task;
    Armies() {
        camp.AddCity(1, 1);
        camp.AddCity(2, 2);
        data.attCityId = 1;
        data.deffCityId = 2;
        data.attHeroId = camp.Army(1, 1, 10, 1500);
        data.deffHeroId = camp.Army(2, 2, 10, 1500);
        data.attFood = 2000;
        data.deffFood = 5000;
        task = camp.StoreTask(data);
    }
};

// Fights the same battle twice from seed 77 and compares a text of what each run left behind. Each
// run needs its own Armies, because a battle writes its losses to the store; the map is const and
// can be shared.
TEST(FlowHeadless, WholeBattleEndsAndReplaysFromItsSeed) {
    auto map = std::make_shared<const BattleMap>(boardgen::GenerateMap(21));
    std::vector<std::string> runs;
    for (int run = 0; run < 2; ++run) {
        Armies a;
        int moves = 0;
        BattleEndResult r =
            FightBattle(*a.camp.store, a.data, a.task, 77, map,
                        [&](const BattleFlow& f, const Move&, const BattleFlow::PlayedMove&, bool) {
                            ++moves;
                            std::set<std::pair<int, int>> cells;
                            for (const auto* l : {&f.myPieceList, &f.oppPieceList})
                                for (const Piece& p : *l)
                                    EXPECT_TRUE(cells.insert({p.x, p.y}).second);
                        });
        EXPECT_GT(moves, 0);
        EXPECT_LE(r.day, 30);
        // If neither side is wiped out, the battle ended on the day limit or by the player's
        // hunger. The computer defends here, and a defender does not starve.
        EXPECT_TRUE(r.myPieceList.empty() || r.oppPieceList.empty() ||
                    r.reason == BattleEndReason::DayLimit ||
                    r.reason == BattleEndReason::PlayerStarved);
        // The store holds the soldiers of every piece.
        for (const auto* l : {&r.myPieceList, &r.oppPieceList, &r.diePieceList})
            for (const Piece& p : *l) EXPECT_EQ(a.camp.HeroRow(p.heroId).soldiers, p.soldiers);
        // Pieces enter the signature in list order, so even the same pieces in another order show
        // up as a difference.
        std::string sig = std::string(BattleEndReasonName(r.reason)) + "/" + std::to_string(r.day) +
                          "/" + ToJsonText(r.battleData);
        for (const auto* l : {&r.myPieceList, &r.oppPieceList, &r.diePieceList})
            for (const Piece& p : *l)
                sig += "|" + std::to_string(p.heroId) + ":" + std::to_string(p.x) + "," +
                       std::to_string(p.y) + "," + std::to_string(p.soldiers);
        runs.push_back(sig);
    }
    EXPECT_EQ(runs[0], runs[1]);
}

}  // namespace
