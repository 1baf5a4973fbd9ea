/*
 * Works out reach, damage, paths and whole AI turns. ListAI walks its pieces in list order, picks
 * a target and tries a stratagem, then a plain attack, then a step along a path. It asks ListRule
 * for cells and damage and ListAStar for the path, and builds new ListRule copies so that trial
 * positions leave its own lists alone. Random draws come from one shared Rng, so their number and
 * order are part of the result, as is the order of cells in the lists.
 */
#pragma once
// Straightforward transcriptions of the battle rules, the battle AI and the path finder: plain
// lists with linear membership tests, a fresh rule for every candidate cell, a path finder whose
// open list is re-sorted at every step over a freshly built grid. Slow on purpose, kept only to
// prove the fast versions decide exactly the same (and, in bench/, to time them against it).

#include <algorithm>
#include <cstdlib>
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

namespace reference {

template <class T>
bool Contains(const std::vector<T>& list, const T& v) {
    return std::find(list.begin(), list.end(), v) != list.end();
}

// Answers questions about reach and strength for one position of the pieces. The clones it owns
// can be moved without touching the caller's lists; the board is only pointed to and has to
// outlive the rule.
class ListRule {
  public:
    ListRule(const Board& cells, const std::vector<Piece>& my, const std::vector<Piece>& opp)
        : cells(&cells) {
        for (const Piece& p : my) myPieceList.push_back(p.Clone());
        for (const Piece& p : opp) oppPieceList.push_back(p.Clone());
    }

    const Board* cells;
    std::vector<Piece> myPieceList;
    std::vector<Piece> oppPieceList;

    Piece* GetPieceByXY(int x, int y) {
        for (Piece& p : myPieceList)
            if (p.x == x && p.y == y) return &p;
        for (Piece& p : oppPieceList)
            if (p.x == x && p.y == y) return &p;
        return nullptr;
    }

    int CellType(const Piece& p) const { return cells->Type(p.x, p.y); }

    // Arms count from 1, hence the shift into the table. The product stays in float, because in
    // double it can land just below a whole number and lose a step. With factor 1, wit 30 and lv 5
    // give 40 / 20 + 1 = 3.
    int getHeroMoveRange(const Piece& p) const {
        float f = Rule::movecaculate[p.arm - 1][CellType(p)];
        float v = f * static_cast<float>(p.wit + 2 * p.lv);
        v = v / 20;
        int r = static_cast<int>(v) + 1;
        return r > 8 ? 8 : r;
    }

    int getHeroAttackRange(const Piece& p) const {
        float f = Rule::SubduModu[p.arm - 1][CellType(p)];
        float v = f * static_cast<float>(p.strength + 10 * p.lv);
        v = v / 60;
        int r = static_cast<int>(v) + 1;
        return r > 6 ? 6 : r;
    }

    // Spreads one ring per step of range from (x, y), where a piece has to stand. A cell counts as
    // visited once it is expanded, not when it is found, so one reached from two sides of a ring
    // is listed twice. On open ground range 2 gives 4 + 12 entries plus the own cell: 17 entries
    // for 13 different cells.
    CellList GetCanMoves(int x, int y) {
        Piece p = *GetPieceByXY(x, y);
        CellList result, visited, next;
        CellList frontier{&cells->At(p.x, p.y)};
        int range = getHeroMoveRange(p);
        for (int i = 0; i < range; ++i) {
            for (const Cell* c : frontier) {
                visited.push_back(c);
                for (const Cell* n : GetNeighbour(c->x, c->y, p.arm)) {
                    if (!Contains(visited, n)) {
                        next.push_back(n);
                        result.push_back(n);
                    }
                }
            }
            frontier = next;
            next.clear();
        }
        // The piece itself occupies this cell, so AddPiece2Neighbour refuses it; adding it here,
        // last, is what allows staying put.
        result.push_back(&cells->At(p.x, p.y));
        return result;
    }

    CellList GetNeighbour(int x, int y, int arm) {
        CellList neighbours;
        AddPiece2Neighbour(x, y - 1, arm, neighbours);
        AddPiece2Neighbour(x, y + 1, arm, neighbours);
        AddPiece2Neighbour(x - 1, y, arm, neighbours);
        AddPiece2Neighbour(x + 1, y, arm, neighbours);
        return neighbours;
    }

