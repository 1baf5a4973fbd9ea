// The fast rules, AI and path finder against their straightforward transcriptions: the same cell
// lists (order and repeats included), the same moves, the same shortest-path lengths, over
// tables of generated boards and seeds.

#include <gtest/gtest.h>

#include <deque>
#include <ostream>
#include <set>

#include "battle/ai.h"
#include "battle/astar.h"
#include "battle/rule.h"
#include "tests/battle/board_gen.h"
#include "tests/battle/reference_battle.h"

namespace {

// A position to test: a board and the pieces of both sides.
struct Position {
    // Both sides' pieces stand on this board and share no cell, because MakePosition passes one
    // list of taken cells through both placements.
    Board board;
    std::vector<Piece> side1;
    std::vector<Piece> side2;
};

// Arena puts both sides in one small walled rectangle. OpenBoard and Map give each side a band of
// rows across the full width, side 1 in the lower row numbers.
enum class Layout { Arena, OpenBoard, Map };

struct PositionCase {
    const char* name;
    Layout layout;
    std::uint64_t seed;
    // An upper limit: PlacePieces stops after 5000 tries, so a crowded rectangle can yield fewer.
    int pieces;  // per side
    boardgen::StatRange stats;
};

// A failing row is named in the output.
void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.name;
}

// Depends on nothing but the case, so each test can rebuild the same position for itself. Terrain
// has to be filled in before the pieces, since PlacePieces reads the cell types to decide where an
// arm may stand.
Position MakePosition(const PositionCase& c) {
    Position pos;
    Rng rng(c.seed);
    // Shared by both PlacePieces calls, which keeps the sides off each other's cells and lets
    // heroId count on: with six placed per side, side 1 gets 1 to 6 and side 2 gets 7 to 12.
    std::vector<Piece> taken;
    switch (c.layout) {
        case Layout::Arena: {
            // The draws happen in the order written, so reordering these variables changes the
            // board of every arena case.
            int x0 = rng.Range(0, 18), y0 = rng.Range(0, 36), w = rng.Range(8, 13),
                h = rng.Range(8, 15);
            boardgen::FillArena(pos.board, rng, x0, y0, w, h);
            pos.side1 =
                boardgen::PlacePieces(pos.board, rng, taken, 1, c.pieces, x0, y0, w, h, c.stats);
            pos.side2 =
                boardgen::PlacePieces(pos.board, rng, taken, 2, c.pieces, x0, y0, w, h, c.stats);
            break;
        }
        case Layout::OpenBoard: {
            // With the default 8 and 8 percent, a draw from 0 to 99 gives block below 8, river
            // below 16, grass below 28, mountain below 36 and open ground for the remaining 64
            // values.
            boardgen::FillOpenBoard(pos.board, rng);
            pos.side1 =
                boardgen::PlacePieces(pos.board, rng, taken, 1, c.pieces, 0, 10, 30, 15, c.stats);
            pos.side2 =
                boardgen::PlacePieces(pos.board, rng, taken, 2, c.pieces, 0, 25, 30, 15, c.stats);
            break;
        }
        case Layout::Map: {
            // GenerateMap builds its own generator from the seed, so the local rng is still unused
            // when the pieces are drawn. The start cells of the map play no part; the pieces go
            // into the bands below.
            pos.board = std::move(boardgen::GenerateMap(c.seed).board);
            pos.side1 =
                boardgen::PlacePieces(pos.board, rng, taken, 1, c.pieces, 0, 12, 30, 12, c.stats);
            // Rows 22 and 23 belong to both bands (12 to 23 and 22 to 33), so the sides can begin
            // intermixed there; the taken list still prevents a shared cell.
            pos.side2 =
                boardgen::PlacePieces(pos.board, rng, taken, 2, c.pieces, 0, 22, 30, 12, c.stats);
            break;
        }
    }
    return pos;
}

const boardgen::StatRange kTypical{20, 100, 1, 10};
const boardgen::StatRange kWide{0, 150, 0, 20};  // reaches both range caps

const PositionCase kCases[] = {
    {"ArenaTypical1", Layout::Arena, 11, 6, kTypical},
    {"ArenaTypical2", Layout::Arena, 12, 8, kTypical},
    {"ArenaTypical3", Layout::Arena, 13, 10, kTypical},
    {"ArenaWide1", Layout::Arena, 21, 6, kWide},
    {"ArenaWide2", Layout::Arena, 22, 10, kWide},
    {"OpenTypical1", Layout::OpenBoard, 31, 10, kTypical},
    {"OpenTypical2", Layout::OpenBoard, 32, 10, kTypical},
    {"OpenWide", Layout::OpenBoard, 33, 5, kWide},
    {"MapTypical1", Layout::Map, 41, 10, kTypical},
    {"MapTypical2", Layout::Map, 42, 10, kTypical},
    {"MapWide", Layout::Map, 43, 4, kWide},
};

