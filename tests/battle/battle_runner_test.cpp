/*
 * Plays complete battles with RunBattle, without a store, and checks the results and, in the
 * seeded cases, the board after each move. Field ties a map, a stratagem book and a setup
 * together; a test adds heroes, may choose the attacking and the player's side, and passes a
 * seeded Rng. A battle ends with one side wiped out, the attacker starved or day 30 reached, and
 * the defender wins the last two. The walled map keeps the armies apart where food and days should
 * decide.
 */
#include "battle/battle_runner.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>

#include "tests/battle/board_gen.h"

namespace {

BattleHero Hero(int id, int arm, int soldiers, int strength = 70, int wit = 60, int lv = 3) {
    BattleHero h;
    h.heroId = id;
    h.arm = arm;
    h.soldiers = soldiers;
    h.strength = strength;
    h.wit = wit;
    h.lv = lv;
    return h;
}

// The setup keeps a pointer to this object's own plans, so a Field has to stay where it was built:
// in a copy the pointer would still lead to the first one.
struct Field {
    BattleMap map;
    PlanBook plans{boardgen::SampleCatalogue()};
    BattleSetup setup;

    explicit Field(BattleMap m) : map(std::move(m)) {
        // The member is passed, not the parameter, which has been moved from by now.
        setup.UseMap(map);
        setup.plans = &plans;
        setup.attFood = 100000;
        setup.deffFood = 100000;
        setup.month = 4;
    }
};

// Two sides that can never meet: a wall across the whole board.
BattleMap Walled() {
    BattleMap map;
    // The wall fills row 25 over the full width, between the starts in rows 3 and 46. Each side
    // gets ten start cells, at x 3, 5 and so on up to 21.
    for (int x = 0; x < kBoardW; ++x) map.board.SetType(x, 25, terrain::Block);
    for (int k = 0; k < 10; ++k) {
        map.army1.push_back(&map.board.At(3 + 2 * k, 3));
        map.army2.push_back(&map.board.At(3 + 2 * k, 46));
    }
    return map;
}

struct InvariantCase {
    const char* name;
    std::uint64_t seed;
    int attackerSide;
    int playerSide;
};

// A failing row is named in the output.
void PrintTo(const InvariantCase& c, std::ostream* os) {
    *os << c.name;
}

class BattleRunnerInvariants : public ::testing::TestWithParam<InvariantCase> {};

// Builds two random armies from the seed, checks the state after each move and then replays the
// battle. The replay passes no callback, so it also shows that watching a battle does not change
// it.
TEST_P(BattleRunnerInvariants, BoardStaysSoundToTheEnd) {
    const InvariantCase& c = GetParam();
    Field f(boardgen::GenerateMap(c.seed));
    Rng heroes(c.seed);
    for (int i = 0; i < 10; ++i) {
        // Ids 1 to 10 and 11 to 20 keep the heroes distinct. Both sides draw from one generator,
        // so the order of these calls fixes which heroes a seed gives.
        f.setup.side1.push_back(
            boardgen::RandomHero(heroes, i + 1, heroes.Range(1, 7), {40, 100, 1, 8}));
        f.setup.side2.push_back(
            boardgen::RandomHero(heroes, i + 11, heroes.Range(1, 7), {40, 100, 1, 8}));
    }
    f.setup.attackerSide = c.attackerSide;
    f.setup.playerSide = c.playerSide;
    int played = 0, lastDay = 1;
    auto check = [&](const BattleState& st, int side, const Move& m) {
        ++played;
        EXPECT_GE(st.day, lastDay);
        lastDay = st.day;
        EXPECT_TRUE(side == 1 || side == 2);
        // x 29 is the last column of the board, and no move may end there.
        EXPECT_LT(m.endCell->x, 29);
        std::set<std::pair<int, int>> cells;
        for (int s : {1, 2})
            for (const Piece& p : st.Living(s)) {
                EXPECT_TRUE(cells.insert({p.x, p.y}).second)
                    << "two pieces on " << p.x << "," << p.y;
                EXPECT_GE(p.soldiers, 1);
                EXPECT_LE(p.soldiers, p.maxSoldiers);
                EXPECT_EQ(p.type, s);
                EXPECT_NE(st.Living(s).size(), 0u);
            }
        // Dead pieces are kept with 0 soldiers instead of being removed, so living and dead
        // together must still make the 20 that started.
        for (const Piece& p : st.dead) EXPECT_EQ(p.soldiers, 0);
        EXPECT_EQ(st.living1.size() + st.living2.size() + st.dead.size(), 20u);
        for (const auto* heroes : {&st.heroes1, &st.heroes2})
            for (const BattleHero& h : *heroes) {
                EXPECT_LE(h.lv, 20);
                EXPECT_LE(h.exp, 100);
            }
    };
    // Separate from the generator for the heroes, with a seed of its own: case seed 3 gives 22.
    // The replay below starts from the same number.
    Rng rng(c.seed * 7 + 1);
    BattleResult r = RunBattle(f.setup, rng, check);
    EXPECT_GT(played, 0);
    EXPECT_EQ(r.moves, played);
    EXPECT_LE(r.days, 30);
    int loser = 3 - r.winnerSide;
    switch (r.end) {
        case BattleEnd::Annihilation:
            EXPECT_TRUE(r.state.Living(loser).empty());
            break;
        case BattleEnd::DayLimit:
            EXPECT_EQ(r.days, 30);
            EXPECT_EQ(r.winnerSide, 3 - c.attackerSide);
            break;
        case BattleEnd::Starvation:
            EXPECT_EQ(r.winnerSide, 3 - c.attackerSide);
            break;
    }
    // The same seed replays the same battle.
    Rng again(c.seed * 7 + 1);
    BattleResult r2 = RunBattle(f.setup, again);
    EXPECT_EQ(r2.winnerSide, r.winnerSide);
    EXPECT_EQ(r2.days, r.days);
    EXPECT_EQ(r2.moves, r.moves);
    EXPECT_EQ(r2.state.living1, r.state.living1);
    EXPECT_EQ(r2.state.living2, r.state.living2);
}

// The rows pair each attacking side with each choice of the player's side.
INSTANTIATE_TEST_SUITE_P(Seeds, BattleRunnerInvariants,
                         ::testing::Values(InvariantCase{"AttackerFirst", 3, 1, 1},
                                           InvariantCase{"DefenderFirst", 4, 1, 2},
                                           InvariantCase{"SideTwoAttacks", 5, 2, 1},
                                           InvariantCase{"SideTwoAttacksFirst", 6, 2, 2}),
                         [](const auto& info) { return info.param.name; });

// The wall leaves the armies no way to fight, so the battle runs all 30 days and the defender
// wins, whichever side is the player's.
TEST(BattleRunner, DefenderHoldsAtTheDayLimit) {
    for (int player : {1, 2}) {
        Field f(Walled());
        f.setup.side1 = {Hero(1, 1, 1000), Hero(2, 4, 1000)};
        f.setup.side2 = {Hero(3, 2, 1000)};
        f.setup.attackerSide = 1;
        f.setup.playerSide = player;
        Rng rng(9);
        BattleResult r = RunBattle(f.setup, rng);
        EXPECT_EQ(r.end, BattleEnd::DayLimit);
        EXPECT_EQ(r.winnerSide, 2);
        EXPECT_EQ(r.days, 30);
        EXPECT_EQ(r.attacks, 0);
        // 29 new days, 2000 soldiers eating 40 a day; the defender's 1000 eat 20.
        EXPECT_EQ(r.state.attFood, 100000 - 29 * 40);
        EXPECT_EQ(r.state.deffFood, 100000 - 29 * 20);
    }
}

// The attacker starves as soon as a new day's ration leaves nothing. 2000 soldiers eat 40: with 39
// food day 2 ends it, with 41 one is left over and day 3 does. 49 soldiers eat 49 / 50 = 0, but
// having no food at all still ends it on day 2. A defender without food holds out to day 30.
TEST(BattleRunner, AttackerStarvesDefenderNever) {
    struct Case {
        const char* name;
        int attFood;
        int deffFood;
        int attackerSoldiers;
        BattleEnd end;
        int days;
        int winner;
    } cases[] = {
        {"TooLittle", 39, 100000, 2000, BattleEnd::Starvation, 2, 2},
        {"JustEnough", 41, 100000, 2000, BattleEnd::Starvation, 3, 2},
        {"ZeroFoodEatingNothing", 0, 100000, 49, BattleEnd::Starvation, 2, 2},
        {"DefenderWithoutFood", 100000, 0, 2000, BattleEnd::DayLimit, 30, 2},
    };
    for (const auto& c : cases) {
        Field f(Walled());
        f.setup.side1 = {Hero(1, 1, c.attackerSoldiers)};
        f.setup.side2 = {Hero(2, 1, 1000)};
        f.setup.attackerSide = 1;
        f.setup.attFood = c.attFood;
        f.setup.deffFood = c.deffFood;
        Rng rng(1);
        BattleResult r = RunBattle(f.setup, rng);
        EXPECT_EQ(r.end, c.end) << c.name;
        EXPECT_EQ(r.days, c.days) << c.name;
        EXPECT_EQ(r.winnerSide, c.winner) << c.name;
    }
}

TEST(BattleRunner, AnnihilationEndsTheBattle) {
    BattleMap map;
    // Three strong heroes stand right beside a single one with 60 soldiers, so it falls on day 1
    // whichever side is the player's.
    map.army1 = {&map.board.At(10, 10), &map.board.At(10, 12), &map.board.At(9, 11)};
    map.army2 = {&map.board.At(10, 11)};
    Field f(std::move(map));
    f.setup.side1 = {Hero(1, 4, 2000, 100, 100, 10), Hero(2, 4, 2000, 100, 100, 10),
                     Hero(3, 4, 2000, 100, 100, 10)};
    f.setup.side2 = {Hero(4, 1, 60, 10, 10, 1)};
    for (int player : {1, 2}) {
        f.setup.playerSide = player;
        f.setup.attackerSide = 1;
        Rng rng(2);
        BattleResult r = RunBattle(f.setup, rng);
        EXPECT_EQ(r.end, BattleEnd::Annihilation);
        EXPECT_EQ(r.winnerSide, 1);
        EXPECT_EQ(r.days, 1);
        ASSERT_EQ(r.state.dead.size(), 1u);
        EXPECT_EQ(r.state.dead[0].heroId, 4);
        EXPECT_EQ(r.state.heroes2[0].soldiers, 0);
        EXPECT_GE(r.attacks, 1);
    }
}

// Side 2 has no living piece to place, so the battle is over before a first move and both its
// heroes count as dead.
TEST(BattleRunner, HeroWithoutSoldiersStartsDestroyed) {
    Field f(Walled());
    f.setup.side1 = {Hero(1, 1, 1000)};
    f.setup.side2 = {Hero(2, 1, 0), Hero(3, 1, 0)};
    Rng rng(3);
    BattleResult r = RunBattle(f.setup, rng);
    EXPECT_EQ(r.end, BattleEnd::Annihilation);
    EXPECT_EQ(r.winnerSide, 1);
    EXPECT_EQ(r.days, 1);
    EXPECT_EQ(r.moves, 0);
    EXPECT_EQ(r.state.dead.size(), 2u);
}

// Each case starts from a sound setup of two heroes a side and breaks one thing. The hero counts
// matter: one start cell is too few for two heroes, and starts1[1] is a cell that side 1's second
// hero really takes.
TEST(BattleRunner, RefusesSetupsTheBattleCannotStartFrom) {
    struct Case {
        const char* name;
        std::function<void(BattleSetup&)> change;
        const char* reason;
    } cases[] = {
        {"NoBoard", [](BattleSetup& s) { s.board = nullptr; }, "no board"},
        {"NoPlans", [](BattleSetup& s) { s.plans = nullptr; }, "no stratagem book"},
        {"BadSide", [](BattleSetup& s) { s.attackerSide = 3; }, "numbered 1 and 2"},
        {"Eleven", [](BattleSetup& s) { s.side1.resize(11, Hero(1, 1, 10)); },
         "11 heroes, more than 10"},
        {"FewStarts", [](BattleSetup& s) { s.starts2.resize(1); },
         "but the map offers 1 start cells"},
        {"SharedStart", [](BattleSetup& s) { s.starts2[0] = s.starts1[1]; },
         "two pieces would start on"},
    };
    for (const auto& c : cases) {
        Field f(Walled());
        f.setup.side1 = {Hero(1, 1, 100), Hero(2, 1, 100)};
        f.setup.side2 = {Hero(3, 1, 100), Hero(4, 1, 100)};
        c.change(f.setup);
        Rng rng(1);
        try {
            RunBattle(f.setup, rng);
            ADD_FAILURE() << c.name << " accepted";
        } catch (const std::invalid_argument& e) {
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

}  // namespace
