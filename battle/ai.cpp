/*
 * Plans one side's turn in a battle, piece by piece, on its own copies of both piece lists. For
 * each piece that can still act, DoAI picks a near opponent, gathers the cells the piece can
 * reach, and tries a plan, then a normal attack, then a walk towards the target. The outcome is
 * written back to the copied lists at once, so later pieces see the moves and losses of earlier
 * ones. Moving, attacking and path finding each have their own terrain test, and the reach
 * searches spread in rounds of four-way steps.
 */
#include "battle/ai.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>

namespace {

constexpr int kDx[4] = {0, 0, -1, 1};  // the ring searches' neighbour order
constexpr int kDy[4] = {-1, 1, 0, 0};
constexpr int kFar = INT_MAX / 2;

int Manhattan(int ax, int ay, int bx, int by) {
    return std::abs(ax - bx) + std::abs(ay - by);
}

bool MoveTerrain(int type, int arm) {
    return type == terrain::Open || type == terrain::Grass || type == terrain::Mountain ||
           (type == terrain::River && arm == 3);
}

bool AttackTerrain(int type, int arm) {
    return type == terrain::Open || type == terrain::Grass || type == terrain::Mountain ||
           (type == terrain::River && (arm == 2 || arm == 3));
}

// Wider than MoveTerrain: types 5 and 6 are open to the path although MoveCells never steps onto
// them. AIPieceMove allows for this by stopping only on cells that MoveCells returned.
bool PathTerrain(int type, int arm) {
    switch (type) {
        case terrain::Open:
        case terrain::Grass:
        case terrain::Mountain:
        case 5:
        case 6:
            return true;
        case terrain::River:
            return arm == 3;
        default:
            return false;
    }
}

using CellFlags = std::array<std::uint8_t, kBoardCells>;

// How far the target lies, in attack-search rounds, from each cell the mover might stand on.
// The attack search from a cell c reaches exactly the cells at distance 1..range from c over the
// cells the attack may pass (in bounds, fit terrain, no piece of the mover's side), c itself never
// passed again; so the target is in reach from c when 1 + the least distance from a neighbour of c
// to the target is within range. One breadth-first pass from the target, with the mover lifted
// off the board, answers every candidate cell.
class ReachField {
  public:
    ReachField(const Board& board, const std::vector<Piece>& a, const std::vector<Piece>& b,
               const Piece& mover, const Piece& target, int depth)
        : board_(board), arm_(mover.arm) {
        blocked_.fill(0);
        for (const auto* list : {&a, &b})
            for (const Piece& q : *list)
                if (&q != &mover && q.type == mover.type && OnBoard(q.x, q.y))
                    blocked_[CellIndex(q.x, q.y)] = 1;
        dist_.fill(kFar);
        // Every distance stays kFar when the target is off the board, on unfit terrain or on a
        // cell held by a piece of the mover's side, and From then reports no reach.
        if (!Passable(target.x, target.y)) return;
        // Plain BFS layer by layer up to `depth`.
        int queue[kBoardCells];
        int head = 0, tail = 0;
        int t = CellIndex(target.x, target.y);
        dist_[t] = 0;
        queue[tail++] = t;
        while (head < tail) {
            int j = queue[head++];
            int d = dist_[j];
            // Cells at the full depth keep their distance but are not spread further. With depth 2
            // the largest stored distance is 2, so From answers at most 3.
            if (d >= depth) continue;
            int x = j % kBoardW, y = j / kBoardW;
            for (int k = 0; k < 4; ++k) {
                int nx = x + kDx[k], ny = y + kDy[k];
                if (!Passable(nx, ny)) continue;
                int n = CellIndex(nx, ny);
                if (dist_[n] != kFar) continue;
                dist_[n] = d + 1;
                queue[tail++] = n;
            }
        }
    }

    // Rounds the attack search from (x, y) needs to reach the target; kFar when beyond depth + 1.
    int From(int x, int y) const {
        int best = kFar;
        for (int k = 0; k < 4; ++k) {
            int nx = x + kDx[k], ny = y + kDy[k];
            if (!Passable(nx, ny)) continue;
            best = std::min(best, dist_[CellIndex(nx, ny)]);
        }
        return best == kFar ? kFar : best + 1;
    }

  private:
    bool Passable(int x, int y) const {
        if (!InBounds(x, y)) return false;
        int j = CellIndex(x, y);
        return !blocked_[j] && AttackTerrain(board_.At(j).type, arm_);
    }

