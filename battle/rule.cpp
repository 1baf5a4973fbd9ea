/*
 * Answers questions of reach, strength and losses from the board and the Rule's own piece lists.
 * Movement, stratagems and the attacks of arms other than 2 share one ring search, differing in
 * what stops the spread and in the number of rounds; arm 2 gets a fixed ring of cells instead.
 * Strength scales a piece's abilities by the terrain under it, and the loss formulas combine those
 * strengths with draws from the caller's Rng, so the number and order of draws must stay the same
 * for a seeded battle to repeat.
 */
#include "battle/rule.h"

#include <algorithm>
#include <array>
#include <cstdint>

// clang-format off
const float Rule::atfact[6][8] = {
    {1.0f, 0.0f, 0.2f, 1.2f, 1.3f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 1.0f, 0.8f, 1.2f, 1.3f, 1.3f, 1.1f},
    {0.6f, 0.0f, 1.5f, 0.6f, 0.4f, 1.0f, 1.0f, 1.0f},
    {1.6f, 0.0f, 0.2f, 1.5f, 1.5f, 1.5f, 1.6f, 1.5f},
    {1.0f, 1.0f, 0.2f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.2f, 0.8f, 0.6f, 1.0f, 1.0f, 1.0f},
};
const float Rule::dffact[6][8] = {
    {1.0f, 0.0f, 0.2f, 1.15f, 1.3f, 1.5f, 1.5f, 1.3f},
    {1.0f, 0.0f, 0.2f, 0.8f,  1.3f, 1.5f, 1.5f, 1.3f},
    {0.8f, 0.0f, 1.5f, 0.8f,  0.8f, 1.5f, 1.5f, 1.3f},
    {1.2f, 0.0f, 0.2f, 1.2f,  1.2f, 1.5f, 1.5f, 1.3f},
    {1.0f, 0.0f, 0.2f, 1.0f,  1.0f, 1.5f, 1.5f, 1.3f},
    {1.5f, 0.0f, 0.2f, 0.8f,  0.5f, 1.5f, 1.5f, 1.3f},
};
// River is above 0 only for arm 3, the one arm MoveTerrain lets onto it.
const float Rule::movecaculate[6][8] = {
    {1.0f, 0.0f, 0.0f, 1.4f, 1.4f, 1.0f, 1.0f, 1.0f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {0.6f, 0.0f, 1.5f, 0.4f, 0.4f, 0.6f, 0.6f, 0.6f},
    {1.4f, 0.0f, 0.0f, 1.4f, 1.4f, 1.4f, 1.4f, 1.4f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.0f, 0.8f, 0.5f, 1.0f, 1.0f, 1.0f},
};
// River is above 0 only for arms 2 and 3, the same two that AttackTerrain lets reach a river cell.
const float Rule::SubduModu[6][8] = {
    {1.0f, 0.0f, 0.0f, 1.2f, 1.2f, 1.0f, 1.0f, 1.0f},
    {2.0f, 0.0f, 2.0f, 2.0f, 1.5f, 2.0f, 2.0f, 2.0f},
    {0.5f, 0.0f, 2.0f, 0.4f, 0.4f, 1.2f, 1.2f, 1.1f},
    {1.4f, 0.0f, 0.0f, 1.4f, 1.4f, 1.6f, 1.6f, 1.4f},
    {1.0f, 0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f},
    {1.5f, 0.0f, 0.0f, 0.8f, 0.5f, 1.3f, 1.3f, 1.2f},
};
// clang-format on

namespace {

constexpr int kDx[4] = {0, 0, -1, 1};  // up, down, left, right: the order of every ring search
constexpr int kDy[4] = {-1, 1, 0, 0};

// Codes 5 to 7 are refused here although the factor tables have columns for them.
bool MoveTerrain(int type, int arm) {
    return type == terrain::Open || type == terrain::Grass || type == terrain::Mountain ||
           (type == terrain::River && arm == 3);
}

// Unlike movement, arm 2 may strike onto a river it cannot enter.
bool AttackTerrain(int type, int arm) {
    return type == terrain::Open || type == terrain::Grass || type == terrain::Mountain ||
           (type == terrain::River && (arm == 2 || arm == 3));
}

using CellFlags = std::array<std::uint8_t, kBoardCells>;

// Marks the cells holding a piece of the lists (of `side` only when side is not 0).
void MarkPieces(CellFlags& flags, const std::vector<Piece>& pieces, int side) {
    // The board test keeps a piece with an outside position from indexing past the bitmap.
    for (const Piece& q : pieces)
        if ((side == 0 || q.type == side) && OnBoard(q.x, q.y)) flags[CellIndex(q.x, q.y)] = 1;
}

}  // namespace

// Only the address of the board is kept, so the board must outlive the Rule.
Rule::Rule(const Board& cells, const std::vector<Piece>& myPieceList,
           const std::vector<Piece>& oppPieceList)
    : cells(&cells),
      myPieceList(PiecesClone(myPieceList)),
      oppPieceList(PiecesClone(oppPieceList)) {}

std::vector<Piece> Rule::PiecesClone(const std::vector<Piece>& pieces) {
    std::vector<Piece> out;
    out.reserve(pieces.size());
    for (const Piece& p : pieces) out.push_back(p.Clone());
    return out;
}

// Casting const away is sound because this overload runs on a non-const Rule, whose lists are not
// const either.
Piece* Rule::GetPieceByXY(int x, int y) {
    return const_cast<Piece*>(static_cast<const Rule*>(this)->GetPieceByXY(x, y));
}

const Piece* Rule::GetPieceByXY(int x, int y) const {
    for (const Piece& p : myPieceList)
        if (p.x == x && p.y == y) return &p;
    for (const Piece& p : oppPieceList)
        if (p.x == x && p.y == y) return &p;
    return nullptr;
}

// Matches by address, so if two pieces share the cell only the first found goes. Erasing shifts
// the later pieces of that list, which makes earlier pointers into it unusable.
void Rule::RemovePiece(int x, int y) {
    const Piece* found = GetPieceByXY(x, y);
    if (!found) return;
    for (auto* list : {&myPieceList, &oppPieceList}) {
        auto it =
            std::find_if(list->begin(), list->end(), [&](const Piece& p) { return &p == found; });
        if (it != list->end()) {
            list->erase(it);
            return;
        }
    }
}

float Rule::Factor(const float (&table)[6][8], int arm, int terrain) {
    if (arm < 1 || arm > 6 || terrain < 0 || terrain >= terrain::Count) return 0.0f;
    return table[arm - 1][terrain];
}

int Rule::TerrainUnder(const Piece& piece) const {
    return OnBoard(piece.x, piece.y) ? cells->Type(piece.x, piece.y) : terrain::Block;
}

int Rule::MoveRange(int arm, int terrain, int wit, int lv) {
    // Single precision, multiplying first: 1.4 x 100 is exactly 140 here, 139.99999... in double.
    float f = Factor(movecaculate, arm, terrain);
    float scaled = f * static_cast<float>(wit + 2 * lv);
    float v = scaled / 20.0f;
    // The fraction is dropped before adding 1, so a factor of 0 still gives range 1. Arm 1 on
    // grass with wit 80 and level 10: 1.4 x 100 = 140, / 20 = 7, + 1 = 8; a product just under 140
    // would give 7.
    return std::min(static_cast<int>(v) + 1, kMaxMoveRange);
}

int Rule::AttackRange(int arm, int terrain, int strength, int lv) {
    float f = Factor(SubduModu, arm, terrain);
    float scaled = f * static_cast<float>(strength + 10 * lv);
    float v = scaled / 60.0f;
    // Arm 1 on open ground with strength 80 and level 10: 180 / 60 = 3, + 1 = 4.
    return std::min(static_cast<int>(v) + 1, kMaxAttackRange);
}

int Rule::getHeroMoveRange(const Piece& piece) const {
    return MoveRange(piece.arm, TerrainUnder(piece), piece.wit, piece.lv);
}

int Rule::getHeroAttackRange(const Piece& piece) const {
    return AttackRange(piece.arm, TerrainUnder(piece), piece.strength, piece.lv);
}

// The ring-by-ring search shared by movement, attack and stratagem reach. A cell is appended
// once for each entry of the previous ring next to it that finds it not yet expanded, so the
// result keeps the duplicates of the plain list form; only the membership test is a bitmap.
template <class Pass>
CellList Rule::RingSearch(const Cell& start, int rounds, Pass pass, bool addOwnCell) const {
    CellList result;
    CellList frontier{&start};
    CellList next;
    CellFlags visited{};
    for (int round = 0; round < rounds; ++round) {
        for (const Cell* c : frontier) {
            // Marked on expansion, not on discovery, which is what lets duplicates in. With two
            // rounds on open ground, ring 1 adds 4 entries and ring 2 adds 12 for 8 cells, since
            // each diagonal cell is reached from two sides.
            visited[CellIndex(c->x, c->y)] = 1;
            for (int d = 0; d < 4; ++d) {
                int nx = c->x + kDx[d];
                int ny = c->y + kDy[d];
                // The bounds test must come first, because the pass tests index their bitmap with
                // these coordinates.
                if (!InBounds(nx, ny) || !pass(nx, ny)) continue;
                int j = CellIndex(nx, ny);
                if (visited[j]) continue;
                const Cell* n = &cells->At(j);
                next.push_back(n);
                result.push_back(n);
            }
        }
        // The new ring becomes the frontier, and the old vector is emptied for reuse with its
        // memory.
        frontier.swap(next);
        next.clear();
    }
    if (addOwnCell) result.push_back(&start);
    return result;
}

CellList Rule::GetCanMoves(int x, int y) const {
    const Piece* p = GetPieceByXY(x, y);
    if (!p || !OnBoard(p->x, p->y)) return {};
    // Pieces of both sides block movement, including the moving piece itself; its own cell comes
    // back only through addOwnCell.
    CellFlags occupied{};
    MarkPieces(occupied, myPieceList, 0);
    MarkPieces(occupied, oppPieceList, 0);
    int arm = p->arm;
    auto pass = [&](int nx, int ny) {
        int j = CellIndex(nx, ny);
        return !occupied[j] && MoveTerrain(cells->At(j).type, arm);
    };
    // The range is fixed by the terrain the piece starts on. Terrain along the way only lets the
    // spread through or stops it; it costs no extra steps.
    return RingSearch(cells->At(p->x, p->y), getHeroMoveRange(*p), pass, true);
}

CellList Rule::GetNeighbour(int x, int y, int arm) const {
    CellList neighbours;
    for (int d = 0; d < 4; ++d) AddPiece2Neighbour(x + kDx[d], y + kDy[d], arm, neighbours);
    return neighbours;
}

void Rule::AddPiece2Neighbour(int x, int y, int arm, CellList& neighbours) const {
    // A piece of either side rules the cell out, as in GetCanMoves.
    if (!InBounds(x, y) || GetPieceByXY(x, y)) return;
    const Cell& c = cells->At(x, y);
    if (MoveTerrain(c.type, arm)) neighbours.push_back(&c);
}

CellList Rule::GetCanAttack(int x, int y) const {
    const Piece* p = GetPieceByXY(x, y);
    if (!p) return {};
    return p->arm == 2 ? ShowArcherAttack(*p) : ShowAttack(*p);
}

CellList Rule::AttackSearch(const Piece& p, int rounds) const {
    // A stratagem's range comes straight from its record, so zero or less must give an empty list.
    if (rounds <= 0 || !OnBoard(p.x, p.y)) return {};
    CellFlags own{};
    MarkPieces(own, myPieceList, p.type);
    MarkPieces(own, oppPieceList, p.type);
    int arm = p.arm;
    // Enemy cells let the spread continue behind them, and empty cells are returned too, so a
    // caller must still check that a target stands on the cell.
    auto pass = [&](int nx, int ny) {
        int j = CellIndex(nx, ny);
        return !own[j] && AttackTerrain(cells->At(j).type, arm);
    };
    return RingSearch(cells->At(p.x, p.y), rounds, pass, false);
}

CellList Rule::ShowAttack(const Piece& p) const {
    return AttackSearch(p, getHeroAttackRange(p));
}

// Walks the four edges of the diamond at distance exactly a. For a = 2 that is 8 cells: 4 straight
// and 4 diagonal. Nearer cells are left out, and nothing standing between blocks the shot.
CellList Rule::ShowArcherAttack(const Piece& p) const {
    CellList result;
    int a = getHeroAttackRange(p);
    for (int i = 0; i <= a; ++i) {
        Attack2Neighbour(p.x + a - i, p.y - i, p, result);
        Attack2Neighbour(p.x - a + i, p.y + i, p, result);
        Attack2Neighbour(p.x - a + i, p.y - i, p, result);
        Attack2Neighbour(p.x + a - i, p.y + i, p, result);
    }
    return result;
}

CellList Rule::GetAttackNeighbour(int x, int y, const Piece& p) const {
    CellList neighbours;
    for (int d = 0; d < 4; ++d) Attack2Neighbour(x + kDx[d], y + kDy[d], p, neighbours);
    return neighbours;
}

void Rule::Attack2Neighbour(int x, int y, const Piece& p, CellList& neighbours) const {
    if (!InBounds(x, y)) return;
    const Cell* c = &cells->At(x, y);
    // Edges of the archer's diamond share corners, so repeats are dropped here. Comparing pointers
    // is enough because they all point into the same board.
    if (std::find(neighbours.begin(), neighbours.end(), c) != neighbours.end()) return;
    for (const auto* list : {&myPieceList, &oppPieceList})
        for (const Piece& q : *list)
            if (q.x == x && q.y == y && q.type == p.type) return;
    if (AttackTerrain(c->type, p.arm)) neighbours.push_back(c);
}

CellList Rule::GetPlanAttack(int x, int y, const Plan& plan) const {
    const Piece* p = GetPieceByXY(x, y);
    if (!p) return {};
    // Arm 2 gets the spreading search here too, not its ring.
    return ShowPlanAttack(*p, plan.move);
}

CellList Rule::ShowPlanAttack(const Piece& p, int range) const {
    return AttackSearch(p, range);
}

// Terrain scales the abilities but not the level part. Arm 1 on grass, level 10, wit 50, strength
// 80: 100 + 71 x 1.2 = 185.2, cut to 185.
int Rule::GetAttack(const Piece& piece) const {
    double f = static_cast<double>(Factor(atfact, piece.arm, TerrainUnder(piece)));
    return static_cast<int>(10 * piece.lv + (0.3 * piece.wit + 0.7 * piece.strength) * f);
}

// Wit weighs more than strength here. The same piece gets 100 + 62 x 1.15 = 171.3, cut to 171.
int Rule::GetDefense(const Piece& piece) const {
    double f = static_cast<double>(Factor(dffact, piece.arm, TerrainUnder(piece)));
    return static_cast<int>(10 * piece.lv + (0.6 * piece.wit + 0.4 * piece.strength) * f);
}

// Terrain plays no part. The same piece gets (24 + 35 + 100) / 3.5 = 45.
int Rule::GetPlan(const Piece& piece) const {
    return static_cast<int>((0.3 * piece.strength + 0.7 * piece.wit + 10 * piece.lv) / 3.5);
}

int Rule::Hurt(const Piece& attPiece, const Piece& defPiece, Rng& rng) const {
    int a = GetAttack(attPiece);
    int d = GetDefense(defPiece);
    int r = rng.Next(a);
    // Attack 185 against defence 171 removes 14 to 198. When attack is not above defence, the loss
    // is 0 to attack - 1 however strong the defence. The result is not limited to the defender's
    // soldiers.
    return a > d ? r + (a - d) : r;
}

int Rule::PlanPecent(const Piece& attPiece, int weather, const Plan& plan) const {
    if (weather == plan.badweather) return 0;
    int p = GetPlan(attPiece);
    return weather == plan.goodweather ? 2 * p : p;
}

int Rule::PlanHurt(const Piece& attPiece, const Piece& defPiece, int weather, const Plan& plan,
                   Rng& rng) const {
    int p = GetPlan(attPiece);
    int r = rng.Next(100);  // drawn whatever follows
    if (weather == plan.badweather) return 0;
    int k = weather == plan.goodweather ? 2 : 1;
    // Only a failed attempt takes this second draw, so the outcome changes how far the generator
    // advances.
    if (r > p * k) return rng.Next(30);
    // Good weather doubles the damage before defence is taken off: hurt 200 against defence 171
    // removes 29, or 229 in good weather. A success against a stronger defence may remove nothing.
    return std::max(0, plan.hurt * k - GetDefense(defPiece));
}

PlanRefusal Rule::CheckPlan(const Piece& piece, const Plan& plan, int weather) const {
    if (piece.lv < plan.lv) return PlanRefusal::Level;
    if (plan.id != 0 && weather == plan.badweather) return PlanRefusal::Weather;
    // Here celltype 0 means no terrain condition, although 0 is also the code for open ground.
    if (plan.celltype != 0 && plan.celltype != TerrainUnder(piece)) return PlanRefusal::Terrain;
    return PlanRefusal::None;
}
