#pragma once
// Grid path finder for the battle AI's march towards a target out of reach. The open list is a
// binary heap and open/closed membership is a mark per node, so a search costs O(n log n) over
// the cells it touches. An opened node is never re-parented or re-costed.

#include <cstdint>
#include <optional>
#include <vector>

enum class E_Node_Type { Walk = 0, Stop = 1 };

struct AStarNode {
    int x = 0;
    int y = 0;
    float f = 0;  // g + h
    float g = 0;  // cost so far
    float h = 0;  // estimate to go (Manhattan)
    AStarNode* father = nullptr;
    E_Node_Type type = E_Node_Type::Walk;

    AStarNode() = default;
    AStarNode(int x, int y, E_Node_Type type) : x(x), y(y), type(type) {}
};

struct GridPos {
    int x = 0;
    int y = 0;
};

class AStarMgr {
  public:
    // One instance per thread, created on first use: the battle AI of a phase, and any test or
    // balance worker running battles beside it, each search with lists of their own.
    static AStarMgr& GetInstance();

    // Takes the grid (w x h nodes, index y * w + x).
    void InitMapInfo(int w, int h, std::vector<AStarNode> grid);
    // Reuses the present grid storage: w x h nodes, Stop where stop[y * w + x] is not 0.
    void InitMapInfo(int w, int h, const std::uint8_t* stop);
    // Reuses the present grid storage: w x h nodes, every one Walk.
    void ResetMap(int w, int h);
    AStarNode& Node(int x, int y) { return nodes[y * mapW + x]; }

    // The path from start to end, both included, or none when either end is off the grid or
    // Stop, or the end cannot be reached. Fathers of the returned nodes point into the grid and
    // stay valid until the next search.
    std::optional<std::vector<AStarNode>> FindPath(GridPos startPos, GridPos endPos);

    // Open-list order: lower f first; on equal f the lower g, then the node opened first. Taking
    // the lower g among equal f keeps every opened node's cost exact even though opened nodes are
    // never re-costed, so the path found is always a shortest one.
    bool SortOpenList(const AStarNode& a, const AStarNode& b) const;
    // Opens the node at (x, y) from `father` with step cost g, unless it is off the grid, Stop,
    // already open or closed.
    void FindNearlyNodeToOpenList(int x, int y, float g, AStarNode* father, const AStarNode& end);

    // An open node with its sort key, so the heap compares without reaching into the grid. The
    // key holds the bits of f, then of g: costs are never negative, and the bits of non-negative
    // floats sort as the numbers do.
    struct OpenEntry {
        std::uint64_t key;
        std::uint32_t order;
        AStarNode* node;
        bool operator<(
            const OpenEntry& o) const {  // "comes after": the heap keeps the least on top
            return key != o.key ? key > o.key : order > o.order;
        }
    };

    int mapW = 0;
    int mapH = 0;
    std::vector<AStarNode> nodes;
    std::vector<OpenEntry> openList;  // binary heap in SortOpenList order
    std::vector<AStarNode*> closeList;

  private:
    void Resize(int w, int h);
    std::size_t IndexOf(const AStarNode& n) const {
        return static_cast<std::size_t>(&n - nodes.data());
    }
    // One mark per node: search_ when open, search_ + 1 when closed, anything older is neither, so
    // a new search starts without clearing the grid.
    bool Touched(const AStarNode& n) const { return mark_[IndexOf(n)] >= search_; }
    void Close(AStarNode& n) {
        mark_[IndexOf(n)] = search_ + 1;
        closeList.push_back(&n);
    }
    void NewSearch();

    std::vector<std::uint32_t> mark_;
    std::vector<std::uint32_t> openOrder_;
    std::uint32_t search_ = 0;
    std::uint32_t opened_ = 0;
};
