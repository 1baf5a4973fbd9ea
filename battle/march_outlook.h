#pragma once
// What a march can expect of its battle before it is sent: how many days its food feeds its
// soldiers, and how many days of marching lie between its start cells and the defenders'. Both
// are read off the battle's own rules (the food eaten each new day, a piece's move range over
// the map's terrain); nothing here changes a record or draws from the random source.

#include <optional>
#include <vector>

#include "battle/battle_map.h"
#include "data/battle_data.h"
#include "data/records.h"

namespace battle {

// The days an attacking army of `soldiers` fights on `food`: day 1 eats nothing, each later day
// eats soldiers / 50 while that is less than what is left, and the day it is not the attacker
// starves. At most the battle's day limit; day 1 is fought even on no food.
int FoodDays(int soldiers, int food);

// What one new day eats (soldiers / 50).
int FoodPerDay(int soldiers);

// The day on which `mover`, moving its full range every day over the board alone, first stands
// next to (or on) one of `targets`; none when it cannot within `maxDays`.
std::optional<int> DaysToReach(const Board& board, const Piece& mover, const CellList& targets,
                               int maxDays);

// The first day on which any attacker, placed on the map as a new battle places him, could stand
// next to a defender's start cell (the first `defenders` of them; all when 0). None when no
// attacker can within the day limit.
std::optional<int> MarchReachDays(const BattleMap& map, const std::vector<Hero>& attackers,
                                  int attCityId, int deffCityId, int defenders);

}  // namespace battle
