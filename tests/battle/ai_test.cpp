#include "battle/ai.h"

#include <gtest/gtest.h>

#include <ostream>

#include "support/scripted_rng.h"
#include "tests/battle/board_gen.h"

namespace {

Piece MakePiece(int x, int y, int side, int arm = 1, int strength = 70, int wit = 20, int lv = 0,
                int soldiers = 1000) {
    Piece p;
    p.x = x;
    p.y = y;
    p.type = side;
    p.arm = arm;
    p.strength = strength;
    p.wit = wit;
    p.lv = lv;
    p.soldiers = soldiers;
    // The piece starts at full strength, so losses show up directly as soldiers below maxSoldiers.
    p.maxSoldiers = soldiers;
    p.moveAble = true;
    return p;
}

Plan MakePlan(int arm, int hurt, int move = 3, int lv = 1, int good = 9, int bad = 8,
              int celltype = 0) {
    Plan p;
    // Tests name the expected plan by its hurt value, so two plans in one book should not share a
    // hurt. The default weathers 9 and 8 match none of the weathers used below (0, 1 and 2), which
    // leaves a plan neutral unless a test sets them.
    p.id = hurt;  // distinct per test plan
    p.herotype = arm;
    p.hurt = hurt;
    p.move = move;
    p.lv = lv;
    p.goodweather = good;
    p.badweather = bad;
    p.celltype = celltype;
    return p;
}

// The AI draws from this very rng object, which is why tests can read Draws() and Left() on it
// after the phase. Scripts are assigned before the AI is built.
struct Fixture {
    Board board;
    PlanBook plans;
    ScriptedRng rng;
};

TEST(AITarget, NearestWithTiesToTheEarlier) {
    Fixture f;
    Piece me = MakePiece(10, 10, 1);
    // Distances count steps across plus steps down. In the third case they are 4, 4 and 3, so
    // index 2 wins; in the last they are 10, 3 and 3, and the later 3 does not replace the earlier
    // one.
    struct Case {
        std::vector<Piece> enemies;
        int expected;
    } cases[] = {
        {{MakePiece(10, 14, 2), MakePiece(14, 10, 2)}, 0},                        // tie: first
        {{MakePiece(14, 10, 2), MakePiece(10, 14, 2)}, 0},                        // tie: first
        {{MakePiece(10, 14, 2), MakePiece(14, 10, 2), MakePiece(11, 12, 2)}, 2},  // strictly nearer
        {{MakePiece(10, 20, 2), MakePiece(10, 13, 2), MakePiece(7, 10, 2)}, 1},   // later tie stays
    };
    for (const auto& c : cases) {
        AI ai(f.board, {me}, c.enemies, 0, f.plans, f.rng);
        EXPECT_EQ(ai.ChooseTarget(ai.aiPieceList[0]), c.expected);
    }
}

TEST(AITarget, RiverException) {
    Fixture f;
    f.board.SetType(12, 10, terrain::River);
    Piece boat = MakePiece(12, 10, 2, 3);
    Piece far = MakePiece(10, 20, 2, 1);
    // The boat is 2 steps away and the other enemy 10, yet only an arm-3 piece switches to the
    // boat on the river cell. The boat has to come second in the list, because the exception
    // concerns replacing a target already held, not the first one.
    for (auto [arm, expected] : {std::pair{1, 0}, {2, 0}, {4, 0}, {5, 0}, {6, 0}, {3, 1}}) {
        AI ai(f.board, {MakePiece(10, 10, 1, arm)}, {far, boat}, 0, f.plans, f.rng);
        EXPECT_EQ(ai.ChooseTarget(ai.aiPieceList[0]), expected) << "arm " << arm;
    }
    // An arm-3 piece on land is no exception.
    AI land(f.board, {MakePiece(10, 10, 1, 1)}, {far, MakePiece(11, 11, 2, 3)}, 0, f.plans, f.rng);
    EXPECT_EQ(land.ChooseTarget(land.aiPieceList[0]), 1);
}

TEST(AITarget, FirstEnemyOnARiverStaysTheTargetAndNothingHappens) {
    Fixture f;
    boardgen::Paint(f.board, {"~~~", "~~~", "~~~"}, 11, 9);  // (12,10) deep in the river
    f.plans = PlanBook({MakePlan(1, 500, 8)});
    Piece boat = MakePiece(12, 10, 2, 3);
    Piece land = MakePiece(10, 16, 2, 1);           // farther: never replaces the first choice
    Piece me = MakePiece(10, 10, 1, 1, 40, 20, 0);  // strength below 60: tries the stratagem too
    f.rng = ScriptedRng({5});
    AI ai(f.board, {me}, {boat, land}, 0, f.plans, f.rng);
    // The first enemy is taken as the starting target without the river check. The land enemy is 6
    // steps away against the boat's 2, so it never replaces it, and the piece is left with a
    // target it cannot get at.
    EXPECT_EQ(ai.ChooseTarget(ai.aiPieceList[0]), 0);
    EXPECT_TRUE(ai.DoAI({}).empty());
    EXPECT_EQ(f.rng.Draws(), 1) << "only the stratagem draw d";
    EXPECT_EQ(ai.aiPieceList[0].x, 10);
}

// Strength decides when the stratagem draw does not: 59 always tries, 60 with wit 0 never does.
struct TryCase {
    const char* name;
    int strength;
    int wit;
    int d;
    bool tries;
};

// A failing row is named in the output.
void PrintTo(const TryCase& c, std::ostream* os) {
    *os << c.name;
}

class AIStratagemTryTest : public ::testing::TestWithParam<TryCase> {};

// The table pins the rule that a stratagem is tried when strength is below 60 or d is below wit.
// Both comparisons are strict: strength 60 with wit 0 and d 0 fails, and d 100 against wit 100
// fails where 99 passes.
TEST_P(AIStratagemTryTest, Decision) {
    const TryCase& c = GetParam();
    Fixture f;
    f.plans = PlanBook({MakePlan(1, 500, 3)});
    Piece me = MakePiece(10, 10, 1, 1, c.strength, c.wit, 1);
    Piece enemy = MakePiece(10, 12, 2, 1, 10, 10, 0);  // D = 10
    // d, then the stratagem roll (0: success) or the plain attack's damage draw.
    f.rng = ScriptedRng({c.d, 0});
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].plan.has_value(), c.tries);
    if (c.tries) {
        // On success the defence comes off the plan's hurt: 500 - 10 = 490.
        EXPECT_EQ(moves[0].attackHurt, 490);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, AIStratagemTryTest,
                         ::testing::Values(TryCase{"Strength59", 59, 0, 199, true},
                                           TryCase{"Strength60Wit0", 60, 0, 0, false},
                                           TryCase{"DrawBelowWit", 100, 100, 99, true},
                                           TryCase{"DrawAtWit", 100, 100, 100, false}),
                         [](const auto& info) { return info.param.name; });