    const Board& board_;
    int arm_;
    CellFlags blocked_;
    std::array<int, kBoardCells> dist_;
};

// Whether the archer ring of `mover` standing on (x, y) holds the target: the target cell must pass
// the attack test and lie at exactly the range.
bool ArcherHits(const Board& board, const std::vector<Piece>& a, const std::vector<Piece>& b,
                const Piece& mover, const Piece& target, int x, int y, int range) {
    if (!InBounds(target.x, target.y)) return false;
    // Archers hit only the rim: with range 3, a target at distance 2 is missed just like one at 4,
    // and nothing between the two cells matters.
    if (Manhattan(x, y, target.x, target.y) != range) return false;
    for (const auto* list : {&a, &b})
        for (const Piece& q : *list)
            if (&q != &mover && q.type == mover.type && q.x == target.x && q.y == target.y)
                return false;
    return AttackTerrain(board.Type(target.x, target.y), mover.arm);
}

int TerrainAt(const Board& board, int x, int y) {
    return OnBoard(x, y) ? board.Type(x, y) : terrain::Block;
}

}  // namespace

// Takes the piece lists by value but keeps only pointers to the board, the plans and the
// generator, so those three must outlive the AI.
AI::AI(const Board& cells, std::vector<Piece> aiPieceList, std::vector<Piece> oppPieceList,
       int Weather, const PlanBook& plans, Rng& rng)
    : cells(&cells),
      aiPieceList(std::move(aiPieceList)),
      oppPieceList(std::move(oppPieceList)),
      Weather(Weather),
      plans_(&plans),
      rng_(&rng),
      strengths_(cells, {}, {}) {}

Piece* AI::GetPieceByXY(int x, int y) {
    for (Piece& p : aiPieceList)
        if (p.x == x && p.y == y) return &p;
    for (Piece& p : oppPieceList)
        if (p.x == x && p.y == y) return &p;
    return nullptr;
}

// Returns an index into oppPieceList, or -1 when it is empty. On equal distance the earlier entry
// stays: distances 5, 3, 3 give index 1.
int AI::ChooseTarget(const Piece& p) const {
    if (oppPieceList.empty()) return -1;
    int choice = 0;
    int best = Manhattan(p.x, p.y, oppPieceList[0].x, oppPieceList[0].y);
    for (int i = 1; i < static_cast<int>(oppPieceList.size()); ++i) {
        const Piece& e = oppPieceList[i];
        int d = Manhattan(p.x, p.y, e.x, e.y);
        if (d >= best) continue;
        if (p.arm != 3 && e.arm == 3 && TerrainAt(*cells, e.x, e.y) == terrain::River) continue;
        choice = i;
        best = d;
    }
    return choice;
}

std::optional<CellList> AI::GetAttackCells(const Cell& startCell, const Cell& endCell) const {
    Rule rule(*cells, aiPieceList, oppPieceList);
    Piece* p = rule.GetPieceByXY(startCell.x, startCell.y);
    if (!p) return std::nullopt;
    p->x = endCell.x;
    p->y = endCell.y;
    return rule.GetCanAttack(endCell.x, endCell.y);
}

std::optional<CellList> AI::GetPlanAttackCells(const Cell& startCell, const Cell& endCell,
                                               const Plan& plan) const {
    Rule rule(*cells, aiPieceList, oppPieceList);
    Piece* p = rule.GetPieceByXY(startCell.x, startCell.y);
    if (!p) return std::nullopt;
    p->x = endCell.x;
    p->y = endCell.y;
    return rule.GetPlanAttack(endCell.x, endCell.y, plan);
}

// Spreads outwards from the piece, one ring per round, up to its move range. The piece's own cell
// is added last, so the strict comparisons in the attack searches prefer moving to standing still
// when both are equally far from the target. Off the board the list is empty.
CellList AI::MoveCells(const Piece& p) const {
    if (!OnBoard(p.x, p.y)) return {};
    CellFlags seen{};
    for (const auto* list : {&aiPieceList, &oppPieceList})
        for (const Piece& q : *list)
            if (OnBoard(q.x, q.y)) seen[CellIndex(q.x, q.y)] = 1;  // pieces block; p's own cell too
    int range = strengths_.getHeroMoveRange(p);
    CellList out;
    std::size_t ringStart = 0;
    const Cell* own = &cells->At(p.x, p.y);
    CellList frontier{own};
    for (int round = 0; round < range && !frontier.empty(); ++round) {
        ringStart = out.size();
        for (const Cell* c : frontier)
            for (int k = 0; k < 4; ++k) {
                int nx = c->x + kDx[k], ny = c->y + kDy[k];
                if (!InBounds(nx, ny)) continue;
                int j = CellIndex(nx, ny);
                if (seen[j] || !MoveTerrain(cells->At(j).type, p.arm)) continue;
                seen[j] = 1;
                out.push_back(&cells->At(j));
            }
        frontier.assign(out.begin() + static_cast<std::ptrdiff_t>(ringStart), out.end());
    }
    out.push_back(own);
    return out;
}