    void AddPiece2Neighbour(int x, int y, int arm, CellList& neighbours) {
        // Column 29 is shut to movement although the path finder's grid is 30 columns wide.
        if (x < 0 || x > 28 || y < 0 || y > 49) return;
        if (GetPieceByXY(x, y)) return;
        const Cell* c = &cells->At(x, y);
        if (c->type == 0 || c->type == 3 || c->type == 4)
            neighbours.push_back(c);
        else if (c->type == 2 && arm == 3)
            neighbours.push_back(c);
    }

    CellList GetCanAttack(int x, int y) {
        Piece p = *GetPieceByXY(x, y);
        return p.arm == 2 ? ShowArcherAttack(p) : ShowAttack(p);
    }

    CellList ShowAttack(const Piece& p) { return Spread(p, getHeroAttackRange(p)); }

    // Like GetCanMoves, repeats included, but opposing pieces do not stop the spread and the own
    // cell is not added. Zero or fewer rounds give an empty list.
    CellList Spread(const Piece& p, int rounds) {
        CellList result, visited, next;
        CellList frontier{&cells->At(p.x, p.y)};
        for (int i = 0; i < rounds; ++i) {
            for (const Cell* c : frontier) {
                visited.push_back(c);
                for (const Cell* n : GetAttackNeighbour(c->x, c->y, p)) {
                    if (!Contains(visited, n)) {
                        next.push_back(n);
                        result.push_back(n);
                    }
                }
            }
            frontier = next;
            next.clear();
        }
        return result;
    }

    // Walks the four sides of a diamond at once. With range 3 the loop makes 16 calls; the tips at
    // i = 0 and i = 3 come up twice, and Attack2Neighbour drops those 4 repeats, leaving 12 cells
    // if none is refused.
    CellList ShowArcherAttack(const Piece& p) {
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

    CellList GetAttackNeighbour(int x, int y, const Piece& p) {
        CellList neighbours;
        Attack2Neighbour(x, y - 1, p, neighbours);
        Attack2Neighbour(x, y + 1, p, neighbours);
        Attack2Neighbour(x - 1, y, p, neighbours);
        Attack2Neighbour(x + 1, y, p, neighbours);
        return neighbours;
    }

    void Attack2Neighbour(int x, int y, const Piece& p, CellList& neighbours) {
        if (x < 0 || x > 28 || y < 0 || y > 49) return;
        const Cell* c = &cells->At(x, y);
        // Matters for the archer ring, which collects into a single list. GetAttackNeighbour
        // passes a new list for four different cells, so repeats across a spread survive.
        if (Contains(neighbours, c)) return;
        for (const Piece& q : myPieceList)
            if (q.x == x && q.y == y && q.type == p.type) return;
        for (const Piece& q : oppPieceList)
            if (q.x == x && q.y == y && q.type == p.type) return;
        if (c->type == 0 || c->type == 3 || c->type == 4)
            neighbours.push_back(c);
        else if (c->type == 2 && (p.arm == 2 || p.arm == 3))
            neighbours.push_back(c);
    }

    // The reach is plan.move rounds of spread for any arm, so arm 2 gets a filled area here and
    // its attack range plays no part.
    CellList GetPlanAttack(int x, int y, const Plan& plan) {
        Piece p = *GetPieceByXY(x, y);
        return ShowPlanAttack(p, plan.move);
    }

    CellList ShowPlanAttack(const Piece& p, int range) {
        if (range <= 0) return {};
        return Spread(p, range);
    }

    int GetAttack(const Piece& p) const {
        return static_cast<int>(10 * p.lv +
                                (0.3 * p.wit + 0.7 * p.strength) *
                                    static_cast<double>(Rule::atfact[p.arm - 1][CellType(p)]));
    }
    int GetDefense(const Piece& p) const {
        return static_cast<int>(10 * p.lv +
                                (0.6 * p.wit + 0.4 * p.strength) *
                                    static_cast<double>(Rule::dffact[p.arm - 1][CellType(p)]));
    }
    int GetPlan(const Piece& p) const {
        return static_cast<int>((0.3 * p.strength + 0.7 * p.wit + 10 * p.lv) / 3.5);
    }

    // The draw comes before the comparison and is made with or without a surplus. Attack 150
    // against defence 10 and a draw of 10 gives 10 + 140 = 150.
    int Hurt(const Piece& att, const Piece& def, Rng& rng) const {
        int a = GetAttack(att);
        int d = GetDefense(def);
        int r = rng.Next(a);
        if (a > d) return r + (a - d);
        return r;
    }

    // The roll is taken before the weather is looked at, so bad weather still uses up one draw,
    // and a failed roll uses a second. Moving a draw would shift the random numbers of later
    // decisions.
    int PlanHurt(const Piece& att, const Piece& def, int weather, const Plan& plan,
                 Rng& rng) const {
        int p = GetPlan(att);
        int r = rng.Next(100);
        if (weather == plan.badweather) return 0;
        int k = weather == plan.goodweather ? 2 : 1;
        if (r > p * k) return rng.Next(30);
        int h = plan.hurt * k - GetDefense(def);
        return h < 0 ? 0 : h;
    }
};

// The path finder as first written: a fresh grid each search, the open list a plain list sorted
// again after every step (stable, by f then g, so ties fall in opening order: the same order the
// heap keeps), membership tested by walking the lists.
class ListAStar {
  public:
    int mapW = 0, mapH = 0;
    std::vector<AStarNode> nodes;
    std::vector<AStarNode*> openList, closeList;

