/*
 * Checks the board rules on hand-placed pieces: how far a piece moves and strikes, which cells
 * come back and in what order, and how attack, defence, stratagem power and damage are computed.
 * The usual path is to set terrain on a `Board`, build pieces with `MakePiece`, and give both
 * sides' lists to a `Rule`, which works on its own copies. Rolls come from a `ScriptedRng`, so a
 * test can fix the values and count the draws. Many expected numbers depend on truncation and
 * float precision, so a formula rewritten in another precision can fail here by one.
 */
#include "battle/rule.h"

#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <utility>

#include "support/scripted_rng.h"
#include "tests/battle/board_gen.h"

namespace {

using Pos = std::pair<int, int>;

// The piece is at full strength and able to move. Ranges and powers follow from `strength`, `wit`
// and `lv`, so tests that need an exact value pass all three, often with 0 for those that should
// not count.
Piece MakePiece(int x, int y, int side, int arm = 1, int strength = 50, int wit = 50, int lv = 1) {
    Piece p;
    p.x = x;
    p.y = y;
    p.type = side;
    p.arm = arm;
    p.strength = strength;
    p.wit = wit;
    p.lv = lv;
    p.soldiers = 1000;
    p.maxSoldiers = 1000;
    p.moveAble = true;
    return p;
}

// Keeps order and repeats, for tests where the sequence itself is the rule.
std::vector<Pos> Positions(const CellList& cells) {
    std::vector<Pos> out;
    for (const Cell* c : cells) out.emplace_back(c->x, c->y);
    return out;
}

// Drops order and repeats, for tests that only ask whether a cell is reached.
std::set<Pos> Distinct(const CellList& cells) {
    auto v = Positions(cells);
    return {v.begin(), v.end()};
}

// The default weathers 9 and 8 match no weather used in these tests. The id is 1 because id 0 is
// treated specially by `CheckPlan`, and `celltype` 0 asks for no particular terrain.
Plan MakePlan(int move, int hurt = 200, int good = 9, int bad = 8, int lv = 1, int celltype = 0) {
    Plan p;
    p.id = 1;
    p.herotype = 1;
    p.move = move;
    p.hurt = hurt;
    p.goodweather = good;
    p.badweather = bad;
    p.lv = lv;
    p.celltype = celltype;
    return p;
}

struct RangeCase {
    const char* name;
    int arm;
    int terrain;
    int a;  // wit for the move range, strength for the attack range
    int lv;
    int expected;
};

// A failing row is named in the output.
void PrintTo(const RangeCase& c, std::ostream* os) {
    *os << c.name;
}

class MoveRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The terrain is set under the piece itself, since that cell decides its range. The static
// `MoveRange` must agree with the board version, because it can be called without a board.
TEST_P(MoveRangeTest, ComputedInSinglePrecision) {
    const RangeCase& c = GetParam();
    Board board;
    board.SetType(3, 3, c.terrain);
    Rule rule(board, {}, {});
    Piece p = MakePiece(3, 3, 1, c.arm, 0, c.a, c.lv);
    EXPECT_EQ(rule.getHeroMoveRange(p), c.expected);
    EXPECT_EQ(Rule::MoveRange(c.arm, c.terrain, c.a, c.lv), c.expected);
}

// The range is 1 plus the whole steps earned, held between 1 and 8. On open ground arm 1 earns a
// step per 20 wit: 19 gives 1, 20 gives 2. On grass 1.4f x 100 = 140, and 140 / 20 = 7 steps, so
// 8.
INSTANTIATE_TEST_SUITE_P(
    Table, MoveRangeTest,
    ::testing::Values(
        RangeCase{"NothingGivesOne", 1, terrain::Open, 0, 0, 1},
        RangeCase{"BlockFactorZero", 1, terrain::Block, 150, 20, 1},
        RangeCase{"JustBelowOneStep", 1, terrain::Open, 19, 0, 1},
        RangeCase{"OneStep", 1, terrain::Open, 20, 0, 2},
        // 1.4f x 100 is exactly 140 in single precision (6.99999988 after the division in double).
        RangeCase{"FloatCaseGrass", 1, terrain::Grass, 100, 0, 8},
        RangeCase{"FloatCaseLevels", 4, terrain::Open, 96, 2, 8},
        RangeCase{"FloatCaseBelow", 4, terrain::Open, 98, 0, 7},
        RangeCase{"CappedAtEight", 1, terrain::Open, 200, 20, 8},
        RangeCase{"RiverArmOnRiver", 3, terrain::River, 40, 0, 4},
        RangeCase{"SlowOnGrass", 3, terrain::Grass, 49, 0, 1}),
    [](const auto& info) { return info.param.name; });

class AttackRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AttackRangeTest, ComputedInSinglePrecision) {
    const RangeCase& c = GetParam();
    Board board;
    board.SetType(3, 3, c.terrain);
    Rule rule(board, {}, {});
    Piece p = MakePiece(3, 3, 1, c.arm, c.a, 0, c.lv);
    EXPECT_EQ(rule.getHeroAttackRange(p), c.expected);
}