TEST(AIStratagem, RollOfZeroIsDroppedForAPlainAttack) {
    // In the first case 199 is d, 99 misses the success chance of 4, 0 is what the failed
    // stratagem removes, and 7 is the plain attack. The second case succeeds with roll 0 but needs
    // no damage draw, so its script is one number shorter.
    struct Case {
        const char* name;
        std::vector<int> draws;  // d, stratagem roll(s), then the plain attack's damage
    } cases[] = {
        {"FailedRollRemovingNothing", {199, 99, 0, 7}},
        {"SuccessBelowDefence", {199, 0, 7}},
    };
    for (const auto& c : cases) {
        // Strength 50 forces the try whatever d is, and the plan has level 0 so that this level 0
        // piece may use it.
        Fixture f;
        // Hurt 150 against a defence of 300 gives 0 on success.
        f.plans = PlanBook({MakePlan(1, 150, 3, 0)});
        Piece me = MakePiece(10, 10, 1, 1, 50, 0, 0);         // P = 4; A = 35
        Piece enemy = MakePiece(10, 11, 2, 1, 100, 100, 20);  // D = 300
        f.rng = ScriptedRng(c.draws);
        AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
        std::vector<Move> moves = ai.DoAI({});
        ASSERT_EQ(moves.size(), 1u) << c.name;
        EXPECT_FALSE(moves[0].plan) << c.name;
        ASSERT_NE(moves[0].attackCell, nullptr);
        EXPECT_EQ(moves[0].attackHurt, 7) << c.name;
        // Nothing left in the script proves that the plain attack made its own draw after the
        // stratagem was dropped.
        EXPECT_EQ(f.rng.Left(), 0u) << c.name;
    }
}

