/*
 * Estimates how a march will go before it is fought: how many days the food lasts, and how soon an
 * attacker can stand next to a defender's start cell. MarchReachDays sets up each attacker as a
 * piece and keeps the shortest answer of DaysToReach, which searches the board day by day using
 * the battle's own movement rule.
 */
#include "battle/march_outlook.h"

#include <algorithm>
#include <cstdlib>

#include "battle/battle_flow.h"
#include "battle/rule.h"

namespace battle {

// Whole division: 49 soldiers eat nothing, 120 eat 2. A negative count is taken as 0.
int FoodPerDay(int soldiers) {
    return std::max(soldiers, 0) / 50;
}

int FoodDays(int soldiers, int food) {
    if (food <= 0) return 1;  // the first day is fought all the same
    int use = FoodPerDay(soldiers);
    // Day d + 1 is fed while d * use < food.
    if (use == 0) return BattleFlow::kDayLimit;
    // With 500 soldiers and 25 food, use is 10 and days is 1 + 24 / 10 = 3. With 20 food it is 2,
    // because food that runs out exactly does not feed another day.
    int days = 1 + (food - 1) / use;
    return std::min(days, BattleFlow::kDayLimit);
}

namespace {

// Sharing the cell or an edge counts; a diagonal neighbour, at distance 2, does not.
bool NextTo(const Cell& c, const CellList& targets) {
    for (const Cell* t : targets)
        if (std::abs(t->x - c.x) + std::abs(t->y - c.y) <= 1) return true;
    return false;
}

}  // namespace

// Breadth-first search with one round per day, so the first hit is the earliest day. Gives 0 when
// the mover already stands next to a target and nothing when maxDays runs out.
std::optional<int> DaysToReach(const Board& board, const Piece& mover, const CellList& targets,
                               int maxDays) {
    if (targets.empty() || !OnBoard(mover.x, mover.y)) return std::nullopt;
    if (NextTo(board.At(mover.x, mover.y), targets)) return 0;
    std::vector<char> reached(kBoardCells, 0);
    reached[CellIndex(mover.x, mover.y)] = 1;
    CellList frontier{&board.At(mover.x, mover.y)};
    for (int day = 1; day <= maxDays && !frontier.empty(); ++day) {
        CellList next;
        for (const Cell* from : frontier) {
            Piece p = mover;
            p.x = from->x;
            p.y = from->y;
            // The mover is alone on the board, so no other piece affects where it can go.
            Rule rule(board, {p}, {});
            for (const Cell* c : rule.GetCanMoves(p.x, p.y)) {
                int j = CellIndex(c->x, c->y);
                if (reached[j]) continue;
                reached[j] = 1;
                if (NextTo(*c, targets)) return day;
                next.push_back(c);
            }
        }
        frontier.swap(next);
    }
    return std::nullopt;
}

std::optional<int> MarchReachDays(const BattleMap& map, const std::vector<Hero>& attackers,
                                  int attCityId, int deffCityId, int defenders) {
    // The attacker's side is the lower city's start cells when he comes from the lower city.
    int attType = attCityId < deffCityId ? 1 : 2;
    const CellList& starts = map.StartCells(attType);
    CellList targets = map.StartCells(3 - attType);
    // Defenders fill start cells from the front, so only that many count; zero or less keeps them
    // all.
    if (defenders > 0 && static_cast<size_t>(defenders) < targets.size())
        targets.resize(static_cast<size_t>(defenders));
    std::optional<int> best;
    for (size_t i = 0; i < attackers.size() && i < starts.size(); ++i) {
        Piece p;
        p.x = starts[i]->x;
        p.y = starts[i]->y;
        p.heroId = attackers[i].id;
        p.arm = attackers[i].arm;
        p.type = attType;
        p.soldiers = attackers[i].soldiers;
        p.strength = attackers[i].strength;
        p.lv = attackers[i].lv;
        p.wit = attackers[i].wit;
        // Later attackers are searched only for a strictly shorter time. After a best of 4 the
        // limit is 3; after 0 it is -1 and the loop ends.
        int limit = best ? *best - 1 : BattleFlow::kDayLimit;
        if (limit < 0) break;
        if (auto d = DaysToReach(map.board, p, targets, limit)) best = d;
    }
    return best;
}

}  // namespace battle