// The rows fit one step per 60, with a level worth 10 strength and arm 2 counting double: 50 + 10
// = 60 gives 2, and for archers 2 x 89 = 178 gives 3 but 2 x 90 = 180 gives 4. An arm of 9 falls
// back to the minimum.
INSTANTIATE_TEST_SUITE_P(
    Table, AttackRangeTest,
    ::testing::Values(RangeCase{"NothingGivesOne", 1, terrain::Open, 0, 0, 1},
                      RangeCase{"JustBelowOneStep", 1, terrain::Open, 59, 0, 1},
                      RangeCase{"OneStep", 1, terrain::Open, 50, 1, 2},
                      RangeCase{"ArchersDouble", 2, terrain::Open, 90, 0, 4},
                      RangeCase{"ArchersJustBelow", 2, terrain::Open, 89, 0, 3},
                      RangeCase{"CappedAtSix", 4, terrain::Open, 150, 20, 6},
                      RangeCase{"OutOfTableArm", 9, terrain::Open, 150, 20, 1}),
    [](const auto& info) { return info.param.name; });

// The search goes outward round by round, expanding cells in the order they were found. Cells
// reached twice in one round are kept, so the list has 17 entries for 13 different cells; the
// order and the repeats are part of the expected result.
TEST(RuleMoves, RingOrderWithDuplicatesAndOwnCellLast) {
    Board board;
    // wit 20, lv 0: range 2 on open ground.
    Piece p = MakePiece(10, 10, 1, 1, 50, 20, 0);
    Rule rule(board, {p}, {});
    // clang-format off
    std::vector<Pos> expected = {
        {10, 9},  {10, 11}, {9, 10}, {11, 10},  // ring 1: up, down, left, right
        {10, 8},  {9, 9},   {11, 9},            // from up (own cell is taken)
        {10, 12}, {9, 11},  {11, 11},           // from down
        {9, 9},   {9, 11},  {8, 10},            // from left: two repeats
        {11, 9},  {11, 11}, {12, 10},           // from right: two repeats
        {10, 10}};                              // stays
    // clang-format on
    EXPECT_EQ(Positions(rule.GetCanMoves(10, 10)), expected);
}

// The range of 8 does not help, because a piece cannot pass through its own side. The result still
// holds the piece's own cell and is not empty.
TEST(RuleMoves, BoxedInByOwnSideOnlyStays) {
    Board board;
    Piece p = MakePiece(5, 5, 1, 4, 90, 150, 10);  // range 8
    std::vector<Piece> mine = {p, MakePiece(5, 4, 1), MakePiece(5, 6, 1), MakePiece(4, 5, 1),
                               MakePiece(6, 5, 1)};
    Rule rule(board, mine, {});
    EXPECT_EQ(Positions(rule.GetCanMoves(5, 5)), (std::vector<Pos>{{5, 5}}));
}

// Reach is found by walking, not by distance. (6,4) is open and two steps away, but one way leads
// over the river and the other through the enemy; (6,6) is as far and can be reached through
// (5,6).
TEST(RuleMoves, EveryPieceBlocksAndTerrainDecides) {
    Board board;
    boardgen::Paint(board, {"#~.", "...", "..."}, 4, 4);  // (4,4) block, (5,4) river
    Piece p = MakePiece(5, 5, 1, 1, 50, 20, 0);           // range 2
    Piece enemy = MakePiece(6, 5, 2);
    Rule rule(board, {p}, {enemy});
    auto cells = Distinct(rule.GetCanMoves(5, 5));
    EXPECT_FALSE(cells.count({5, 4})) << "river is only for arm 3";
    EXPECT_FALSE(cells.count({4, 4})) << "block";
    EXPECT_FALSE(cells.count({6, 5})) << "enemy piece";
    EXPECT_FALSE(cells.count({7, 5})) << "reached only through the enemy";
    EXPECT_FALSE(cells.count({6, 4})) << "both ways there are shut";
    EXPECT_TRUE(cells.count({6, 6}));
    Piece boat = MakePiece(5, 5, 1, 3, 50, 40, 0);
    Rule river(board, {boat}, {enemy});
    EXPECT_TRUE(Distinct(river.GetCanMoves(5, 5)).count({5, 4}));
}