TEST(AIStratagem, FailedRollThatStillHurtsIsUsed) {
    Fixture f;
    f.plans = PlanBook({MakePlan(1, 150, 3, 0)});
    Piece me = MakePiece(10, 10, 1, 1, 50, 0, 0);
    Piece enemy = MakePiece(10, 11, 2, 1, 100, 100, 20);
    // The roll of 99 fails, but the next draw gives 12 instead of 0. That is enough to keep the
    // stratagem, so no plain attack follows and the enemy goes from 1000 to 988.
    f.rng = ScriptedRng({199, 99, 12});
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    ASSERT_TRUE(moves[0].plan);
    EXPECT_EQ(moves[0].attackHurt, 12);
    EXPECT_EQ(ai.oppPieceList[0].soldiers, 988);
}

TEST(AIStratagem, PickAndEligibility) {
    Fixture f;
    // Terrain is matched against the cell of the acting piece, not the target's, so the grass goes
    // under (10, 10).
    f.board.SetType(10, 10, terrain::Grass);
    Piece me = MakePiece(10, 10, 1, 1, 50, 50, 3);
    struct Case {
        const char* name;
        std::vector<Plan> plans;
        int weather;
        int expectedId;  // 0: none
    } cases[] = {
        {"LowestHurt", {MakePlan(1, 300), MakePlan(1, 200), MakePlan(1, 250)}, 0, 200},
        {"LevelTooLow", {MakePlan(1, 300, 3, 4), MakePlan(1, 310)}, 0, 310},
        {"BadWeather", {MakePlan(1, 300, 3, 1, 9, 2), MakePlan(1, 320)}, 2, 320},
        {"WrongTerrain",
         {MakePlan(1, 200, 3, 1, 9, 8, terrain::Mountain), MakePlan(1, 330)},
         0,
         330},
        {"RightTerrain", {MakePlan(1, 200, 3, 1, 9, 8, terrain::Grass), MakePlan(1, 330)}, 0, 200},
        {"OtherArm", {MakePlan(2, 200)}, 0, 0},
        // When the pick's good weather is today's, the next candidate replaces it.
        {"GoodWeatherPasses",
         {MakePlan(1, 200, 3, 1, 1), MakePlan(1, 300), MakePlan(1, 400)},
         1,
         300},
        {"GoodWeatherToTheEnd",
         {MakePlan(1, 200, 3, 1, 1), MakePlan(1, 300, 3, 1, 1), MakePlan(1, 400)},
         1,
         400},
    };
    for (const auto& c : cases) {
        PlanBook book(c.plans);
        AI ai(f.board, {me}, {MakePiece(10, 12, 2)}, c.weather, book, f.rng);
        // An empty result counts as id 0, which no plan here has. In GoodWeatherPasses the pick
        // moves from 200 to 300 and stops, since 300 is not favoured by weather 1; in
        // GoodWeatherToTheEnd 300 is passed as well and 400 remains.
        auto pick = ai.ChoosePlan(ai.aiPieceList[0]);
        EXPECT_EQ(pick ? pick->id : 0, c.expectedId) << c.name;
    }
}

TEST(AIAttack, FromTheFarthestCellOfReach) {
    Fixture f;
    // Attack range 3 (strength 120), move range 2 (wit 20): the enemy next door is in reach from
    // here already; the first cell at distance 3 from it in move order is (10,8).
    Piece me = MakePiece(10, 10, 1, 1, 120, 20, 0);
    Piece enemy = MakePiece(10, 11, 2);
    // With strength 120 and d 199 against wit 20 no stratagem is tried, so the 5 goes to the plain
    // attack.
    f.rng = ScriptedRng({199, 5});
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].endCell->x, 10);
    EXPECT_EQ(moves[0].endCell->y, 8);
    EXPECT_EQ(moves[0].attackCell->y, 11);
    EXPECT_EQ(ai.aiPieceList[0].y, 8) << "the model follows the move";
}

