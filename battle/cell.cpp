/*
 * Builds the cells in CellIndex order, all open ground at first.
 */
#include "battle/cell.h"

Board::Board() {
    cells_.reserve(kBoardCells);
    for (int j = 0; j < kBoardCells; ++j)
        cells_.emplace_back(j % kBoardW, j / kBoardW, terrain::Open);
}
