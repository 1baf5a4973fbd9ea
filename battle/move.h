#pragma once
// One action of a piece in a phase, as the battle AI decides it and the battle screen plays it.

#include <optional>
#include <string>

#include "battle/cell.h"
#include "data/records.h"

struct Move {
    const Cell* startCell = nullptr;
    const Cell* endCell = nullptr;     // equal to startCell when the piece stays
    const Cell* attackCell = nullptr;  // none when the piece only marches
    int attackHurt = 0;                // soldiers the attack removes; 0 until known
    std::optional<Plan> plan;          // the stratagem used instead of a plain attack

    // Same cells (by position), damage and stratagem.
    bool operator==(const Move& o) const;
    std::string Describe() const;
};