std::optional<Plan> AI::ChoosePlan(const Piece& p) const {
    std::optional<Plan> pick;
    for (const Plan& plan : plans_->ForArm(p.arm)) {
        if (!strengths_.CanUsePlan(p, plan, Weather)) continue;
        if (!pick) pick = plan;  // the first candidate starts as the pick, then is tested too
        if (plan.hurt < pick->hurt || pick->goodweather == Weather) pick = plan;
    }
    return pick;
}

std::optional<Move> AI::AIPlanPiece(const CellList& moveCells, const Piece& aiPiece,
                                    const Piece& oppPiece) {
    std::optional<Plan> plan = ChoosePlan(aiPiece);
    if (!plan || plan->move <= 0) return std::nullopt;
    // From adds one step to the stored distances, so a depth of move - 1 covers answers up to
    // move.
    ReachField reach(*cells, aiPieceList, oppPieceList, aiPiece, oppPiece, plan->move - 1);
    CellFlags tried{};
    const Cell* best = nullptr;
    int bestDist = -1;
    for (const Cell* c : moveCells) {
        int j = CellIndex(c->x, c->y);
        if (tried[j]) continue;  // a repeated cell gives the same answer, and ties keep the first
        tried[j] = 1;
        if (reach.From(c->x, c->y) > plan->move) continue;
        int d = Manhattan(c->x, c->y, oppPiece.x, oppPiece.y);
        // Prefers the cell farthest from the target that is still in reach. For a plan with move
        // 3, a cell 3 away needing 3 rounds beats one 2 away; a cell needing 4 rounds was skipped
        // above.
        if (d > bestDist) {
            best = c;
            bestDist = d;
        }
    }
    if (!best) return std::nullopt;
    // PlanHurt is handed the generator, so it is called only once a cell has been found. A hurt of
    // 0 drops the plan, and DoAI then tries a normal attack.
    int h = strengths_.PlanHurt(aiPiece, oppPiece, Weather, *plan, *rng_);
    if (h == 0) return std::nullopt;
    Move m;
    m.startCell = &cells->At(aiPiece.x, aiPiece.y);
    m.endCell = best;
    m.attackCell = &cells->At(oppPiece.x, oppPiece.y);
    m.attackHurt = h;
    m.plan = std::move(plan);
    return m;
}

std::optional<Move> AI::AIAttackPiece(const CellList& moveCells, const Piece& aiPiece,
                                      const Piece& oppPiece) const {
    if (!OnBoard(aiPiece.x, aiPiece.y) || !OnBoard(oppPiece.x, oppPiece.y)) return std::nullopt;
    bool archer = aiPiece.arm == 2;
    std::optional<ReachField> reach;
    // The range changes with the terrain of the cell stood on, so one field is built for the
    // largest range and each cell compares its answer with its own range.
    if (!archer)
        reach.emplace(*cells, aiPieceList, oppPieceList, aiPiece, oppPiece,
                      Rule::kMaxAttackRange - 1);
    CellFlags tried{};
    const Cell* best = nullptr;
    int bestDist = -1;
    for (const Cell* c : moveCells) {
        int j = CellIndex(c->x, c->y);
        if (tried[j]) continue;
        tried[j] = 1;
        int range = Rule::AttackRange(aiPiece.arm, c->type, aiPiece.strength, aiPiece.lv);
        bool hits = archer ? ArcherHits(*cells, aiPieceList, oppPieceList, aiPiece, oppPiece, c->x,
                                        c->y, range)
                           : reach->From(c->x, c->y) <= range;
        if (!hits) continue;
        int d = Manhattan(c->x, c->y, oppPiece.x, oppPiece.y);
        if (d > bestDist) {
            best = c;
            bestDist = d;
        }
    }
    if (!best) return std::nullopt;
    Move m;
    m.startCell = &cells->At(aiPiece.x, aiPiece.y);
    m.endCell = best;
    m.attackCell = &cells->At(oppPiece.x, oppPiece.y);
    return m;
}

