/*
 * Searches a grid with A*, moving one cell up, left, right or down at cost 1. The grid must be
 * loaded first, through an InitMapInfo or ResetMap; FindPath then opens the neighbours of the
 * current node and closes the cheapest open one until that is the end. Costs and fathers live in
 * the grid nodes themselves, so one instance runs one search at a time.
 */
#include "battle/astar.h"

#include <algorithm>
#include <bit>
#include <cstdlib>

AStarMgr& AStarMgr::GetInstance() {
    thread_local AStarMgr instance;
    return instance;
}

void AStarMgr::InitMapInfo(int w, int h, std::vector<AStarNode> grid) {
    mapW = w;
    mapH = h;
    nodes = std::move(grid);
    // A short grid is padded with default Walk nodes and a long one is cut. The coordinates are
    // then rewritten, because the search reads them from the node.
    nodes.resize(static_cast<std::size_t>(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            Node(x, y).x = x;
            Node(x, y).y = y;
        }
}

void AStarMgr::Resize(int w, int h) {
    // With the size unchanged the old nodes stay, types included, so both callers overwrite every
    // type afterwards.
    if (w == mapW && h == mapH && nodes.size() == static_cast<std::size_t>(w) * h) return;
    mapW = w;
    mapH = h;
    nodes.assign(static_cast<std::size_t>(w) * h, AStarNode());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) Node(x, y) = AStarNode(x, y, E_Node_Type::Walk);
}

void AStarMgr::ResetMap(int w, int h) {
    Resize(w, h);
    for (AStarNode& n : nodes) n.type = E_Node_Type::Walk;
}

void AStarMgr::InitMapInfo(int w, int h, const std::uint8_t* stop) {
    Resize(w, h);
    for (std::size_t i = 0; i < nodes.size(); ++i)
        nodes[i].type = stop[i] ? E_Node_Type::Stop : E_Node_Type::Walk;
}

void AStarMgr::NewSearch() {
    std::size_t n = nodes.size();
    // Steps by two because each search uses two marks, search_ for open and search_ + 1 for
    // closed. The first search marks with 2 and 3, the next with 4 and 5.
    search_ += 2;
    if (mark_.size() != n || search_ < 2) {  // new grid, or the counter went round
        mark_.assign(n, 0);
        openOrder_.assign(n, 0);
        search_ = 2;
    }
    opened_ = 0;
    openList.clear();
    closeList.clear();
}

bool AStarMgr::SortOpenList(const AStarNode& a, const AStarNode& b) const {
    if (a.f != b.f) return a.f < b.f;
    if (a.g != b.g) return a.g < b.g;
    return openOrder_[IndexOf(a)] < openOrder_[IndexOf(b)];
}

void AStarMgr::FindNearlyNodeToOpenList(int x, int y, float g, AStarNode* father,
                                        const AStarNode& end) {
    if (x < 0 || x >= mapW || y < 0 || y >= mapH) return;
    AStarNode& node = Node(x, y);
    if (node.type == E_Node_Type::Stop || Touched(node)) return;
    node.father = father;
    node.g = father->g + g;
    // With the end at (3,0) and the start at (0,0), opening (1,0) gives g 1, h 2, f 3, while (0,1)
    // gives g 1, h 4, f 5.
    node.h = static_cast<float>(std::abs(end.x - x) + std::abs(end.y - y));
    node.f = node.g + node.h;
    std::size_t i = IndexOf(node);
    mark_[i] = search_;
    openOrder_[i] = opened_;
    std::uint64_t key = static_cast<std::uint64_t>(std::bit_cast<std::uint32_t>(node.f)) << 32 |
                        std::bit_cast<std::uint32_t>(node.g);
    openList.push_back({key, opened_++, &node});
    std::push_heap(openList.begin(), openList.end());
}

std::optional<std::vector<AStarNode>> AStarMgr::FindPath(GridPos startPos, GridPos endPos) {
    auto inside = [this](GridPos p) { return p.x >= 0 && p.x < mapW && p.y >= 0 && p.y < mapH; };
    if (!inside(startPos) || !inside(endPos)) return std::nullopt;
    AStarNode& start = Node(startPos.x, startPos.y);
    AStarNode& end = Node(endPos.x, endPos.y);
    if (start.type == E_Node_Type::Stop || end.type == E_Node_Type::Stop) return std::nullopt;

    NewSearch();
    start.father = nullptr;
    start.f = start.g = start.h = 0;
    Close(start);
    AStarNode* current = &start;
    while (current != &end) {
        int x = current->x;
        int y = current->y;
        // The order of these four calls settles ties: with equal f and g the node opened first is
        // taken, so it decides which of several shortest paths is returned.
        FindNearlyNodeToOpenList(x, y - 1, 1, current, end);
        FindNearlyNodeToOpenList(x - 1, y, 1, current, end);
        FindNearlyNodeToOpenList(x + 1, y, 1, current, end);
        FindNearlyNodeToOpenList(x, y + 1, 1, current, end);
        if (openList.empty()) return std::nullopt;
        std::pop_heap(openList.begin(), openList.end());
        current = openList.back().node;
        openList.pop_back();
        Close(*current);
    }

    std::vector<AStarNode> path;
    // Each step costs 1, so end.g is the number of steps and the path has one node more. If start
    // and end coincide, the path is that single node.
    path.reserve(static_cast<std::size_t>(end.g) + 1);
    for (AStarNode* n = &end; n; n = n->father) path.push_back(*n);
    std::reverse(path.begin(), path.end());
    return path;
}