TEST(AIAttack, ArcherLooksForACellAtExactlyItsRange) {
    Fixture f;
    Piece archer = MakePiece(10, 10, 1, 2, 30, 40, 0);  // ring at 2, move range 3
    Piece enemy = MakePiece(10, 11, 2);
    // Strength 30 does lead to a stratagem try, but the fixture's book has no plans, so the second
    // number is again the plain attack's. The archer starts 1 step from the enemy and has to back
    // away to stand at 2.
    f.rng = ScriptedRng({199, 5});
    AI ai(f.board, {archer}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    const Cell* end = moves[0].endCell;
    EXPECT_EQ(std::abs(end->x - 10) + std::abs(end->y - 11), 2);
    EXPECT_EQ(end->x, 10);
    EXPECT_EQ(end->y, 9) << "the first such cell in move order";
}

TEST(AIPhase, TargetKilledEarlierIsGone) {
    Fixture f;
    Piece a = MakePiece(10, 10, 1, 1, 100, 20, 0);  // A = 70
    Piece b = MakePiece(12, 10, 1, 1, 100, 20, 0);
    Piece weak = MakePiece(10, 11, 2, 1, 10, 10, 0, 5);
    {
        f.rng = ScriptedRng({199, 0});  // a kills the only enemy; the phase stops there
        AI ai(f.board, {a, b}, {weak}, 0, f.plans, f.rng);
        std::vector<Move> moves = ai.DoAI({});
        ASSERT_EQ(moves.size(), 1u);
        EXPECT_TRUE(ai.oppPieceList.empty());
        // Both draws belong to a. If b drew at all after the last enemy fell, the count would be
        // higher.
        EXPECT_EQ(f.rng.Draws(), 2);
    }
    {
        Piece other = MakePiece(20, 10, 2);
        f.rng = ScriptedRng({199, 0, 199, 0});
        AI ai(f.board, {a, b}, {weak, other}, 0, f.plans, f.rng);
        std::vector<Move> moves = ai.DoAI({});
        ASSERT_EQ(moves.size(), 2u);
        ASSERT_EQ(ai.oppPieceList.size(), 1u);
        // Destroyed enemies are erased from the list, so the survivor moves down to index 0. An
        // index kept from before the kill would no longer name the same enemy.
        EXPECT_EQ(ai.oppPieceList[0].x, 20);
        // b goes for the survivor, not the cell where the first target stood.
        EXPECT_GT(moves[1].endCell->x, 12);
    }
}

TEST(AIPhase, MovesHandedOutInOrderAndActedPiecesSkipped) {
    Fixture f;
    Piece a = MakePiece(5, 5, 1);
    Piece done = MakePiece(6, 5, 1);
    done.moveAble = false;
    Piece c = MakePiece(7, 5, 1);
    Piece enemy = MakePiece(6, 30, 2);
    // The fallback stands in for a script: 199 is never below wit 20, and strength 70 is not below
    // 60, so these pieces skip stratagems and march.
    f.rng.SetFallback(199);
    AI ai(f.board, {a, done, c}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> handed;
    std::vector<Move> moves = ai.DoAI([&](const Move& m) {
        handed.push_back(m);
        // The size ties each call to its piece: one move after the piece at x 5, two after the one
        // at x 7. The piece at x 6 must not produce a call.
        EXPECT_EQ(handed.size(), 1 + (m.startCell->x == 7 ? 1u : 0u)) << "handed out as decided";
    });
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(handed, moves);
    EXPECT_EQ(moves[0].startCell->x, 5);
    EXPECT_EQ(moves[1].startCell->x, 7);
    EXPECT_EQ(ai.aiPieceList[1].y, 5) << "the piece that acted stays put";
}

TEST(AIMarch, AlongThePathAsFarAsTheMoveGoes) {
    Fixture f;
    Piece me = MakePiece(10, 5, 1, 1, 70, 20, 0);  // move range 2
    Piece enemy = MakePiece(10, 30, 2);
    f.rng.SetFallback(199);
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    // A null attackCell marks a move without an attack. The enemy is 25 steps away, so the piece
    // only covers its 2 steps, from y 5 to y 7.
    EXPECT_EQ(moves[0].attackCell, nullptr);
    EXPECT_EQ(moves[0].endCell->x, 10);
    EXPECT_EQ(moves[0].endCell->y, 7);
}

TEST(AIMarch, ThroughColumnTwentyNineButNeverOntoIt) {
    Fixture f;
    for (int x = 0; x <= 28; ++x) f.board.SetType(x, 20, terrain::Block);  // the gap is (29, 20)
    Piece me = MakePiece(27, 18, 1, 1, 70, 60, 0);                         // move range 4
    Piece enemy = MakePiece(27, 24, 2);
    f.rng.SetFallback(199);
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    auto path = ai.GetAStarNodes(ai.aiPieceList[0], ai.oppPieceList[0]);
    ASSERT_TRUE(path);
    bool through = false;
    for (const AStarNode& n : *path) through |= n.x == 29;
    EXPECT_TRUE(through);
    // The path counts both ends, so 10 steps make 11 cells.
    EXPECT_EQ(path->size(), 11u) << "2 across and 2 down to the gap, 2 back and 4 down";
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 1u);
    const Cell* end = moves[0].endCell;
    // Four steps along the path would end exactly on the gap at (29, 20). The march therefore has
    // to be cut back to an earlier cell, not just limited by the move range.
    EXPECT_LT(end->x, 29);
    // The last cell of the path before it enters column 29.
    std::size_t k = 0;
    while (k + 1 < path->size() && (*path)[k + 1].x != 29) ++k;
    EXPECT_EQ(end->x, (*path)[k].x);
    EXPECT_EQ(end->y, (*path)[k].y);
}

TEST(AIMarch, NoPathNoMove) {
    Fixture f;
    boardgen::Paint(f.board, {"###", "#.#", "###"}, 9, 29);  // the enemy walled in at (10, 30)
    Piece me = MakePiece(10, 5, 1);
    Piece enemy = MakePiece(10, 30, 2);
    f.rng.SetFallback(199);
    AI ai(f.board, {me}, {enemy}, 0, f.plans, f.rng);
    EXPECT_FALSE(ai.GetAStarNodes(ai.aiPieceList[0], ai.oppPieceList[0]));
    // Without a path the piece does not creep closer either; no move is reported for it.
    EXPECT_TRUE(ai.DoAI({}).empty());
}

TEST(AIMarch, OtherPiecesAreWallsButNotTheTwoEnds) {
    Fixture f;
    boardgen::Paint(f.board, {"#.#"}, 9, 10);  // a one-cell gap at (10, 10)
    for (int x = 0; x <= 29; ++x)
        if (x != 10) f.board.SetType(x, 10, terrain::Block);
    Piece me = MakePiece(10, 5, 1);
    Piece enemy = MakePiece(10, 20, 2);
    Piece plug = MakePiece(10, 10, 1);
    AI blocked(f.board, {me, plug}, {enemy}, 0, f.plans, f.rng);
    // The rest of row 10 is blocked over the full width of 30, so a piece in the gap shuts the
    // only way through, whether it is a friend or, as in the next case, an enemy that is not the
    // target.
    EXPECT_FALSE(blocked.GetAStarNodes(blocked.aiPieceList[0], blocked.oppPieceList[0]));
    Piece enemyPlug = MakePiece(10, 10, 2);
    AI alsoBlocked(f.board, {me}, {enemy, enemyPlug}, 0, f.plans, f.rng);
    EXPECT_FALSE(
        alsoBlocked.GetAStarNodes(alsoBlocked.aiPieceList[0], alsoBlocked.oppPieceList[0]));
    AI through(f.board, {me}, {enemyPlug, enemy}, 0, f.plans, f.rng);
    auto path = through.GetAStarNodes(through.aiPieceList[0], through.oppPieceList[0]);
    ASSERT_TRUE(path) << "the end piece itself is no wall";
    // From (10, 5) straight down to (10, 10) is 5 steps, hence 6 cells with the start included.
    EXPECT_EQ(path->size(), 6u);
}

}  // namespace

