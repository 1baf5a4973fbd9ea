#pragma once
// The rules of the tactical battle: where a piece may move, what it may attack or reach with a
// stratagem, how strong it is, and how many soldiers an attack or a stratagem removes. A Rule works
// on its own copies of the pieces and never changes the board, the records or the views; it is
// built for a question or a handful and then dropped.

#include <vector>

#include "battle/cell.h"
#include "data/battle_data.h"
#include "data/records.h"
#include "framework/random.h"

// Why a stratagem may not be used, in the order the player's picker reports it.
enum class PlanRefusal { None, Level, Weather, Terrain };

class Rule {
  public:
    // Indexed [arm - 1][terrain code of the cell the piece stands on].
    static const float atfact[6][8];        // attack
    static const float dffact[6][8];        // defence
    static const float movecaculate[6][8];  // move range
    static const float SubduModu[6][8];     // attack range

    static constexpr int kMaxMoveRange = 8;
    static constexpr int kMaxAttackRange = 6;

    Rule(const Board& cells, const std::vector<Piece>& myPieceList,
         const std::vector<Piece>& oppPieceList);

    static std::vector<Piece> PiecesClone(const std::vector<Piece>& pieces);

    const Board& Cells() const { return *cells; }

    // First piece on (x, y) in myPieceList, then in oppPieceList; null when the cell is empty.
    Piece* GetPieceByXY(int x, int y);
    const Piece* GetPieceByXY(int x, int y) const;
    void RemovePiece(int x, int y);

    int getHeroMoveRange(const Piece& piece) const;
    int getHeroAttackRange(const Piece& piece) const;
    // The two ranges from their parts, in single precision as the game computes them.
    static int MoveRange(int arm, int terrain, int wit, int lv);
    static int AttackRange(int arm, int terrain, int strength, int lv);

    // Cells the piece on (x, y) may move to, ring by ring, its own cell last. A cell appears once
    // for every shortest way to it; consumers mark cells or take the first or best match.
    // Empty when no piece stands on (x, y).
    CellList GetCanMoves(int x, int y) const;
    CellList GetNeighbour(int x, int y, int arm) const;
    void AddPiece2Neighbour(int x, int y, int arm, CellList& neighbours) const;

    // Cells the piece on (x, y) may attack: the ring at its range for archers, otherwise the same
    // ring-by-ring search as movement in which only pieces of its own side stop the spread.
    CellList GetCanAttack(int x, int y) const;
    CellList ShowAttack(const Piece& p) const;
    CellList ShowArcherAttack(const Piece& p) const;
    CellList GetAttackNeighbour(int x, int y, const Piece& p) const;
    void Attack2Neighbour(int x, int y, const Piece& p, CellList& neighbours) const;

    // Cells the piece on (x, y) may reach with the stratagem (the attack search, `move` rounds).
    CellList GetPlanAttack(int x, int y, const Plan& plan) const;
    CellList ShowPlanAttack(const Piece& p, int range) const;

    int GetAttack(const Piece& piece) const;
    int GetDefense(const Piece& piece) const;
    int GetPlan(const Piece& piece) const;

    // Soldiers removed by a plain attack.
    int Hurt(const Piece& attPiece, const Piece& defPiece, Rng& rng) const;
    // Success chance of a stratagem in percent; not capped at 100.
    int PlanPecent(const Piece& attPiece, int weather, const Plan& plan) const;
    // Soldiers removed by a stratagem attempt; a failed attempt still removes 0 to 29.
    int PlanHurt(const Piece& attPiece, const Piece& defPiece, int weather, const Plan& plan,
                 Rng& rng) const;

    // Whether the piece, where it stands, may use the stratagem today: level, then weather (never
    // refused for the inspection, id 0), then terrain.
    PlanRefusal CheckPlan(const Piece& piece, const Plan& plan, int weather) const;
    bool CanUsePlan(const Piece& piece, const Plan& plan, int weather) const {
        return CheckPlan(piece, plan, weather) == PlanRefusal::None;
    }

    // Table value; 0 for an arm or terrain outside the tables (a corrupt record never reads past
    // them).
    static float Factor(const float (&table)[6][8], int arm, int terrain);
    // Terrain under a piece; a position off the board counts as block.
    int TerrainUnder(const Piece& piece) const;

    const Board* cells;
    std::vector<Piece> myPieceList;
    std::vector<Piece> oppPieceList;

  private:
    template <class Pass>
    CellList RingSearch(const Cell& start, int rounds, Pass pass, bool addOwnCell) const;
    CellList AttackSearch(const Piece& p, int rounds) const;
};