std::optional<std::vector<AStarNode>> AI::GetAStarNodes(const Piece& startPiece,
                                                        const Piece& endPiece) const {
    // Terrain walls for the arm, worked out once per AI for each of the two kinds of arm.
    auto& walls = startPiece.arm == 3 ? riverWalls_ : landWalls_;
    // Filled at first use and kept for the life of the AI, so the terrain must not change
    // meanwhile. One table can serve all arms but 3 because PathTerrain tells only arm 3 apart.
    if (walls.empty()) {
        walls.resize(kBoardCells);
        for (int j = 0; j < kBoardCells; ++j)
            walls[j] = !PathTerrain(cells->At(j).type, startPiece.arm);
    }
    std::uint8_t stop[kBoardCells];
    // Pieces are marked in a copy, since they move while the cached walls stay. The two end pieces
    // are recognised by address and left unmarked, so the path can start and finish on their
    // cells.
    std::copy(walls.begin(), walls.end(), stop);
    for (const Piece& q : aiPieceList)
        if (&q != &startPiece && OnBoard(q.x, q.y)) stop[CellIndex(q.x, q.y)] = 1;
    for (const Piece& q : oppPieceList)
        if (&q != &endPiece && OnBoard(q.x, q.y)) stop[CellIndex(q.x, q.y)] = 1;
    AStarMgr& mgr = AStarMgr::GetInstance();
    mgr.InitMapInfo(kBoardW, kBoardH, stop);
    return mgr.FindPath({startPiece.x, startPiece.y}, {endPiece.x, endPiece.y});
}

std::optional<Move> AI::AIPieceMove(const CellList& moveCells, const Piece& aiPiece,
                                    const Piece& oppPiece) const {
    auto path = GetAStarNodes(aiPiece, oppPiece);
    if (!path) return std::nullopt;
    std::array<const Cell*, kBoardCells> member{};
    for (const Cell* c : moveCells) member[CellIndex(c->x, c->y)] = c;
    // Walks the path from its far end, so the first cell found among the move cells is the
    // farthest along that the piece can reach. If steps 1 to 3 of a 6-step path are reachable, it
    // stops on step 3.
    for (auto it = path->rbegin(); it != path->rend(); ++it) {
        if (!OnBoard(it->x, it->y)) continue;
        const Cell* c = member[CellIndex(it->x, it->y)];
        if (!c) continue;
        Move m;
        m.startCell = &cells->At(aiPiece.x, aiPiece.y);
        m.endCell = c;
        return m;
    }
    return std::nullopt;
}

std::vector<Move> AI::DoAI(const MoveAction& action) {
    std::vector<Move> moves;
    for (std::size_t i = 0; i < aiPieceList.size(); ++i) {
        // Tested before every piece, since an earlier one may have removed the last opponent;
        // ChooseTarget would then return -1, which cannot serve as an index.
        if (oppPieceList.empty()) break;
        Piece& p = aiPieceList[i];
        if (!p.moveAble) continue;
        const Piece& target = oppPieceList[ChooseTarget(p)];

        // Drawn for every piece that can act, even if low strength already decides the matter.
        // With wit 90 and a draw of 120, a plan is tried only when strength is below 60.
        int d = rng_->Next(200);
        CellList moveCells = MoveCells(p);
        std::optional<Move> move;
        if (d < p.wit || p.strength < 60) move = AIPlanPiece(moveCells, p, target);
        if (!move) move = AIAttackPiece(moveCells, p, target);
        if (!move) move = AIPieceMove(moveCells, p, target);
        if (!move) continue;

        p.x = move->endCell->x;
        p.y = move->endCell->y;
        if (move->attackCell) {
            Piece* hit = GetPieceByXY(move->attackCell->x, move->attackCell->y);
            if (hit && hit->type != p.type) {
                if (!move->plan || move->attackHurt == 0)
                    move->attackHurt = strengths_.Hurt(p, *hit, *rng_);
                // Hurt equal to the soldiers left is enough to remove the piece: 500 against 500
                // erases it, while 499 leaves 1.
                if (move->attackHurt < hit->soldiers) {
                    hit->soldiers -= move->attackHurt;
                } else {
                    auto it = std::find_if(oppPieceList.begin(), oppPieceList.end(),
                                           [&](const Piece& q) { return &q == hit; });
                    // Erasing shifts the later entries, so neither hit nor target may be used
                    // after this point.
                    if (it != oppPieceList.end()) oppPieceList.erase(it);
                }
            }
        }
        if (action) action(*move);
        moves.push_back(std::move(*move));
    }
    return moves;
}
