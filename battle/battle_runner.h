#pragma once
// A whole battle from hero figures on a board, for tests, benchmarks and balance runs: the set-up
// becomes a private store, a record and a map, and the battle is the game's own (BattleFlow's
// FightBattle): both sides played by the battle AI day after day, the player's side as its
// automatic phase plays it, until one side is gone, the attacker runs out of food, or the day
// limit. This file only translates; it has no battle rule of its own.

#include <functional>
#include <string>
#include <vector>

#include "battle/battle_map.h"
#include "battle/move.h"
#include "battle/plan_book.h"
#include "data/battle_data.h"
#include "framework/random.h"

// What the battle needs of a hero.
struct BattleHero {
    int heroId = 0;
    int arm = 1;
    int soldiers = 0;
    int strength = 0;
    int lv = 1;
    int wit = 0;
    int exp = 0;
};

struct BattleSetup {
    const Board* board = nullptr;
    CellList starts1;  // start cells of side 1 (the map's "army1")
    CellList starts2;
    std::vector<BattleHero> side1;  // in placement order, at most 10 per side
    std::vector<BattleHero> side2;
    int attackerSide = 1;  // the other side defends: it never starves and holds at the day limit
    int playerSide = 1;    // its phase comes first each day
    int attFood = 0;
    int deffFood = 0;
    int month = 1;  // campaign month, for the weather
    int dayLimit = 30;
    const PlanBook* plans = nullptr;

    // Board and start cells from a map.
    void UseMap(const BattleMap& map);
};

enum class BattleEnd { Annihilation, Starvation, DayLimit };

// State of the battle as the screen holds it: living pieces of each side in placement order, the
// destroyed ones in the order they fell, and the heroes behind them.
struct BattleState {
    std::vector<Piece> living1;
    std::vector<Piece> living2;
    std::vector<Piece> dead;
    std::vector<BattleHero> heroes1;  // soldiers, level and experience as they stand now
    std::vector<BattleHero> heroes2;
    int day = 1;
    int weather = 1;
    int attFood = 0;
    int deffFood = 0;

    std::vector<Piece>& Living(int side) { return side == 1 ? living1 : living2; }
    const std::vector<Piece>& Living(int side) const { return side == 1 ? living1 : living2; }
};

struct BattleResult {
    int winnerSide = 0;
    BattleEnd end = BattleEnd::Annihilation;
    int days = 0;  // the day on which it was decided
    BattleState state;
    int moves = 0;
    int attacks = 0;     // moves that hit an enemy
    int stratagems = 0;  // of those, with a stratagem
};

// Called after each move has been played, with the side that moved.
using MovePlayed = std::function<void(const BattleState&, int side, const Move&)>;

// Throws std::invalid_argument for a setup the battle cannot start from: no board or stratagem
// book, more than 10 heroes on a side, fewer start cells than heroes, sides not 1 and 2.
BattleResult RunBattle(const BattleSetup& setup, Rng& rng, const MovePlayed& played = {});

std::string BattleEndName(BattleEnd end);