// Holds no state: a test that changes its pieces cannot affect another.
class EquivalenceTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(EquivalenceTest, RuleListsAreIdentical) {
    Position pos = MakePosition(GetParam());
    // With no piece on side 1 the MoveCells comparison below would be skipped and the test could
    // pass without it.
    ASSERT_FALSE(pos.side1.empty());
    Rule fast(pos.board, pos.side1, pos.side2);
    reference::ListRule slow(pos.board, pos.side1, pos.side2);
    PlanBook noPlans;
    Rng rng(1);
    AI ai(pos.board, pos.side1, pos.side2, 0, noPlans, rng);
    std::vector<Plan> plans;
    // The plans differ in move alone, so one piece is compared at several stratagem reaches, zero
    // included.
    for (int move : {0, 1, 3, 6}) {
        Plan p;
        p.move = move;
        plans.push_back(p);
    }
    for (const auto* side : {&pos.side1, &pos.side2}) {
        for (const Piece& p : *side) {
            SCOPED_TRACE("piece at " + std::to_string(p.x) + "," + std::to_string(p.y) + " arm " +
                         std::to_string(p.arm));
            CellList moves = slow.GetCanMoves(p.x, p.y);
            // List equality covers order and repeats, not just which cells occur, so a list with
            // the same cells in another order fails.
            ASSERT_EQ(fast.GetCanMoves(p.x, p.y), moves);
            ASSERT_EQ(fast.GetCanAttack(p.x, p.y), slow.GetCanAttack(p.x, p.y));
            for (const Plan& plan : plans)
                ASSERT_EQ(fast.GetPlanAttack(p.x, p.y, plan), slow.GetPlanAttack(p.x, p.y, plan));
            // The AI's distinct move cells: the list's first appearances, in order.
            CellList firsts;
            std::set<const Cell*> seen;
            // insert reports true just the first time a cell is seen, so A, B, A, C becomes A, B,
            // C.
            for (const Cell* c : moves)
                if (seen.insert(c).second) firsts.push_back(c);
            // The AI was built with side 1 as the acting side, so its aiPieceList has no entry for
            // a side 2 piece.
            if (p.type == 1) {
                // Matching by position is enough because no two pieces share a cell. The result is
                // dereferenced directly, so the AI must keep each side 1 piece where it was
                // placed.
                const Piece& model =
                    *std::find_if(ai.aiPieceList.begin(), ai.aiPieceList.end(),
                                  [&](const Piece& q) { return q.x == p.x && q.y == p.y; });
                ASSERT_EQ(ai.MoveCells(model), firsts);
            }
        }
    }
}

// The fast AI's candidate tests against building a rule for every candidate cell.
TEST_P(EquivalenceTest, AttackAndStratagemChoicesAreIdentical) {
    Position pos = MakePosition(GetParam());
    PlanBook book(boardgen::SampleCatalogue());
    // In the catalogue, weather 1 is the bad weather of fire, volley, rockfall and stampede and
    // the good weather of flood, so the two passes put different plans in play.
    for (int weather : {0, 1}) {
        // Equal seeds but separate generators: with a shared one, the draws of the first AI would
        // shift those of the second.
        Rng fastRng(GetParam().seed), slowRng(GetParam().seed);
        AI fast(pos.board, pos.side1, pos.side2, weather, book, fastRng);
        reference::ListAI slow(pos.board, pos.side1, pos.side2, weather, book, slowRng);
        // One index serves both AIs, so their piece lists must have the same order.
        for (std::size_t i = 0; i < fast.aiPieceList.size(); ++i) {
            const Piece& p = fast.aiPieceList[i];
            // The fast AI's target is used for both, so this test compares the attack and
            // stratagem choices alone; a different choice of target has to show up in the phase
            // test.
            const Piece& target = fast.oppPieceList[fast.ChooseTarget(p)];
            reference::ListRule rule(pos.board, slow.aiPieceList, slow.oppPieceList);
            // Both AIs get the reference list with its repeats, so a difference in the result
            // cannot come from the move cells.
            CellList moveCells = rule.GetCanMoves(p.x, p.y);
            auto a = fast.AIAttackPiece(moveCells, p, target);
            auto b = slow.AIAttackPiece(moveCells, slow.aiPieceList[i],
                                        slow.oppPieceList[fast.ChooseTarget(p)]);
            // Stops before the dereference of b below when just one of the two found an attack.
            ASSERT_EQ(a.has_value(), b.has_value());
            if (a) {
                EXPECT_EQ(*a, *b) << a->Describe() << " vs " << b->Describe();
            }
            auto c = fast.AIPlanPiece(moveCells, p, target);
            auto d = slow.AIPlanPiece(moveCells, slow.aiPieceList[i],
                                      slow.oppPieceList[fast.ChooseTarget(p)]);
            ASSERT_EQ(c.has_value(), d.has_value());
            if (c) {
                EXPECT_EQ(*c, *d) << c->Describe() << " vs " << d->Describe();
            }
        }
    }
}

