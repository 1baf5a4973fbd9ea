/*
 * Tests the path search on small grids drawn as text. Each search test loads its grid into the
 * shared manager, asks for a path between two positions and checks that the result is empty or has
 * the expected length, ends and step costs. Because the manager outlives a test, the suite also
 * checks that nothing carries over from one search to the next and that threads do not share it.
 */
#include "battle/astar.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// A w x h grid from text rows: '#' Stop, anything else Walk.
std::vector<AStarNode> Grid(const std::vector<std::string>& rows) {
    std::vector<AStarNode> grid;
    // Nodes are appended row by row, x running fastest, which is the order the width and height
    // given to InitMapInfo have to match.
    for (std::size_t y = 0; y < rows.size(); ++y)
        for (std::size_t x = 0; x < rows[y].size(); ++x)
            grid.emplace_back(static_cast<int>(x), static_cast<int>(y),
                              rows[y][x] == '#' ? E_Node_Type::Stop : E_Node_Type::Walk);
    return grid;
}

void Load(AStarMgr& mgr, const std::vector<std::string>& rows) {
    mgr.InitMapInfo(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), Grid(rows));
}

TEST(AStar, NoneForStopEndsOffGridAndUnreachable) {
    AStarMgr& mgr = AStarMgr::GetInstance();
    Load(mgr, {"....#", ".####", ".#..#", ".####", "....."});  // (2..3, 2) walled in
    struct Case {
        const char* name;
        GridPos s, e;
    } cases[] = {
        {"StopStart", {1, 1}, {0, 0}},     {"StopEnd", {0, 0}, {4, 0}},
        {"OffGridStart", {-1, 0}, {0, 0}}, {"OffGridEnd", {0, 0}, {5, 0}},
        {"Unreachable", {0, 0}, {2, 2}},   {"UnreachableBack", {3, 2}, {4, 4}},
    };
    for (const auto& c : cases) EXPECT_FALSE(mgr.FindPath(c.s, c.e)) << c.name;
    // The same grid must still work after six refused searches. Down column 0 and along row 4
    // takes 8 steps, so 9 cells.
    auto path = mgr.FindPath({0, 0}, {4, 4});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 9u);
    EXPECT_EQ(path->front().x, 0);
    EXPECT_EQ(path->back().x, 4);
    EXPECT_EQ(path->back().y, 4);
}

TEST(AStar, PathAroundAWallIsShortestAndWalksStepByStep) {
    AStarMgr& mgr = AStarMgr::GetInstance();
    Load(mgr, {".......", ".#####.", ".....#.", "####.#.", "......."});
    auto path = mgr.FindPath({0, 2}, {6, 2});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 11u);  // over the top or under: 10 steps either way
    for (std::size_t k = 1; k < path->size(); ++k)
        EXPECT_EQ(
            std::abs((*path)[k].x - (*path)[k - 1].x) + std::abs((*path)[k].y - (*path)[k - 1].y),
            1);
    // Each step costs 1, so g at the end equals the number of steps, one less than the path size.
    EXPECT_FLOAT_EQ(path->back().g, 10.0f);
    EXPECT_EQ(path->front().father, nullptr);
}

TEST(AStar, StartIsEnd) {
    AStarMgr& mgr = AStarMgr::GetInstance();
    Load(mgr, {"...", "..."});
    auto path = mgr.FindPath({1, 1}, {1, 1});
    ASSERT_TRUE(path);
    EXPECT_EQ(path->size(), 1u);
}

TEST(AStar, SearchesReuseTheListsAndGridWithoutLeftovers) {
    AStarMgr& mgr = AStarMgr::GetInstance();
    Load(mgr, {".....", ".....", "....."});
    ASSERT_TRUE(mgr.FindPath({0, 0}, {4, 2}));
    mgr.ResetMap(5, 3);
    // Blocking column 2 in all three rows cuts the grid in two.
    mgr.Node(2, 0).type = E_Node_Type::Stop;
    mgr.Node(2, 1).type = E_Node_Type::Stop;
    mgr.Node(2, 2).type = E_Node_Type::Stop;
    EXPECT_FALSE(mgr.FindPath({0, 0}, {4, 2}));
    mgr.ResetMap(5, 3);
    auto again = mgr.FindPath({0, 0}, {4, 0});
    ASSERT_TRUE(again);
    // The straight path of 5 cells crosses (2, 0), so it exists only if the reset made that node
    // walkable again.
    EXPECT_EQ(again->size(), 5u);
}

TEST(AStar, OneInstancePerThread) {
    AStarMgr* here = &AStarMgr::GetInstance();
    AStarMgr* there = nullptr;
    std::thread t([&] { there = &AStarMgr::GetInstance(); });
    // The join has to come before the comparison, since the other thread writes there.
    t.join();
    EXPECT_NE(here, there);
    EXPECT_EQ(here, &AStarMgr::GetInstance());
}

}  // namespace
