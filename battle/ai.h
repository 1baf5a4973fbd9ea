#pragma once
// The battle AI: decides, for one side, what each of its pieces does in one phase (a stratagem,
// an attack, or a march towards an enemy). It works on a private model of the board that it
// updates as moves are decided, so later pieces of the phase see what earlier ones did, and hands
// each move out the moment it is decided.

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "battle/astar.h"
#include "battle/cell.h"
#include "battle/move.h"
#include "battle/plan_book.h"
#include "battle/rule.h"
#include "data/battle_data.h"
#include "framework/random.h"

class AI {
  public:
    using MoveAction = std::function<void(const Move&)>;

    // `aiPieceList` is the acting side in the order of the battle screen's list for that side.
    // The board, the stratagems and the random source must outlive the AI.
    AI(const Board& cells, std::vector<Piece> aiPieceList, std::vector<Piece> oppPieceList,
       int Weather, const PlanBook& plans, Rng& rng);

    // Runs the whole phase: calls `action` once per decided move, in order, and also returns
    // every move. The battle screen's worker passes an action that posts to the main thread.
    std::vector<Move> DoAI(const MoveAction& action);

    // First piece on (x, y) in aiPieceList, then in oppPieceList; null when empty.
    Piece* GetPieceByXY(int x, int y);

    // The enemy the piece goes for: the nearest (Manhattan), the earlier on ties; a piece of an
    // arm other than 3 never switches to an arm-3 piece standing on a river. Index into
    // oppPieceList, or -1 when it is empty.
    int ChooseTarget(const Piece& p) const;

    // What the piece on startCell could attack, or reach with the stratagem, standing on endCell
    // (so the range uses endCell's terrain). None when no piece stands on startCell.
    std::optional<CellList> GetAttackCells(const Cell& startCell, const Cell& endCell) const;
    std::optional<CellList> GetPlanAttackCells(const Cell& startCell, const Cell& endCell,
                                               const Plan& plan) const;

    // The three decisions. `aiPiece` and `oppPiece` are pieces of the model. A stratagem is rolled
    // at once and dropped when it would remove nothing.
    std::optional<Move> AIPlanPiece(const CellList& moveCells, const Piece& aiPiece,
                                    const Piece& oppPiece);
    std::optional<Move> AIAttackPiece(const CellList& moveCells, const Piece& aiPiece,
                                      const Piece& oppPiece) const;
    std::optional<Move> AIPieceMove(const CellList& moveCells, const Piece& aiPiece,
                                    const Piece& oppPiece) const;

    // Path over the whole grid (column 29 included) from the start piece to the end piece, every
    // other piece of the model a wall. Both must be pieces of the model.
    std::optional<std::vector<AStarNode>> GetAStarNodes(const Piece& startPiece,
                                                        const Piece& endPiece) const;

    // The distinct cells of Rule::GetCanMoves for a piece of the model, in the order of their
    // first appearance there (its own cell last).
    CellList MoveCells(const Piece& p) const;

    // The stratagem the piece would try today: the candidates are the stratagems of its arm it may
    // use where it stands; none when there is no candidate.
    std::optional<Plan> ChoosePlan(const Piece& p) const;

    const Board* cells;
    std::vector<Piece> aiPieceList;
    std::vector<Piece> oppPieceList;
    int Weather;

  private:
    const PlanBook* plans_;
    Rng* rng_;
    Rule strengths_;  // no pieces: answers strengths and damage, which read only the board
    mutable std::vector<std::uint8_t>
        landWalls_;  // path finder walls by terrain, arms other than 3
    mutable std::vector<std::uint8_t> riverWalls_;  // and for arm 3
};