// Phases one after another, each side in turn, with the fast AI's model carried on: every phase
// must give the same moves and leave the same model.
TEST_P(EquivalenceTest, PhasesGiveTheSameMoves) {
    Position pos = MakePosition(GetParam());
    PlanBook book(boardgen::SampleCatalogue());
    // Copies whose roles swap after each phase; side 1 acts in the even phases.
    std::vector<Piece> acting = pos.side1, waiting = pos.side2;
    int phases = 0, moves = 0, attacks = 0;
    for (int phase = 0; phase < 8 && !acting.empty() && !waiting.empty(); ++phase) {
        // Seed 11 in phase 3 gives 1103. Phases stay below 100, so cases with different seeds
        // never share a phase seed.
        std::uint64_t seed = GetParam().seed * 100 + phase;
        // Undoes the clearing done at the end of the phase in which this side last waited or
        // acted, so that all its pieces may move again.
        for (Piece& p : acting) p.moveAble = true;
        Rng fastRng(seed), slowRng(seed);
        // Sides alternate too, so side 1 meets weather 0 and 2, and side 2 meets 1 and 3.
        int weather = phase % 4;
        AI fast(pos.board, acting, waiting, weather, book, fastRng);
        reference::ListAI slow(pos.board, acting, waiting, weather, book, slowRng);
        std::vector<Move> handed;
        // The callback collects the moves as they are handed out; they must match the returned
        // list in number and order.
        std::vector<Move> a = fast.DoAI([&](const Move& m) { handed.push_back(m); });
        std::vector<Move> b = slow.DoAI({});
        // Equal sizes keep b[k] within range in the loop below.
        ASSERT_EQ(a.size(), b.size()) << "phase " << phase;
        for (std::size_t k = 0; k < a.size(); ++k)
            ASSERT_EQ(a[k], b[k]) << "phase " << phase << " move " << k << ": " << a[k].Describe()
                                  << " vs " << b[k].Describe();
        ASSERT_EQ(handed.size(), a.size());
        for (std::size_t k = 0; k < a.size(); ++k) EXPECT_EQ(handed[k], a[k]);
        ASSERT_EQ(fast.aiPieceList, slow.aiPieceList);
        ASSERT_EQ(fast.oppPieceList, slow.oppPieceList);
        // One more draw from each generator shows whether both stand at the same point. An extra
        // or missing draw could leave this phase's moves equal and still go unnoticed without it.
        EXPECT_EQ(fastRng.Next(1 << 30), slowRng.Next(1 << 30)) << "same number of draws";
        ++phases;
        moves += static_cast<int>(a.size());
        for (const Move& m : a) attacks += m.attackCell != nullptr;
        for (Piece& p : fast.aiPieceList) p.moveAble = false;
        // The side that waited acts next, starting from the fast AI's model with its losses and
        // new positions. The AI's lists are moved from here, so they must not be read afterwards.
        acting = std::move(fast.oppPieceList);
        waiting = std::move(fast.aiPieceList);
    }
    // Guards against a run in which neither AI did anything and all comparisons held trivially.
    EXPECT_GT(moves, 0);
    RecordProperty("phases", phases);
    RecordProperty("attacks", attacks);
}

INSTANTIATE_TEST_SUITE_P(Boards, EquivalenceTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.name; });

// Breadth-first distance over the path finder's grid.
int BfsDistance(AStarMgr& mgr, GridPos s, GridPos e) {
    // Minus one marks a cell not yet reached, so the array doubles as the visited set. Cells are
    // indexed by row: y * mapW + x.
    std::vector<int> dist(static_cast<std::size_t>(mgr.mapW) * mgr.mapH, -1);
    std::deque<GridPos> queue{s};
    dist[s.y * mgr.mapW + s.x] = 0;
    const int dx[4] = {0, -1, 1, 0}, dy[4] = {-1, 0, 0, 1};
    while (!queue.empty()) {
        GridPos c = queue.front();
        queue.pop_front();
        // Cells leave the queue in order of distance, so the value found here is the shortest.
        if (c.x == e.x && c.y == e.y) return dist[c.y * mgr.mapW + c.x];
        for (int k = 0; k < 4; ++k) {
            GridPos n{c.x + dx[k], c.y + dy[k]};
            if (n.x < 0 || n.x >= mgr.mapW || n.y < 0 || n.y >= mgr.mapH) continue;
            // Tests the neighbour, not the start, so the caller has to rule out a blocked start.
            if (mgr.Node(n.x, n.y).type == E_Node_Type::Stop || dist[n.y * mgr.mapW + n.x] >= 0)
                continue;
            dist[n.y * mgr.mapW + n.x] = dist[c.y * mgr.mapW + c.x] + 1;
            queue.push_back(n);
        }
    }
    return -1;
}