// Column 29 exists on the board and a piece may stand there, but it is never offered as a new
// destination. The exception is staying: the own cell is added last without that check.
TEST(RuleMoves, ColumnTwentyNineIsNeverEntered) {
    Board board;
    Piece p = MakePiece(28, 20, 1, 1, 50, 150, 20);  // range 8
    Rule rule(board, {p}, {});
    for (const Cell* c : rule.GetCanMoves(28, 20)) EXPECT_LT(c->x, 29);
    // A piece already there may leave and may stay.
    Piece edge = MakePiece(29, 20, 1, 1, 50, 20, 0);
    Rule fromEdge(board, {edge}, {});
    auto cells = Positions(fromEdge.GetCanMoves(29, 20));
    EXPECT_EQ(cells.back(), Pos(29, 20));
    EXPECT_TRUE(Distinct(fromEdge.GetCanMoves(29, 20)).count({28, 20}));
}

// Without a piece on the cell there is no range to use, so even the cell itself is not returned.
TEST(RuleMoves, NoPieceGivesNothing) {
    Board board;
    Rule rule(board, {}, {});
    EXPECT_TRUE(rule.GetCanMoves(3, 3).empty());
    EXPECT_TRUE(rule.GetCanAttack(3, 3).empty());
}

// Unlike a move, a melee attack spreads on through enemy cells, while own pieces are neither
// targets nor a way through. The attacker's own cell is left out.
TEST(RuleAttack, MeleeReachesPastAnEnemyButNotPastItsOwnSide) {
    Board board;
    Piece p = MakePiece(5, 5, 1, 1, 70, 0, 0);  // attack range 2
    Piece enemy = MakePiece(5, 4, 2);
    Piece friendPiece = MakePiece(6, 5, 1);
    Rule rule(board, {p, friendPiece}, {enemy});
    ASSERT_EQ(rule.getHeroAttackRange(p), 2);
    auto cells = Distinct(rule.GetCanAttack(5, 5));
    EXPECT_TRUE(cells.count({5, 4}));
    EXPECT_TRUE(cells.count({5, 3})) << "the cell beyond the enemy";
    EXPECT_FALSE(cells.count({6, 5})) << "own piece";
    EXPECT_FALSE(cells.count({7, 5})) << "only reached through the own piece";
    EXPECT_FALSE(cells.count({5, 5}));
}

// Strength 0 gives every arm here a range of 1, so the river cell is directly adjacent and only
// the arm decides.
TEST(RuleAttack, RiverOnlyForArchersAndArmThree) {
    Board board;
    board.SetType(5, 4, terrain::River);
    for (auto [arm, hits] : {std::pair{1, false}, {2, true}, {3, true}, {4, false}}) {
        Piece p = MakePiece(5, 5, 1, arm, 0, 0, 0);  // range 1 (archers: ring at distance 1)
        Rule rule(board, {p}, {});
        EXPECT_EQ(Distinct(rule.GetCanAttack(5, 5)).count({5, 4}) == 1, hits) << "arm " << arm;
    }
}