    void InitMapInfo(int w, int h, std::vector<AStarNode> grid) {
        mapW = w;
        mapH = h;
        nodes = std::move(grid);
    }
    AStarNode& Node(int x, int y) { return nodes[y * mapW + x]; }

    // Returns the nodes from s to e, both included, or nothing if an end is off the grid or
    // blocked or no way exists. Equal ends give a path of one node.
    std::optional<std::vector<AStarNode>> FindPath(GridPos s, GridPos e) {
        if (s.x < 0 || s.x >= mapW || s.y < 0 || s.y >= mapH) return std::nullopt;
        if (e.x < 0 || e.x >= mapW || e.y < 0 || e.y >= mapH) return std::nullopt;
        AStarNode* start = &Node(s.x, s.y);
        AStarNode* end = &Node(e.x, e.y);
        if (start->type == E_Node_Type::Stop || end->type == E_Node_Type::Stop) return std::nullopt;
        openList.clear();
        closeList.clear();
        start->father = nullptr;
        start->f = start->g = start->h = 0;
        closeList.push_back(start);
        AStarNode* current = start;
        while (current != end) {
            // The opening order up, left, right, down settles ties, since nodes with equal f and g
            // keep it through the stable sort; another order could return a different path.
            Open(current->x, current->y - 1, 1, current, *end);
            Open(current->x - 1, current->y, 1, current, *end);
            Open(current->x + 1, current->y, 1, current, *end);
            Open(current->x, current->y + 1, 1, current, *end);
            if (openList.empty()) return std::nullopt;
            std::stable_sort(openList.begin(), openList.end(), [](AStarNode* a, AStarNode* b) {
                return a->f != b->f ? a->f < b->f : a->g < b->g;
            });
            current = openList.front();
            openList.erase(openList.begin());
            closeList.push_back(current);
        }
        std::vector<AStarNode> path;
        for (AStarNode* n = end; n; n = n->father) path.insert(path.begin(), *n);
        return path;
    }

    // A cell already open or closed keeps the father and cost it first got. From a father with g =
    // 2, a cell 3 columns and 1 row from the end gets g = 3, h = 4, f = 7.
    void Open(int x, int y, float g, AStarNode* father, const AStarNode& end) {
        if (x < 0 || x >= mapW || y < 0 || y >= mapH) return;
        AStarNode* n = &Node(x, y);
        if (n->type == E_Node_Type::Stop) return;
        if (Contains(closeList, n) || Contains(openList, n)) return;
        n->father = father;
        n->g = father->g + g;
        n->h = static_cast<float>(std::abs(end.x - x) + std::abs(end.y - y));
        n->f = n->g + n->h;
        openList.push_back(n);
    }
};

// Plays one side's turn on piece lists it owns and updates as it goes; board, plan book and random
// source are borrowed and have to outlive it.
class ListAI {
  public:
    ListAI(const Board& cells, std::vector<Piece> ai, std::vector<Piece> opp, int weather,
           const PlanBook& plans, Rng& rng)
        : cells(&cells),
          aiPieceList(std::move(ai)),
          oppPieceList(std::move(opp)),
          Weather(weather),
          plans(&plans),
          rng(&rng) {}

    const Board* cells;
    std::vector<Piece> aiPieceList, oppPieceList;
    int Weather;
    const PlanBook* plans;
    Rng* rng;

    Piece* GetPieceByXY(int x, int y) {
        for (Piece& p : aiPieceList)
            if (p.x == x && p.y == y) return &p;
        for (Piece& p : oppPieceList)
            if (p.x == x && p.y == y) return &p;
        return nullptr;
    }