namespace {

// Why the automatic phase must apply the damage the AI decided: a later piece of the same phase is
// sent onto the cell of an enemy the model saw destroyed. Rolling the damage again on the board
// could leave that enemy standing there.
TEST(AIPhase, LaterPieceTakesTheCellOfAnEnemyTheModelDestroyed) {
    Fixture f;
    // The hit is 76 less a defence of 10, so 66, more than the 50 soldiers of e. The reported
    // damage is not capped at what the enemy has left.
    Piece a = MakePiece(10, 10, 1, 1, 100, 20, 0);  // A = 76, attack range 2
    Piece b = MakePiece(12, 11, 1, 1, 0, 20, 0);    // attack range 1, move range 2
    Piece e = MakePiece(10, 11, 2, 1, 10, 10, 0, 50);
    Piece far = MakePiece(9, 11, 2);
    f.rng = ScriptedRng({199, 0, 199, 0});
    AI ai(f.board, {a, b}, {e, far}, 0, f.plans, f.rng);
    std::vector<Move> moves = ai.DoAI({});
    ASSERT_EQ(moves.size(), 2u);
    ASSERT_NE(moves[0].attackCell, nullptr);
    EXPECT_EQ(moves[0].attackHurt, 66);
    // From (12, 11) two steps reach (10, 11), the only cell next to the remaining enemy that b can
    // get to. The pointers can be compared directly because both moves refer to cells of the same
    // board.
    EXPECT_EQ(moves[1].endCell, moves[0].attackCell);
}

}  // namespace