TEST(RuleAttack, ArcherHitsOnlyDistanceExactlyItsRange) {
    Board board;
    Piece archer = MakePiece(10, 10, 1, 2, 60, 0, 0);  // range 3
    // This first rule only confirms the range of 3, on which the enemy positions below depend.
    Rule probe(board, {archer}, {});
    int a = probe.getHeroAttackRange(archer);
    ASSERT_EQ(a, 3);
    // Enemies at distance 1, 2 and 3 in a line, and another at 3 behind an own piece and an enemy:
    // nothing between the archer and its target blocks the shot.
    std::vector<Piece> enemies = {MakePiece(10, 9, 2), MakePiece(10, 8, 2), MakePiece(10, 7, 2),
                                  MakePiece(12, 10, 2), MakePiece(13, 10, 2)};
    Rule rule(board, {archer, MakePiece(11, 10, 1)}, enemies);
    CellList ring = rule.GetCanAttack(10, 10);
    // A ring at distance a, counted in rows plus columns, has 4 x a cells: 12 here. None of them
    // is lost, as the middle of the board is far from every edge.
    EXPECT_EQ(ring.size(), 4u * a);
    EXPECT_EQ(Distinct(ring).size(), ring.size()) << "no duplicates in the ring";
    for (const Cell* c : ring) EXPECT_EQ(std::abs(c->x - 10) + std::abs(c->y - 10), a);
    EXPECT_TRUE(Distinct(ring).count({10, 7}));
    EXPECT_TRUE(Distinct(ring).count({13, 10}));
    EXPECT_FALSE(Distinct(ring).count({10, 9}));
    EXPECT_FALSE(Distinct(ring).count({10, 8}));
    EXPECT_FALSE(Distinct(ring).count({12, 10}));
    // The ring's order: right, left, then pairs going round, ending straight up and down.
    Piece close = MakePiece(10, 10, 1, 2, 0, 0, 0);  // range 1
    Rule one(board, {close}, {});
    EXPECT_EQ(Positions(one.GetCanAttack(10, 10)),
              (std::vector<Pos>{{11, 10}, {9, 10}, {10, 9}, {10, 11}}));
}

// The target stands in column 29 itself, so having an enemy there does not open the column. Melee
// spread and archers' ring find their cells in different ways, so both are checked.
TEST(RuleAttack, ColumnTwentyNineIsNeverAttacked) {
    Board board;
    Piece melee = MakePiece(27, 10, 1, 4, 150, 0, 20);  // range 6
    Piece archer = MakePiece(26, 10, 1, 2, 30, 0, 0);   // range 2: ring through (28,10)...
    Piece target = MakePiece(29, 10, 2);
    Rule rule(board, {melee, archer}, {target});
    for (const Cell* c : rule.GetCanAttack(27, 10)) EXPECT_LT(c->x, 29);
    Piece far = MakePiece(26, 10, 1, 2, 90, 0, 0);  // range 4 would reach (29, 9), (29, 11)
    Rule ringRule(board, {far}, {target});
    for (const Cell* c : ringRule.GetCanAttack(26, 10)) EXPECT_LT(c->x, 29);
}

// The stratagem's `move` sets the reach; the archer's own attack range of 1 plays no part. Zero or
// a negative number of rounds gives an empty list.
TEST(RulePlan, ReachIsTheSpreadOfMoveRounds) {
    Board board;
    board.SetType(10, 8, terrain::River);
    Piece archer = MakePiece(10, 10, 1, 2, 0, 0, 0);
    Rule rule(board, {archer}, {});
    EXPECT_TRUE(rule.GetPlanAttack(10, 10, MakePlan(0)).empty());
    EXPECT_TRUE(rule.GetPlanAttack(10, 10, MakePlan(-2)).empty());
    auto reach = Distinct(rule.GetPlanAttack(10, 10, MakePlan(2)));
    EXPECT_TRUE(reach.count({10, 9})) << "an archer's stratagem is not a ring";
    EXPECT_TRUE(reach.count({10, 8})) << "archers reach into rivers";
    // Two rounds give 4 cells at distance 1 and 8 at distance 2; the caster's own cell is not
    // among them.
    EXPECT_EQ(reach.size(), 12u);
}

// The terrain factor is a float, slightly below its decimal value, and the result is cut, not
// rounded. Making the factor a double would raise some of these numbers by one.
TEST(RuleStrength, DoublePrecisionWithTheFloatFactorWidened) {
    Board board;
    board.SetType(1, 1, terrain::Grass);
    board.SetType(2, 2, terrain::Mountain);
    Rule rule(board, {}, {});
    // 40 x 1.15f = 45.99999905: 45, where the decimal 1.15 would give 46.
    EXPECT_EQ(rule.GetDefense(MakePiece(1, 1, 1, 1, 100, 0, 0)), 45);
    // Wit alone gives 60 x 1.15f = 68.9999986, cut to 68, where the decimal factor would give 69.
    EXPECT_EQ(rule.GetDefense(MakePiece(1, 1, 1, 1, 0, 100, 0)), 68);
    // 30 x 1.3f = 38.9999986: 38.
    EXPECT_EQ(rule.GetAttack(MakePiece(2, 2, 1, 1, 0, 100, 0)), 38);
    EXPECT_EQ(rule.GetAttack(MakePiece(1, 1, 1, 1, 80, 50, 2)), 105);
    // Terrain plays no part in stratagem power.
    EXPECT_EQ(rule.GetPlan(MakePiece(1, 1, 1, 1, 77, 91, 4)), 36);
    EXPECT_EQ(rule.GetPlan(MakePiece(2, 2, 1, 6, 77, 91, 4)), 36);
}