    // Later pieces see the positions and losses left by earlier ones. The turn ends once no
    // opponent is left, which also keeps the access to oppPieceList[0] valid.
    std::vector<Move> DoAI(const std::function<void(const Move&)>& action) {
        std::vector<Move> moves;
        for (std::size_t i = 0; i < aiPieceList.size(); ++i) {
            if (oppPieceList.empty()) break;
            Piece& p = aiPieceList[i];
            if (!p.moveAble) continue;

            std::size_t choice = 0;
            int best = std::abs(oppPieceList[0].x - p.x) + std::abs(oppPieceList[0].y - p.y);
            for (std::size_t k = 1; k < oppPieceList.size(); ++k) {
                const Piece& e = oppPieceList[k];
                int d = std::abs(e.x - p.x) + std::abs(e.y - p.y);
                if (d < best) {
                    if (p.arm != 3 && e.arm == 3 && cells->Type(e.x, e.y) == 2) continue;
                    choice = k;
                    best = d;
                }
            }
            Piece* target = &oppPieceList[choice];

            // Drawn even if low strength makes the result irrelevant, so the random stream does
            // not depend on it. With wit 50, draws 0 to 49 out of 200 try a stratagem, one in
            // four.
            int d = rng->Next(200);
            ListRule rule(*cells, aiPieceList, oppPieceList);
            CellList moveCells = rule.GetCanMoves(p.x, p.y);
            std::optional<Move> move;
            if (d < p.wit || p.strength < 60) move = AIPlanPiece(moveCells, p, *target);
            if (!move) move = AIAttackPiece(moveCells, p, *target);
            if (!move) move = AIPieceMove(moveCells, p, *target);
            if (!move) continue;

            // The piece moves before plain attack damage is worked out, so Hurt uses the terrain
            // of the cell it attacks from.
            p.x = move->endCell->x;
            p.y = move->endCell->y;
            if (move->attackCell) {
                Piece* hit = GetPieceByXY(move->attackCell->x, move->attackCell->y);
                if (hit && hit->type != p.type) {
                    if (!move->plan || move->attackHurt == 0)
                        move->attackHurt = rule.Hurt(p, *hit, *rng);
                    // Damage equal to the soldiers left removes the piece: of 1000 soldiers, 999
                    // damage leaves 1 and 1000 leaves none.
                    if (move->attackHurt < hit->soldiers) {
                        hit->soldiers -= move->attackHurt;
                    } else {
                        for (auto it = oppPieceList.begin(); it != oppPieceList.end(); ++it)
                            if (&*it == hit) {
                                oppPieceList.erase(it);
                                break;
                            }
                    }
                }
            }
            if (action) action(*move);
            moves.push_back(*move);
        }
        return moves;
    }

    // Tells what the piece on start could hit from end. It is moved inside a throwaway rule, so
    // the range uses the terrain at end, the start cell counts as empty and the AI's own lists
    // stay unchanged.
    std::optional<CellList> GetAttackCells(const Cell& start, const Cell& end) {
        ListRule rule(*cells, aiPieceList, oppPieceList);
        Piece* p = rule.GetPieceByXY(start.x, start.y);
        if (!p) return std::nullopt;
        p->x = end.x;
        p->y = end.y;
        return rule.GetCanAttack(end.x, end.y);
    }

    std::optional<CellList> GetPlanAttackCells(const Cell& start, const Cell& end,
                                               const Plan& plan) {
        ListRule rule(*cells, aiPieceList, oppPieceList);
        Piece* p = rule.GetPieceByXY(start.x, start.y);
        if (!p) return std::nullopt;
        p->x = end.x;
        p->y = end.y;
        return rule.GetPlanAttack(end.x, end.y, plan);
    }

    static int Distance(const Cell* c, const Piece& t) {
        return std::abs(c->x - t.x) + std::abs(c->y - t.y);
    }

