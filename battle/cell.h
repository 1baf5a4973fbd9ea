#pragma once
// The battle board: 30 columns by 50 rows of terrain cells, built once per battle from its map
// and read-only afterwards, so every rule and AI instance of the battle can share it.

#include <vector>

// Terrain codes. Codes 5 to 7 come from no map layer; they exist as columns of the factor tables.
namespace terrain {
constexpr int Open = 0;  // also the two flag cells
constexpr int Block = 1;
constexpr int River = 2;
constexpr int Grass = 3;
constexpr int Mountain = 4;
constexpr int Count = 8;
}  // namespace terrain

constexpr int kBoardW = 30;
constexpr int kBoardH = 50;
constexpr int kBoardCells = kBoardW * kBoardH;

// Cells that moves and attacks may use. Column 29 is drawn and is part of the path finder's grid,
// but no move ends there and no attack reaches it.
constexpr bool InBounds(int x, int y) {
    return x >= 0 && x <= kBoardW - 2 && y >= 0 && y < kBoardH;
}
constexpr bool OnBoard(int x, int y) {
    return x >= 0 && x < kBoardW && y >= 0 && y < kBoardH;
}
// Cell index in row order, the order of the map layers and of the cell views.
constexpr int CellIndex(int x, int y) {
    return y * kBoardW + x;
}

struct Cell {
    int x = 0;
    int y = 0;
    int type = 0;  // terrain code

    Cell() = default;
    Cell(int x, int y, int type) : x(x), y(y), type(type) {}
};

// Cell lists hand out the board's own cells. The board may be moved (its cells stay where they
// are) but not copied, so those pointers stay valid for as long as the board lives.
class Board {
  public:
    Board();
    Board(Board&&) = default;
    Board& operator=(Board&&) = default;
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    const Cell& At(int x, int y) const { return cells_[CellIndex(x, y)]; }
    const Cell& At(int index) const { return cells_[index]; }
    int Type(int x, int y) const { return cells_[CellIndex(x, y)].type; }
    void SetType(int x, int y, int type) { cells_[CellIndex(x, y)].type = type; }

  private:
    std::vector<Cell> cells_;
};

using CellList = std::vector<const Cell*>;