// Damage is a draw from 0 to A - 1 plus the surplus A - D when the attack is greater than the
// defence.
TEST(RuleHurt, RandomPartAndSurplus) {
    Board board;
    board.SetType(1, 1, terrain::Block);  // atfact of arm 1 on block is 0
    Rule rule(board, {}, {});
    Piece strong = MakePiece(0, 0, 1, 1, 100, 100, 5);  // A = 150
    Piece weak = MakePiece(0, 1, 2, 1, 10, 10, 0);      // D = 10
    Piece wall = MakePiece(0, 2, 2, 1, 100, 100, 20);   // D = 300
    ASSERT_EQ(rule.GetAttack(strong), 150);
    ASSERT_EQ(rule.GetDefense(weak), 10);
    {
        ScriptedRng rng({10});
        EXPECT_EQ(rule.Hurt(strong, weak, rng), 10 + 140);
    }
    {
        ScriptedRng rng({149});  // A <= D: only the random part, at most A - 1
        EXPECT_EQ(rule.Hurt(strong, wall, rng), 149);
        EXPECT_EQ(rng.Draws(), 1);
    }
    {
        Piece nothing = MakePiece(1, 1, 1, 1, 100, 100, 0);  // A = 0
        ASSERT_EQ(rule.GetAttack(nothing), 0);
        // With A = 0 there is no value from 0 to A - 1 to draw, so the roll is skipped and the
        // script stays empty.
        ScriptedRng rng;
        EXPECT_EQ(rule.Hurt(nothing, weak, rng), 0);
        EXPECT_EQ(rng.Draws(), 0);
    }
}

// Good weather doubles the power, 85 to 170, bad weather makes it 0, and other weather leaves it
// alone. Bad weather wins when a plan names the same weather for both.
TEST(RulePlan, PecentByWeather) {
    Board board;
    Rule rule(board, {}, {});
    Piece p = MakePiece(0, 0, 1, 1, 100, 100, 20);  // P = 85
    ASSERT_EQ(rule.GetPlan(p), 85);
    EXPECT_EQ(rule.PlanPecent(p, 1, MakePlan(3, 200, 1, 1)), 0) << "good and bad weather equal";
    EXPECT_EQ(rule.PlanPecent(p, 1, MakePlan(3, 200, 1, 2)), 170) << "not capped";
    EXPECT_EQ(rule.PlanPecent(p, 0, MakePlan(3, 200, 1, 2)), 85);
    EXPECT_EQ(rule.PlanPecent(p, 2, MakePlan(3, 200, 1, 2)), 0);
}

struct PlanHurtCase {
    const char* name;
    int wit;      // sets P with strength 0 and lv 0: P = trunc(0.7 wit / 3.5) = wit / 5
    int weather;  // plan: good 1, bad 2, hurt 300
    std::vector<int> draws;
    int expected;
    int drawsUsed;
};

// A failing row is named in the output.
void PrintTo(const PlanHurtCase& c, std::ostream* os) {
    *os << c.name;
}

class PlanHurtTest : public ::testing::TestWithParam<PlanHurtCase> {};

// The first draw decides success: it must not be above the chance. Success deals the plan's hurt
// less D, 300 - 100 = 200. In good weather the hurt is doubled before D is taken off: 600 - 100 =
// 500, not 400.
TEST_P(PlanHurtTest, Roll) {
    const PlanHurtCase& c = GetParam();
    Board board;
    Rule rule(board, {}, {});
    Piece att = MakePiece(0, 0, 1, 1, 0, c.wit, 0);
    Piece def = MakePiece(0, 1, 2, 1, 100, 100, 0);  // D = 100
    ScriptedRng rng(c.draws);
    EXPECT_EQ(rule.PlanHurt(att, def, c.weather, MakePlan(3, 300, 1, 2), rng), c.expected);
    EXPECT_EQ(rng.Draws(), c.drawsUsed);
}