    // Picks one usable stratagem, then a cell to use it from. The terrain it needs is checked on
    // the cell the piece stands on now, not where it would end; plan cell type 0 fits anywhere.
    std::optional<Move> AIPlanPiece(const CellList& moveCells, const Piece& p,
                                    const Piece& target) {
        std::vector<Plan> candidates;
        for (const Plan& plan : plans->ForArm(p.arm)) {
            if (p.lv < plan.lv) continue;
            if (Weather == plan.badweather) continue;
            if (plan.celltype != 0 && plan.celltype != cells->Type(p.x, p.y)) continue;
            candidates.push_back(plan);
        }
        if (candidates.empty()) return std::nullopt;
        Plan plan = candidates[0];
        for (const Plan& c : candidates) {
            if (c.hurt < plan.hurt)
                plan = c;
            else if (plan.goodweather == Weather)
                plan = c;
        }
        const Cell* start = &cells->At(p.x, p.y);
        const Cell* targetCell = &cells->At(target.x, target.y);
        std::vector<Move> recorded;
        for (const Cell* c : moveCells) {
            auto reach = GetPlanAttackCells(*start, *c, plan);
            if (reach && Contains(*reach, targetCell)) {
                Move m;
                m.startCell = start;
                m.endCell = c;
                m.attackCell = targetCell;
                m.plan = plan;
                recorded.push_back(m);
            }
        }
        if (recorded.empty()) return std::nullopt;
        // Keeps the cell farthest from the target that still reaches it. The first of equals wins,
        // so repeated cells in moveCells change nothing.
        Move far = recorded[0];
        for (const Move& m : recorded)
            if (Distance(m.endCell, target) > Distance(far.endCell, target)) far = m;
        ListRule rule(*cells, aiPieceList, oppPieceList);
        // Rolled after a cell has been found, so a target out of reach costs no draw here. A
        // result of 0 drops the stratagem and lets DoAI try a plain attack.
        int h = rule.PlanHurt(p, target, Weather, plan, *rng);
        if (h == 0) return std::nullopt;
        far.attackHurt = h;
        return far;
    }

    // Same search with the normal attack reach. Damage is left open, because DoAI rolls it once
    // the piece has moved.
    std::optional<Move> AIAttackPiece(const CellList& moveCells, const Piece& p,
                                      const Piece& target) {
        const Cell* start = &cells->At(p.x, p.y);
        const Cell* targetCell = &cells->At(target.x, target.y);
        std::vector<Move> recorded;
        for (const Cell* c : moveCells) {
            auto reach = GetAttackCells(*start, *c);
            if (reach && Contains(*reach, targetCell)) {
                Move m;
                m.startCell = start;
                m.endCell = c;
                m.attackCell = targetCell;
                recorded.push_back(m);
            }
        }
        if (recorded.empty()) return std::nullopt;
        Move far = recorded[0];
        for (const Move& m : recorded)
            if (Distance(m.endCell, target) > Distance(far.endCell, target)) far = m;
        return far;
    }

    // Walks the path back from the target and takes the first cell the piece can move to, the
    // farthest along within its range. The start is on the path and in moveCells, so whenever a
    // path exists the worst result is staying put.
    std::optional<Move> AIPieceMove(const CellList& moveCells, const Piece& p,
                                    const Piece& target) {
        auto path = GetAStarNodes(p, target);
        if (!path) return std::nullopt;
        for (int k = static_cast<int>(path->size()) - 1; k >= 0; --k) {
            const AStarNode& n = (*path)[k];
            for (const Cell* c : moveCells) {
                if (c->x == n.x && c->y == n.y) {
                    Move m;
                    m.startCell = &cells->At(p.x, p.y);
                    m.endCell = c;
                    return m;
                }
            }
        }
        return std::nullopt;
    }

    // Both arguments have to be the list elements themselves, not copies: they are told from the
    // other pieces by address, and a copy would leave its own cell blocked and no path to find.
    std::optional<std::vector<AStarNode>> GetAStarNodes(const Piece& start, const Piece& end) {
        std::vector<AStarNode> grid;
        for (int y = 0; y < 50; ++y)
            for (int x = 0; x < 30; ++x) {
                int t = cells->Type(x, y);
                // Types 5 and 6 are walkable here though AddPiece2Neighbour refuses them, so a
                // path may cross cells the piece cannot enter; AIPieceMove then settles for a cell
                // nearer the start.
                bool walk = start.arm == 3
                                ? (t == 0 || t == 2 || t == 3 || t == 4 || t == 5 || t == 6)
                                : (t == 0 || t == 3 || t == 4 || t == 5 || t == 6);
                grid.emplace_back(x, y, walk ? E_Node_Type::Walk : E_Node_Type::Stop);
            }
        for (const Piece& q : aiPieceList)
            if (&q != &start) grid[q.y * 30 + q.x].type = E_Node_Type::Stop;
        for (const Piece& q : oppPieceList)
            if (&q != &end) grid[q.y * 30 + q.x].type = E_Node_Type::Stop;
        astar.InitMapInfo(30, 50, std::move(grid));
        return astar.FindPath({start.x, start.y}, {end.x, end.y});
    }

    ListAStar astar;
};

}  // namespace reference