struct PathCase {
    const char* name;
    std::uint64_t seed;
    int blockPercent;
    int riverPercent;
};

// A failing row is named in the output.
void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.name;
}

class PathEquivalenceTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(PathEquivalenceTest, ShortestAndSameAsTheListSearch) {
    const PathCase& c = GetParam();
    Rng rng(c.seed);
    Board board;
    boardgen::FillOpenBoard(board, rng, c.blockPercent, c.riverPercent);
    // A single shared instance that outlives the trial, so InitMapInfo must load the grid before
    // each search.
    AStarMgr& mgr = AStarMgr::GetInstance();
    reference::ListAStar slow;
    int found = 0, none = 0;
    for (int trial = 0; trial < 40; ++trial) {
        std::vector<AStarNode> grid;
        for (int y = 0; y < kBoardH; ++y)
            for (int x = 0; x < kBoardW; ++x) {
                int t = board.Type(x, y);
                // Odd trials also open type 2, so one board is searched as two different grids.
                bool walk = t == 0 || t == 3 || t == 4 || (trial % 2 == 1 && t == 2);
                grid.emplace_back(x, y, walk ? E_Node_Type::Walk : E_Node_Type::Stop);
            }
        slow.InitMapInfo(kBoardW, kBoardH, grid);
        mgr.InitMapInfo(kBoardW, kBoardH, grid);
        // Braces fix the order of evaluation, x before y; parentheses would leave it to the
        // compiler and make the trials vary.
        GridPos s{rng.Next(kBoardW), rng.Next(kBoardH)}, e{rng.Next(kBoardW), rng.Next(kBoardH)};
        auto a = mgr.FindPath(s, e);
        auto b = slow.FindPath(s, e);
        // BfsDistance would search outward from a blocked start, while FindPath is expected to
        // return nothing there.
        int bfs = mgr.Node(s.x, s.y).type == E_Node_Type::Stop ? -1 : BfsDistance(mgr, s, e);
        if (mgr.Node(e.x, e.y).type == E_Node_Type::Stop) bfs = -1;
        ASSERT_EQ(a.has_value(), bfs >= 0) << "trial " << trial;
        ASSERT_EQ(b.has_value(), a.has_value());
        if (!a) {
            ++none;
            continue;
        }
        ++found;
        // The path includes both ends, so a neighbouring target gives two nodes and distance 1,
        // and start equal to end gives one node and distance 0.
        EXPECT_EQ(static_cast<int>(a->size()) - 1, bfs);
        EXPECT_EQ(a->size(), b->size());
        // Same tie order, so the very same path.
        for (std::size_t k = 0; k < a->size() && k < b->size(); ++k) {
            EXPECT_EQ((*a)[k].x, (*b)[k].x);
            EXPECT_EQ((*a)[k].y, (*b)[k].y);
        }
        // A walk of single steps over Walk nodes from start to end.
        EXPECT_EQ(a->front().x, s.x);
        EXPECT_EQ(a->front().y, s.y);
        EXPECT_EQ(a->back().x, e.x);
        EXPECT_EQ(a->back().y, e.y);
        for (std::size_t k = 1; k < a->size(); ++k) {
            // A diagonal step would sum to 2 and a repeated node to 0; both fail.
            EXPECT_EQ(std::abs((*a)[k].x - (*a)[k - 1].x) + std::abs((*a)[k].y - (*a)[k - 1].y), 1);
            EXPECT_EQ(mgr.Node((*a)[k].x, (*a)[k].y).type, E_Node_Type::Walk);
        }
    }
    // At least one trial must yield a path, or the checks on its nodes would never have run.
    EXPECT_GT(found, 0);
    RecordProperty("none", none);
}

INSTANTIATE_TEST_SUITE_P(Boards, PathEquivalenceTest,
                         ::testing::Values(PathCase{"Open", 1, 0, 0}, PathCase{"Sparse", 2, 8, 8},
                                           PathCase{"Dense", 3, 25, 10}, PathCase{"Maze", 4, 38, 0},
                                           PathCase{"Rivers", 5, 5, 30}),
                         [](const auto& info) { return info.param.name; });

}  // namespace