// After a failed roll the second draw is the whole damage, as with 51 > 50 and then 17. Bad
// weather uses one draw and ends at 0 without a second, so the draw count tells it from a failure.
INSTANTIATE_TEST_SUITE_P(Table, PlanHurtTest,
                         ::testing::Values(
                             // P = 99: every draw up to 99 succeeds.
                             PlanHurtCase{"SureAtNinetyNine", 495, 0, {99}, 200, 1},
                             // P = 50, doubled to 100 by good weather: damage doubled too.
                             PlanHurtCase{"SureInGoodWeather", 250, 1, {99}, 500, 1},
                             PlanHurtCase{"FailsAboveP", 250, 0, {51, 17}, 17, 2},
                             PlanHurtCase{"SucceedsAtP", 250, 0, {50}, 200, 1},
                             PlanHurtCase{"ZeroPOnlyOnZero", 0, 0, {0}, 200, 1},
                             PlanHurtCase{"ZeroPFails", 0, 0, {1, 29}, 29, 2},
                             PlanHurtCase{"BadWeatherDrawsThenNothing", 495, 2, {3}, 0, 1}),
                         [](const auto& info) { return info.param.name; });

// The draw of 0 succeeds, and 250 - 300 = -50 is raised to 0, so a strong defender never gains
// soldiers from a hit.
TEST(RulePlanHurt, NeverBelowZero) {
    Board board;
    Rule rule(board, {}, {});
    Piece att = MakePiece(0, 0, 1, 1, 0, 495, 0);
    Piece def = MakePiece(0, 1, 2, 1, 100, 100, 20);  // D = 300
    ScriptedRng rng({0});
    EXPECT_EQ(rule.PlanHurt(att, def, 0, MakePlan(3, 250, 1, 2), rng), 0);
}

// The first row breaks all three conditions and each later row removes one, so the order of the
// checks is visible. A level equal to the plan's is enough, and `celltype` 0 passes on grass.
TEST(RulePlanEligibility, LevelThenWeatherThenTerrain) {
    Board board;
    board.SetType(4, 4, terrain::Grass);
    Rule rule(board, {}, {});
    Piece p = MakePiece(4, 4, 1, 1, 50, 50, 3);
    struct Case {
        Plan plan;
        int weather;
        PlanRefusal expected;
    } cases[] = {
        {MakePlan(3, 200, 0, 1, 4, terrain::Mountain), 1, PlanRefusal::Level},
        {MakePlan(3, 200, 0, 1, 3, terrain::Mountain), 1, PlanRefusal::Weather},
        {MakePlan(3, 200, 0, 1, 3, terrain::Mountain), 0, PlanRefusal::Terrain},
        {MakePlan(3, 200, 0, 1, 3, terrain::Grass), 0, PlanRefusal::None},
        {MakePlan(3, 200, 0, 1, 1, 0), 0, PlanRefusal::None},
    };
    for (const auto& c : cases) EXPECT_EQ(rule.CheckPlan(p, c.plan, c.weather), c.expected);
    Plan inspect = MakePlan(8, 0, 0, 0, 1, 0);
    // The plan's bad weather is 0, the weather passed in below, so a plan with another id would be
    // refused. Id 0 is what lifts the weather check.
    inspect.id = 0;
    EXPECT_EQ(rule.CheckPlan(p, inspect, 0), PlanRefusal::None) << "never refused for weather";
}

TEST(RulePieces, LookupOrderCloneAndRemove) {
    Board board;
    Piece mine = MakePiece(2, 2, 1);
    Piece theirs = MakePiece(2, 2, 2);  // same cell on purpose: my list is searched first
    Rule rule(board, {mine}, {theirs});
    ASSERT_NE(rule.GetPieceByXY(2, 2), nullptr);
    EXPECT_EQ(rule.GetPieceByXY(2, 2)->type, 1);
    EXPECT_EQ(rule.GetPieceByXY(3, 3), nullptr);
    // Moving the rule's own copy also clears (2,2) of my piece, which the removal below depends
    // on.
    rule.GetPieceByXY(2, 2)->x = 7;  // the rule's copy, not the caller's
    EXPECT_EQ(mine.x, 2);
    // Only the enemy piece is still on (2,2), so the removal must fall through my list and take it
    // from the other one.
    rule.RemovePiece(2, 2);
    EXPECT_EQ(rule.oppPieceList.size(), 0u);
    EXPECT_EQ(rule.myPieceList.size(), 1u);
    // Removing from an empty cell changes nothing.
    rule.RemovePiece(5, 5);
    EXPECT_EQ(rule.myPieceList.size(), 1u);
}

}  // namespace
